// Each test gets its own empty registry file and an initialised library; the
// test server library can be registered into it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <win32/com.h>
#include <win32/kernel.h>
#include <win32/registry.h>

#include "server/test_server.h"

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/com-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    setenv("KA_REGISTRY", (folder_ + "/registry.db").c_str(), 1);
    W32RegistryClose();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
  }

  void TearDown() override {
    CoUninitialize();
    W32RegistryClose();
    unsetenv("KA_REGISTRY");
    std::filesystem::remove_all(folder_);
  }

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

  std::string folder_;
};
