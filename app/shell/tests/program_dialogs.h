// The running program (started in this process as `ka` starts) with the
// helpers its dialog tests share: commands, the title button, update rules,
// list boxes and spinners driven as a user drives them.
#pragma once

#include "frame_fixture.h"
#include "program_start.h"

#include <CBarButton.h>
#include <KaView.h>
#include <MainFrameBarIds.h>
#include <afx/CWinApp.h>
#include <katesting/dialog_driver.h>
#include <katesting/temp_registry.h>
#include <win32/controls.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

using katesting::ModalHandlers;
using katesting::PressButton;
using katesting::SetItemText;

// The messages waiting, taken as the program's modal loops take them: the
// application's pre-translation (the dialogs' keys, the main window's) first.
inline void PumpAsTheModalLoop() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (AfxGetApp()->PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

class ProgramWithDialogs : public ::testing::Test {
public:
  void SetUp() override { Start(); }
  void TearDown() override { Stop(); }

  void Start() {
    app.emplace();
    StartProgram(*app);
    ASSERT_NE(app->m_pView, nullptr);
  }
  void Stop() {
    if (!app) return;
    StopProgram(*app);
    app.reset();
  }
  void Command(UINT id) {
    app->m_pMainFrame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
  std::string Title() {
    CBarButton* control = app->m_pMainFrame->Control(kTopBar, bar_id::kTitle);
    if (!control || !control->m_hWnd) return "<none>";
    CString text;
    control->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  std::string FrameCaption() {
    CString text;
    app->m_pMainFrame->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  // Whether the frame enables a command (its update handler, as a menu asks).
  bool Enabled(UINT id) {
    return FrameEnablesCommand(app->m_pMainFrame, id);
  }
  static std::string ListText(HWND dialog, int id, int item) {
    char text[256] = "";
    ::SendDlgItemMessageA(dialog, id, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    return text;
  }
  static int ListCount(HWND dialog, int id) {
    return static_cast<int>(::SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
  }
  static void SelectListItem(HWND dialog, int id, const std::string& text) {
    const auto item = ::SendDlgItemMessageA(dialog, id, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_GE(item, 0) << text;
    ::SendDlgItemMessageA(dialog, id, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
  }
  // An up-down step as the control reports it (up: the up arrow).
  static void Spin(HWND dialog, int id, bool up) {
    NMUPDOWN change{};
    change.hdr.hwndFrom = ::GetDlgItem(dialog, id);
    change.hdr.idFrom = static_cast<UINT_PTR>(id);
    change.hdr.code = UDN_DELTAPOS;
    change.iDelta = up ? -1 : 1;
    ::SendMessageA(dialog, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&change));
  }
  // Saves the configuration under a name through the Save As dialog.
  void SaveAs(const std::string& name) {
    ModalHandlers modals;
    modals.on(173, [&](HWND dialog) {
      SetItemText(dialog, 1044, name);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdSaveCfgAs);
  }
  // Exports every configuration to a file, or imports one, through the file dialog.
  void ExportTo(const std::string& path) { ThroughFileDialog(CKaView::kCmdExportCfg, path); }
  void ImportFrom(const std::string& path) { ThroughFileDialog(CKaView::kCmdImportCfg, path); }
  void ThroughFileDialog(UINT command, const std::string& path) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      SetItemText(dialog, edt1, path);
      PressButton(dialog, IDOK);
    });
    Command(command);
  }
  static std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Loads a configuration through the Load dialog.
  void Load(const std::string& name) {
    ModalHandlers modals;
    modals.on(133, [&](HWND dialog) {
      SelectListItem(dialog, 1043, name);
      PressButton(dialog, IDOK);
    });
    Command(CKaView::kCmdLoadCfg);
  }

  // A registry of the test's own, kept over restarts within the test: what an
  // earlier test set never reaches the next one.
  katesting::TempRegistry registry;
  katesting::ManualClock clock;
  std::optional<FrameTestApp> app;  // message boxes recorded rather than shown
};

// The child dialog (a property page, a file dialog's template) that holds control id.
inline HWND ChildDialogWith(HWND dialog, int id) {
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
    if (::GetDlgItem(c, id)) return c;
  return nullptr;
}
