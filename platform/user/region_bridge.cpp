#include "region_bridge.h"

#include <win32/gdi.h>

namespace w32u {

namespace {
// Adds to `out` the part of `box` covered by `region`: whole boxes when covered completely, else the halves
// of the box, down to single pixels. Regions built from rectangles need few steps.
void Collect(HRGN region, HRGN scratch, const RECT &box, RectRegion &out) {
  if (!RectInRegion(region, &box)) return;
  SetRectRgn(scratch, box.left, box.top, box.right, box.bottom);
  if (CombineRgn(scratch, scratch, region, RGN_DIFF) == NULLREGION) {
    out.add(box);
    return;
  }
  RECT a = box, b = box;
  if (box.right - box.left >= box.bottom - box.top) {
    a.right = b.left = box.left + (box.right - box.left) / 2;
  } else {
    a.bottom = b.top = box.top + (box.bottom - box.top) / 2;
  }
  if (RectEmpty(a) || RectEmpty(b)) return;  // a single pixel only partly inside cannot happen
  Collect(region, scratch, a, out);
  Collect(region, scratch, b, out);
}
}  // namespace

HRGN MakeHrgn(const RectRegion &r) {
  HRGN all = CreateRectRgn(0, 0, 0, 0);
  if (!all) return nullptr;
  SetHrgn(all, r);
  return all;
}

int SetHrgn(HRGN target, const RectRegion &r) {
  if (!target) return ERROR;
  SetRectRgn(target, 0, 0, 0, 0);
  int type = NULLREGION;
  for (const RECT &rc : r.rects()) {
    HRGN piece = CreateRectRgn(rc.left, rc.top, rc.right, rc.bottom);
    if (!piece) return ERROR;
    type = CombineRgn(target, target, piece, RGN_OR);
    DeleteObject(piece);
  }
  return type;
}

RectRegion FromHrgn(HRGN h) {
  RectRegion out;
  RECT box;
  if (!h || GetRgnBox(h, &box) == NULLREGION || GetRgnBox(h, &box) == ERROR) return out;
  HRGN scratch = CreateRectRgn(0, 0, 0, 0);
  if (!scratch) return out;
  Collect(h, scratch, box, out);
  DeleteObject(scratch);
  return out;
}

}  // namespace w32u
