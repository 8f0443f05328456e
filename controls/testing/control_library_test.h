// A fixture for tests of a library of controls: each test gets its own empty
// registry file, a started COM library and control containment, and can call
// the library's entry points as a host does.
#pragma once

#include <gtest/gtest.h>

#include <katesting/temp_registry.h>

#include <memory>
#include <string>

#include <win32/com.h>
#include <win32/gdi.h>

class ControlLibraryTest : public ::testing::Test {
 protected:
  explicit ControlLibraryTest(std::string libraryPath) : library_(std::move(libraryPath)) {}
  void SetUp() override;
  void TearDown() override;

  // Loads the library, calls the entry point `name` (no arguments), frees it.
  HRESULT CallEntry(const char* name) const;
  // Every key and value below HKEY_CLASSES_ROOT, one line each.
  static std::string DumpClasses();
  // A value of a key below HKEY_CLASSES_ROOT as text, "(missing)" when absent.
  static std::string ClassesText(const std::string& key, const char* value = nullptr);
  static bool ClassesKeyExists(const std::string& key);

  // A client pixel of a window after it was invalidated and repainted.
  static COLORREF RepaintedPixel(HWND hwnd, int x, int y);
  // A client pixel as it stands now (after pending messages ran).
  static COLORREF Pixel(HWND hwnd, int x, int y);

  const std::string library_;
  std::unique_ptr<katesting::TempRegistry> registry_;
};
