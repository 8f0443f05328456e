// The random user's inputs as a failure prints them are the inputs a replay sends.
#include <gtest/gtest.h>

#include "inputs.h"

namespace {

TEST(UiRandomInputs, EachKindReadsBackAsPrintedWithItsTime) {
  uirandom::Input click, right, twice, drag, key, text;
  click.kind = uirandom::Input::kClick;
  click.x = 12;
  click.y = 1017;
  right = click;
  right.kind = uirandom::Input::kRightClick;
  twice = click;
  twice.kind = uirandom::Input::kDoubleClick;
  drag = uirandom::Input{uirandom::Input::kDrag, 300, 400, 0, 1023, "", ""};
  key.kind = uirandom::Input::kKey;
  key.key = "Ctrl+Shift+Delete";
  text.kind = uirandom::Input::kText;
  text.text = "ab 12 Z";
  for (const uirandom::Input &input : {click, right, twice, drag, key, text}) {
    const std::string line = "[   12.3 s] " + uirandom::Describe(input);
    const std::optional<uirandom::Input> back = uirandom::ParseInput(line);
    ASSERT_TRUE(back.has_value()) << line;
    EXPECT_EQ(uirandom::Describe(*back), uirandom::Describe(input)) << line;
  }
  EXPECT_EQ(uirandom::Describe(drag), "drag 300 400 0 1023");
  // Lines that are no inputs: the driver's own notes, a click without its point.
  for (const char *line : {"", "[  3.0 s] close \"Options\"", "click 10", "key", "[ 1.0 s] (the program ended)"})
    EXPECT_FALSE(uirandom::ParseInput(line).has_value()) << line;
}

TEST(UiRandomInputs, OnlyAltF4IsAKeyThatClosesAWindowUnasked) {
  EXPECT_TRUE(uirandom::ClosesWindow("Alt+F4"));
  EXPECT_FALSE(uirandom::ClosesWindow("F4"));
  EXPECT_FALSE(uirandom::ClosesWindow("Ctrl+F4"));
  EXPECT_FALSE(uirandom::ClosesWindow("Alt+f"));
}

}  // namespace
