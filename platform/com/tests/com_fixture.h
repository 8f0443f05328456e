// Each test gets its own empty registry file and an initialised library; the
// test server library can be registered into it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <katesting/temp_registry.h>
#include <win32/com.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include "server/test_server.h"

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(registry_.made());
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
  }

  void TearDown() override { CoUninitialize(); }

  // Calls one of the test server's registration entry points the way a host
  // does: load the library, call, free it.
  static HRESULT CallServerEntry(const char* name) {
    HMODULE module = LoadLibrary(COMTEST_SERVER_PATH);
    if (!module) return E_FAIL;
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    HRESULT hr = entry ? entry() : E_FAIL;
    FreeLibrary(module);
    return hr;
  }

  static bool ServerLoaded() { return GetModuleHandle("comtest_server.so") != nullptr; }

  template <class T>
  static HRESULT Create(REFCLSID clsid, T** object) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(object));
  }

  katesting::TempRegistry registry_;
  const std::string& folder_ = registry_.folder();
};
