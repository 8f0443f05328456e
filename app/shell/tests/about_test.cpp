// The About box (modal, from the Help menu) and the same dialog as the splash.
#include "ColorDepthDlg.h"
#include "KaApp.h"
#include "KaAppAnswers.h"

#include <gtest/gtest.h>
#include <katesting/dialog_driver.h>
#include <katesting/ui_driver.h>
#include <win32/crt.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstdlib>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

TEST(About, ModalBoxShowsTheVersionAndMarksTheProgramBusy) {
  ASSERT_TRUE(kHeadless);
  CKaApp app;
  katesting::ModalHandlers modals;
  std::string version;
  BOOL busy = FALSE;
  modals.on("ABOUTBOX", [&](HWND dialog) {
    version = katesting::ItemText(dialog, 158);
    busy = app.m_bBusy;
    katesting::PressButton(dialog, IDOK);
  });
  app.OnAppAbout();
  EXPECT_EQ(version, "VEL Quentro Version 5.3.0.0\n");
  EXPECT_TRUE(busy);
  EXPECT_FALSE(app.m_bBusy);
  EXPECT_EQ(modals.seen().size(), 1u);
}

// The box as drawn: the logo on its bitmap button, black text on light grey.
TEST(About, LogoButtonAndBlackOnGrey) {
  ASSERT_TRUE(kHeadless);
  CKaApp app;
  katesting::ModalHandlers modals;
  const COLORREF grey = RGB(0xC0, 0xC0, 0xC0);
  COLORREF background = 0, ring = 0, plate = 0;
  RECT logoRect{};
  int black = 0, other = 0;
  modals.on("ABOUTBOX", [&](HWND dialog) {
    ::UpdateWindow(dialog);
    background = katesting::WindowPixel(dialog, 2, 2);
    HWND logo = ::GetDlgItem(dialog, 239);
    ::GetClientRect(logo, &logoRect);
    ring = katesting::WindowPixel(logo, 22, 12);  // the yellow ring of the logo
    plate = katesting::WindowPixel(logo, 60, 2);
    HWND version = ::GetDlgItem(dialog, 158);
    RECT r{};
    ::GetClientRect(version, &r);
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const COLORREF c = katesting::WindowPixel(version, x, y);
        if (c == RGB(0, 0, 0)) ++black;
        else if (c != grey) ++other;
      }
    katesting::PressButton(dialog, IDOK);
  });
  app.OnAppAbout();
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_EQ(background, grey);
  EXPECT_EQ(logoRect.right, 96);  // sized to its bitmap
  EXPECT_EQ(logoRect.bottom, 24);
  EXPECT_EQ(ring, RGB(255, 200, 0));
  EXPECT_EQ(GetBValue(plate) > 0 && GetRValue(plate) == 0, true);
  EXPECT_GT(black, 20);  // the version line
  EXPECT_LT(other, black);  // text edges at most
}

TEST(About, SplashIgnoresOkAndCancelAndPostsTheStartUpMessageWhenItGoes) {
  CKaApp app;
  HWND view = ::CreateWindowExA(0, "STATIC", "view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  CKaAboutDlg splash;
  splash.m_bModalFlag = 0;
  splash.m_hNotify = view;
  ASSERT_TRUE(splash.Create("ABOUTBOX", nullptr));
  HWND hwnd = splash.GetSafeHwnd();
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, IDOK)));
  ::SendMessageA(hwnd, WM_COMMAND, IDOK, 0);
  ::SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(::IsWindow(hwnd));
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, view, WM_KA_STARTUP, WM_KA_STARTUP, PM_NOREMOVE));
  splash.DestroyWindow();
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_TRUE(::PeekMessageA(&msg, view, WM_KA_STARTUP, WM_KA_STARTUP, PM_REMOVE));
  ::DestroyWindow(view);
}

