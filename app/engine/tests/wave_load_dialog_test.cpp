// The wave-file dialog: selecting a file shows its description, or why it
// cannot be used, in the template's status control.
#include <WaveLoadDlg.h>

#include <afx/afxwin.h>
#include <gtest/gtest.h>
#include <katesting/dialog_driver.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "wave_file_writer.h"

TEST(WaveLoadDialog, SelectingAFileShowsItsDescription) {
  TempFolder temp("waveload");
  const std::filesystem::path& folder = temp.folder;
  ASSERT_TRUE(WriteWaveFile((folder / "good.wav").string(), 1, 48000, std::vector<int16_t>(96000, 3)));
  ASSERT_TRUE(WriteBytes((folder / "mulaw.wav").string(), WaveFileBytes(PcmFormatBody(1, 8000, 8, 7), {1, 2, 3})));
  katesting::ModalHandlers modal;
  std::vector<std::string> shown;
  // Runs while DoModal below is blocking, so it has to be set up first and must end by closing the
  // dialog.
  modal.otherwise([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    HWND child = nullptr;
    // The status control belongs to a child window of the dialog, so the children are searched for
    // the one that holds it.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgItem(c, kWaveStatusControl)) child = c;
    for (const char* entry : {"good.wav", "mulaw.wav"}) {
      LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
      SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      // LB_SETCURSEL sends no notification of its own; without this message the dialog would not
      // learn of the new selection.
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      // A missing control is recorded as text, so it fails the final comparison readably.
      shown.push_back(child ? katesting::ItemText(child, kWaveStatusControl) : "no status control");
    }
    katesting::PressButton(dlg, IDCANCEL);
  });
  CWaveLoadDlg dialog(kWaveStatusControl, TRUE, "wav", nullptr, OFN_HIDEREADONLY, kWaveFileFilter);
  const std::string dir = folder.string();
  // Only the pointer is stored, so dir has to live until DoModal returns.
  dialog.m_ofn.lpstrInitialDir = dir.c_str();
  dialog.m_ofn.Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE;
  dialog.m_ofn.hInstance = GetModuleHandle(nullptr);
  dialog.m_ofn.lpTemplateName = kWaveStatusTemplate;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The order follows the handler's loop: first the good file, then the mu-law one.
  EXPECT_EQ(shown, (std::vector<std::string>{"48000, 16-Bit, Mono, 96000 samples (2.000 seconds)",
                                             "Unsupported wave format."}));
}
