// The level meter tests' fixture: the library registered into a fresh
// registry and one meter made by class id, driven through its dispatch
// interface.
#pragma once

#include <control_library_test.h>
#include <afx/COleDispatchDriver.h>
#include <afx/DispatchMap.h>
#include <tqgauge_ids.h>

#include <array>

// Every test starts from a registered class and a live meter, which it drives through late-bound
// calls, so each parameter string must agree with the arguments passed after it.
class GaugeTest : public ControlLibraryTest {
 protected:
  GaugeTest() : ControlLibraryTest(TQGAUGE_PATH) {}
  void SetUp() override {
    ControlLibraryTest::SetUp();
    // Creating a meter by class id looks the class up in the registry, so registration has to
    // succeed first. A failed assertion here skips the test body, yet TearDown still runs.
    ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);
    ASSERT_TRUE(gauge.CreateDispatch(CLSID_Tqgauge));
  }
  void TearDown() override {
    // The reference goes first, so the fixture holds no meter while the class is unregistered and
    // the base fixture winds down.
    gauge.ReleaseDispatch();
    CallEntry("DllUnregisterServer");
    ControlLibraryTest::TearDown();
  }

  void SetValues(short left, short right) {
    static const BYTE params[] = VTS_I2 VTS_I2;
    gauge.InvokeHelper(dispidTqgaugeSetValues, DISPATCH_METHOD, VT_EMPTY, nullptr, params, left, right);
  }
  void Set3Values(const std::array<short, 6>& v) {
    static const BYTE params[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2;
    gauge.InvokeHelper(dispidTqgaugeSet3Values, DISPATCH_METHOD, VT_EMPTY, nullptr, params, v[0], v[1], v[2], v[3],
                       v[4], v[5]);
  }
  std::array<short, 6> Six(DISPID method) {
    static const BYTE params[] = VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2;
    std::array<short, 6> v{};
    // Starting from FALSE and zeros makes a call that writes nothing back fail the check below.
    // The check is EXPECT because ASSERT cannot be used in a function that returns a value.
    BOOL ok = FALSE;
    gauge.InvokeHelper(method, DISPATCH_METHOD, VT_BOOL, &ok, params, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_TRUE(ok);
    return v;
  }
  std::array<short, 6> Values() { return Six(dispidTqgaugeGet3Values); }
  std::array<short, 6> Peaks() { return Six(dispidTqgaugeGet3Peaks); }
  void SetNumAndThresholds(short count, const short* thresholds, short yellow, short red) {
    static const BYTE params[] = VTS_I2 VTS_UNKNOWN VTS_I2 VTS_I2;
    // The thresholds are a plain array, not a COM object; the cast only lets the address travel in
    // the interface pointer slot.
    gauge.InvokeHelper(dispidTqgaugeSetNumAndThresholds, DISPATCH_METHOD, VT_EMPTY, nullptr, params, count,
                       reinterpret_cast<IUnknown*>(const_cast<short*>(thresholds)), yellow, red);
  }
  void Call(DISPID method) { gauge.InvokeHelper(method, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); }
  short Short(DISPID property) {
    short v = 0;
    gauge.GetProperty(property, VT_I2, &v);
    return v;
  }

  COleDispatchDriver gauge;
};
