// The test library with resources of its own, loaded with dlopen.
#pragma once

#include <win32/resources.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

class TestLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    handle = dlopen(RESOURCES_TESTLIB_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    // Any address inside the library leads to its module handle; the dlopen handle is a separate
    // value, needed for dlsym and dlclose.
    void *anchor = dlsym(handle, "ResourcesTestLibraryAnchor");
    ASSERT_NE(anchor, nullptr);
    library = W32ModuleOfAddress(anchor);
    ASSERT_NE(library, nullptr);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so handle can be null.
    if (handle) dlclose(handle);
  }
  void *handle = nullptr;
  HMODULE library = nullptr;
};
