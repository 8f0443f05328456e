// A disabled control takes no input: a click on it, through the group box that frames it or not, reaches
// none of it, and it does not take the focus and so no key; nor does an enabled control inside a disabled
// window. The same clicks and keys reach each control while it is enabled.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

// The panel's controls speak to the dialog.
INT_PTR CALLBACK PanelProc(HWND panel, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    SendMessageA(GetParent(panel), msg, wParam, lParam);
    return TRUE;
  }
  return FALSE;
}

class DisabledInput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("KA_DISPLAY", "headless", 1);
    dialog = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_FRAMED), nullptr, TestDialogProc,
                                reinterpret_cast<LPARAM>(&rec));
    ASSERT_NE(dialog, nullptr);
    panel = CreateDialogParamA(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_PANEL), dialog, PanelProc, 0);
    ASSERT_NE(panel, nullptr);
    RECT place{10, 100, 0, 0};
    MapDialogRect(dialog, &place);
    SetWindowPos(panel, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int id : {IDC_FRAMED_LIST, IDC_FRAMED_DROP, IDC_FRAMED_SIMPLE})
      for (const char *item : {"One", "Two", "Three"})
        SendDlgItemMessageA(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    ShowWindow(dialog, SW_SHOW);
    Pump();
  }
  void TearDown() override {
    if (dialog) DestroyWindow(dialog);
    katesting::PumpPending();
  }
  void Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!IsDialogMessageA(dialog, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
    }
  }
  void Key(UINT vk) {
    W32InjectKey(vk, TRUE);
    W32InjectKey(vk, FALSE);
    Pump();
  }
  void Click(HWND control, POINT at) {
    katesting::ButtonDown(control, at.x, at.y);
    Pump();
    katesting::ButtonUp(control, at.x, at.y);
    Pump();
  }
  // Back to the start: lists closed and unchosen, the box clear, the focus on OK, nothing heard.
  void Reset() {
    for (int id : {IDC_FRAMED_LIST, IDC_FRAMED_DROP, IDC_FRAMED_SIMPLE}) {
      SendDlgItemMessageA(dialog, id, CB_SHOWDROPDOWN, FALSE, 0);
      SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    CheckDlgButton(dialog, IDC_FRAMED_CHECK, BST_UNCHECKED);
    SetFocus(GetDlgItem(dialog, IDOK));
    Pump();
    rec.heard.clear();
  }
  bool HeardFrom(int id) const {
    for (const Heard &h : rec.heard)
      if (h.msg == WM_COMMAND && h.id == id) return true;
    return false;
  }
  Recorder rec;
  HWND dialog = nullptr, panel = nullptr;
  katesting::ManualClock clock;
};

TEST_F(DisabledInput, NeitherClickNorKeyReachesADisabledControlOrOneInADisabledWindow) {
  const int fieldBottom = static_cast<int>(SendDlgItemMessageA(dialog, IDC_FRAMED_SIMPLE, CB_GETITEMHEIGHT,
                                                               static_cast<WPARAM>(-1), 0));
  const struct {
    const char *what;
    int id;
    bool inPanel;     // disabled through its panel
    int code;         // what a click on the enabled control notifies
    POINT at;         // where it is clicked (x < 0: from the right edge; y < 0: the centre)
    UINT key;         // a key it takes while it has the focus
  } cases[] = {
      {"drop-down list", IDC_FRAMED_LIST, false, CBN_DROPDOWN, {10, -1}, VK_DOWN},
      {"drop-down combo's button", IDC_FRAMED_DROP, false, CBN_DROPDOWN, {-6, -1}, VK_DOWN},
      {"simple combo's list", IDC_FRAMED_SIMPLE, false, CBN_SELCHANGE, {10, fieldBottom + 8}, VK_DOWN},
      {"check box", IDC_FRAMED_CHECK, false, BN_CLICKED, {5, -1}, VK_SPACE},
      {"edit", IDC_FRAMED_EDIT, false, EN_SETFOCUS, {10, -1}, 'A'},
      {"push button", IDC_FRAMED_PUSH, false, BN_CLICKED, {10, -1}, VK_SPACE},
      {"button of a disabled panel", IDC_PANEL_PUSH, true, BN_CLICKED, {10, -1}, VK_SPACE},
  };
  for (const auto &c : cases) {
    HWND control = GetDlgItem(c.inPanel ? panel : dialog, c.id);
    ASSERT_NE(control, nullptr) << c.what;
    RECT r;
    GetClientRect(control, &r);
    POINT at{c.at.x < 0 ? r.right + c.at.x : c.at.x, c.at.y < 0 ? r.bottom / 2 : c.at.y};
    HWND disabled = c.inPanel ? panel : control;
    for (bool enabled : {true, false}) {
      EnableWindow(disabled, enabled);
      Reset();
      Click(control, at);
      if (enabled) {
        EXPECT_TRUE(rec.has(WM_COMMAND, c.id, c.code)) << c.what << ": enabled click";
        continue;
      }
      EXPECT_FALSE(HeardFrom(c.id)) << c.what << ": disabled click";
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDOK)) << c.what;
      EXPECT_EQ(GetCapture(), nullptr) << c.what;
      EXPECT_EQ(SendMessageA(control, CB_GETDROPPEDSTATE, 0, 0), 0) << c.what;
    }
    for (bool enabled : {true, false}) {
      EnableWindow(disabled, enabled);
      Reset();
      SetFocus(control);
      Key(c.key);
      EXPECT_EQ(HeardFrom(c.id), enabled) << c.what << (enabled ? ": enabled" : ": disabled") << " key";
    }
    EnableWindow(disabled, TRUE);
  }
}

}  // namespace
}  // namespace dialogtest
