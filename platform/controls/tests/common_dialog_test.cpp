// File open and save dialogs and the print dialogs, answered from inside their modal loops.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>
#include <win32/kernel.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "test_ids.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a folder with known files, and runs the dialogs headless with a manual clock
// that lives as long as the test.
class CommonDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KA_DISPLAY", "headless", 1);
    clock_ = new katesting::ManualClock();
    // The process id and the test's name keep apart tests that run at the same time.
    dir = fs::temp_directory_path() / ("ka-cd-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "existing.eqp") << "x";
    std::ofstream(dir / "other.txt") << "y";
    std::ofstream(dir / "sub" / "inner.eqp") << "z";
  }
  void TearDown() override {
    fs::remove_all(dir);
    delete clock_;
  }
  // Fills in what the file dialog tests share and leaves Flags at zero for the test to set. The
  // caller's buffer must outlive the returned structure, since lpstrFile points into it.
  OPENFILENAMEA Ofn(char *buffer, DWORD size) {
    OPENFILENAMEA o{};
    o.lStructSize = sizeof o;
    // Pairs of label and pattern. The list ends with an empty string, made by the last written \0
    // and the literal's own terminator.
    o.lpstrFilter = "Memories (*.eqp)\0*.eqp\0All files\0*.*\0";
    o.nFilterIndex = 1;
    o.lpstrFile = buffer;
    o.nMaxFile = size;
    // Kept in a member because lpstrInitialDir points into it after this method returns; a second
    // call to Ofn replaces the text.
    folder_ = dir.string();
    o.lpstrInitialDir = folder_.c_str();
    o.lpstrDefExt = "eqp";
    return o;
  }
  // Reads the rows of the dialog's file list in the order shown. It has to run while the dialog is
  // open, so the tests call it from a modal handler.
  static std::vector<std::string> Listed(HWND dlg) {
    std::vector<std::string> out;
    HWND list = GetDlgItem(dlg, lst1);
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
      char buf[256];
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.push_back(buf);
    }
    return out;
  }
  fs::path dir;
  std::string folder_;
  katesting::ManualClock *clock_ = nullptr;
};

TEST_F(CommonDialogs, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  katesting::MessageBoxes boxes;
  katesting::ModalHandlers modal;
  std::vector<std::string> listed;
  // GetSaveFileNameA returns only when its dialog closes, so the handler that answers it is
  // registered first and hands its findings out through captured variables.
  modal.otherwise([&](HWND dlg) {
    listed = Listed(dlg);
    katesting::SetItemText(dlg, edt1, "existing");
    // Set before the press, because the question about replacing comes up while OK is being
    // handled.
    boxes.answerNext(IDNO);
    katesting::PressButton(dlg, IDOK);  // refused: the dialog stays
    boxes.answerNext(IDYES);
    katesting::PressButton(dlg, IDOK);
  });
  char file[260] = "";
  OPENFILENAMEA o = Ofn(file, sizeof file);
  o.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  ASSERT_TRUE(GetSaveFileNameA(&o));
  // The dialog returns a resolved path, so the expected one is made canonical too; the temporary
  // folder may lie behind a symbolic link.
  std::string expected = (fs::canonical(dir) / "existing.eqp").string();
  EXPECT_EQ(std::string(file), expected);
  // Both offsets are indexes into the returned path: in "/t/existing.eqp" the name starts at 3 and
  // the extension, after its dot, at 12.
  EXPECT_EQ(std::string(file + o.nFileOffset), "existing.eqp");
  EXPECT_EQ(std::string(file + o.nFileExtension), "eqp");
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "existing.eqp"}));  // the filter hides other.txt
  ASSERT_EQ(boxes.count(), 2);
  EXPECT_NE(boxes.at(0).text.find("already exists"), std::string::npos);
  EXPECT_EQ(boxes.at(0).type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
}

TEST_F(CommonDialogs, OpenRefusesMissingFilesAndCancelReturnsFalse) {
  katesting::MessageBoxes boxes;
  katesting::ModalHandlers modal;
  modal.otherwise([&](HWND dlg) {
    katesting::SetItemText(dlg, edt1, "missing");
    katesting::PressButton(dlg, IDOK);
    // The refused name leaves the dialog open, so Cancel is what ends the modal loop.
    katesting::PressButton(dlg, IDCANCEL);
  });
  char file[260] = "";
  OPENFILENAMEA o = Ofn(file, sizeof file);
  o.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  EXPECT_FALSE(GetOpenFileNameA(&o));
  // Zero tells a cancelled dialog from a failed one, as both return FALSE.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_NE(boxes.at(0).text.find("File not found"), std::string::npos);
}

