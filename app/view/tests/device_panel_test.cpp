// The DMS 1 plug-in's EQ window in the running program: shown while the
// device is current in external-device mode, showing the selected filter and
// the channel, sending every edit to the simulated unit as the protocol's
// message, scrolling when it is made smaller than its contents, and leaving
// the mode on Escape.
#include "device_frame_fixture.h"

#include "DeviceInfoDlg.h"

#include <CBarButton.h>
#include <algorithm>
#include <cstring>
#include <vector>
#include <katesting/dialog_driver.h>

#include <win32/controls.h>

#include <fstream>

namespace {

class EqWindowInFrame : public DeviceFrameFixture {
protected:
  // The plug-in's EQ window: the top-level window with the panel's controls.
  static HWND EqWindow() { return WindowWith(4400, 4421); }
  // Closes the EQ window and has the panel make it again, as the next visit of the mode does.
  HWND MadeAgain(HWND window) {
    DestroyWindow(window);
    EXPECT_EQ(EqWindow(), nullptr);
    EXPECT_EQ(app.eqHost->m_pCurrentType->panel->CreatePanel(frame->m_hWnd), S_OK);
    return EqWindow();
  }
  // A key pressed with Ctrl or Alt held, handed over as the message loop does.
  void Chord(HWND target, UINT modifier, UINT key) {
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    BYTE held[256];
    std::memcpy(held, keys, sizeof held);
    held[modifier] = 0x80;
    SetKeyboardState(held);
    MSG m{};
    m.hwnd = target;
    m.message = modifier == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN;
    m.wParam = key;
    m.lParam = modifier == VK_MENU ? (1 << 29) : 0;
    if (!app.PreTranslateMessage(&m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    SetKeyboardState(keys);
    katesting::PumpPending();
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

// Impulse mode after a recording ("Done" under the locator's buttons), the
// EQ window shown in its corner over a main window as large as the screen:
// it covers none of the right bar's shown controls.
TEST_F(EqWindowInFrame, CoversNothingTheRightBarShowsInImpulseMode) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // The window is about 510 pixels high: below the stacked bar from 1080 lines on.
  if (height < 1080) GTEST_SKIP() << "the EQ window leaves the right bar room on a screen 1080 pixels high";
  frame->MoveWindow(0, 0, width, height, TRUE);
  katesting::PumpPending();
  ASSERT_NE(EnterDeviceMode(), nullptr);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  app.m_bImpulse = 1;
  frame->ShowModeBars();
  frame->SetDelayStatusText("Done");
  katesting::PumpPending();
  RECT eq{};
  GetWindowRect(window, &eq);
  HWND bar = frame->Bar(kRightBar).m_hWnd;
  int shown = 0;
  for (HWND control = GetWindow(bar, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsWindowVisible(control)) continue;
    ++shown;
    RECT r{}, both{};
    GetWindowRect(control, &r);
    EXPECT_FALSE(IntersectRect(&both, &r, &eq)) << "control " << GetDlgCtrlID(control) << " at " << r.top
                                                 << ".." << r.bottom << " under the EQ window from " << eq.top;
  }
  EXPECT_GT(shown, 20);
  const CBarButton* done = frame->Control(kRightBar, 1564);
  ASSERT_TRUE(done && IsWindowVisible(done->m_hWnd));
  // Back in transfer mode the bar has its own layout again.
  app.m_bImpulse = 0;
  frame->ShowModeBars();
  RECT delay{}, preset{};
  GetWindowRect(frame->Control(kRightBar, 1542)->m_hWnd, &delay);
  GetWindowRect(frame->Control(kRightBar, 32989)->m_hWnd, &preset);
  EXPECT_GT(preset.top - delay.top, 0);
}

// A pixel of a top-level window, in window coordinates (its frame and caption included).
COLORREF FramePixel(HWND window, int x, int y) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT outer{};
  GetWindowRect(window, &outer);
  return katesting::WindowPixel(window, x - (origin.x - outer.left), y - (origin.y - outer.top));
}

// As the window shows in the mode: its caption names the channel in letters drawn on the caption bar,
// and the logo stands clear of the "Config" and "Sys Control" buttons, whose lower edges are drawn.
TEST_F(EqWindowInFrame, CaptionNamesTheChannelAndTheLogoLeavesTheButtonsWhole) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  Run(200);

  char title[64] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "Left Top");
  // The caption bar, inside the sizing border: pixels other than its fill are the title's letters.
  const int border = GetSystemMetrics(SM_CXFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
  RECT outer{};
  GetWindowRect(window, &outer);
  const COLORREF fill = FramePixel(window, border + 1, border + 1);
  int letters = 0;
  for (int y = border + 1; y < border + caption - 2; ++y)
    for (int x = border + 2; x < outer.right - outer.left - border - 2; ++x) letters += FramePixel(window, x, y) != fill;
  EXPECT_GT(letters, 20) << "no title on the caption bar";

  HWND logo = GetDlgItem(window, 4419);
  ASSERT_NE(logo, nullptr);
  RECT logoRect{};
  GetWindowRect(logo, &logoRect);
  for (int id : {4420, 4421}) {
    HWND button = GetDlgItem(window, id);
    RECT r{}, overlap{};
    GetWindowRect(button, &r);
    EXPECT_FALSE(IntersectRect(&overlap, &r, &logoRect)) << "the logo lies over button " << id;
    // A raised button's lowest line is the dark shadow all along.
    RECT c{};
    GetClientRect(button, &c);
    int drawn = 0;
    for (int x = 1; x < c.right - 1; ++x) drawn += katesting::WindowPixel(button, x, c.bottom - 1) == GetSysColor(COLOR_3DDKSHADOW);
    EXPECT_EQ(drawn, c.right - 2) << "the lower edge of button " << id << " is painted over";
  }
}

TEST_F(EqWindowInFrame, FieldsShowTheSelectionAndEveryEditReachesTheUnit) {
  IEqDevice* device = EnterDeviceMode();
  ASSERT_NE(device, nullptr);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  // No selection yet.
  EXPECT_EQ(katesting::ItemText(window, 4409), "No Filter Selected");
  EXPECT_EQ(katesting::ItemText(window, 4400), " ");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 4400)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 34401)));
  EXPECT_EQ(katesting::ItemText(window, 4412), "3way: Out 1");
  EXPECT_EQ(katesting::ItemText(window, 4407), "0.0");

  // Tab in the view selects the lowest filter (the unit's second record): the fields show it.
  Command(CKaView::kCmdNextFilter);
  ASSERT_EQ(static_cast<short>(app.eqHost->m_selectedFilter), 1);
  float hz = 0, bw = 0;
  device->GetFreq(&hz, 1);
  device->GetBandwidth(&bw, 1);
  char text[32];
  std::snprintf(text, sizeof text, hz < 100 ? "%.1f" : "%.0f", hz);
  EXPECT_EQ(katesting::ItemText(window, 4400), text);
  std::snprintf(text, sizeof text, "%.2f", bw);
  EXPECT_EQ(katesting::ItemText(window, 4402), text);
  EXPECT_EQ(katesting::ItemText(window, 4404), "0.0");
  EXPECT_EQ(katesting::ItemText(window, 4424), "Bell");
  EXPECT_EQ(katesting::ItemText(window, 4409), "#2, 16 Free");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 34401)));

  // While a field is being typed in, the host's refreshes leave it alone; Enter applies it.
  unit.ClearReceived();
  katesting::SetItemText(window, 4400, "1000.0004");
  frame->SetEqStatus();
  EXPECT_EQ(katesting::ItemText(window, 4400), "1000.0004");
  Key(GetDlgItem(window, 4400), VK_RETURN);
  Run(200);
  const uint8_t index = unit.EditBuffer().image[208 + 16 + 6];
  EXPECT_TRUE(UnitGot(Parameter(0x60, 108, 512 + index)));
  device->GetFreq(&hz, 1);
  EXPECT_NEAR(hz, 1000.0f, 30.0f);
  std::snprintf(text, sizeof text, "%.0f", hz);
  EXPECT_EQ(katesting::ItemText(window, 4400), text);

  // "none" in the gain field is the lowest gain; the up-down steps the frequency one entry up.
  unit.ClearReceived();
  Type(window, 4404, "none");
  EXPECT_TRUE(UnitGot(Parameter(0x60, 109, 512)));  // filter 2, gain index 0
  Step(window, 4401, -1);
  EXPECT_TRUE(UnitGot(Parameter(0x60, 108, 512 + index + 1)));
  // A new type from the combo.
  unit.ClearReceived();
  ASSERT_TRUE(katesting::ChooseComboItem(window, 4424, "Low 12"));
  EXPECT_TRUE(UnitGot(Parameter(0x60, 107, 512 + 1)));
  EXPECT_EQ(katesting::ItemText(window, 4402), " ");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 4402)));

  // Output gain "mute" is the lowest step; a mute box and the stereo link go out as their parameters.
  unit.ClearReceived();
  Type(window, 4407, "mute");
  EXPECT_TRUE(UnitGot(Parameter(0x60, 98, 0)));
  EXPECT_EQ(unit.EditBuffer().image[64 + 8], 0);
  katesting::PressButton(window, 4428);
  EXPECT_TRUE(UnitGot(Parameter(0x60, 111, 1)));
  EXPECT_EQ(IsDlgButtonChecked(window, 4428), BST_CHECKED);
  katesting::PressButton(window, 4423);
  EXPECT_TRUE(UnitGot(Parameter(0x01, 2, 1)));
  EXPECT_EQ(katesting::ItemText(window, 4412), "3way: Out 1 && 2");
  EXPECT_EQ(IsDlgButtonChecked(window, 4423), BST_CHECKED);
  Run(1000);
  EXPECT_EQ(unit.EditBuffer().image[64 + 16], 1);
  EXPECT_EQ(unit.EditBuffer().image[32], 1);

  // "All Flat" clears the selection everywhere.
  katesting::PressButton(window, 34400);
  EXPECT_EQ(static_cast<short>(app.eqHost->m_selectedFilter), -1);
  EXPECT_EQ(katesting::ItemText(window, 4409), "No Filter Selected");
}

