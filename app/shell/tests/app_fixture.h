// A fresh application object on an empty product key, with the registry in a
// temporary file of this test process.
#pragma once

#include "KaApp.h"
#include <katesting/process_registry.h>

#include <gtest/gtest.h>

#include <string>

class AppFixture : public ::testing::Test {
protected:
  void SetUp() override {
    app.SelectConfig(nullptr);
    app.m_config.RemoveSubKey(nullptr, "DuriRova");
  }
  static std::string configKey(const std::string& name) { return std::string(kProductKey) + "\\DuriRova\\" + name; }
  // Selects a configuration and writes raw text values below it.
  void store(const std::string& config, const std::string& key, const char* name, const std::string& text) {
    test_registry::setRaw(configKey(config) + (key.empty() ? "" : "\\" + key), name, REG_SZ, text.c_str(),
                          static_cast<DWORD>(text.size() + 1));
  }
  std::string stored(const std::string& config, const std::string& key, const char* name) {
    return test_registry::rawValue(configKey(config) + (key.empty() ? "" : "\\" + key), name);
  }
  CKaApp app;
};
