// The test control held by containers: placed by a dialog template and made
// by CWnd::CreateControl, drawn into the dialog, driven through its window's
// wrapper, and firing events into the dialog's event sink map.
#include "control_fixture.h"
#include "test_control_ids.h"

#include <afx/CDialog.h>
#include <afx/COleControlSite.h>
#include <afx/COleDispatchException.h>
#include <afx/DispatchMap.h>
#include <afx/EventSinkMap.h>
#include <afx/ModuleState.h>
#include <afx/CPropertySheet.h>
#include <katesting/dialog_driver.h>
#include <win32/kernel.h>

#include <vector>

namespace {

// Records what the sink map delivers, so a test can compare argument lists and counts after a
// click.
class MeterHost : public CDialog {
public:
  MeterHost() : CDialog(IDD_METER_HOST) {}
  void OnMeterClick(short left) {
    meterClicks.push_back(left);
    handlerStates.push_back(AfxGetModuleState());
  }
  void OnClick() {
    ++clicks;
    handlerStates.push_back(AfxGetModuleState());
  }
  void OnSecondClick(short left) { secondClicks.push_back(left); }
  std::vector<short> meterClicks, secondClicks;
  std::vector<AFX_MODULE_STATE*> handlerStates;  // current while each handler ran
  int clicks = 0;
  DECLARE_EVENTSINK_MAP()
};

// Entries match on control id and event id together: eventidMeterClick from IDC_METER runs
// OnMeterClick, while the same event from IDC_METER + 1 runs OnSecondClick. The second id has no
// entry for DISPID_CLICK, so the stock click of that control leaves clicks unchanged.
BEGIN_EVENTSINK_MAP(MeterHost, CDialog)
  ON_EVENT(MeterHost, IDC_METER, eventidMeterClick, OnMeterClick, VTS_I2)
  ON_EVENT(MeterHost, IDC_METER, DISPID_CLICK, OnClick, VTS_NONE)
  ON_EVENT(MeterHost, IDC_METER + 1, eventidMeterClick, OnSecondClick, VTS_I2)
END_EVENTSINK_MAP()

using DllCanUnloadNowFn = HRESULT (*)();

// Registers the control library around each test, since templates and CreateControl find the meter
// through its class records.
class ControlContainer : public ControlTest {
 protected:
  // The base goes first: it puts the temporary registry in place that DllRegisterServer then
  // writes to.
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK);
  }
  // Unregisters while the temporary registry is still there. The result is not checked, because a
  // test may already have unregistered the library itself.
  void TearDown() override {
    CallEntry("DllUnregisterServer");
    ControlTest::TearDown();
  }
  // Loading a library the process already holds only raises its reference count, so the entry
  // point answers for the controls alive at that moment. FreeLibrary gives that extra reference
  // back.
  static HRESULT ControlLibraryCanUnload() {
    HMODULE module = LoadLibrary(TEST_CONTROL_PATH);
    auto entry = reinterpret_cast<DllCanUnloadNowFn>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    HRESULT hr = entry ? entry() : E_FAIL;
    FreeLibrary(module);
    return hr;
  }
  // Forces a repaint before reading, so a property set just before the call shows in the pixel.
  static COLORREF Pixel(HWND hwnd, int x, int y) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    katesting::PumpPending();
    return katesting::WindowPixel(hwnd, x, y);
  }
};