// The type list dropped and moved by the keys or the mouse stays as the user holds it while the window
// refreshes itself (the unit answering the program's periodic requests, the host's refreshes); the type the
// list settles on reaches the unit once, when it closes.
TEST_F(EqWindowInFrame, ADroppedTypeListStaysAsTheUserHoldsItWhileTheWindowRefreshes) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  HWND window = EqWindow();
  Command(CKaView::kCmdNextFilter);
  ASSERT_EQ(katesting::ItemText(window, 4424), "Bell");
  HWND type = GetDlgItem(window, 4424);
  auto typeMessages = [&](int typeIndex) {
    const std::vector<uint8_t> wanted = Parameter(0x60, 107, 512 + typeIndex);
    int count = 0;
    for (const auto& m : unit.Received()) count += m == wanted ? 1 : 0;
    return count;
  };
  auto dropped = [&] { return SendMessageA(type, CB_GETDROPPEDSTATE, 0, 0) != 0; };
  auto chosen = [&] { return static_cast<int>(SendMessageA(type, CB_GETCURSEL, 0, 0)); };  // dropped: the highlight

  // By the keys: dropped, one down to "High 6", then the refreshes.
  unit.ClearReceived();
  SetFocus(type);
  Key(type, VK_F4);
  ASSERT_TRUE(dropped());
  Key(type, VK_DOWN);
  ASSERT_EQ(katesting::ItemText(window, 4424), "High 6");
  frame->SetEqStatus();
  Run(3000);
  ASSERT_FALSE(unit.Received().empty()) << "the unit answered no periodic request";
  EXPECT_TRUE(dropped());
  EXPECT_EQ(katesting::ItemText(window, 4424), "High 6") << "a refresh put the filter's type back in the box";
  EXPECT_EQ(chosen(), 3) << "a refresh moved the highlight";
  EXPECT_EQ(typeMessages(3), 0) << "sent while the list was held";
  Key(type, VK_RETURN);
  EXPECT_FALSE(dropped());
  Run(500);
  EXPECT_EQ(katesting::ItemText(window, 4424), "High 6");
  EXPECT_EQ(typeMessages(3), 1);

  // By the mouse: dropped, the pointer over "Low 12", the refreshes, a click on it.
  unit.ClearReceived();
  RECT box{};
  GetClientRect(type, &box);
  katesting::Click(type, box.right / 2, box.bottom / 2);
  ASSERT_TRUE(dropped());
  HWND list = katesting::DroppedComboList();
  ASSERT_NE(list, nullptr);
  const int row = static_cast<int>(SendMessageA(type, CB_GETITEMHEIGHT, 0, 0));
  const int top = static_cast<int>(SendMessageA(type, CB_GETTOPINDEX, 0, 0));
  katesting::MoveMouse(list, 5, (1 - top) * row + row / 2);
  ASSERT_EQ(chosen(), 1);
  frame->SetEqStatus();
  Run(3000);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(chosen(), 1) << "a refresh moved the highlight from under the pointer";
  katesting::Click(list, 5, (1 - top) * row + row / 2);
  EXPECT_FALSE(dropped());
  Run(500);
  EXPECT_EQ(katesting::ItemText(window, 4424), "Low 12");
  EXPECT_EQ(typeMessages(1), 1);
}

