// The segment style: a column of lights per channel under a clip indicator.
#include "gauge_painters.h"

#include <cstdio>
#include <cstring>

namespace tqgauge {
namespace {

// Paints both channels of the meter from back to front: button face and edges, then lights and
// clip boxes, then labels and numbers on top. Everything drawn comes from the look and the layout.
// Thresholds run downwards from the highest at index 0, and lights[i] and labelY[i] belong to
// threshold i, so the layout must hold an entry for each threshold. The text steps share the DC's
// settings: PaintScaleLabels sets colour, background mode and alignment, and the texts drawn after
// it rely on them.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Takes the rectangle by value because DrawEdge wants a pointer it may write through.
void Edge(HDC dc, RECT r, UINT style) {
  if (style) DrawEdge(dc, &r, style, BF_RECT);
}

// An unlit light carrying the peak mark: the lower half in the peak colour.
void FillMarked(HDC dc, const RECT& r, COLORREF upper, COLORREF lower) {
  // An odd height gives its spare row to the lower half: 11 rows split into 5 and 6.
  const int middle = r.top + (r.bottom - r.top) / 2;
  Fill(dc, RECT{r.left, r.top, r.right, middle}, upper);
  Fill(dc, RECT{r.left, middle, r.right, r.bottom}, lower);
}

struct PeakMark {
  int light = -2;  // -1: the clip indicator, -2: none
  COLORREF colour = 0;
};

// Searches from the highest threshold down, so the first one the peak reaches wins: with -3, -6,
// -9, -12 a peak of -10 marks light 3. A peak below them all leaves the mark at none.
PeakMark FindPeakMark(const GaugeLook& look, int channel) {
  PeakMark mark;
  if (!look.showPeak) return mark;
  const GaugeLevels& levels = *look.levels;
  const int peak = look.peak[channel];
  if (peak >= 0) return PeakMark{-1, look.colours.peakRed};
  for (int i = 0; i < levels.count(); ++i) {
    if (peak < levels.thresholds()[static_cast<size_t>(i)]) continue;
    const Zone zone = ZoneOf(peak, levels);
    mark.light = i;
    mark.colour = zone == kRed      ? look.colours.peakRed
                  : zone == kYellow ? look.colours.peakYellow
                                    : look.colours.peakNormal[channel];
    break;
  }
  return mark;
}

COLORREF LitColour(const GaugeLook& look, Zone zone, int channel) {
  return zone == kRed ? look.colours.litRed : zone == kYellow ? look.colours.litYellow : look.colours.litNormal[channel];
}

void PaintColumn(HDC dc, const GaugeLook& look, const GaugeColumn& column, int channel) {
  const GaugeLevels& levels = *look.levels;
  const std::vector<short>& t = levels.thresholds();
  const int value = look.value[channel];
  const PeakMark mark = FindPeakMark(look, channel);
  for (int i = levels.count() - 1; i >= 0; --i) {
    const RECT& light = column.lights[static_cast<size_t>(i)];
    const int threshold = t[static_cast<size_t>(i)];
    const Zone own = ZoneOf(threshold, levels);
    if (value >= threshold) {
      // The topmost lit light takes the zone of the value, not of its own threshold: with red
      // starting at -6, a value of -3 turns a topmost light at -9 red.
      const bool topmostLit = i == 0 || t[static_cast<size_t>(i - 1)] > value;
      Fill(dc, light, LitColour(look, topmostLit ? ZoneOf(value, levels) : own, channel));
    } else if (mark.light == i) {
      FillMarked(dc, light, look.colours.unlit[own], mark.colour);
    } else {
      Fill(dc, light, look.colours.unlit[own]);
    }
  }
  if (value >= 0)
    Fill(dc, column.clip, look.colours.litRed);
  else if (mark.light == -1)
    FillMarked(dc, column.clip, look.colours.unlit[kRed], mark.colour);
  else
    Fill(dc, column.clip, look.colours.unlit[kRed]);
  // Edges follow the fills, which cover the whole rectangles and would paint over them.
  for (const RECT& light : column.lights) Edge(dc, light, look.lightEdge);
  Edge(dc, column.clip, look.lightEdge);
}

void PaintNumber(HDC dc, const GaugeLook& look, const GaugeColumn& column, int channel) {
  const short shown = look.showPeak ? look.peak[channel] : look.value[channel];
  if (shown < look.levels->lowest()) return;
  char text[16];
  std::snprintf(text, sizeof text, "%hd", shown);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  TextOut(dc, column.numeric.x, column.numeric.y, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

void PaintScaleLabels(HDC dc, const GaugeLook& look, const GaugeLayout& layout, int dy, COLORREF colour) {
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  const std::vector<short>& t = look.levels->thresholds();
  for (size_t i = 0; i < t.size(); ++i) {
    char text[16];
    // An offset of 94 turns the threshold -12 into the label 82.
    std::snprintf(text, sizeof text, "%d", look.spl + t[i]);
    TextOut(dc, layout.labelX, layout.column[0].labelY[i] + dy, text,
             static_cast<int>(std::strlen(text)));
  }
}

void PaintSegments(HDC dc, const RECT& bounds, const GaugeLook& look, const GaugeLayout& layout) {
  Fill(dc, bounds, GetSysColor(COLOR_BTNFACE));
  Edge(dc, bounds, look.meterEdge);
  for (const GaugeColumn& column : layout.column) {
    Edge(dc, column.topBox, look.meterEdge);
    Edge(dc, column.frame, look.meterEdge);
  }
  for (int channel = 0; channel < 2; ++channel) PaintColumn(dc, look, layout.column[channel], channel);

  PaintScaleLabels(dc, look, layout, 0, RGB(0, 0, 0));
  // Needs the bottom alignment left by PaintScaleLabels, so it comes before PaintNumber, which
  // switches to top alignment.
  TextOut(dc, layout.labelX, layout.column[0].clipLabelY, "Clip", 4);
  if (look.showText)
    for (int channel = 0; channel < 2; ++channel) PaintNumber(dc, look, layout.column[channel], channel);
}

}  // namespace tqgauge
