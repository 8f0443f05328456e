// Enter in the program's property sheets: a push button with the focus is
// the default button while it has it and Enter clicks it, on a page of a
// sheet as in a dialog; with the focus anywhere else Enter presses the
// sheet's default button.
#include "program_dialogs.h"

#include <DelayPage.h>
#include <KaAppPeers.h>
#include <ref_input.h>
#include <TabRefDetails.h>
#include <TabRefInfo.h>
#include <afx/CPropertySheet.h>

#include <string>

namespace {

using DialogKeysInProgram = ProgramWithDialogs;

// The messages waiting, taken as the program's modal loops take them: the
// application's pre-translation (the dialogs' keys) first.
void PumpAsTheModalLoop() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (AfxGetApp()->PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

void PressEnter() {
  ::W32InjectKey(VK_RETURN, TRUE);
  ::W32InjectKey(VK_RETURN, FALSE);
  PumpAsTheModalLoop();
}

std::string Caption(HWND window) {
  char text[128] = "";
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

TEST_F(DialogKeysInProgram, EnterOnAFocusedButtonOfAReferencePageClicksIt) {
  Command(CKaView::kCmdGenerate);
  Command(CKaView::kCmdAnalyzerOnOff);
  katesting::PumpFor(600);
  Command(CKaView::kCmdSelectCaptureA);  // A1 holds a trace: its page can save it
  ASSERT_TRUE(app->m_bRunning);
  struct Case {
    int page;
    int button;
    const char* name;
  };
  const Case cases[] = {{0, CTabRefInfo::kLoadAll, "Load All"},
                        {1, CTabRefDetails::kLoad, "Load"},
                        {1, CTabRefDetails::kSave, "保存"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND sheetWindow = nullptr;
    std::string opened;
    ModalHandlers modals;
    modals.otherwise([&](HWND modal) {
      if (sheetWindow) {  // what the button opens: a file dialog
        opened = Caption(modal);
        PressButton(modal, IDCANCEL);
        return;
      }
      sheetWindow = modal;
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(modal));
      ASSERT_NE(sheet, nullptr);
      sheet->SetActivePage(c.page);
      HWND button = ::GetDlgItem(sheet->GetPage(c.page)->m_hWnd, c.button);
      ASSERT_TRUE(::IsWindowVisible(button) && ::IsWindowEnabled(button));
      ::SetFocus(button);
      PressEnter();
      EXPECT_TRUE(::IsWindow(modal)) << "Enter closed the sheet";
      if (::IsWindow(modal)) sheet->PressButton(IDCANCEL);
    });
    Command(CKaView::kCmdRefInfo);
    ASSERT_NE(sheetWindow, nullptr);
    EXPECT_FALSE(opened.empty()) << "Enter did not click the button";
  }
  // The next start of the program must not find this reference among the last run's.
  app->m_pPeers->HideRef(0);
  if (CRefInput* input = app->RefInput(0)) {
    input->Clear();
    input->showing = 0;
  }
  for (int slot = 0; slot < 4; ++slot) app->m_refRegisters[0][slot].Free();
}

// Options > Delay: Enter on "Clear (F5)" clears the delay and leaves the
// sheet open; Enter in the delay's field then presses OK.
TEST_F(DialogKeysInProgram, EnterOnClearClearsTheDelayAndEnterElsewherePressesOk) {
  bool open = false;
  std::string afterClear;
  ModalHandlers modals;
  modals.otherwise([&](HWND modal) {
    HWND page = ChildDialogWith(modal, CTabDelayLt::kClear);
    ASSERT_NE(page, nullptr);
    SetItemText(page, CTabDelayLt::kDelay, "12.5");
    ::SetFocus(::GetDlgItem(page, CTabDelayLt::kClear));
    PressEnter();
    open = ::IsWindow(modal);
    afterClear = katesting::ItemText(page, CTabDelayLt::kDelay);
    if (!open) return;
    SetItemText(page, CTabDelayLt::kDelay, "3");  // the field has the focus
    PressEnter();
    if (::IsWindow(modal)) PressButton(modal, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsDelay);
  EXPECT_TRUE(open) << "Enter on Clear closed the sheet";
  EXPECT_EQ(afterClear, "0");
  EXPECT_FLOAT_EQ(static_cast<float>(app->m_delayTime), 3.0f);
}

}  // namespace