TEST_F(EqWindowInFrame, ScrollsWhenSmallerThanItsContentsAndMaximisingRestoresItsSize) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  RECT first{}, client{};
  GetWindowRect(window, &first);
  GetClientRect(window, &client);
  const int width = first.right - first.left, height = first.bottom - first.top;
  const int contentHeight = client.bottom;
  auto styleHas = [&](LONG bits) { return (GetWindowLongA(window, GWL_STYLE) & bits) == bits; };
  auto range = [&](int bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(window, bar, &info);
    return info.nMax + 1 - static_cast<int>(info.nPage);
  };
  // A column of pixels through the frequency field, in the window's client coordinates.
  RECT field{};
  GetWindowRect(GetDlgItem(window, 4400), &field);
  POINT at{field.left + 4, 0};
  ScreenToClient(window, &at);
  auto column = [&] {
    katesting::PumpPending();
    std::vector<COLORREF> pixels;
    RECT now{};
    GetClientRect(window, &now);
    for (int y = 0; y < now.bottom; ++y) pixels.push_back(katesting::WindowPixel(window, at.x, y));
    return pixels;
  };

  SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);  // activated as by the moves below
  const std::vector<COLORREF> full = column();

  // Half the height, and wide enough for the bar: a vertical bar only, ranging over what is hidden.
  const int wider = width + GetSystemMetrics(SM_CXVSCROLL);
  SetWindowPos(window, nullptr, 0, 0, wider, height / 2, SWP_NOMOVE | SWP_NOZORDER);
  katesting::PumpPending();
  ASSERT_TRUE(styleHas(WS_VSCROLL));
  EXPECT_FALSE(styleHas(WS_HSCROLL));
  GetClientRect(window, &client);
  EXPECT_EQ(range(SB_VERT), contentHeight - client.bottom);
  const std::vector<COLORREF> top = column();

  // A page down moves the contents up by the scrolled distance, pixel for pixel.
  SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  const int moved = GetScrollPos(window, SB_VERT);
  ASSERT_GT(moved, 0);
  const std::vector<COLORREF> scrolled = column();
  ASSERT_EQ(top.size(), scrolled.size());
  for (size_t y = 0; y + moved < top.size(); ++y) ASSERT_EQ(scrolled[y], top[y + moved]) << y;

  // At the end of the range a further page down moves nothing.
  SendMessageA(window, WM_VSCROLL, SB_BOTTOM, 0);
  const int end = GetScrollPos(window, SB_VERT);
  EXPECT_EQ(end, range(SB_VERT));
  SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), end);

  // Too narrow as well: the horizontal bar comes, and the vertical range grows by its height.
  const int verticalRange = range(SB_VERT);
  SetWindowPos(window, nullptr, 0, 0, wider - 1, height / 2, SWP_NOMOVE | SWP_NOZORDER);
  katesting::PumpPending();
  EXPECT_TRUE(styleHas(WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(range(SB_VERT), verticalRange + GetSystemMetrics(SM_CYHSCROLL));

  // Maximising (the button or a double click on the caption) gives the first size back, without bars.
  SendMessageA(window, WM_SYSCOMMAND, SC_MAXIMIZE | 2, 0);
  katesting::PumpPending();
  RECT back{};
  GetWindowRect(window, &back);
  EXPECT_EQ(back.right - back.left, width);
  EXPECT_EQ(back.bottom - back.top, height);
  EXPECT_FALSE(IsZoomed(window));
  EXPECT_FALSE(styleHas(WS_HSCROLL));
  EXPECT_FALSE(styleHas(WS_VSCROLL));
  const std::vector<COLORREF> restored = column();
  ASSERT_EQ(restored.size(), full.size());
  for (size_t y = 0; y < full.size(); ++y) ASSERT_EQ(restored[y], full[y]) << y;  // the contents back in their place

  // Place and scroll position are kept when the window goes and applied when it is made again.
  SetWindowPos(window, nullptr, 100, 120, wider, height / 2, SWP_NOZORDER);
  SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  const int kept = GetScrollPos(window, SB_VERT);
  ASSERT_GT(kept, 0);
  window = MadeAgain(window);
  ASSERT_NE(window, nullptr);
  RECT again{};
  GetWindowRect(window, &again);
  EXPECT_EQ(again.left, 100);
  EXPECT_EQ(again.top, 120);
  EXPECT_EQ(again.right - again.left, wider);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), kept);
}

