// The dialog keys in the program's property sheets. Enter: a push button with
// the focus is the default button while it has it and Enter clicks it, on a
// page of a sheet as in a dialog; with the focus anywhere else Enter presses
// the sheet's default button. Every key still works after a field check that
// failed on a field the page disabled just after; a label's mnemonic moves the
// focus and clicks nothing; Ctrl+Z undoes a change in a field.
#include "program_dialogs.h"

#include <DelayPage.h>
#include <DevicesPage.h>
#include <InputPage.h>
#include <KaAppPeers.h>
#include <ref_input.h>
#include <TabRefDetails.h>
#include <TabRefInfo.h>
#include <afx/CPropertySheet.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using DialogKeysInProgram = ProgramWithDialogs;

void PressKey(UINT key, UINT modifier = 0) {
  if (modifier) ::W32InjectKey(modifier, TRUE);
  ::W32InjectKey(key, TRUE);
  ::W32InjectKey(key, FALSE);
  if (modifier) ::W32InjectKey(modifier, FALSE);
  PumpAsTheModalLoop();
}

void PressEnter() { PressKey(VK_RETURN); }

bool Usable(HWND control) { return control && ::IsWindowVisible(control) && ::IsWindowEnabled(control); }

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

// A field emptied, then the check box that disables the field clicked with
// Space: the page reads its fields first, the field check fails on the
// emptied one ("Please enter an integer.") and gives it the focus with its
// last good value shown again, and the page then disables it. Each key of the
// sheet still works after the box; OK takes the value shown.
TEST_F(DialogKeysInProgram, EveryKeyWorksAfterAFieldCheckFailedOnAFieldDisabledAfterIt) {
  FrameTestApp& a = *app;
  ASSERT_TRUE(a.IsSpectrumMode());
  struct Page {
    const char* name;
    UINT command;
    int field, box;
    UINT mnemonic;  // a label's letter, and the list it labels
    int labelled;
  };
  const Page pages[] = {{"Input: Hold Peak and Infinite Peak Hold", CKaView::kCmdOptionsInput, CTabInputLt::kHold0,
                         CTabInputLt::kInfinite0, 'F', CTabInputLt::kFft},
                        {"Devices: the program change channel", CKaView::kCmdOptionsDevices, CTabDevice::kChannel,
                         CTabDevice::kReceivePc, 'W', CTabDevice::kWaveIn}};
  struct Key {
    const char* name;
    UINT key, modifier;  // key 0: the page's mnemonic
    // The sheet and its page after the key, and the message boxes shown since the first.
    std::function<void(HWND sheet, HWND page, int boxes)> check;
  };
  const Key keys[] = {
      {"Escape cancels", VK_ESCAPE, 0, [](HWND sheet, HWND, int) { EXPECT_FALSE(::IsWindowVisible(sheet)) << "the sheet stays"; }},
      {"Tab moves the focus", VK_TAB, 0,
       [](HWND sheet, HWND, int) {
         HWND focus = ::GetFocus();
         EXPECT_TRUE(Usable(focus) && ::IsChild(sheet, focus)) << "the focus is nowhere";
       }},
      {"Enter presses OK, which takes the value shown", VK_RETURN, 0,
       [](HWND sheet, HWND, int boxes) {
         EXPECT_FALSE(::IsWindowVisible(sheet));
         EXPECT_EQ(boxes, 0);
       }},
      {"a label's mnemonic moves the focus", 0, VK_MENU, nullptr},
  };
  a.m_bPeakHold0 = 1;
  a.m_bInfinitePeak0 = 0;
  for (const Page& p : pages) {
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(p.name) + ", " + k.name);
      bool checked = false;
      ModalHandlers modals;
      modals.otherwise([&](HWND sheet) {
        [&] {
          HWND page = ChildDialogWith(sheet, p.field);
          ASSERT_NE(page, nullptr);
          HWND box = ::GetDlgItem(page, p.box);
          HWND field = ::GetDlgItem(page, p.field);
          ASSERT_TRUE(Usable(box));
          ::SetFocus(box);
          if (!Usable(field)) PressKey(VK_SPACE);  // the field enabled
          ASSERT_TRUE(Usable(field));
          const std::string good = katesting::ItemText(page, p.field);
          SetItemText(page, p.field, "");
          ::SetFocus(box);
          const int before = ::W32MessageBoxCount();
          PressKey(VK_SPACE);
          ASSERT_EQ(::W32MessageBoxCount(), before + 1) << "no field check";
          W32MessageBoxRecord shown{};
          ::W32GetMessageBoxRecord(before, &shown);
          EXPECT_EQ(shown.text.rfind("Please enter ", 0), 0u) << shown.text;
          EXPECT_FALSE(::IsWindowEnabled(field));
          EXPECT_EQ(katesting::ItemText(page, p.field), good);
          PressKey(k.key ? k.key : p.mnemonic, k.modifier);
          if (k.check) {
            k.check(sheet, page, ::W32MessageBoxCount() - before - 1);
          } else {
            EXPECT_EQ(::GetFocus(), ::GetDlgItem(page, p.labelled));
          }
          checked = true;
        }();
        if (::IsWindowVisible(sheet)) PressButton(sheet, IDCANCEL);
      });
      Command(p.command);
      EXPECT_TRUE(checked);
    }
  }
}