// The name the dialog proposes (here the filter's pattern) stands selected in
// the name field, which has the focus: the name typed takes its place.
TEST_F(CommonDialogs, TypedNameReplacesTheProposedOne) {
  katesting::ModalHandlers modal;
  modal.otherwise([&](HWND dlg) {
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, edt1));
    katesting::TypeText("existing.eqp");
    const std::string typed = katesting::ItemText(dlg, edt1);
    EXPECT_EQ(typed, "existing.eqp");
    // With the wrong text the dialog is cancelled, so the test fails at the ASSERT below instead
    // of waiting in an open dialog.
    katesting::PressButton(dlg, typed == "existing.eqp" ? IDOK : IDCANCEL);
  });
  char file[260] = "*.eqp";
  OPENFILENAMEA o = Ofn(file, sizeof file);
  o.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  ASSERT_TRUE(GetOpenFileNameA(&o));
  EXPECT_EQ(std::string(file + o.nFileOffset), "existing.eqp");
}

TEST_F(CommonDialogs, TooSmallBufferIsReported) {
  katesting::ModalHandlers modal;
  modal.otherwise([&](HWND dlg) {
    katesting::SetItemText(dlg, edt1, "existing.eqp");
    katesting::PressButton(dlg, IDOK);
  });
  // Eight bytes cannot hold even the file's name, let alone its full path.
  char file[8] = "";
  OPENFILENAMEA o = Ofn(file, sizeof file);
  EXPECT_FALSE(GetOpenFileNameA(&o));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // With this error the first two bytes of the buffer hold the size needed, terminator included.
  // They are copied out because a char array need not be aligned for a WORD.
  WORD need;
  std::memcpy(&need, file, 2);
  EXPECT_EQ(need, (fs::canonical(dir) / "existing.eqp").string().size() + 1);
  // All zero, so lStructSize is wrong and the call fails on that.
  OPENFILENAMEA bad{};
  EXPECT_FALSE(GetOpenFileNameA(&bad));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

// Globals, because Hook is a plain callback and can't capture the test's variables. The test
// clears the notes before it starts.
std::vector<UINT> g_notes;
std::string g_hookPath;

// Records the code of each notification. On a selection change it also asks for the selected path
// and shows it in the template's own text item, where the test reads it back.
UINT_PTR CALLBACK Hook(HWND child, UINT msg, WPARAM, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    auto *n = reinterpret_cast<OFNOTIFYA *>(lParam);
    g_notes.push_back(n->hdr.code);
    if (n->hdr.code == CDN_SELCHANGE) {
      char path[300];
      // The hook gets the window made from the custom template; the dialog that answers CDM_
      // messages is its parent.
      SendMessageA(GetParent(child), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
      g_hookPath = path;
      SetDlgItemTextA(child, IDC_EXTRA_TEXT, path);
    }
  }
  // Zero leaves the default handling to the dialog; for CDN_FILEOK it accepts the file.
  return 0;
}

TEST_F(CommonDialogs, ExplorerHookWithCustomTemplateHearsSelectionAndFolderChanges) {
  g_notes.clear();
  katesting::ModalHandlers modal;
  std::string preview;
  modal.otherwise([&](HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    // Selecting by LB_SETCURSEL sends no notification, so the WM_COMMAND a user's click would
    // cause is sent by hand.
    auto pick = [&](const char *entry, UINT code) {
      LRESULT i = SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
      SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(lst1, code), reinterpret_cast<LPARAM>(list));
    };
    // Opening the folder comes first: inner.eqp is in the list only once the dialog shows "sub".
    pick("[sub]", LBN_DBLCLK);
    pick("inner.eqp", LBN_SELCHANGE);
    HWND child = nullptr;
    // The template's window is found among the dialog's direct children by the item it alone is
    // expected to hold.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (GetDlgItem(c, IDC_EXTRA_TEXT)) child = c;
    // Read before OK, while the child window still exists.
    if (child) preview = katesting::ItemText(child, IDC_EXTRA_TEXT);
    katesting::PressButton(dlg, IDOK);
  });
  char file[260] = "*.eqp";
  OPENFILENAMEA o = Ofn(file, sizeof file);
  o.Flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY;
  o.hInstance = GetModuleHandle(nullptr);
  o.lpTemplateName = MAKEINTRESOURCE(IDD_FILE_EXTRA);
  o.lpfnHook = Hook;
  ASSERT_TRUE(GetOpenFileNameA(&o));
  std::string inner = (fs::canonical(dir) / "sub" / "inner.eqp").string();
  EXPECT_EQ(std::string(file), inner);
  EXPECT_EQ(g_hookPath, inner);
  EXPECT_EQ(preview, inner);
  // The exact order matters: opening the folder gives a folder change and no selection change, and
  // OK comes last.
  EXPECT_EQ(g_notes, (std::vector<UINT>{CDN_INITDONE, CDN_FOLDERCHANGE, CDN_SELCHANGE, CDN_FILEOK}));
}