// Closed while minimised (its own small caption, where no window manager
// keeps it), the window comes back where it was, not as that caption.
TEST_F(EqWindowInFrame, ClosedMinimisedItComesBackWhereItWas) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  RECT first{};
  GetWindowRect(window, &first);
  const RECT place{100, 120, 100 + first.right - first.left, 120 + first.bottom - first.top};
  SetWindowPos(window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window, SW_MINIMIZE);
  katesting::PumpPending();
  ASSERT_TRUE(IsIconic(window));
  window = MadeAgain(window);
  ASSERT_NE(window, nullptr);
  RECT again{};
  GetWindowRect(window, &again);
  EXPECT_TRUE(EqualRect(&again, &place)) << again.left << "," << again.top << "," << again.right << "," << again.bottom;
}

TEST_F(EqWindowInFrame, ProgramAndConfigurationButtonsOpenTheirDialogs) {
  unit.Memory(4) = kaunits::BssUnit::MakeProgram(1, {90}, "SPEECH");
  ASSERT_NE(EnterDeviceMode(), nullptr);
  HWND window = EqWindow();
  katesting::ModalHandlers modals;
  // "Recall": the memory read as the number changes, recalled on the unit.
  std::string name;
  modals.on(350, [&](HWND dialog) {
    EXPECT_NE(app.m_bBusy, 0);  // the host holds still under the plug-in's modal dialog
    katesting::SetItemText(dialog, 1181, "4");
    name = katesting::ItemText(dialog, 1183);
    katesting::PressButton(dialog, 1262);
  });
  unit.ClearReceived();
  katesting::PressButton(window, 34403);
  EXPECT_EQ(name, "SPEECH  ");
  EXPECT_TRUE(!unit.Received().empty() && unit.Received().back() == (std::vector<uint8_t>{0xC0, 0x03}));
  EXPECT_EQ(app.m_bBusy, 0);
  // "Store" and "Config" (which offers System Control from here).
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, IDCANCEL); });
  katesting::PressButton(window, 34404);
  bool offered = false;
  modals.on(356, [&](HWND dialog) {
    offered = IsWindowVisible(GetDlgItem(dialog, 1093));
    katesting::PressButton(dialog, IDCANCEL);
  });
  katesting::PressButton(window, 4420);
  EXPECT_EQ(modals.seen(), (std::vector<UINT>{350, 351, 356}));
  EXPECT_TRUE(offered);
}

