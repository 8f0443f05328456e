// The main window's place kept from one run to the next, in the program as it
// runs (the headless display keeps no minimised windows: a minimised window is
// its own small caption at the bottom left of the screen).
#include "program_start.h"

#include <gtest/gtest.h>
#include <katesting/temp_registry.h>
#include <katesting/ui_driver.h>
#include <win32/user.h>

#include <string>

namespace {

const std::string kWindowKey = std::string(kProductKey) + "\\DuriRova\\Quentro1\\window";

std::string Stored(const char* name) { return test_registry::rawValue(kWindowKey, name); }
void Store(const char* name, const std::string& text) {
  test_registry::setRaw(kWindowKey, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}
std::string Text(const RECT& r) {
  return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom);
}

class KeptMainWindowPlace : public ::testing::Test {
protected:
  // Starts the program, lets check look at its main window, and ends it.
  template <class Check>
  void Run(Check check) {
    FrameTestApp app;
    StartProgram(app);
    if (HasFatalFailure()) return;
    check(app.m_pMainFrame->m_hWnd);
    StopProgram(app);
  }
  katesting::TempRegistry registry;
  katesting::ManualClock clock;
};

// Closed while minimised (by the small caption's close button: the window
// menu's Close), the window comes back as a restore would have brought it
// back: maximised when it was maximised before, else where it was.
TEST_F(KeptMainWindowPlace, AWindowClosedMinimisedComesBackAsARestoreWouldBringIt) {
  const RECT normal{120, 90, 920, 690};
  for (const bool maximised : {true, false}) {
    SCOPED_TRACE(maximised ? "maximised" : "normal");
    Store("maximize", "1");
    Store("rect", "");
    Run([&](HWND main) {
      ASSERT_TRUE(::IsZoomed(main));
      if (!maximised) {
        ::ShowWindow(main, SW_SHOWNORMAL);
        ::MoveWindow(main, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top, TRUE);
      }
      ::SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      katesting::PumpPending();
      ASSERT_TRUE(::IsIconic(main));
      ::SendMessageA(main, WM_SYSCOMMAND, SC_CLOSE, 0);
      katesting::PumpPending();
      EXPECT_FALSE(::IsWindow(main));
    });
    EXPECT_EQ(Stored("maximize"), maximised ? "1" : "0");
    EXPECT_EQ(Stored("rect"), maximised ? "-1, -1, -1, -1" : Text(normal));  // a maximised close keeps it
    Run([&](HWND main) {
      EXPECT_FALSE(::IsIconic(main));
      EXPECT_EQ(::IsZoomed(main) != FALSE, maximised);
      RECT shown{};
      ::GetWindowRect(main, &shown);
      if (!maximised) {
        EXPECT_EQ(Text(shown), Text(normal));
      }
    });
  }
}

// A kept rectangle that would leave the window out of sight (never kept, a
// pixel, off the screen) starts it at its default place and size: three
// quarters of the screen, on the screen.
TEST_F(KeptMainWindowPlace, ARectangleOutOfSightGivesTheDefaultPlace) {
  const LONG w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
  for (const std::string& kept : {std::string("-1, -1, -1, -1"), std::string("0, 0, 1, 1"),
                                  Text({w + 10, 100, w + 810, 700}), Text({100, h, 900, h + 600})}) {
    SCOPED_TRACE(kept);
    Store("maximize", "0");
    Store("rect", kept);
    Run([&](HWND main) {
      EXPECT_FALSE(::IsZoomed(main));
      RECT shown{};
      ::GetWindowRect(main, &shown);
      EXPECT_EQ(shown.right - shown.left, w * 3 / 4);
      EXPECT_EQ(shown.bottom - shown.top, h * 3 / 4);
      EXPECT_GE(shown.left, 0);
      EXPECT_GE(shown.top, 0);
      EXPECT_LE(shown.right, w);
      EXPECT_LE(shown.bottom, h);
    });
  }
}

}  // namespace
