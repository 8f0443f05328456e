/*
 * Walks the controls from top to bottom, collecting in one running shift the height of the gaps
 * closed so far, and returns the results in the caller's order.
 */
#include "BarStack.h"

#include <algorithm>
#include <numeric>

std::vector<int> StackTops(const std::vector<StackedControl>& controls, int spacing) {
  std::vector<int> tops(controls.size());
  std::vector<size_t> order(controls.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return controls[a].top < controls[b].top; });
  int shift = 0;
  bool any = false;
  int reach = 0;  // the lowest bottom of the stack so far
  for (size_t i : order) {
    const StackedControl& c = controls[i];
    if (!c.member) {
      tops[i] = c.top;
      continue;
    }
    // With spacing 4 and reach 20, a row at 48 gives shift 24 and moves to 24.
    if (any && c.top - shift > reach + spacing) shift = c.top - reach - spacing;
    tops[i] = c.top - shift;
    reach = any ? std::max(reach, tops[i] + c.height) : tops[i] + c.height;
    any = true;
  }
  return tops;
}
