// Drawing the level meter into an image of the control's size.
#pragma once

#include "gauge_layout.h"

namespace tqgauge {

// Segment style: the whole meter (background, lights, labels, numbers).
void PaintSegments(HDC dc, const RECT& bounds, const GaugeLook& look, const GaugeLayout& layout);

// Bar style: the static part (background or tiled bitmap, frames with
// their bevels, labels) with nothing lit.
void PaintBarBackground(HDC dc, const RECT& bounds, const GaugeLook& look, const GaugeLayout& layout);
// Bar style: one channel's bar, ticks, peak pointer and clip box.
void PaintBarChannel(HDC dc, const GaugeLook& look, const GaugeLayout& layout, int channel);

// Labels in the gap between the columns: the SPL offset plus each threshold,
// centred on labelX with their bottoms at labelY + dy, in `colour`.
void PaintScaleLabels(HDC dc, const GaugeLook& look, const GaugeLayout& layout, int dy, COLORREF colour);

}  // namespace tqgauge
