/*
 * Runs IsUsableWindowRect over a table of rectangles and the expected answers. The table is built
 * from the screen size and the smallest window size of the running system, so its limits hold on
 * any display.
 */
#include <window_rect.h>

#include <gtest/gtest.h>
#include <win32/user.h>

namespace {

// A kept rectangle places a window only where the user can see and reach it.
TEST(KeptWindowRects, OnlyARectangleTheUserCanSeePlacesAWindow) {
  const LONG w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const LONG minW = GetSystemMetrics(SM_CXMINTRACK), minH = GetSystemMetrics(SM_CYMINTRACK);
  // The limits are met exactly: a left edge at w - minW still shows minW columns and passes, while
  // the sliver starts one further right, shows minW - 1 and fails.
  struct Case {
    const char* what;
    RECT rect;
    bool usable;
  } cases[] = {
      {"on the screen", {100, 80, 900, 680}, true},
      {"the whole screen", {0, 0, w, h}, true},
      {"partly off, enough of it shown", {w - minW, h - minH, w + 500, h + 400}, true},
      {"never kept", {-1, -1, -1, -1}, false},
      {"empty, as the never-kept one is read back", {0, 0, 0, 0}, false},
      {"a single pixel", {0, 0, 1, 1}, false},
      {"narrower than a window can be", {10, 10, 10 + minW - 1, 400}, false},
      {"lower than a window can be", {10, 10, 400, 10 + minH - 1}, false},
      {"upside down", {900, 680, 100, 80}, false},
      {"right of the screen", {w, 100, w + 800, 700}, false},
      {"below the screen", {100, h + 10, 900, h + 610}, false},
      {"left of and above the screen", {-900, -700, -100, -100}, false},
      {"a sliver on the screen", {w - minW + 1, 100, w + 700, 700}, false},
  };
  // The text of the case names the failing row.
  for (const Case& c : cases) EXPECT_EQ(IsUsableWindowRect(c.rect), c.usable) << c.what;
}

}  // namespace