// While the splash shows, the idle handler lets the message loop sleep: a
// timer on the splash, due at the first moment the clock's second is past the
// third after the start, wakes it, and the idle moment after it ends the splash.
TEST(About, SplashWaitsForItsTimeOnATimer) {
  katesting::ManualClock clock(1500);
  CKaApp app;
  app.m_aboutDlg.m_bModalFlag = 0;
  ASSERT_TRUE(app.m_aboutDlg.Create("ABOUTBOX", nullptr));
  app.m_splashStart = w32_time(nullptr);
  app.OnIdle(0);
  EXPECT_FALSE(app.OnIdle(1));  // no more idle calls: the loop waits for a message
  const uint64_t due = W32ClockMillis() + static_cast<uint64_t>((app.m_splashStart + 4) * 1000 - W32ClockWallMillis());
  uint64_t next = 0;
  ASSERT_TRUE(W32NextTimerDue(&next));
  EXPECT_EQ(next, due);

  W32ClockSetManual(due - 1);
  katesting::PumpPending();
  app.OnIdle(0);
  EXPECT_NE(app.m_aboutDlg.GetSafeHwnd(), nullptr);
  W32ClockSetManual(due);
  katesting::PumpPending();
  app.OnIdle(0);
  EXPECT_EQ(app.m_aboutDlg.GetSafeHwnd(), nullptr);
}

// A modal box opened while the splash shows (the colour-depth warning of the
// start, the question of the device mode a second later) does not hold the
// splash up: the box's modal loop delivers the splash's timer, and the splash
// goes at its time, before the box is answered.
TEST(About, SplashGoesAtItsTimeWhileAModalBoxIsOpen) {
  ASSERT_TRUE(kHeadless);
  katesting::ManualClock clock(1500);
  CKaApp app;
  struct Answers : CKaAppAnswers {
    using CKaAppAnswers::CKaAppAnswers;
  } answers(app);
  app.m_aboutDlg.m_bModalFlag = 0;
  ASSERT_TRUE(app.m_aboutDlg.Create("ABOUTBOX", nullptr));
  app.m_splashStart = w32_time(nullptr);
  app.OnIdle(0);
  const uint64_t due = W32ClockMillis() + static_cast<uint64_t>((app.m_splashStart + 4) * 1000 - W32ClockWallMillis());

  katesting::ModalHandlers modals;
  bool standingAtFirst = false, goneBeforeTheAnswer = false;
  modals.on(CColorDepthDlg::IDD, [&](HWND dialog) {
    standingAtFirst = app.m_aboutDlg.GetSafeHwnd() != nullptr;
    W32ClockSetManual(due);
    katesting::PumpPending();
    goneBeforeTheAnswer = app.m_aboutDlg.GetSafeHwnd() == nullptr;
    katesting::PressButton(dialog, IDCANCEL);
  });
  answers.ShowColorDepthWarning();
  ASSERT_EQ(modals.seen().size(), 1u);
  EXPECT_TRUE(standingAtFirst);
  EXPECT_TRUE(goneBeforeTheAnswer);
}

// The colour-depth warning: its one button closes it; the box ticked means
// it is not shown again.
TEST(ColorDepthWarning, TheTickedBoxStopsTheWarning) {
  ASSERT_TRUE(kHeadless);
  CKaApp app;
  struct Answers : CKaAppAnswers {
    using CKaAppAnswers::CKaAppAnswers;
  } answers(app);
  katesting::ModalHandlers modals;
  bool tick = true;
  std::string caption;
  modals.on(CColorDepthDlg::IDD, [&](HWND dialog) {
    caption = katesting::WindowText(dialog);
    if (tick) katesting::PressButton(dialog, CColorDepthDlg::kDoNotShow);
    katesting::PressButton(dialog, IDCANCEL);
  });
  EXPECT_EQ(answers.ShowColorDepthWarning(), 1);
  EXPECT_EQ(caption, "VEL Quentro Color Depth Warning");
  tick = false;
  EXPECT_EQ(answers.ShowColorDepthWarning(), 0);
}

}  // namespace
