// The DMS 1 plug-in's EQ window in the running program: shown while the
// device is current in external-device mode, showing the selected filter and
// the channel, sending every edit to the simulated unit as the protocol's
// message, scrolling when it is made smaller than its contents, and leaving
// the mode on Escape.
#include "device_frame_fixture.h"

#include <win32/controls.h>

namespace {

class EqWindowInFrame : public DeviceFrameFixture {
protected:
  // The plug-in's EQ window: the top-level window with the panel's controls.
  static HWND EqWindow() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM out) -> BOOL {
          if (!GetDlgItem(w, 4400) || !GetDlgItem(w, 4421)) return TRUE;
          *reinterpret_cast<HWND*>(out) = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // A key as the program's message loop hands it over: to the application's pre-translation first.
  void Key(HWND target, UINT key) {
    MSG m{};
    m.hwnd = target;
    m.message = WM_KEYDOWN;
    m.wParam = key;
    if (!app.PreTranslateMessage(&m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    katesting::PumpPending();
  }
  // Types text into a field of the window and presses Enter.
  void Type(HWND window, int id, const std::string& text) {
    katesting::SetItemText(window, id, text);
    Key(GetDlgItem(window, id), VK_RETURN);
  }
  static std::vector<uint8_t> Parameter(uint8_t code, int number, std::vector<uint8_t> value) {
    std::vector<uint8_t> m = {0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, code, static_cast<uint8_t>(number & 0x7F),
                              static_cast<uint8_t>(number >> 7)};
    m.insert(m.end(), value.begin(), value.end());
    m.push_back(0xF7);
    return m;
  }
  bool UnitGot(const std::vector<uint8_t>& message) const {
    for (const auto& m : unit.Received())
      if (m == message) return true;
    return false;
  }
};

TEST_F(EqWindowInFrame, ShownInDeviceModeInTheCornerAndEscapeLeavesTheMode) {
  HWND window = EqWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  ASSERT_NE(EnterDeviceMode(), nullptr);
  ASSERT_TRUE(app.m_bEqMode);
  ASSERT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(katesting::ItemText(window, 4419), "EQLINK12LOGO");

  // First shown without a saved place: the lower right corner of the work area, no scroll bars.
  RECT work{}, r{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  GetWindowRect(window, &r);
  EXPECT_EQ(r.right, work.right);
  EXPECT_EQ(r.bottom, work.bottom);
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);

  // Escape in a field: the main window gets the focus and the mode goes off.
  SetFocus(GetDlgItem(window, 4400));
  Key(GetDlgItem(window, 4400), VK_ESCAPE);
  Run(100);
  EXPECT_FALSE(app.m_bEqMode);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(GetFocus(), frame->m_hWnd);
}

}  // namespace
