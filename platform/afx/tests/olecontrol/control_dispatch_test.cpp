// Driving the test control through its dispatch interface: properties by id
// and by name, a method with a by-reference result, notifying properties,
// stock properties, rejected calls, and persistent properties.
#include "control_fixture.h"
#include "test_control_ids.h"

#include <afx/AfxControlInterface.h>
#include <afx/COleDispatchDriver.h>
#include <afx/COleDispatchException.h>
#include <afx/DispatchMap.h>

namespace {

// Drives the meter with no dialog or control site involved: the driver object creates it by class
// id and calls its IDispatch directly.
class ControlDispatch : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);
    ASSERT_TRUE(meter.CreateDispatch(CLSID_TestMeter));
  }
  // The dispatch pointer has to go first, because the base ends by uninitialising COM and no
  // interface may be used after that.
  void TearDown() override {
    meter.ReleaseDispatch();
    CallEntry("DllUnregisterServer");
    ControlTest::TearDown();
  }
  // Starts at -1, which the control's setter can never store, so a read that delivers nothing
  // shows up.
  short Level() {
    short level = -1;
    meter.GetProperty(dispidLevel, VT_I2, &level);
    return level;
  }
  // The SCODE of the dispatch exception a call raises (S_OK when none).
  template <class F>
  static SCODE Rejection(F call) {
    // Reads the code before Delete, since the exception object may be gone afterwards. Exceptions
    // of other types pass through and fail the test.
    try {
      call();
    } catch (COleDispatchException* e) {
      SCODE sc = e->m_scError;
      e->Delete();
      return sc;
    }
    return S_OK;
  }
  COleDispatchDriver meter;
};

TEST_F(ControlDispatch, PropertiesAndMethodByIdAndByName) {
  EXPECT_EQ(Level(), 25);
  meter.SetProperty(dispidLevel, VT_I2, 70);
  EXPECT_EQ(Level(), 70);
  meter.SetProperty(dispidLevel, VT_I2, 150);  // the control keeps it in range
  EXPECT_EQ(Level(), 100);

  struct Name {
    const char* name;
    DISPID id;
  };
  // The spellings "peak" and "SCALE" differ in case from the dispatch map, so lookup must ignore
  // case. The stock names give their predefined ids, not positions in the map.
  for (Name n : {Name{"Level", dispidLevel}, Name{"peak", dispidPeak}, Name{"SCALE", dispidScale},
                 Name{"BackColor", DISPID_BACKCOLOR}, Name{"Enabled", DISPID_ENABLED}}) {
    DISPID id = 0;
    EXPECT_EQ(W32DispIdOfName(meter, n.name, &id), S_OK) << n.name;
    EXPECT_EQ(id, n.id) << n.name;
  }
  DISPID id = 0;
  EXPECT_EQ(W32DispIdOfName(meter, "Missing", &id), DISP_E_UNKNOWNNAME);

  meter.SetProperty(dispidLevel, VT_I2, 20);
  LONG sum = 0;
  short product = 0;
  // From level 20 with factor 3: 20 + 3 = 23 returned, 20 * 3 = 60 through the pointer.
  meter.InvokeHelper(dispidScale, DISPATCH_METHOD, VT_I4, &sum, reinterpret_cast<const BYTE*>(VTS_I2 VTS_PI2), 3,
                     &product);
  EXPECT_EQ(sum, 23);
  EXPECT_EQ(product, 60);
  // The same method found by its name.
  ASSERT_EQ(W32DispIdOfName(meter, "scale", &id), S_OK);
  // With factor 5 the results are 20 + 5 = 25 and 20 * 5 = 100.
  meter.InvokeHelper(id, DISPATCH_METHOD, VT_I4, &sum, reinterpret_cast<const BYTE*>(VTS_I2 VTS_PI2), 5, &product);
  EXPECT_EQ(sum, 25);
  EXPECT_EQ(product, 100);
}

