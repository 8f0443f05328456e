// The random user's care of the program's windows, on a clock of the test's own: a file or print dialog closed
// at once and never with Enter, another window after a minute with Escape, a window manager's close and Enter in
// turn, stuck when it stands a minute longer; the device's EQ window left alone; two windows of one caption at once.
#include <gtest/gtest.h>

#include "dialog_watch.h"

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Watched {
  std::vector<int> steps;
  uirandom::DialogWatch watch{60s, [this](const uirandom::ShownWindow &, int step) { steps.push_back(step); }};
  uirandom::DialogWatch::Clock::time_point start{};
  // Looks every second up to `seconds` with the window shown; the window that is stuck, or "".
  std::string showFor(const uirandom::ShownWindow &w, int from, int to) {
    for (int s = from; s <= to; ++s) {
      const std::string stuck = watch.look({w}, start + std::chrono::seconds(s));
      if (!stuck.empty()) return stuck;
    }
    return "";
  }
};

TEST(UiRandomDialogWatch, AFileDialogIsClosedAtOnceWithoutEnter) {
  for (const char *caption : {"Save As", "Open", "Print", "Save Impulse Response"}) {
    Watched w;
    EXPECT_EQ(w.showFor({7, caption, {}}, 0, 7), "") << caption;
    EXPECT_EQ(w.steps, (std::vector<int>{0, 1, 0, 1})) << caption;  // Escape at once, then every two seconds
    EXPECT_EQ(w.watch.fileDialogsClosed(), 1) << caption;
  }
}

TEST(UiRandomDialogWatch, AnotherWindowIsClosedAfterAMinuteAndStuckAfterTwo) {
  Watched w;
  const uirandom::ShownWindow options{9, "Options", {}};
  EXPECT_EQ(w.showFor(options, 0, 59), "");
  EXPECT_TRUE(w.steps.empty());
  EXPECT_EQ(w.showFor(options, 60, 65), "");
  EXPECT_EQ(w.steps, (std::vector<int>{0, 1, 2}));  // Escape, the window manager's close, Enter
  EXPECT_EQ(w.watch.windowsClosed(), 1);
  EXPECT_EQ(w.showFor(options, 66, 125), "Options");

  // A window that went and came back (a new one with its number) has its minute again.
  Watched again;
  EXPECT_EQ(again.showFor(options, 0, 50), "");
  EXPECT_EQ(again.watch.look({}, again.start + 51s), "");
  EXPECT_EQ(again.showFor(options, 52, 110), "");
  EXPECT_TRUE(again.steps.empty());
}

TEST(UiRandomDialogWatch, TheDevicesEqWindowStaysAsLongAsItsModeIsOn) {
  Watched w;
  EXPECT_EQ(w.showFor({5, "Out 1", {}}, 0, 600), "");
  EXPECT_TRUE(w.steps.empty());
}

TEST(UiRandomDialogWatch, TwoWindowsOfOneCaptionAtOnceAreNamed) {
  using uirandom::DialogWatch;
  const RECT sheet{433, 281, 847, 743}, moved{0, 0, 414, 462};
  EXPECT_EQ(DialogWatch::ShownTwice({{1, "Options", sheet}, {2, "Out 1", {}}, {3, "Options", sheet}}), "Options");
  EXPECT_EQ(DialogWatch::ShownTwice({{1, "Options", sheet}, {3, "Options", moved}}), "Options");
  // Different windows, a box with its dialog's caption, nested menus and message boxes, one window alone.
  EXPECT_EQ(DialogWatch::ShownTwice({{1, "Options", sheet}, {2, "Save Current Settings Into Preset", sheet}}), "");
  EXPECT_EQ(DialogWatch::ShownTwice({{1, "Color", {548, 346, 824, 690}}, {2, "Color", {564, 457, 807, 579}}}), "");
  EXPECT_EQ(DialogWatch::ShownTwice({{1, "", {}}, {2, "", {}}, {3, "ka", {}}, {4, "ka", {}}}), "");
  EXPECT_EQ(DialogWatch::ShownTwice({{1, "Options", {}}}), "");
}

}  // namespace
