// Add External Device in the running program with every device plug-in of
// the program folder: the Type list holds each type, and each can be reached
// and chosen in its drop-down list with the keyboard and with the mouse;
// and each type's EQ window keeps its logo clear of its other controls.
#include "frame_fixture.h"

#include "AddDeviceDlg.h"
#include "CTqeqHost.h"
#include "DeviceInfoDlg.h"

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using Info = CDeviceInfoDlg;

int DescriptionCount(const std::string& folder) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) n += entry.path().extension() == ".tdv";
  return n;
}

class AddDeviceTypes : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    const char* bin = std::getenv("KA_BIN_DIR");
    ASSERT_TRUE(bin && *bin);
    app.programFolder = std::string(bin) + "/";
    appHosts = true;
    app.m_bStarted = 1;
    MakeFrame();
    ASSERT_EQ(app.eqHost->Init(), 1);
  }
  void TearDown() override {
    app.eqHost->Term();
    FrameFixture::TearDown();
  }
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    katesting::PumpPending();
  }
};

void Key(UINT key) {
  W32InjectKey(key, TRUE);
  W32InjectKey(key, FALSE);
  katesting::PumpPending();
}

int Count(HWND combo) { return static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0)); }
int Selected(HWND combo) { return static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
int Top(HWND combo) { return static_cast<int>(::SendMessageA(combo, CB_GETTOPINDEX, 0, 0)); }
bool Dropped(HWND combo) { return ::SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
HWND DroppedList() { return katesting::DroppedComboList(); }
int Rows(HWND combo) {
  RECT r;
  ::GetClientRect(DroppedList(), &r);
  return r.bottom / static_cast<int>(::SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
}
bool InView(HWND combo, int item) { return Top(combo) <= item && item < Top(combo) + Rows(combo); }

TEST_F(AddDeviceTypes, EveryTypeIsReachedByKeyboardAndChosenWithTheMouse) {
  const int types = DescriptionCount(app.programFolder + "Devices");
  ASSERT_GT(types, 8) << "more types than the list shows at once";
  katesting::ModalHandlers modals;
  int listed = 0, rows = 0;
  bool scrollBar = false;
  std::vector<int> notInViewByKeys, notChosenByMouse;
  modals.on(Info::IDD, [&](HWND dialog) {
    katesting::PressButton(dialog, Info::kAddId);
    katesting::PressButton(dialog, IDOK);
  });
  modals.on(CAddDeviceDlg::IDD, [&](HWND dialog) {
    HWND combo = ::GetDlgItem(dialog, CAddDeviceDlg::kTypeId);
    listed = Count(combo);
    ::SetFocus(combo);
    // The keyboard: the list opened at the first type, each type in turn with
    // the down arrow, then back with PageUp, End and Home.
    ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
    Key(VK_F4);
    scrollBar = DroppedList() && (::GetWindowLongA(DroppedList(), GWL_STYLE) & WS_VSCROLL);
    rows = DroppedList() ? Rows(combo) : 0;
    for (int i = 1; i < listed; ++i) {
      Key(VK_DOWN);
      if (Selected(combo) != i || !InView(combo, i)) notInViewByKeys.push_back(i);
    }
    for (UINT key : {VK_PRIOR, VK_HOME, VK_NEXT, VK_END}) {
      Key(key);
      if (!InView(combo, Selected(combo))) notInViewByKeys.push_back(-static_cast<int>(key));
    }
    Key(VK_ESCAPE);
    // The mouse: for each type, the list opened on the field, scrolled with
    // the scroll bar's lower arrow until the type shows, and the type clicked.
    RECT field;
    ::GetClientRect(combo, &field);
    for (int i = 0; i < listed; ++i) {
      ::SendMessageA(combo, CB_SETCURSEL, 0, 0);
      katesting::Click(combo, field.right / 2, field.bottom / 2);
      HWND list = DroppedList();
      if (!list) {
        notChosenByMouse.push_back(i);
        continue;
      }
      RECT client;
      ::GetClientRect(list, &client);
      int ih = static_cast<int>(::SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
      for (int guard = 0; guard < listed && !InView(combo, i); ++guard)
        katesting::Click(list, client.right + ::GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 2);
      katesting::Click(list, client.right / 2, (i - Top(combo)) * ih + ih / 2);
      if (Dropped(combo) || Selected(combo) != i) notChosenByMouse.push_back(i);
      if (Dropped(combo)) Key(VK_ESCAPE);
    }
    katesting::PressButton(dialog, IDCANCEL);
  });
  Command(CKaView::kCmdExternalDeviceInfo);

  EXPECT_EQ(listed, types) << "every device type of the program folder";
  EXPECT_TRUE(scrollBar);
  EXPECT_GT(rows, 1);
  EXPECT_LT(rows, listed);
  EXPECT_TRUE(notInViewByKeys.empty()) << notInViewByKeys.size() << " moves left the selection out of view";
  EXPECT_TRUE(notChosenByMouse.empty()) << notChosenByMouse.size() << " types could not be chosen with the mouse";
  EXPECT_TRUE(app.eqHost->m_devices.empty()) << "cancelled: no device added";
}

}  // namespace

namespace {

struct Overlap {
  std::string logo;  // its bitmap's name
  int control;
};

// The owner-drawn buttons (the logos) of a window that lie over another of its controls.
std::vector<Overlap> LogosOverControls(HWND window) {
  std::vector<Overlap> found;
  for (HWND logo = ::GetWindow(window, GW_CHILD); logo; logo = ::GetWindow(logo, GW_HWNDNEXT)) {
    char cls[32] = "";
    ::GetClassNameA(logo, cls, sizeof cls);
    if (std::string(cls) != "Button" || (::GetWindowLongA(logo, GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW) continue;
    RECT l{};
    ::GetWindowRect(logo, &l);
    for (HWND other = ::GetWindow(window, GW_CHILD); other; other = ::GetWindow(other, GW_HWNDNEXT)) {
      RECT o{}, both{};
      ::GetWindowRect(other, &o);
      if (other != logo && (::GetWindowLongA(other, GWL_STYLE) & WS_VISIBLE) && ::IntersectRect(&both, &l, &o))
        found.push_back(Overlap{katesting::ItemText(window, ::GetDlgCtrlID(logo)), ::GetDlgCtrlID(other)});
    }
  }
  return found;
}

}  // namespace

// Every plug-in's EQ window as the frame makes it (its logo loaded, sized to its bitmap): no logo lies over
// another control, where it would paint over it.
TEST_F(AddDeviceTypes, NoEqWindowLogoLiesOverAControl) {
  frame->CreateDelayEqBars();
  struct Owned {
    HWND owner;
    std::vector<HWND> windows;
  } owned{frame->m_hWnd, {}};
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* o = reinterpret_cast<Owned*>(p);
        if (::GetWindow(w, GW_OWNER) == o->owner) o->windows.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&owned));
  EXPECT_GT(owned.windows.size(), 20u) << "the plug-ins' EQ windows";
  std::string overlaps;
  for (HWND w : owned.windows)
    for (const Overlap& o : LogosOverControls(w))
      overlaps += "logo \"" + o.logo + "\" over control " + std::to_string(o.control) + "\n";
  EXPECT_EQ(overlaps, "");
}
