// Conversions between the window system's rectangle lists and drawing regions.
#pragma once

#include <win32/types.h>

#include "rect_region.h"

namespace w32u {

HRGN MakeHrgn(const RectRegion &r);          // a new region; never NULL when it succeeds
RectRegion FromHrgn(HRGN h);
int SetHrgn(HRGN target, const RectRegion &r);  // region type, as CombineRgn answers

}  // namespace w32u