TEST_F(EqWindowInFrame, NewRefusesWhenTheChannelHasNoFilterLeft) {
  std::vector<uint8_t> freqs(18, 100);
  unit.EditBuffer() = kaunits::BssUnit::MakeProgram(1, freqs, "FULL");
  IEqDevice* device = EnterDeviceMode();
  ASSERT_NE(device, nullptr);
  HWND window = EqWindow();
  unit.ClearReceived();
  katesting::PressButton(window, 34405);
  ASSERT_FALSE(app.shown.empty());
  EXPECT_EQ(app.shown.back(), "No filters available");
  EXPECT_TRUE(unit.Received().empty());
  // One filter fewer: "New" adds a filter at 1 kHz on the unit.
  unit.EditBuffer() = kaunits::BssUnit::MakeProgram(1, std::vector<uint8_t>(17, 100), "ROOM");
  ASSERT_EQ(device->RequestProgram(), S_OK);
  Run(1500);
  katesting::PressButton(window, 34405);
  Run(1500);
  EXPECT_EQ(unit.EditBuffer().filterCount, 18);
}

// With the EQ window itself holding the keyboard (Enter after a field), the
// keys of the frame's table without letters act as in the main window:
// Ctrl+V shows or hides the device bar, Alt+X opens External Device
// Information. X, which that table lacks, and Ctrl+V in a field being typed
// in stay the window's.
TEST_F(EqWindowInFrame, FrameKeysActWhileTheWindowHoldsTheKeyboard) {
  ASSERT_NE(EnterDeviceMode(), nullptr);
  Command(CKaView::kCmdNextFilter);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  HWND field = GetDlgItem(window, 4400);
  SetActiveWindow(window);
  SetFocus(field);
  ASSERT_EQ(GetFocus(), field);
  const BOOL bar = app.m_bShowDeviceBar;
  Chord(field, VK_CONTROL, 'V');
  EXPECT_EQ(app.m_bShowDeviceBar, bar);

  Key(field, VK_RETURN);
  HWND focus = GetFocus();
  ASSERT_TRUE(focus == window || IsChild(window, focus));
  ASSERT_EQ(SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_HASSETSEL | DLGC_WANTCHARS), 0);
  Chord(focus, VK_CONTROL, 'V');
  EXPECT_NE(app.m_bShowDeviceBar, bar);
  Chord(focus, VK_CONTROL, 'V');
  EXPECT_EQ(app.m_bShowDeviceBar, bar);
  Key(focus, 'X');
  EXPECT_TRUE(app.m_bEqMode);

  katesting::ModalHandlers modals;
  int opened = 0;
  modals.on(CDeviceInfoDlg::IDD, [&](HWND dialog) {
    ++opened;
    katesting::PressButton(dialog, IDOK);
  });
  Chord(focus, VK_MENU, 'X');
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(app.m_bEqMode);
}