// "Avg &Type:" labels the averaging type, shown in transfer mode only: in the
// spectrum mode the label goes with its list and Alt+T ticks nothing; in
// transfer mode it moves the focus to the list.
TEST_F(DialogKeysInProgram, TheAverageTypeLabelMovesTheFocusToItsListAndClicksNothing) {
  FrameTestApp& a = *app;
  a.m_bPeakHold0 = 1;
  for (bool transfer : {false, true}) {
    SCOPED_TRACE(transfer ? "transfer" : "spectrum");
    if (transfer) Command(CKaView::kCmdControlTransfer);
    ASSERT_EQ(a.IsTransferMode() != 0, transfer);
    bool seen = false;
    ModalHandlers modals;
    modals.otherwise([&](HWND sheet) {
      HWND page = ChildDialogWith(sheet, CTabInputLt::kAverageType);
      if (!page) PressButton(sheet, IDCANCEL);
      ASSERT_NE(page, nullptr);
      HWND list = ::GetDlgItem(page, CTabInputLt::kAverageType);
      HWND label = ::GetWindow(list, GW_HWNDPREV);
      EXPECT_EQ(katesting::WindowText(label), "Avg &Type:");
      EXPECT_EQ(::IsWindowVisible(label) != FALSE, transfer) << "the label without its list";
      const UINT hold = ::IsDlgButtonChecked(page, CTabInputLt::kPeakHold0);
      ::SetFocus(::GetDlgItem(sheet, IDOK));
      PressKey('T', VK_MENU);
      EXPECT_EQ(::IsDlgButtonChecked(page, CTabInputLt::kPeakHold0), hold) << "Alt+T ticked RTA Peak Hold On";
      if (transfer) {
        EXPECT_EQ(::GetFocus(), list);
      }
      seen = true;
      PressButton(sheet, IDCANCEL);
    });
    Command(CKaView::kCmdOptionsInput);
    EXPECT_TRUE(seen);
  }
}

// On every page of Options, Tab from the tab strip runs through the page's controls, then OK, Cancel and Apply
// (while it is on), and back to the strip; Shift+Tab runs the same way back.
TEST_F(DialogKeysInProgram, OptionsTabsFromTheStripThroughEachPageToTheButtons) {
  bool seen = false;
  ModalHandlers modals;
  modals.otherwise([&](HWND window) {
    auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(window));
    if (!sheet) PressButton(window, IDCANCEL);
    ASSERT_NE(sheet, nullptr);
    seen = true;
    [&] {
      HWND strip = sheet->GetTabControl()->m_hWnd;
      std::vector<HWND> buttons;
      for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW})
        if (Usable(::GetDlgItem(window, id))) buttons.push_back(::GetDlgItem(window, id));
      // The focus after each Tab (or Shift+Tab) from the strip until it comes back, at most 200 steps.
      const auto round = [&](UINT modifier) {
        ::SetFocus(strip);
        std::vector<HWND> visited;
        for (int step = 0; step < 200 && (visited.empty() || visited.back() != strip); ++step) {
          PressKey(VK_TAB, modifier);
          visited.push_back(::GetFocus());
        }
        return visited;
      };
      for (int index = 0; index < sheet->GetPageCount(); ++index) {
        ASSERT_TRUE(sheet->SetActivePage(index));
        HWND page = sheet->GetPage(index)->m_hWnd;
        SCOPED_TRACE(Caption(page).empty() ? katesting::TabText(strip, index) : Caption(page));
        std::vector<HWND> forward = round(0);
        ASSERT_FALSE(forward.empty());
        ASSERT_EQ(forward.back(), strip) << "Tab does not come back to the strip";
        ASSERT_GT(forward.size(), buttons.size() + 1) << "the page's controls are not in the round";
        std::vector<HWND> inPage(forward.begin(), forward.end() - static_cast<long>(buttons.size()) - 1);
        for (HWND c : inPage) EXPECT_TRUE(::IsChild(page, c)) << "a control of the page after a button";
        EXPECT_EQ(std::vector<HWND>(forward.end() - static_cast<long>(buttons.size()) - 1, forward.end() - 1), buttons);
        std::vector<HWND> backward = round(VK_SHIFT);
        std::vector<HWND> expected = forward;
        std::reverse(expected.begin(), expected.end() - 1);
        EXPECT_EQ(backward, expected) << "Shift+Tab does not go the same way back";
      }
    }();
    PressButton(window, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsAll);
  EXPECT_TRUE(seen);
}

// Ctrl+Z in a field of the sheet takes the typing back, and a second Ctrl+Z
// makes it again.
TEST_F(DialogKeysInProgram, CtrlZUndoesTheTypingInAField) {
  FrameTestApp& a = *app;
  a.m_bPeakHold0 = 1;
  a.m_bInfinitePeak0 = 0;
  std::vector<std::string> texts;
  ModalHandlers modals;
  modals.otherwise([&](HWND sheet) {
    HWND page = ChildDialogWith(sheet, CTabInputLt::kHold0);
    if (!page) PressButton(sheet, IDCANCEL);
    ASSERT_NE(page, nullptr);
    HWND field = ::GetDlgItem(page, CTabInputLt::kHold0);
    SetItemText(page, CTabInputLt::kHold0, "3");
    ::SendMessageA(sheet, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);  // all of it selected
    katesting::TypeText("12");
    PumpAsTheModalLoop();
    texts.push_back(katesting::ItemText(page, CTabInputLt::kHold0));
    PressKey('Z', VK_CONTROL);
    texts.push_back(katesting::ItemText(page, CTabInputLt::kHold0));
    PressKey('Z', VK_CONTROL);
    texts.push_back(katesting::ItemText(page, CTabInputLt::kHold0));
    PressButton(sheet, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsInput);
  EXPECT_EQ(texts, (std::vector<std::string>{"12", "3", "12"}));
}

}  // namespace
