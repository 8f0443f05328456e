// Bounds accumulation: the box of the pixels drawing through a DC has touched,
// kept for the window system (what to show) and, when asked, for the application.
#include <algorithm>

#include "gdi_internal.h"

namespace gdi {
namespace {

bool BoxEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// From surface to device coordinates and back: a surface DC's device origin lies at `origin`.
POINT SurfaceOffset(const DC* dc) { return dc->type == DCType::Surface ? dc->origin : POINT{0, 0}; }

UINT StateOf(const DC* dc) {
  return (dc->accumulating ? DCB_ENABLE : DCB_DISABLE) | (BoxEmpty(dc->appBounds) ? DCB_RESET : DCB_SET);
}

}  // namespace
}  // namespace gdi

using namespace gdi;

UINT SetBoundsRect(HDC hdc, const RECT* rect, UINT flags) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return 0;
  const UINT before = StateOf(dc);
  if (flags & DCB_RESET) dc->appBounds = RECT{0, 0, 0, 0};
  if ((flags & DCB_ACCUMULATE) && rect) {
    const POINT a = ToDevice(dc, rect->left, rect->top), b = ToDevice(dc, rect->right, rect->bottom);
    const POINT o = SurfaceOffset(dc);
    const RECT box{std::min(a.x, b.x) + o.x, std::min(a.y, b.y) + o.y, std::max(a.x, b.x) + o.x,
                   std::max(a.y, b.y) + o.y};
    if (!BoxEmpty(box)) GrowBox(dc->appBounds, box.left, box.top, box.right, box.bottom);
  }
  if (flags & DCB_ENABLE) dc->accumulating = true;
  if (flags & DCB_DISABLE) dc->accumulating = false;
  return before;
}

UINT GetBoundsRect(HDC hdc, LPRECT rect, UINT flags) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return 0;
  const UINT state = StateOf(dc);
  if (rect) {
    *rect = RECT{0, 0, 0, 0};
    if (!BoxEmpty(dc->appBounds)) {
      const POINT o = SurfaceOffset(dc);
      const POINT a = ToLogical(dc, dc->appBounds.left - o.x, dc->appBounds.top - o.y);
      const POINT b = ToLogical(dc, dc->appBounds.right - o.x, dc->appBounds.bottom - o.y);
      *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
  }
  if (flags & DCB_RESET) dc->appBounds = RECT{0, 0, 0, 0};
  return state;
}

BOOL W32TakeDrawnBounds(HDC hdc, RECT* surfaceRect) {
  DC* dc = gdi::GetDC(hdc);
  RECT box = dc ? dc->drawn : RECT{0, 0, 0, 0};
  if (dc) dc->drawn = RECT{0, 0, 0, 0};
  const bool any = !BoxEmpty(box);
  if (surfaceRect) *surfaceRect = any ? box : RECT{0, 0, 0, 0};
  return any ? TRUE : FALSE;
}
