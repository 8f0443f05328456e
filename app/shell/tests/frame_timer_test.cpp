// Timer 1, the wave-in and MIDI-in messages, and the accelerator swap of the
// main frame, on the manual clock.
#include "frame_fixture.h"

#include <afx/CMenu.h>
#include <kainput.h>
#include <win32/mm.h>

namespace {

using katesting::PumpFor;
using katesting::PumpPending;

class FrameTimer : public FrameFixture {};

TEST_F(FrameTimer, TicksEveryPluginWithTheDefaultPeriod) {
  MakeFrame();
  ASSERT_NE(frame->TimerId(), 0u);
  hosts.calls.clear();
  hosts.periods.clear();
  PumpFor(1000);
  EXPECT_EQ(hosts.Count("device"), 4);
  EXPECT_EQ(hosts.Count("switchers"), 4);
  EXPECT_EQ(hosts.Count("wizard"), 4);
  for (WORD period : hosts.periods) EXPECT_EQ(period, 250);
  // Device first, then the switchers, then the wizard.
  ASSERT_GE(hosts.calls.size(), 3u);
  EXPECT_EQ(hosts.calls[0], "device");
  EXPECT_EQ(hosts.calls[1], "switchers");
  EXPECT_EQ(hosts.calls[2], "wizard");
}

TEST_F(FrameTimer, ANewPeriodReplacesTheTimer) {
  MakeFrame();
  app.m_timer = 100;
  frame->SetRefreshTimer();
  hosts.calls.clear();
  hosts.periods.clear();
  PumpFor(1000);
  EXPECT_EQ(hosts.Count("switchers"), 10);  // one timer 1 only
  ASSERT_FALSE(hosts.periods.empty());
  EXPECT_EQ(hosts.periods.front(), 100);
}

// Which parts of one tick run under which state.
struct TickCase {
  const char* name;
  BOOL running, paused, busy, inMenu, linear;
  bool deviceTicked, viewUpdated;
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.name; }

class TickConditions : public FrameFixture, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickConditions, RunTheRightSteps) {
  const TickCase& c = GetParam();
  MakeFrame();
  app.m_bRunning = c.running;
  app.m_bPaused = c.paused;
  app.m_bBusy = c.busy;
  app.m_bLinearTransfer = c.linear;
  if (c.inMenu) frame->EnterMenuLoop();
  hosts.calls.clear();
  frame->viewUpdates = 0;
  frame->DoTimerTick();
  EXPECT_EQ(hosts.Count("device"), c.deviceTicked ? 1 : 0);
  EXPECT_EQ(hosts.Count("switchers"), 1);  // always
  EXPECT_EQ(hosts.Count("wizard"), 1);     // always
  EXPECT_EQ(frame->viewUpdates, c.viewUpdated ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickConditions,
    ::testing::Values(TickCase{"Running", TRUE, FALSE, FALSE, FALSE, FALSE, true, true},
                      TickCase{"Stopped", FALSE, FALSE, FALSE, FALSE, FALSE, true, false},
                      TickCase{"Paused", TRUE, TRUE, FALSE, FALSE, FALSE, true, false},
                      TickCase{"Busy", TRUE, FALSE, TRUE, FALSE, FALSE, false, false},
                      TickCase{"MenuOpen", TRUE, FALSE, FALSE, TRUE, FALSE, true, false},
                      TickCase{"LinearTransfer", TRUE, FALSE, FALSE, FALSE, TRUE, false, true}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

TEST_F(FrameTimer, MenuLoopMessagesSetAndClearTheMark) {
  MakeFrame();
  frame->SendMessage(WM_ENTERMENULOOP, FALSE, 0);
  EXPECT_TRUE(frame->InMenu());
  frame->SendMessage(WM_EXITMENULOOP, FALSE, 0);
  EXPECT_FALSE(frame->InMenu());
}

TEST_F(FrameTimer, MidiShortMessageIsSplitIntoItsBytes) {
  MakeFrame();
  hosts.calls.clear();
  // A program change on channel 1 to program 5.
  frame->SendMessage(MM_MIM_DATA, 0, 0x05C0);
  frame->SendMessage(MM_MIM_DATA, 0, 0x7F3C90);
  ASSERT_EQ(hosts.calls.size(), 2u);
  EXPECT_EQ(hosts.calls[0], "short C0 05 00");
  EXPECT_EQ(hosts.calls[1], "short 90 3C 7F");
}

TEST_F(FrameTimer, MidiExclusiveBufferGoesToTheDeviceHost) {
  MakeFrame();
  hosts.calls.clear();
  char data[] = "sysex";
  MIDIHDR header{};
  header.lpData = data;
  frame->SendMessage(MM_MIM_LONGDATA, 0, reinterpret_cast<LPARAM>(&header));
  ASSERT_EQ(hosts.calls.size(), 1u);
  EXPECT_EQ(hosts.calls[0], "exclusive sysex");
}

// A close waiting while code serves messages from inside its work (a device's wait for its unit) holds up none
// of the others: the unit's answer that the wait needs is still served, and the close comes in the main loop.
TEST_F(FrameTimer, AUnitsAnswerIsServedWhileACloseWaits) {
  MakeFrame();
  hosts.calls.clear();
  const HWND main = frame->m_hWnd;
  ::PostMessageA(main, WM_CLOSE, 0, 0);
  ::PostMessageA(main, MM_MIM_DATA, 0, 0x05C0);
  EXPECT_EQ(app.PumpMessages(0, 0), 0) << "the waiting close is not told";
  EXPECT_EQ(hosts.Count("short C0 05 00"), 1);
  EXPECT_TRUE(::IsWindow(main));
  EXPECT_EQ(app.PumpMessages(0, 0), 0);  // a wait's next round: still open
  EXPECT_TRUE(::IsWindow(main));
  PumpPending();
  EXPECT_FALSE(::IsWindow(main));
  frame = nullptr;
}

TEST_F(FrameTimer, WaveInNoticesAreDrainedAfterTheFirst) {
  MakeFrame();
  app.m_bTurbo = FALSE;
  for (int i = 0; i < 3; ++i) ::PostMessageA(frame->m_hWnd, MM_WIM_DATA, 0, 0);
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, frame->m_hWnd, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE));
  ::DispatchMessageA(&msg);
  EXPECT_FALSE(::PeekMessageA(&msg, frame->m_hWnd, MM_WIM_DATA, MM_WIM_DATA, PM_NOREMOVE));
}

TEST_F(FrameTimer, ImpulseModeLeavesFurtherWaveInNoticesQueued) {
  MakeFrame();
  app.m_bImpulse = TRUE;
  app.m_bRunning = TRUE;
  for (int i = 0; i < 2; ++i) ::PostMessageA(frame->m_hWnd, MM_WIM_DATA, 0, 0);
  frame->viewUpdates = 0;
  MSG msg;
  ASSERT_TRUE(::PeekMessageA(&msg, frame->m_hWnd, MM_WIM_DATA, MM_WIM_DATA, PM_REMOVE));
  ::DispatchMessageA(&msg);
  EXPECT_TRUE(::PeekMessageA(&msg, frame->m_hWnd, MM_WIM_DATA, MM_WIM_DATA, PM_NOREMOVE));
  EXPECT_EQ(frame->viewUpdates, 0);  // no turbo refresh in impulse mode
}

TEST_F(FrameTimer, TurboRefreshRunsAPendingTickOnce) {
  MakeFrame();
  app.m_bTurbo = TRUE;
  app.m_bRunning = TRUE;
  PumpPending();
  hosts.calls.clear();
  frame->viewUpdates = 0;
  // A tick is due: the wave-in path runs it and consumes the timer message.
  ::PostMessageA(frame->m_hWnd, WM_TIMER, 1, 0);
  frame->SendMessage(MM_WIM_DATA, 0, 0);
  EXPECT_EQ(hosts.Count("switchers"), 1);
  EXPECT_EQ(frame->viewUpdates, 1);
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, frame->m_hWnd, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  // Without a pending tick only the view is refreshed.
  frame->SendMessage(MM_WIM_DATA, 0, 0);
  EXPECT_EQ(hosts.Count("switchers"), 1);
  EXPECT_EQ(frame->viewUpdates, 2);
}

TEST_F(FrameTimer, TurboGivesWayToWaitingInput) {
  MakeFrame();
  app.m_bTurbo = TRUE;
  app.m_bRunning = TRUE;
  frame->viewUpdates = 0;
  frame->SetFocus();
  W32InjectKey('Q', TRUE);  // a key press waits in the input queue
  frame->SendMessage(MM_WIM_DATA, 0, 0);
  EXPECT_EQ(frame->viewUpdates, 0);
  W32InjectKey('Q', FALSE);
  PumpPending();
  frame->SendMessage(MM_WIM_DATA, 0, 0);
  EXPECT_EQ(frame->viewUpdates, 1);  // nothing waits any more
  app.m_bTurbo = FALSE;
  frame->SendMessage(MM_WIM_DATA, 0, 0);
  EXPECT_EQ(frame->viewUpdates, 1);  // turbo off: the display follows the timer
}

// --- Accelerators ------------------------------------------------------------

// The command the frame's table gives a key (plain or with Ctrl); 0 when none.
int Translate(CMainFrame* frame, UINT key, bool control = false) {
  ACCEL entries[200];
  int n = ::CopyAcceleratorTableA(frame->m_hAccelTable, entries, 200);
  for (int i = 0; i < n; ++i) {
    bool wantControl = (entries[i].fVirt & FCONTROL) != 0;
    if (entries[i].key == key && wantControl == control && !(entries[i].fVirt & (FSHIFT | FALT))) return entries[i].cmd;
  }
  return 0;
}

TEST_F(FrameTimer, ReducedTablesDropDigitsThenLetters) {
  MakeFrame();
  ASSERT_TRUE(frame->m_hAccelTable);
  EXPECT_EQ(Translate(frame, '0'), 32783);
  EXPECT_EQ(Translate(frame, 'S'), 33017);
  EXPECT_EQ(Translate(frame, VK_F21), 33155);

  frame->UseReducedAccelerators(TRUE);  // table 129
  EXPECT_TRUE(frame->AcceleratorsSwapped());
  EXPECT_EQ(Translate(frame, '0'), 0);
  EXPECT_EQ(Translate(frame, VK_F2), 0);
  EXPECT_EQ(Translate(frame, VK_F21), 0);
  EXPECT_EQ(Translate(frame, 'S'), 33017);
  EXPECT_EQ(Translate(frame, 'Q', true), 32803);

  frame->UseReducedAccelerators(FALSE);  // table 341
  EXPECT_EQ(Translate(frame, 'S'), 0);
  EXPECT_EQ(Translate(frame, 'X'), 0);
  EXPECT_EQ(Translate(frame, 'Q', true), 32803);
  EXPECT_EQ(Translate(frame, VK_F5), 32856);

  frame->RestoreAccelerators();
  EXPECT_FALSE(frame->AcceleratorsSwapped());
  EXPECT_EQ(Translate(frame, '0'), 32783);
  EXPECT_EQ(Translate(frame, 'S'), 33017);
}

// A key in a window outside the main window's tree gets the main window's
// accelerators while the main window is enabled (a modeless window), none while
// a modal window holds it disabled.
TEST_F(FrameTimer, AWindowOutsideTheFrameLendsItsKeysToTheAcceleratorsOnlyWhileTheFrameIsEnabled) {
  MakeFrame();
  HWND outside = ::CreateWindowExA(0, "STATIC", "outside", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                   nullptr, nullptr);
  ASSERT_TRUE(outside);
  const auto pressS = [&] {  // the spectrum key
    MSG msg{outside, WM_KEYDOWN, 'S', 0, 0, {}};
    return app.PreTranslateMessage(&msg) != FALSE;
  };
  EXPECT_TRUE(pressS());
  frame->EnableWindow(FALSE);
  EXPECT_FALSE(pressS());
  frame->EnableWindow(TRUE);
  ::DestroyWindow(outside);
}

TEST_F(FrameTimer, NoSwapBeforeTheFrameIsCreated) {
  TestFrame unborn;
  unborn.m_hAccelTable = reinterpret_cast<HACCEL>(1);
  unborn.UseReducedAccelerators(TRUE);
  EXPECT_FALSE(unborn.AcceleratorsSwapped());
  EXPECT_EQ(unborn.m_hAccelTable, reinterpret_cast<HACCEL>(1));
  unborn.m_hAccelTable = nullptr;
}

TEST_F(FrameTimer, WhileSwappedThePanelIsNotRefreshed) {
  MakeFrame();
  hosts.calls.clear();
  frame->SetEqStatus();
  EXPECT_EQ(hosts.Count("update panel"), 1);
  frame->UseReducedAccelerators(TRUE);
  frame->SetEqStatus();
  EXPECT_EQ(hosts.Count("update panel"), 1);
  frame->RestoreAccelerators();
}

}  // namespace
