// A message box that cannot be cancelled has the close box of its caption greyed and ignores Escape; the
// others close by it with their cancelling answer.
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdlib>

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

TEST(MessageBoxClose, OnlyABoxThatCanBeCancelledHasItsCloseBox) {
  ASSERT_TRUE(kHeadless);
  const struct {
    const char *name;
    UINT type;
    bool closes;
  } cases[] = {{"OK", MB_OK, true},
               {"OK, Cancel", MB_OKCANCEL, true},
               {"Yes, No, Cancel", MB_YESNOCANCEL, true},
               {"Retry, Cancel", MB_RETRYCANCEL, true},
               {"Yes, No", MB_YESNO, false},
               {"Abort, Retry, Ignore", MB_ABORTRETRYIGNORE, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    HWND box = W32MakeMessageBox(nullptr, "Continue?", "ka", c.type);
    ASSERT_NE(box, nullptr);
    const UINT state = GetMenuState(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_EQ((state & MF_GRAYED) == 0, c.closes);
    DestroyWindow(box);
  }
}

}  // namespace