// A window of the frame that notes whether the EQ window stands each time
// the frame brings its controls up to date (the slow part of a step, which
// the user waits through).
class PanelWatch : public CWnd {
public:
  HWND panel = nullptr;
  std::vector<bool> shown;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IDLEUPDATECMDUI && panel) shown.push_back(::IsWindowVisible(panel) != 0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Options > Devices with another MIDI port, as its OK applies it: the mode
// goes off and on again around the ports' reopening without the EQ window
// ever leaving the screen, and afterwards the
// mode is on and the device is read on the new port.
TEST_F(EqWindowInFrame, APortChangeKeepsTheModeOnScreen) {
  IEqDevice* device = EnterDeviceMode();
  ASSERT_NE(device, nullptr);
  HWND window = EqWindow();
  ASSERT_TRUE(IsWindowVisible(window));
  kaunits::BssMidiUnit otherPort{unit, kPort + 1};
  PanelWatch watch;
  ASSERT_TRUE(watch.Attach(CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 1, 1, frame->m_hWnd, nullptr, nullptr,
                                           nullptr)));
  watch.panel = window;

  std::snprintf(app.m_midiInName, sizeof app.m_midiInName, "Virtual MIDI %u", kPort + 2);
  std::snprintf(app.m_midiOutName, sizeof app.m_midiOutName, "Virtual MIDI %u", kPort + 2);
  app.ResolveMidiDevices();
  unit.ClearReceived();
  CKaView::GetView()->devicesChanged();
  watch.DestroyWindow();

  // The window stands through every step, the host's closing and opening of the device included.
  ASSERT_GE(watch.shown.size(), 3u);
  EXPECT_EQ(std::count(watch.shown.begin(), watch.shown.end(), false), 0);
  EXPECT_TRUE(app.m_bEqMode);
  EXPECT_TRUE(IsWindowVisible(window));
  // The device asks the unit again, now through the other port.
  EXPECT_TRUE(RunUntil([&] { return !unit.Received().empty(); }));
  EXPECT_EQ(Device()->IsDetected(), S_OK);
}

