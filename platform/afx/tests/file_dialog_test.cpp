// The file dialog object bound to the dialog's child: its notifications reach
// the overridables, and a refused name keeps the dialog open.
#include <gtest/gtest.h>

#include <afx/afxwin.h>
#include <katesting/dialog_driver.h>

#include <string>

namespace {

// Counts the notifications and notes the path seen while the dialog is still open.
class RecordingFileDialog : public CFileDialog {
public:
  RecordingFileDialog() : CFileDialog(FALSE, "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Text (*.txt)|*.txt||") {}
  int initDone = 0;
  int okAsked = 0;
  std::string pathWhileOpen;

protected:
  void OnInitDone() override { ++initDone; }
  BOOL OnFileNameOK() override {
    pathWhileOpen = static_cast<LPCTSTR>(GetPathName());
    // A nonzero result refuses the name. The count becomes 1 on the first call, giving TRUE, and 2
    // on the second, giving FALSE, which accepts.
    return ++okAsked == 1;  // the first name is refused
  }
};

TEST(FileDialog, NotificationsReachTheObjectAndARefusedNameKeepsItOpen) {
  std::string folder = ::testing::TempDir();
  katesting::ModalHandlers modal;
  katesting::MessageBoxes boxes;
  int presses = 0;
  // Runs while DoModal is still waiting, so it can press OK twice in one session; the window must
  // survive the first press.
  modal.otherwise([&](HWND dlg) {
    katesting::SetItemText(dlg, edt1, folder + "first.txt");
    katesting::PressButton(dlg, IDOK);
    ++presses;
    EXPECT_TRUE(IsWindow(dlg));
    katesting::SetItemText(dlg, edt1, folder + "second.txt");
    katesting::PressButton(dlg, IDOK);
    ++presses;
  });
  RecordingFileDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // Shows that the handler ran once and to its end.
  EXPECT_EQ(presses, 2);
  EXPECT_EQ(dialog.initDone, 1);
  EXPECT_EQ(dialog.okAsked, 2);
  // The second call overwrote the first path, so the object already knew the new name before the
  // dialog closed.
  EXPECT_EQ(dialog.pathWhileOpen, folder + "second.txt");
  EXPECT_STREQ(dialog.GetPathName(), (folder + "second.txt").c_str());
  EXPECT_STREQ(dialog.GetFileTitle(), "second");
  EXPECT_STREQ(dialog.GetFileExt(), "txt");
}

}  // namespace
