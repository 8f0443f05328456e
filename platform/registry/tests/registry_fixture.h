// Gives each test its own empty registry file in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <katesting/temp_registry.h>
#include <win32/registry.h>

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry_.made()); }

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

  katesting::TempRegistry registry_;
  const std::string &folder_ = registry_.folder();
  const std::string &path_ = registry_.path();
};
