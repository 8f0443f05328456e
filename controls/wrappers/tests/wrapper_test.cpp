// The program's wrappers driving both controls: made by class id or bound to
// controls a dialog template placed, each member one dispatch call.
#include "wrapper_host.h"

#include <CTqgauge.h>
#include <CTqlamp.h>
#include <control_library_test.h>

#include <afx/CDialog.h>
#include <afx/COleControlSite.h>
#include <afx/COleDispatchException.h>
#include <afx/DispatchMap.h>
#include <katesting/ui_driver.h>
#include <tqgauge_ids.h>
#include <tqlamp_ids.h>
#include <win32/kernel.h>

#include <array>

namespace {

// The base class is given the meter's library; the lamp's is registered by hand, because the host
// dialog has a control from each.
class Wrappers : public ControlLibraryTest {
 protected:
  Wrappers() : ControlLibraryTest(TQGAUGE_PATH) {}
  static HRESULT Register(const char* path) {
    HMODULE module = LoadLibrary(path);
    auto entry = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    // A library without the entry point counts as a failed registration. The result is kept in hr
    // because the entry's code must not be called after FreeLibrary.
    HRESULT hr = entry ? entry() : E_FAIL;
    FreeLibrary(module);
    return hr;
  }
  void SetUp() override {
    ControlLibraryTest::SetUp();
    ASSERT_EQ(Register(TQGAUGE_PATH), S_OK);
    ASSERT_EQ(Register(TQLAMP_PATH), S_OK);
    // Both registrations must come first, since the template creates its controls by class id.
    ASSERT_TRUE(host.Create(IDD_WRAPPER_HOST));
  }
  void TearDown() override {
    host.DestroyWindow();
    ControlLibraryTest::TearDown();
  }
  // Asks the control directly, past the wrapper's getters and the values they remember. T must fit
  // the type, because the result is written through a plain pointer: BOOL for VT_BOOL, short for
  // VT_I2, LONG for VT_I4.
  template <class T>
  static T Get(CWnd& control, DISPID id, VARTYPE type) {
    T value{};
    control.GetProperty(id, type, &value);
    return value;
  }
  // Reads three left and right pairs through six by-reference arguments.
  static std::array<short, 6> Values(CWnd& gauge) {
    static const BYTE params[] = VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PI2;
    std::array<short, 6> v{};
    BOOL ok = FALSE;
    gauge.InvokeHelper(dispidTqgaugeGet3Values, DISPATCH_METHOD, VT_BOOL, &ok, params, &v[0], &v[1], &v[2], &v[3],
                       &v[4], &v[5]);
    return v;
  }
  CDialog host{IDD_WRAPPER_HOST};
};

TEST_F(Wrappers, GaugeMembersReachTheControl) {
  CTqgauge placed, made;
  ASSERT_TRUE(placed.AttachControlSite(&host, IDC_PLACED_GAUGE));
  ASSERT_TRUE(made.Create(nullptr, WS_VISIBLE, CRect(200, 10, 330, 200), &host, IDC_MADE_GAUGE));
  // The made control is a child of the host under the given id, so looking it up there gives the
  // same window.
  EXPECT_EQ(host.GetDlgItem(IDC_MADE_GAUGE)->m_hWnd, made.m_hWnd);
  EXPECT_TRUE(IsEqualGUID(CTqgauge::GetClsid(), CLSID_Tqgauge));
  EXPECT_TRUE(made.IsKindOf(RUNTIME_CLASS(CTqgauge)));

  // The same steps run on the control from the template and the one made by class id. The colours
  // all differ, so a setter using another property's id would show.
  for (CTqgauge* g : {&placed, &made}) {
    g->SetShowPeak(FALSE);
    g->SetPeakDuration(9);
    g->SetShowText(FALSE);
    g->SetBackColor(RGB(1, 1, 1));
    g->SetMeterBackColor(RGB(2, 2, 2));
    g->SetShadowColor(RGB(3, 3, 3));
    g->SetHighlightColor(RGB(4, 4, 4));
    g->SetForeColor(RGB(5, 5, 5));
    EXPECT_FALSE(Get<BOOL>(*g, dispidTqgaugeShowPeak, VT_BOOL));
    EXPECT_EQ(Get<LONG>(*g, dispidTqgaugePeakDuration, VT_I4), 9);
    EXPECT_FALSE(Get<BOOL>(*g, dispidTqgaugeShowText, VT_BOOL));
    EXPECT_EQ(Get<LONG>(*g, DISPID_BACKCOLOR, VT_I4), static_cast<LONG>(RGB(1, 1, 1)));
    EXPECT_EQ(Get<LONG>(*g, dispidTqgaugeMeterBackColor, VT_I4), static_cast<LONG>(RGB(2, 2, 2)));
    EXPECT_EQ(Get<LONG>(*g, dispidTqgaugeShadowColor, VT_I4), static_cast<LONG>(RGB(3, 3, 3)));
    EXPECT_EQ(Get<LONG>(*g, dispidTqgaugeHighlightColor, VT_I4), static_cast<LONG>(RGB(4, 4, 4)));
    EXPECT_EQ(Get<LONG>(*g, DISPID_FORECOLOR, VT_I4), static_cast<LONG>(RGB(5, 5, 5)));

    g->SetBevels(3, 4);
    EXPECT_EQ(Get<short>(*g, dispidTqgaugeLightBevel, VT_I2), 3);
    EXPECT_EQ(Get<short>(*g, dispidTqgaugeMeterBevel, VT_I2), 4);
    const short thresholds[] = {-2, -4, -8, -16, -32};
    // Five lights need five thresholds, from the top light down; -8 and -4 are the yellow and red
    // arguments.
    g->SetNumAndThresholds(5, thresholds, -8, -4);
    EXPECT_EQ(Get<short>(*g, dispidTqgaugeNumLights, VT_I2), 5);
    g->SetMeterColor(RGB(9, 9, 9), RGB(8, 8, 8));
    // Peaks are cleared before the values are set, so the peaks read below are those of this one
    // call, -7 and -11.
    g->ClearPeak();
    g->SetValues(-7, -11);
    // SetValues fills the first pair; the other two pairs stay 0.
    EXPECT_EQ(Values(*g), (std::array<short, 6>{-7, -11, 0, 0, 0, 0}));
    short left = 0, right = 0;
    EXPECT_TRUE(g->GetPeaks(&left, &right));
    EXPECT_EQ(left, -7);
    EXPECT_EQ(right, -11);
    g->SetBitmapOffsets(3, 4);
    g->SetBitmap(nullptr);
  }
}

TEST_F(Wrappers, LampMembersReachTheControlAndRefusedCallsThrow) {
  CTqlamp placed, made;
  ASSERT_TRUE(placed.AttachControlSite(&host, IDC_PLACED_LAMP));
  ASSERT_TRUE(made.Create(nullptr, WS_VISIBLE, CRect(200, 10, 220, 20), &host, IDC_MADE_LAMP));
  EXPECT_TRUE(IsEqualGUID(CTqlamp::GetClsid(), CLSID_Tqlamp));
  for (CTqlamp* l : {&placed, &made}) {
    l->SetType(3);
    l->SetCheck(TRUE);
    l->SetForeColor(RGB(7, 8, 9));
    EXPECT_EQ(Get<LONG>(*l, dispidTqlampType, VT_I4), 3);
    EXPECT_TRUE(Get<BOOL>(*l, dispidTqlampCheck, VT_BOOL));
    EXPECT_EQ(Get<LONG>(*l, DISPID_FORECOLOR, VT_I4), static_cast<LONG>(RGB(7, 8, 9)));
    // Read directly above and through the wrapper here, so a fault in a setter can be told from
    // one in a getter.
    EXPECT_EQ(l->GetType(), 3);
    EXPECT_TRUE(l->GetCheck());
    EXPECT_EQ(l->GetForeColor(), RGB(7, 8, 9));
    // The wrapper has just remembered TRUE, so a getter that missed the put would still return it.
    l->SetCheck(FALSE);
    EXPECT_FALSE(l->GetCheck());
    EXPECT_TRUE(l->GetEnabled());
    // The wrapper has no setter for Enabled, so the put goes through the window object's own
    // SetProperty.
    l->SetProperty(DISPID_ENABLED, VT_BOOL, FALSE);
    EXPECT_FALSE(l->GetEnabled());
  }

  // A lamp wrapper bound to a meter: the meter has no Enabled property.
  CTqlamp wrong;
  // Binding does not check what kind of control it finds; the mismatch shows at the first call for
  // a member the meter lacks.
  ASSERT_TRUE(wrong.AttachControlSite(&host, IDC_PLACED_GAUGE));
  SCODE refused = S_OK;
  try {
    wrong.GetEnabled();
  } catch (COleDispatchException* e) {
    refused = e->m_scError;
    e->Delete();
  }
  EXPECT_EQ(refused, DISP_E_MEMBERNOTFOUND);
}

// The lamp wrapper keeps what it read while the control's change count
// stands: reads leave the count alone, and whatever way the control is changed
// afterwards (another wrapper, a plain window object, the control's own
// dispatch interface, a load of its properties) the next read sees it.
TEST_F(Wrappers, LampReadsFollowEveryChangeOfTheControl) {
  CTqlamp lamp, other;
  ASSERT_TRUE(lamp.AttachControlSite(&host, IDC_PLACED_LAMP));
  // Both wrappers name the same control, each with its own remembered values. What they share is
  // the change count, which the control itself keeps.
  ASSERT_TRUE(other.AttachControlSite(&host, IDC_PLACED_LAMP));
  IAfxOleControl* control = lamp.GetControlSite()->GetControl();
  ASSERT_NE(control, nullptr);
  IDispatch* dispatch = nullptr;
  // This reference is owned here and released further down; the pointer from GetControl is used
  // without a Release.
  ASSERT_EQ(lamp.GetControlUnknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);

  lamp.SetType(1);
  lamp.SetCheck(TRUE);
  lamp.SetForeColor(RGB(1, 2, 3));
  const ULONG before = control->GetChangeCount();
  EXPECT_EQ(lamp.GetType(), 1);
  EXPECT_TRUE(lamp.GetCheck());
  EXPECT_EQ(lamp.GetForeColor(), RGB(1, 2, 3));
  EXPECT_TRUE(lamp.GetEnabled());
  EXPECT_EQ(Get<LONG>(lamp, dispidTqlampType, VT_I4), 1);
  // If reading moved the count, each getter would make the others' remembered values outdated.
  EXPECT_EQ(control->GetChangeCount(), before);

  other.SetType(2);
  EXPECT_EQ(lamp.GetType(), 2);
  // This put goes through a window object other than the wrapper, which therefore gets no call of
  // its own to notice.
  CWnd::FromHandle(lamp.m_hWnd)->SetProperty(dispidTqlampCheck, VT_BOOL, FALSE);
  EXPECT_FALSE(lamp.GetCheck());
  other.SetProperty(DISPID_ENABLED, VT_BOOL, FALSE);
  EXPECT_FALSE(lamp.GetEnabled());
  VARIANT color;
  VariantInit(&color);
  color.vt = VT_I4;
  color.lVal = static_cast<LONG>(RGB(4, 5, 6));
  // A property put through Invoke must name its one argument DISPID_PROPERTYPUT, hence one
  // argument and one named id in the structure.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS put{&color, &named, 1, 1};
  ASSERT_EQ(dispatch->Invoke(DISPID_FORECOLOR, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(lamp.GetForeColor(), RGB(4, 5, 6));
  ASSERT_EQ(control->InitNew(), S_OK);  // the persistent properties back to their defaults
  // Compared with a direct read through the other wrapper, so the test does not depend on what the
  // default colour is.
  EXPECT_EQ(lamp.GetForeColor(), static_cast<OLE_COLOR>(Get<LONG>(other, DISPID_FORECOLOR, VT_I4)));
  EXPECT_NE(lamp.GetForeColor(), RGB(4, 5, 6));
  // Enabled was put to FALSE above, so InitNew has reset it too.
  EXPECT_TRUE(lamp.GetEnabled());
  dispatch->Release();

  // Bound to another lamp, the wrapper reads that one.
  CTqlamp made;
  ASSERT_TRUE(made.Create(nullptr, WS_VISIBLE, CRect(200, 10, 220, 20), &host, IDC_MADE_LAMP));
  made.SetType(3);
  lamp.SetType(0);
  // Leaves 0 remembered for the placed lamp, while the made lamp holds 3.
  EXPECT_EQ(lamp.GetType(), 0);
  lamp.Detach();
  ASSERT_TRUE(lamp.AttachControlSite(&host, IDC_MADE_LAMP));
  // The remembered entry still names the old window, so it is not used even if both controls have
  // the same change count.
  EXPECT_EQ(lamp.GetType(), 3);
  other.Detach();
}

}  // namespace
