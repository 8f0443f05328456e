// Each test gets its own empty registry file, a started COM library and
// control containment; the test control library can be registered into it.
#pragma once

#include <gtest/gtest.h>

#include <katesting/temp_registry.h>

#include <memory>
#include <string>

#include <win32/com.h>

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Calls an entry point of the control library as a host does: load, call, free.
  static HRESULT CallEntry(const char* name);
  // Every key and value below HKEY_CLASSES_ROOT, one line each.
  static std::string DumpClasses();

  std::unique_ptr<katesting::TempRegistry> registry_;
};
