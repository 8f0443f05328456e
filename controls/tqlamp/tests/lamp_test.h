// The lamp tests' fixture: the library registered into a fresh registry and
// one lamp made by class id, driven through its dispatch interface.
#pragma once

#include <control_library_test.h>
#include <afx/COleDispatchDriver.h>
#include <tqlamp_ids.h>

class LampTest : public ControlLibraryTest {
 protected:
  LampTest() : ControlLibraryTest(TQLAMP_PATH) {}
  void SetUp() override {
    ControlLibraryTest::SetUp();
    ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);
    ASSERT_TRUE(lamp.CreateDispatch(CLSID_Tqlamp));
  }
  void TearDown() override {
    lamp.ReleaseDispatch();
    CallEntry("DllUnregisterServer");
    ControlLibraryTest::TearDown();
  }
  COleDispatchDriver lamp;
};
