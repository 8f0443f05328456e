// A box with no screen to show it on takes its default answer, and the
// debugger's lines (on the standard error with KA_DEBUG_OUTPUT set) say what
// it asked and how it was answered: an unattended run leaves no box unseen.
// In a process of its own: whether the lines are wanted is read once.
#include <gtest/gtest.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdlib>

namespace {

TEST(HeadlessMessageBox, TheDebuggersLinesNameTheBoxAndItsAnswer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        setenv("KA_DISPLAY", "headless", 1);
        setenv("KA_DEBUG_OUTPUT", "1", 1);
        const int first = MessageBoxA(nullptr, "Unable to locate \"/opt/q/tqgauge.so\"", "ka", MB_OK);
        const int second = MessageBoxA(nullptr, "Really?", "Question", MB_YESNO | MB_DEFBUTTON2);
        std::exit(first == IDOK && second == IDNO ? 0 : 1);
      },
      ::testing::ExitedWithCode(0),
      "message box \"ka\" answered 1 by itself, with no screen to show it on: \"Unable to locate "
      "\"/opt/q/tqgauge.so\"\"\n"
      "message box \"Question\" answered 7 by itself, with no screen to show it on: \"Really\\?\"");
}

}  // namespace