TEST_F(ControlContainer, DialogTemplatePlacesTheControlWhichDrawsAnswersAndFiresEvents) {
  MeterHost dialog;
  ASSERT_TRUE(dialog.Create(IDD_METER_HOST));
  CWnd* meter = dialog.GetDlgItem(IDC_METER);
  ASSERT_NE(meter, nullptr);
  ASSERT_NE(meter->GetControlSite(), nullptr);
  EXPECT_NE(dialog.GetDlgItem(1000), nullptr);  // the template's other items are made as usual
  EXPECT_NE(dialog.GetDlgItem(IDOK), nullptr);
  // These are dialog units, 100 wide and 20 high. MapDialogRect turns them into pixels in place,
  // as the pixel size depends on the dialog's font.
  RECT expected{10, 10, 110, 30};
  MapDialogRect(dialog.m_hWnd, &expected);
  CRect client;
  meter->GetClientRect(&client);
  EXPECT_EQ(client.Width(), expected.right - expected.left);
  EXPECT_EQ(client.Height(), expected.bottom - expected.top);

  // Driven through its window's object, as a wrapper class does.
  meter->SetProperty(dispidLevel, VT_I2, 50);
  // Background blue and bar red, so that one pixel tells which of the two was drawn there.
  meter->SetProperty(DISPID_BACKCOLOR, VT_I4, RGB(0, 0, 255));
  meter->SetProperty(DISPID_FORECOLOR, VT_I4, RGB(255, 0, 0));
  short level = 0;
  meter->GetProperty(dispidLevel, VT_I2, &level);
  EXPECT_EQ(level, 50);
  LONG sum = 0;
  short product = 0;
  // The two literals join into one parameter description: a short by value, then a pointer to a
  // short. The arguments after it in InvokeHelper must follow that order and those types.
  static const BYTE params[] = VTS_I2 VTS_PI2;
  // With the level at 50 and a factor of 2, the return value is 50 + 2 = 52 and 50 * 2 = 100 comes
  // back through the pointer.
  meter->InvokeHelper(dispidScale, DISPATCH_METHOD, VT_I4, &sum, params, 2, &product);
  EXPECT_EQ(sum, 52);
  EXPECT_EQ(product, 100);
  CWnd wrapper;  // a wrapper object bound to the placed control
  ASSERT_TRUE(wrapper.AttachControlSite(&dialog, IDC_METER));
  EXPECT_EQ(wrapper.m_hWnd, meter->m_hWnd);
  EXPECT_FALSE(CWnd().AttachControlSite(&dialog, 1000));  // a label is no control

  int w = client.Width(), h = client.Height();
  // At level 50 the bar ends at w * 50 / 100, so a quarter of the width lies inside it and three
  // quarters outside.
  EXPECT_EQ(Pixel(meter->m_hWnd, w / 4, h / 2), RGB(255, 0, 0));  // the bar up to half the width
  EXPECT_EQ(Pixel(meter->m_hWnd, w * 3 / 4, h / 2), RGB(0, 0, 255));
  // At level 100 the bar fills the whole width, and the point that was blue turns red.
  meter->SetProperty(dispidLevel, VT_I2, 100);
  EXPECT_EQ(Pixel(meter->m_hWnd, w * 3 / 4, h / 2), RGB(255, 0, 0));

  // The button press fires MeterClick with TRUE, which arrives as the short 1; the release then
  // brings the stock click. That makes two handler runs, hence two recorded states.
  katesting::Click(meter->m_hWnd, 5, 5);
  EXPECT_EQ(dialog.meterClicks, std::vector<short>{1});
  EXPECT_EQ(dialog.clicks, 1);  // the stock event after the button came up inside
  // Fired from the control's window, both ran in the container's module.
  EXPECT_EQ(dialog.handlerStates, (std::vector<AFX_MODULE_STATE*>{AfxGetModuleState(), AfxGetModuleState()}));
  EXPECT_TRUE(dialog.secondClicks.empty());

  // A second control made by class id goes to its own handlers.
  CWnd second;
  ASSERT_TRUE(second.CreateControl(CLSID_TestMeter, nullptr, WS_VISIBLE, CRect(200, 10, 280, 30), &dialog,
                                   IDC_METER + 1));
  EXPECT_EQ(dialog.GetDlgItem(IDC_METER + 1)->m_hWnd, second.m_hWnd);
  katesting::Click(second.m_hWnd, 5, 5);
  EXPECT_EQ(dialog.secondClicks, std::vector<short>{1});
  EXPECT_EQ(dialog.meterClicks.size(), 1u);

  // S_FALSE while the placed and the created control are alive.
  EXPECT_EQ(ControlLibraryCanUnload(), S_FALSE);
  // Destroying the dialog is enough to end the controls, although the wrapper and second objects
  // are still in scope.
  dialog.DestroyWindow();
  EXPECT_EQ(ControlLibraryCanUnload(), S_OK);  // the controls went with their windows
}

