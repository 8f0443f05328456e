// The pointer on a graph of the running program: a value's place in the
// graph window's pixels, and mouse messages sent to that window.
#pragma once

#include <Graphs.h>
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

namespace graph_pointer {

inline POINT At(Graphs* g, double x, double y) {
  POINT p{};
  EXPECT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), x, g->YAxis(), y, &p));
  return p;
}

inline void Mouse(Graphs* g, UINT message, POINT p, WPARAM keys) {
  ::SendMessage(WGGetGraphWindow(g->Desc()), message, keys, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
}

}  // namespace graph_pointer