TEST_F(CommonDialogs, PrintSetupChoosesTheOrientationOfThePdfPrinter) {
  PRINTDLGA pd{};
  pd.lStructSize = sizeof pd;
  // Returns the default printer's handles without showing a dialog, which is why no handler is
  // registered yet.
  pd.Flags = PD_RETURNDEFAULT;
  ASSERT_TRUE(PrintDlgA(&pd));
  auto *names = static_cast<DEVNAMES *>(GlobalLock(pd.hDevNames));
  // wDeviceOffset counts from the start of the DEVNAMES block, so it is added to the block's own
  // address.
  EXPECT_STREQ(reinterpret_cast<char *>(names) + names->wDeviceOffset, W32_PDF_PRINTER_NAME);
  GlobalUnlock(pd.hDevNames);
  auto *mode = static_cast<DEVMODEA *>(GlobalLock(pd.hDevMode));
  EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
  GlobalUnlock(pd.hDevMode);
  EXPECT_FALSE(PrintDlgA(&pd));  // the defaults want empty handles
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));

  katesting::ModalHandlers modal;
  modal.otherwise([&](HWND dlg) {
    katesting::ClickButton(dlg, rad2);
    katesting::PressButton(dlg, IDOK);
  });
  // The settings and the DC the dialog returns: landscape.
  auto expectLandscape = [&] {
    // The handle is read from pd at each call, since PrintDlgA may have replaced it.
    auto *chosen = static_cast<DEVMODEA *>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(chosen->dmOrientation, DMORIENT_LANDSCAPE);
    GlobalUnlock(pd.hDevMode);
    // A failed ASSERT leaves just this lambda, which keeps a null DC from the calls below.
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));
    DeleteDC(pd.hDC);
  };
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&pd));
  expectLandscape();
  // The print dialog, which has no orientation of its own, prints and keeps the one set up.
  modal.otherwise([&](HWND dlg) { katesting::PressButton(dlg, IDOK); });
  // pd still carries the handles from the setup dialog; they are what brings the landscape choice
  // into this call.
  pd.Flags = PD_RETURNDC;
  ASSERT_TRUE(PrintDlgA(&pd));
  expectLandscape();
  // The handles belong to the caller, and are freed after the last call that uses them.
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

// The colour dialog starts on the given colour, takes a basic colour by a click
// and typed values, keeps what "Add to Custom Colors" stored, refuses a value
// above 255 and leaves everything alone on Cancel.
TEST_F(CommonDialogs, ColorDialogChoosesAColourAndKeepsCustomColours) {
  // ChooseColorA takes an array of exactly 16 custom colours and writes the changed ones back into
  // it.
  COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.rgbResult = RGB(10, 20, 30);
  cc.Flags = CC_RGBINIT;
  cc.lpCustColors = custom;
  std::string red;
  katesting::MessageBoxes boxes;
  katesting::ModalHandlers modal;
  modal.otherwise([&](HWND dlg) {
    // One handler serves both calls: red is empty in the first dialog and holds "10" by the
    // second, which is then cancelled.
    if (red.empty()) {
      red = katesting::ItemText(dlg, COLOR_RED);
      katesting::PressButton(dlg, COLOR_BASIC_FIRST + 8);  // pure red
      // Stored before blue is changed, so the custom colour stays RGB(255, 0, 0) while the result
      // becomes RGB(255, 0, 64).
      katesting::PressButton(dlg, COLOR_ADD);
      katesting::SetItemText(dlg, COLOR_BLUE, "300");
      katesting::PressButton(dlg, IDOK);  // refused: the dialog stays
      katesting::SetItemText(dlg, COLOR_BLUE, "64");
      katesting::PressButton(dlg, IDOK);
    } else {
      katesting::PressButton(dlg, IDCANCEL);
    }
  });
  ASSERT_TRUE(ChooseColorA(&cc));
  EXPECT_EQ(red, "10");
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_EQ(boxes.at(0).text, "Enter a value between 0 and 255.");
  EXPECT_EQ(cc.rgbResult, RGB(255, 0, 64));
  EXPECT_EQ(custom[0], RGB(255, 0, 0));
  // The cancelled call must leave the first call's result in place.
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 0, 64));
  cc.lStructSize = 0;
  EXPECT_FALSE(ChooseColorA(&cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

}  // namespace