TEST_F(ControlContainer, PropertiesVerbShowsThePageBoundToTheControlsProperties) {
  MeterHost dialog;
  ASSERT_TRUE(dialog.Create(IDD_METER_HOST));
  CWnd* meter = dialog.GetDlgItem(IDC_METER);
  meter->SetProperty(dispidLevel, VT_I2, 35);
  std::string shownLevel;
  // 99 is no button state, so the check below fails if the modal handler never ran.
  UINT shownEnabled = 99;
  katesting::ModalHandlers handlers;
  // Must be installed before DoVerb, which does not return until the sheet closes. The handler
  // copies what the page shows into locals, edits both fields and presses OK.
  handlers.otherwise([&](HWND modal) {
    auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(modal));
    // An ASSERT in here leaves only the lambda, not the test.
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->GetActivePage(), nullptr);
    HWND page = sheet->GetActivePage()->m_hWnd;
    char text[32] = "";
    GetDlgItemTextA(page, IDC_PAGE_LEVEL, text, sizeof text);
    shownLevel = text;
    shownEnabled = IsDlgButtonChecked(page, IDC_PAGE_ENABLED);
    SetDlgItemTextA(page, IDC_PAGE_LEVEL, "80");
    CheckDlgButton(page, IDC_PAGE_ENABLED, BST_UNCHECKED);
    sheet->PressButton(IDOK);
  });
  // QueryInterface adds a reference, which is released once the verb returns and before the dialog
  // destroys the control.
  IAfxOleControl* control = nullptr;
  ASSERT_EQ(meter->GetControlUnknown()->QueryInterface(IID_PPV_ARGS(&control)), S_OK);
  EXPECT_EQ(control->DoVerb(OLEIVERB_PROPERTIES, dialog.m_hWnd), S_OK);
  control->Release();
  EXPECT_EQ(shownLevel, "35");
  EXPECT_EQ(shownEnabled, static_cast<UINT>(BST_CHECKED));
  // OK carried both edits back to the control: the level went from 35 to 80, and clearing Enabled
  // disabled its window.
  short level = 0;
  meter->GetProperty(dispidLevel, VT_I2, &level);
  EXPECT_EQ(level, 80);
  EXPECT_FALSE(meter->IsWindowEnabled());
  dialog.DestroyWindow();
}

TEST_F(ControlContainer, ControlsNeedContainmentAndARegisteredClassAndCallsNeedAControl) {
  MeterHost dialog;
  ASSERT_TRUE(dialog.Create(IDD_METER_HOST));
  CWnd plain;
  static const GUID kUnknown = {0x12345678, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // No record exists for this class id, so creation reports FALSE and leaves the object without a
  // window.
  EXPECT_FALSE(plain.CreateControl(kUnknown, nullptr, WS_VISIBLE, CRect(0, 0, 10, 10), &dialog, 5));
  EXPECT_EQ(plain.m_hWnd, nullptr);
  CWnd* label = dialog.GetDlgItem(1000);
  EXPECT_EQ(label->GetControlSite(), nullptr);
  // A label is an ordinary window with no control site, so there is nothing to receive the
  // property and the call throws. The exception arrives by pointer and has to be freed with
  // Delete.
  bool thrown = false;
  try {
    label->SetProperty(dispidLevel, VT_I2, 1);
  } catch (COleException* e) {
    thrown = true;
    e->Delete();
  }
  EXPECT_TRUE(thrown);
  dialog.DestroyWindow();

  // Unregistered: a template naming the class fails the dialog.
  ASSERT_EQ(CallEntry("DllUnregisterServer"), S_OK);
  // The dialog's control is gone, so COM can drop the library here and the next create depends on
  // the registry records.
  CoFreeUnusedLibraries();
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_TestMeter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&object)),
            REGDB_E_CLASSNOTREG);
  MeterHost orphan;
  // DoModal returns -1 when the dialog cannot be created. No modal loop starts, so no handler is
  // needed to close it.
  EXPECT_EQ(orphan.DoModal(), -1);
  EXPECT_EQ(orphan.m_hWnd, nullptr);
}

}  // namespace
