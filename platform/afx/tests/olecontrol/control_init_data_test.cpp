// Controls placed by dialog templates load the properties the templates'
// initialisation data keeps for them before they are shown, in dialogs and
// in dialog bars; the lists of combo boxes come from the same data.
#include "control_fixture.h"
#include "test_control_ids.h"

#include <afx/CDialog.h>
#include <afx/CDialogBar.h>
#include <afx/CFrameWnd.h>
#include <afx/COleControlSite.h>
#include <afx/DispatchMap.h>

#include <string>
#include <vector>

namespace {

class ControlInitData : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    CallEntry("DllUnregisterServer");
    ControlTest::TearDown();
  }
  static short Level(CWnd* meter) {
    short level = -1;
    meter->GetProperty(dispidLevel, VT_I2, &level);
    return level;
  }
  static LONG Color(CWnd* meter, DISPID dispid) {
    LONG color = -1;
    meter->GetProperty(dispid, VT_I4, &color);
    return color;
  }
  static HRESULT Dirty(CWnd* meter) {
    IAfxOleControl* control = nullptr;
    if (FAILED(meter->GetControlUnknown()->QueryInterface(IID_PPV_ARGS(&control)))) return E_FAIL;
    HRESULT hr = control->IsDirty();
    control->Release();
    return hr;
  }
  // The children in z-order, which is the tab order.
  static std::vector<int> ChildIds(HWND parent) {
    std::vector<int> ids;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      ids.push_back(GetDlgCtrlID(child));
    return ids;
  }
  static std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = "";
      SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      items.push_back(text);
    }
    return items;
  }
};

TEST_F(ControlInitData, DialogControlsLoadTheirStoredPropertiesOrTheirDefaults) {
  CDialog dialog(IDD_METER_INIT);
  ASSERT_TRUE(dialog.Create(IDD_METER_INIT));
  CWnd* stored = dialog.GetDlgItem(IDC_METER);
  ASSERT_NE(stored, nullptr);
  ASSERT_NE(stored->GetControlSite(), nullptr);
  EXPECT_EQ(Level(stored), 70);
  EXPECT_EQ(Color(stored, DISPID_BACKCOLOR), 0x0000FF);
  EXPECT_EQ(static_cast<DWORD>(Color(stored, DISPID_FORECOLOR)), 0x80000005u);
  EXPECT_FALSE(stored->IsWindowEnabled());  // "Enabled=0" before the window was made
  EXPECT_EQ(Dirty(stored), S_FALSE);        // loaded, not changed

  // What a container would store back: the loaded values and the extent of the placed window.
  IAfxOleControl* control = nullptr;
  ASSERT_EQ(stored->GetControlUnknown()->QueryInterface(IID_PPV_ARGS(&control)), S_OK);
  CPropertySet saved;
  ASSERT_EQ(control->Save(&saved, TRUE), S_OK);
  control->Release();
  EXPECT_EQ(saved["Level"], "70");
  EXPECT_EQ(saved["BackColor"], "255");
  EXPECT_EQ(saved["Enabled"], "0");
  EXPECT_EQ(saved.count("Bogus"), 0u);
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  CRect client;
  stored->GetClientRect(&client);
  EXPECT_NEAR(std::stol(saved["_ExtentX"]), client.Width() * 2540.0 / dpi, 1.0);

  // Defaults: a record asking for them, and a stored form this system does not keep.
  for (UINT id : {1002u, 1003u}) {
    CWnd* meter = dialog.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(meter, nullptr) << id;
    EXPECT_EQ(Level(meter), 25) << id;
    EXPECT_EQ(static_cast<DWORD>(Color(meter, DISPID_BACKCOLOR)), 0x80000000u | COLOR_WINDOW) << id;
    EXPECT_TRUE(meter->IsWindowEnabled()) << id;
  }
  EXPECT_EQ(ComboItems(GetDlgItem(dialog.m_hWnd, IDC_INIT_COMBO)), (std::vector<std::string>{"Alpha", "Beta"}));
  dialog.DestroyWindow();
}

TEST_F(ControlInitData, ControlsTakeTheirTemplatePlacesInTheTabOrder) {
  struct Case {
    UINT templateId;
    std::vector<int> ids;
  } cases[] = {
      {IDD_METER_INIT, {IDC_METER, 1002, 1003, IDC_INIT_COMBO}},  // controls first
      {IDD_METER_HOST, {1000, IDC_METER, IDOK}},                  // a control between other items
  };
  for (const Case& c : cases) {
    CDialog dialog(c.templateId);
    ASSERT_TRUE(dialog.Create(c.templateId));
    EXPECT_EQ(ChildIds(dialog.m_hWnd), c.ids) << c.templateId;
    dialog.DestroyWindow();
  }
}

TEST_F(ControlInitData, DataThatRunsPastItsEndLeavesTheControlAtItsDefaults) {
  CDialog dialog(IDD_METER_TRUNCATED);
  ASSERT_TRUE(dialog.Create(IDD_METER_TRUNCATED));
  CWnd* meter = dialog.GetDlgItem(IDC_METER);
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(Level(meter), 25);
  dialog.DestroyWindow();
}

TEST_F(ControlInitData, DialogBarsHoldControlsWithTheirStoredProperties) {
  CFrameWnd* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Bars"));
  CDialogBar bar;
  ASSERT_TRUE(bar.Create(frame, IDD_METER_BAR, CBRS_TOP, 0xE810));
  CWnd* meter = bar.GetDlgItem(IDC_METER);
  ASSERT_NE(meter, nullptr);
  ASSERT_NE(meter->GetControlSite(), nullptr);
  EXPECT_EQ(Level(meter), 40);
  RECT expected{10, 5, 110, 25};
  MapDialogRect(bar.m_hWnd, &expected);
  CRect placed;
  meter->GetWindowRect(&placed);
  bar.ScreenToClient(&placed);
  EXPECT_EQ(placed, CRect(expected));
  EXPECT_EQ(ComboItems(GetDlgItem(bar.m_hWnd, IDC_INIT_COMBO)), std::vector<std::string>{"Beta"});
  EXPECT_EQ(ChildIds(bar.m_hWnd), (std::vector<int>{IDC_METER, IDC_INIT_COMBO}));
  frame->DestroyWindow();
}

}  // namespace