TEST_F(ControlDispatch, NotifyingAndStockPropertiesAndRejectedCalls) {
  LONG notifications = -1;
  meter.SetProperty(dispidPeak, VT_I2, 9);
  // Setting the same value again still notifies, so the count is 2 and not 1.
  meter.SetProperty(dispidPeak, VT_I2, 9);
  meter.GetProperty(dispidNotifications, VT_I4, &notifications);
  EXPECT_EQ(notifications, 2);
  short peak = 0;
  meter.GetProperty(dispidPeak, VT_I2, &peak);
  EXPECT_EQ(peak, 9);

  LONG colour = 0;
  meter.GetProperty(DISPID_BACKCOLOR, VT_I4, &colour);
  EXPECT_EQ(static_cast<DWORD>(colour), 0x80000000u | COLOR_WINDOW);  // a system colour until set
  meter.SetProperty(DISPID_FORECOLOR, VT_I4, RGB(1, 2, 3));
  meter.GetProperty(DISPID_FORECOLOR, VT_I4, &colour);
  EXPECT_EQ(colour, static_cast<LONG>(RGB(1, 2, 3)));
  BOOL enabled = FALSE;
  meter.GetProperty(DISPID_ENABLED, VT_BOOL, &enabled);
  EXPECT_TRUE(enabled);

  // Four ways to be turned down: a property whose setter is SetNotSupported, an id outside the
  // map, text that is no number, and one argument where Scale takes two.
  EXPECT_EQ(Rejection([&] { meter.SetProperty(dispidNotifications, VT_I4, 5); }), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Rejection([&] { meter.SetProperty(99, VT_I2, 1); }), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Rejection([&] { meter.SetProperty(dispidLevel, VT_BSTR, "many"); }), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(Rejection([&] {
              LONG r;
              meter.InvokeHelper(dispidScale, DISPATCH_METHOD, VT_I4, &r, reinterpret_cast<const BYTE*>(VTS_I2), 3);
            }),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Level(), 25);  // nothing changed by the rejected calls
}

TEST_F(ControlDispatch, PersistentPropertiesLoadDefaultsAndSaveClearsTheModifiedFlag) {
  IAfxOleControl* control = nullptr;
  ASSERT_EQ(meter.m_lpDispatch->QueryInterface(IID_IAfxOleControl, reinterpret_cast<void**>(&control)), S_OK);
  meter.SetProperty(dispidLevel, VT_I2, 60);
  // IsDirty answers S_OK for changed and S_FALSE for unchanged. The TRUE given to Save asks it to
  // clear the flag.
  EXPECT_EQ(control->IsDirty(), S_OK);
  CPropertySet saved;
  ASSERT_EQ(control->Save(&saved, TRUE), S_OK);
  EXPECT_EQ(control->IsDirty(), S_FALSE);
  EXPECT_EQ(saved["Level"], "60");
  // Values are kept as decimal text: the version 0x00010000 that the control exchanges reads
  // 65536.
  EXPECT_EQ(saved["_Version"], "65536");
  EXPECT_EQ(saved["Enabled"], "1");

  // Back to the default 25 first, so the 60 seen after Load can only come from the saved set.
  ASSERT_EQ(control->InitNew(), S_OK);
  EXPECT_EQ(Level(), 25);
  ASSERT_EQ(control->Load(&saved), S_OK);
  EXPECT_EQ(Level(), 60);
  // "70000" is a number but exceeds a short's 32767; "12x" has text after its digits. Load still
  // succeeds, and on the first pass the level drops from 60 to 25, so the old value is not kept
  // either.
  for (const char* bad : {"abc", "70000", "", "12x"}) {
    // A copy, so each bad value stands alone among otherwise good properties.
    CPropertySet set = saved;
    set["Level"] = bad;
    ASSERT_EQ(control->Load(&set), S_OK);
    EXPECT_EQ(Level(), 25) << bad;  // the default stands in for a value that does not parse
  }
  control->Release();
}

}  // namespace
