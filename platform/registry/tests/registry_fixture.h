// Gives each test its own empty registry file in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <win32/registry.h>

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/registry-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/registry.db";
    setenv("KA_REGISTRY", path_.c_str(), 1);
    W32RegistryClose();
  }

  void TearDown() override {
    W32RegistryClose();
    unsetenv("KA_REGISTRY");
    std::filesystem::remove_all(folder_);
  }

  // Creates (or opens) a key below HKEY_CURRENT_USER with all rights.
  HKEY Create(const char *path) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS)
        << path;
    return key;
  }

  void SetText(HKEY key, const char *name, const std::string &text) {
    ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.c_str()),
                            static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
  }

  // The text of a REG_SZ value, or "<error N>".
  std::string GetText(HKEY key, const char *name) {
    char buffer[1024];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    LONG error = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE *>(buffer), &size);
    if (error != ERROR_SUCCESS) return "<error " + std::to_string(error) + ">";
    if (type != REG_SZ || size == 0 || buffer[size - 1] != '\0') return "<not text>";
    return std::string(buffer, size - 1);
  }

  std::string folder_;
  std::string path_;
};
