// A device host over two device plug-ins, "EQ A" and "EQ B", created by COM
// under class ids of their own, with the host's configuration loaded.
#pragma once

#include "CTqeqHost.h"
#include "fake_plugins.h"
#include "fake_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

class DeviceHostRig : public ::testing::Test {
protected:
  static constexpr CLSID kDeviceA = {0x7A11D002, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 1}};
  static constexpr CLSID kDeviceB = {0x7A11D002, 0x0001, 0x0001, {1, 2, 3, 4, 5, 6, 7, 2}};

  void SetUp() override {
    CoInitialize(nullptr);
    a.name = "EQ A";
    b.name = "EQ B";
    Prepare();
    classA.emplace(kDeviceA, FakeClass::kDevice, a);
    classB.emplace(kDeviceB, FakeClass::kDevice, b);
    services.WriteFile("Devices/a.tdv", FakeDescription(kDeviceA, "a.dll"));
    services.WriteFile("Devices/b.tdv", FakeDescription(kDeviceB, "b.dll"));
    eq = std::make_unique<CTqeqHost>(services);
    eq->Init();
    eq->LoadCfg();
  }
  void TearDown() override {
    eq->Term();
    eq.reset();
    classA.reset();
    classB.reset();
    CoUninitialize();
  }
  // Before the plug-ins are created: what they report at discovery.
  virtual void Prepare() {}

  FakeServices services;
  FakeBehaviour a, b;
  std::optional<FakeClass> classA, classB;
  std::unique_ptr<CTqeqHost> eq;
};
