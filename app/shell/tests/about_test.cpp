// The About box (modal, from the Help menu) and the same dialog as the splash.
#include "KaApp.h"

#include <gtest/gtest.h>
#include <katesting/dialog_driver.h>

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

}  // namespace
