// Controls of a bar stacked upward: the empty rows that hidden controls
// leave are closed, every row keeping its height and the bar's spacing.
#pragma once

#include <vector>

struct StackedControl {
  int top = 0, height = 0;
  bool member = false;  // part of the stack (shown in the layout); the others keep their place
};

// The new top of every control, in the order given; `spacing` is the gap the
// stack keeps between rows.
std::vector<int> StackTops(const std::vector<StackedControl>& controls, int spacing);
