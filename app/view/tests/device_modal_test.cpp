// A modal dialog holds the whole program: while one is open (from the
// device's System Control, from its EQ window, or the program's own About
// and Options), none of the program's other windows takes a click, and when
// it closes the window it was opened from is active with the keyboard, on the
// button that opened it.
#include "device_frame_fixture.h"

#include <katesting/ui_driver.h>

#include <afx/afxres_ids.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kEqRecall = 34403, kEqStore = 34404, kEqSystemControl = 4421;
constexpr int kScConfig = 1092, kScClose = IDCANCEL;

class ModalInDeviceMode : public DeviceFrameFixture {
protected:
  static HWND EqWindow() { return WindowWith(4400, kEqSystemControl); }
  static HWND SystemControl() { return WindowWith(1318, 1421); }

  // The shown top-level windows of the program.
  static std::vector<HWND> ShownWindows() {
    std::vector<HWND> shown;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          if (IsWindowVisible(w)) reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
  }
  static bool OwnedBy(HWND w, HWND owner) {
    for (HWND o = w; o; o = GetWindow(o, GW_OWNER))
      if (o == owner) return true;
    return false;
  }
  // A click on a button of a window the modal dialog does not cover; false when it is covered.
  static bool ClickUncovered(HWND window, int id) {
    HWND button = GetDlgItem(window, id);
    if (!button) return false;
    POINT c = katesting::CentreOf(button);
    POINT screen = c;
    ClientToScreen(button, &screen);
    if (GetAncestor(WindowFromPoint(screen), GA_ROOT) != window) return false;
    katesting::Click(button, c.x, c.y);
    return true;
  }
};

TEST_F(ModalInDeviceMode, NoOtherWindowTakesAClickAndTheOpenerHasTheKeyboardAfter) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  ASSERT_NE(EqWindow(), nullptr);
  katesting::ClickButton(EqWindow(), kEqSystemControl);
  ASSERT_NE(SystemControl(), nullptr);
  struct Case {
    const char* name;
    std::function<HWND()> opener;  // null: the main window, through its command
    int button;                    // the opener's button, or the frame's command
    std::function<HWND()> other;   // a window whose button is clicked while the dialog is open
    int otherButton;
  };
  const Case cases[] = {
      {"Config from System Control", SystemControl, kScConfig, EqWindow, kEqRecall},
      {"Recall from the EQ window", EqWindow, kEqRecall, SystemControl, kScClose},
      {"Store from the EQ window", EqWindow, kEqStore, SystemControl, kScClose},
      {"About", nullptr, ID_APP_ABOUT, EqWindow, kEqStore},
      {"Options", nullptr, CKaView::kCmdOptionsAll, SystemControl, kScClose},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND opener = c.opener ? c.opener() : frame->m_hWnd;
    HWND other = c.other();
    ASSERT_TRUE(opener && other);
    int modals = 0;
    std::string clicked = "no dialog";
    katesting::ModalHandlers handlers;
    handlers.otherwise([&](HWND modal) {
      if (++modals > 1) {  // what the click on the other window opened
        ::SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      SetWindowPos(modal, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      for (HWND w : ShownWindows())
        EXPECT_EQ(IsWindowEnabled(w) != FALSE, OwnedBy(w, modal)) << "window \"" << katesting::WindowText(w) << "\"";
      clicked = ClickUncovered(other, c.otherButton) ? "clicked" : "covered";
      EXPECT_EQ(modals, 1) << "the click opened a dialog";
      EXPECT_TRUE(IsWindow(other) && IsWindowVisible(other)) << "the click closed its window";
      HWND focus = GetFocus();
      EXPECT_TRUE(focus == modal || IsChild(modal, focus)) << "the keyboard left the dialog";
      ::SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);  // Close, Cancel or Escape
    });
    if (c.opener) {
      katesting::ClickButton(opener, c.button);
    } else {
      SetActiveWindow(opener);
      Command(static_cast<UINT>(c.button));
    }
    katesting::PumpPending();
    EXPECT_EQ(clicked, "clicked");
    EXPECT_EQ(GetActiveWindow(), opener);
    HWND focus = GetFocus();
    EXPECT_TRUE(focus && (focus == opener || IsChild(opener, focus))) << "the opener has not the keyboard";
    if (c.opener) {
      EXPECT_EQ(focus, GetDlgItem(opener, c.button)) << "the focus is on \"" << katesting::WindowText(focus)
                                                     << "\", not on the button pressed";
    }
    for (HWND w : ShownWindows()) EXPECT_TRUE(IsWindowEnabled(w)) << "window \"" << katesting::WindowText(w) << "\"";
  }
}

// Two presses of a button that opens a dialog in one burst of input (a quick double click, a worn mouse): the
// dialog reads the unit as it opens, serving messages before its loop disables the window it was opened from,
// and the second press acts on nothing.
TEST_F(ModalInDeviceMode, TwoPressesInOneBurstOpenOneDialog) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  for (int id : {kEqRecall, kEqStore}) {
    SCOPED_TRACE(id == kEqRecall ? "Recall" : "Store");
    HWND button = GetDlgItem(EqWindow(), id);
    ASSERT_NE(button, nullptr);
    POINT at = katesting::CentreOf(button);
    ClientToScreen(button, &at);
    int opened = 0;
    katesting::ModalHandlers handlers;
    handlers.otherwise([&](HWND modal) {
      ++opened;
      ::SendMessageA(modal, WM_COMMAND, IDCANCEL, 0);
    });
    for (int press = 0; press < 2; ++press) {
      W32InjectMouseButton(0, TRUE, at.x, at.y);
      W32InjectMouseButton(0, FALSE, at.x, at.y);
    }
    katesting::PumpPending();
    EXPECT_EQ(opened, 1);
    // The window takes a press again once the dialog is closed.
    katesting::ClickButton(EqWindow(), id);
    EXPECT_EQ(opened, 2);
  }
}

}  // namespace
