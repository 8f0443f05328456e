// Pixel areas of figures, in device or surface coordinates.
#pragma once

#include "gdi_internal.h"

namespace gdi {

// Ellipse inscribed in the pixels left..right-1, top..bottom-1.
RegionData EllipseArea(int left, int top, int right, int bottom, const RECT& limit);
// Rectangle left..right-1, top..bottom-1 with corners cut by quarter ellipses of cw x ch.
RegionData RoundRectArea(int left, int top, int right, int bottom, int cw, int ch, const RECT& limit);
// The pixels of an area that have a 4-neighbour outside it.
RegionData Outline(const RegionData& area);
// The pixels of `area` whose direction from (cx, cy), counter-clockwise on the
// screen from `start` radians, lies within `sweep` radians.
RegionData AngularMask(const RegionData& area, double cx, double cy, double start, double sweep);
// The pixels of `area` on the left of a->b as seen on the screen (or on the right).
RegionData HalfPlane(const RegionData& area, POINT a, POINT b, bool left);

}  // namespace gdi
