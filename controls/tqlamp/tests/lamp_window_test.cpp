// The lamp placed by a dialog template: when it repaints, its click event and
// its Properties verb.
#include "lamp_host.h"
#include "lamp_test.h"

#include <afx/AfxControlInterface.h>
#include <afx/CDialog.h>
#include <afx/COleControlSite.h>
#include <afx/CPropertySheet.h>
#include <afx/DispatchMap.h>
#include <afx/EventSinkMap.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>

#include <string>

namespace {

class LampHost : public CDialog {
public:
  LampHost() : CDialog(IDD_LAMP_HOST) {}
  void OnLampClick() { ++clicks; }
  int clicks = 0;
  DECLARE_EVENTSINK_MAP()
};

// Routes the event with id DISPID_CLICK from the control IDC_HOST_LAMP to OnLampClick. VTS_NONE
// must match the handler, which takes no arguments.
BEGIN_EVENTSINK_MAP(LampHost, CDialog)
  ON_EVENT(LampHost, IDC_HOST_LAMP, DISPID_CLICK, OnLampClick, VTS_NONE)
END_EVENTSINK_MAP()

class LampWindow : public LampTest {
 protected:
  // The base registers the library first; without that the dialog template could not create its
  // lamp by class id.
  void SetUp() override {
    LampTest::SetUp();
    ASSERT_TRUE(host.Create(IDD_LAMP_HOST));
    control = host.GetDlgItem(IDC_HOST_LAMP);
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->GetControlSite(), nullptr);
    // Lets the waiting messages run, the first paint among them, so the tests start from a drawn
    // window.
    katesting::PumpPending();
  }
  void TearDown() override {
    // The dialog and its lamp go before the base unregisters the library.
    host.DestroyWindow();
    LampTest::TearDown();
  }
  LampHost host;
  CWnd* control = nullptr;
};

TEST_F(LampWindow, LookChangesWaitForTheNextRepaintButCheckAndColourRepaintAtOnce) {
  const COLORREF red = RGB(255, 0, 0), face = GetSysColor(COLOR_BTNFACE);
  CRect client;
  control->GetClientRect(&client);
  ASSERT_GT(client.Width(), 16);
  ASSERT_GT(client.Height(), 8);
  HWND lamp = control->m_hWnd;

  // Column 15 lies right of the push button, which is 12 pixels wide, so this pixel tells the
  // filled lamp from the button.
  control->SetProperty(DISPID_FORECOLOR, VT_I4, red);
  EXPECT_EQ(Pixel(lamp, 15, 4), red);  // the filled lamp, repainted at once

  control->SetProperty(dispidTqlampType, VT_I4, 3);
  // Pixel reads what the window shows now, while RepaintedPixel has it painted first. The
  // difference proves that the put was stored without a repaint.
  EXPECT_EQ(Pixel(lamp, 15, 4), red);  // still the lamp: nothing asked for a repaint
  EXPECT_EQ(RepaintedPixel(lamp, 15, 4), face);  // the push button of fixed size
  EXPECT_EQ(Pixel(lamp, 0, 5), RGB(255, 255, 255));

  control->SetProperty(dispidTqlampCheck, VT_BOOL, TRUE);
  EXPECT_EQ(Pixel(lamp, 0, 5), RGB(128, 128, 128));  // pressed in at once

  katesting::Click(lamp, 3, 3);
  EXPECT_EQ(host.clicks, 1);  // the stock Click of the class library
}

TEST_F(LampWindow, PropertiesVerbShowsTheGeneralPageWithItsNote) {
  std::string note;
  katesting::ModalHandlers handlers;
  // The handler runs while DoVerb below is still inside the modal sheet. It has to press OK, or
  // DoVerb would not return.
  handlers.otherwise([&](HWND modal) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(modal));
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetActivePage(), nullptr);
    HWND page = sheet->GetActivePage()->m_hWnd;
    char text[200] = "";
    // The note is the text of the page's first child window.
    GetWindowTextA(GetWindow(page, GW_CHILD), text, sizeof text);
    note = text;
    sheet->PressButton(IDOK);
  });
  IAfxOleControl* verbs = nullptr;
  ASSERT_EQ(control->GetControlUnknown()->QueryInterface(IID_PPV_ARGS(&verbs)), S_OK);
  EXPECT_EQ(verbs->DoVerb(OLEIVERB_PROPERTIES, host.m_hWnd), S_OK);
  verbs->Release();
  EXPECT_EQ(note, "TODO: Place controls to manipulate properties of Tqlamp Control on this dialog.");
}

}  // namespace
