// The level meter placed by a dialog template: its click event, the repaint
// of a value update, and its property page.
#include "gauge_host.h"
#include "gauge_test.h"

#include <afx/AfxControlInterface.h>
#include <afx/CDialog.h>
#include <afx/COleControlSite.h>
#include <afx/CPropertySheet.h>
#include <afx/EventSinkMap.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <win32/kernel.h>

#include <map>
#include <string>
#include <vector>

namespace {

class GaugeHost : public CDialog {
public:
  GaugeHost() : CDialog(IDD_GAUGE_HOST) {}
  void OnMeterClick(short left) { meterClicks.push_back(left); }
  void OnClick() { ++clicks; }
  std::vector<short> meterClicks;
  int clicks = 0;
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(GaugeHost, CDialog)
  ON_EVENT(GaugeHost, IDC_HOST_GAUGE, eventidTqgaugeMeterClick, OnMeterClick, VTS_I2)
  ON_EVENT(GaugeHost, IDC_HOST_GAUGE, DISPID_CLICK, OnClick, VTS_NONE)
END_EVENTSINK_MAP()

class GaugeWindow : public GaugeTest {
 protected:
  void SetUp() override {
    GaugeTest::SetUp();
    ASSERT_TRUE(host.Create(IDD_GAUGE_HOST));
    meter = host.GetDlgItem(IDC_HOST_GAUGE);
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(meter->GetControlSite(), nullptr);
    katesting::PumpPending();
  }
  void TearDown() override {
    host.DestroyWindow();
    GaugeTest::TearDown();
  }
  void MeterValues(short left, short right) {
    static const BYTE params[] = VTS_I2 VTS_I2;
    meter->InvokeHelper(dispidTqgaugeSetValues, DISPATCH_METHOD, VT_EMPTY, nullptr, params, left, right);
  }
  GaugeHost host;
  CWnd* meter = nullptr;
};

// The left edge of the right column: the first point of the client area,
// going right from the left column, where a press counts as "not left".
int RightColumnLeft(CWnd* meter) {
  const int y = 5;  // the top boxes: no labels in the gap there
  COLORREF back = RGB(192, 192, 192);
  int x = 1;
  HWND h = meter->m_hWnd;
  while (x < 200 && katesting::WindowPixel(h, x, y) != back) ++x;  // past the left column
  while (x < 200 && katesting::WindowPixel(h, x, y) == back) ++x;  // across the gap
  return x;
}

TEST_F(GaugeWindow, PressesFireMeterClickTellingLeftFromRight) {
  RepaintedPixel(meter->m_hWnd, 0, 0);
  const int right = RightColumnLeft(meter);
  ASSERT_LT(right, 200);
  katesting::ManualClock clock;
  for (POINT at : {POINT{3, 100}, POINT{right - 1, 100}, POINT{right, 100}, POINT{right + 20, 5}}) {
    katesting::Click(meter->m_hWnd, at.x, at.y);
    W32ClockAdvance(1000);  // single presses, not double clicks
  }
  EXPECT_EQ(host.meterClicks, (std::vector<short>{1, 1, 0, 0}));
  EXPECT_EQ(host.clicks, 0);  // the press goes no further
}

TEST_F(GaugeWindow, ValueUpdatesRepaintTheColumns) {
  meter->SetProperty(dispidTqgaugeShowText, VT_BOOL, TRUE);  // marks the control modified
  RepaintedPixel(meter->m_hWnd, 0, 0);
  const HWND h = meter->m_hWnd;
  // A point of the left bar near the top of the scale (full scale at the start).
  int y = 20;
  const int x = 30;
  while (y < 80 && Pixel(h, x, y) != RGB(255, 0, 0)) ++y;
  ASSERT_LT(y, 80);
  MeterValues(-100, -100);
  EXPECT_EQ(Pixel(h, x, y), RGB(0, 0, 0));
  MeterValues(0, 0);
  EXPECT_EQ(Pixel(h, x, y), RGB(255, 0, 0));
  // The same values again (the program sets them at every frame) leave
  // nothing to repaint; a new value does.
  katesting::PumpPending();
  MeterValues(0, 0);
  EXPECT_FALSE(::GetUpdateRect(h, nullptr, FALSE));
  MeterValues(-3, 0);
  EXPECT_TRUE(::GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(GaugeWindow, PropertyPageShowsAndSetsTheMetersProperties) {
  std::map<int, std::string> shown;
  UINT peakShown = 99;
  katesting::ModalHandlers handlers;
  handlers.otherwise([&](HWND modal) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(modal));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetActivePage(), nullptr);
    HWND page = sheet->GetActivePage()->m_hWnd;
    for (int id : {201, 202, 203, 204, 205, 206, 208, 209, 210, 211}) {
      char text[32] = "";
      GetDlgItemTextA(page, id, text, sizeof text);
      shown[id] = text;
    }
    peakShown = IsDlgButtonChecked(page, 207);
    SetDlgItemTextA(page, 201, "20");
    SetDlgItemTextA(page, 206, "0");  // refused: a meter keeps at least one light
    SetDlgItemTextA(page, 209, "7");
    SetDlgItemTextA(page, 211, "-12");
    CheckDlgButton(page, 207, BST_UNCHECKED);
    sheet->PressButton(IDOK);
  });
  meter->SetProperty(dispidTqgaugeSPL, VT_I2, 94);
  IAfxOleControl* verbs = nullptr;
  ASSERT_EQ(meter->GetControlUnknown()->QueryInterface(IID_PPV_ARGS(&verbs)), S_OK);
  EXPECT_EQ(verbs->DoVerb(OLEIVERB_PROPERTIES, host.m_hWnd), S_OK);
  verbs->Release();

  EXPECT_EQ(shown, (std::map<int, std::string>{{201, "18"}, {202, "12"}, {203, "1"}, {204, "2"}, {205, "1"},
                                               {206, "13"}, {208, "94"}, {209, "3"}, {210, "0"}, {211, "0"}}));
  EXPECT_EQ(peakShown, static_cast<UINT>(BST_CHECKED));
  short s = 0;
  meter->GetProperty(dispidTqgaugeLightWidth, VT_I2, &s);
  EXPECT_EQ(s, 20);
  meter->GetProperty(dispidTqgaugeNumLights, VT_I2, &s);
  EXPECT_EQ(s, 13);
  meter->GetProperty(dispidTqgaugeValue1, VT_I2, &s);
  EXPECT_EQ(s, -12);
  LONG duration = 0;
  meter->GetProperty(dispidTqgaugePeakDuration, VT_I4, &duration);
  EXPECT_EQ(duration, 7);
  BOOL peak = TRUE;
  meter->GetProperty(dispidTqgaugeShowPeak, VT_BOOL, &peak);
  EXPECT_FALSE(peak);
}

}  // namespace