// Store On Disk with a comment: the comment goes into the file, while the headline keeps the name of the
// unit's program, no longer marked changed; the next edit marks it.
TEST_F(EqWindowInFrame, StoredOnDiskTheProgramKeepsItsOwnNameAndTheNextEditMarksIt) {
  IEqDevice* device = EnterDeviceMode();
  ASSERT_NE(device, nullptr);
  HWND window = EqWindow();
  Command(CKaView::kCmdNextFilter);
  Type(window, 4404, "3");
  ASSERT_TRUE(RunUntil([&] { return std::string(app.eqHost->GetTitleText()) == " STAGE   *"; }));

  const std::string file = (folder / "cut.eqp").string();
  katesting::ModalHandlers modals;
  modals.on(351, [](HWND dialog) { katesting::PressButton(dialog, 1268); });
  modals.otherwise([&](HWND dialog) {
    HWND child = katesting::FileDialogTemplateChild(dialog, 1260);
    ASSERT_NE(child, nullptr);
    katesting::SetItemText(child, 1260, "1k cut -6dB 1oct");
    katesting::SetItemText(dialog, edt1, file);
    katesting::PressButton(dialog, IDOK);
  });
  katesting::PressButton(window, 34404);
  EXPECT_EQ(std::string(app.eqHost->GetTitleText()), " STAGE   ");
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream stored(file, std::ios::binary);
  char comment[80] = "";
  stored.seekg(24);
  stored.read(comment, sizeof comment);
  EXPECT_STREQ(comment, "1k cut -6dB 1oct");
  Run(1000);
  EXPECT_EQ(std::string(app.eqHost->GetTitleText()), " STAGE   ");

  Type(window, 4404, "0");
  EXPECT_TRUE(RunUntil([&] { return std::string(app.eqHost->GetTitleText()) == " STAGE   *"; }));
}


// A slip of the keys in a number field of the EQ window retunes nothing: the filter keeps its value, the unit
// gets no message, and the field shows the value again.
TEST_F(EqWindowInFrame, ATextThatIsNoNumberKeepsTheValueAndSendsNothing) {
  IEqDevice* device = EnterDeviceMode();
  ASSERT_NE(device, nullptr);
  HWND window = EqWindow();
  Command(CKaView::kCmdNextFilter);
  const short h = static_cast<short>(app.eqHost->m_selectedFilter);
  ASSERT_GE(h, 0);
  // The unit's parameter messages (the program's periodic requests aside).
  auto parameterSent = [&] {
    for (const auto& m : unit.Received())
      if (m.size() > 6 && m[5] == 0x0E) return true;
    return false;
  };
  for (int field : {4400, 4402, 4404}) {
    for (const char* slip : {"abc", "-", "."}) {
      const std::string shown = katesting::ItemText(window, field);
      float hz = 0, octaves = 0, db = 0;
      device->GetFreq(&hz, h);
      device->GetBandwidth(&octaves, h);
      device->GetGain(&db, h);
      unit.ClearReceived();
      Type(window, field, slip);
      Run(500);
      EXPECT_FALSE(parameterSent()) << field << " \"" << slip << "\"";
      float after = 0;
      device->GetFreq(&after, h);
      EXPECT_EQ(after, hz) << field << " \"" << slip << "\"";
      device->GetBandwidth(&after, h);
      EXPECT_EQ(after, octaves) << field << " \"" << slip << "\"";
      device->GetGain(&after, h);
      EXPECT_EQ(after, db) << field << " \"" << slip << "\"";
      EXPECT_EQ(katesting::ItemText(window, field), shown) << field << " \"" << slip << "\"";
    }
  }
  // A number typed there still goes out.
  unit.ClearReceived();
  Type(window, 4400, "2000");
  EXPECT_TRUE(RunUntil(parameterSent));
}

}  // namespace
