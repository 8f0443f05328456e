// The bar style: a bar per channel rising over a scale of ticks, with the
// held peak as a pointer and a clip box above; in rows, a bar per channel
// growing to the right, the held peak a mark across it, the clip box after it.
#include "gauge_painters.h"

#include <bevel_lines.h>
#include <win32/gdi_select.h>
#include <tqchart.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using tqcontrols::DrawBevelLines;
using tqcontrols::DrawLine;
using tqcontrols::DrawPolyline;

namespace tqgauge {
namespace {

constexpr COLORREF kDarkGrey = RGB(128, 128, 128), kLightGrey = RGB(192, 192, 192);

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  if (r.bottom <= r.top || r.right <= r.left) return;
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A colour with its HLS lightness moved by delta (kept within 0..240).
COLORREF Lightened(COLORREF colour, int delta) {
  BYTE h = 0, l = 0, s = 0;
  RGBtoHLS(colour, &h, &l, &s);
  const int lightness = std::clamp(l + delta, 0, 240);
  return HLStoRGB(h, static_cast<WORD>(lightness), s);
}

void TileBitmap(HDC dc, const RECT& bounds, const GaugeLook& look) {
  MemoryDC source(dc, look.bitmap);
  const int bw = look.bitmapWidth, bh = look.bitmapHeight;
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  int sy = ((look.offsetY % bh) + bh) % bh;
  for (int y = 0; y < height; sy = 0) {
    const int ph = std::min(bh - sy, height - y);
    int sx = ((look.offsetX % bw) + bw) % bw;
    for (int x = 0; x < width; sx = 0) {
      const int pw = std::min(bw - sx, width - x);
      BitBlt(dc, bounds.left + x, bounds.top + y, pw, ph, source, sx, sy, SRCCOPY);
      x += pw;
    }
    y += ph;
  }
}

COLORREF PeakColour(const GaugeLook& look, int peak, int channel) {
  const Zone zone = ZoneOf(peak, *look.levels);
  return zone == kRed ? look.colours.peakRed : zone == kYellow ? look.colours.peakYellow : look.colours.peakNormal[channel];
}

void PaintPointer(HDC dc, const GaugeLook& look, const GaugeColumn& column, int y, COLORREF colour) {
  const int x0 = column.frame.left + look.bevelDepth + 1;
  const POINT corners[] = {{x0, y - 7}, {x0, y + 7}, {x0 + 14, y}};
  HBRUSH brush = CreateSolidBrush(colour);
  HPEN pen = CreatePen(PS_SOLID, 1, kDarkGrey);
  ScopedSelect selectBrush(dc, brush);
  ScopedSelect selectPen(dc, pen);
  Polygon(dc, corners, 3);
  selectPen.Restore();
  selectBrush.Restore();
  DeleteObject(pen);
  DeleteObject(brush);
  // A raised rim: dark inside the left side and the lower edge, light along
  // the upper edge and inside it.
  const POINT dark[] = {{x0 + 1, y - 6}, {x0 + 1, y + 6}, {x0 + 13, y}};
  DrawPolyline(dc, kDarkGrey, dark, 3);
  DrawLine(dc, kLightGrey, x0, y - 7, x0 + 14, y);
  DrawLine(dc, kLightGrey, x0 + 1, y - 6, x0 + 13, y);
}

void PaintClipBox(HDC dc, const GaugeLook& look, const GaugeColumn& column, int channel) {
  const bool lit = look.value[channel] >= 0 || (look.showPeak && look.peak[channel] >= 0);
  const COLORREF fill = lit ? look.colours.litRed : look.colours.unlit[kRed];
  Fill(dc, column.clip, fill);
  BYTE h = 0, l = 0, s = 0;
  RGBtoHLS(fill, &h, &l, &s);
  DrawBevelLines(dc, column.clip, look.bevelDepth, Lightened(fill, -20), Lightened(fill, l < 100 ? 20 : 40));
  const int d = look.bevelDepth;
  DrawLine(dc, Lightened(fill, l < 100 ? 40 : 60), column.clip.left + d, column.clip.top + 3, column.clip.left + d + 3,
           column.clip.top + 3);
}

// The zones lit by a channel's value (above the lowest threshold): those below the value's zone whole,
// its own zone up to the value's place on the scale (in rows: from the left, in columns: from below).
void PaintLitZones(HDC dc, const GaugeLook& look, const GaugeLayout& layout, int channel) {
  const GaugeLevels& levels = *look.levels;
  const int value = look.value[channel];
  if (value <= levels.lowest()) return;
  const int place = layout.rows ? LevelToX(layout, levels, value) : LevelToY(layout, levels, value);
  const Zone zone = ZoneOf(value, levels);
  const COLORREF lit[3] = {look.colours.litNormal[channel], look.colours.litYellow, look.colours.litRed};
  for (int z = kNormal; z <= zone; ++z) {
    RECT r = layout.column[channel].zones[z];
    if (z == zone) (layout.rows ? r.right : r.top) = place;
    Fill(dc, r, lit[z]);
  }
}

void PaintRowChannel(HDC dc, const GaugeLook& look, const GaugeLayout& layout, int channel) {
  const GaugeLevels& levels = *look.levels;
  const GaugeColumn& row = layout.column[channel];
  PaintLitZones(dc, look, layout, channel);
  // Ticks at the thresholds, over the third of the bar nearer the labels.
  const int d = look.bevelDepth, height = row.frame.bottom - row.frame.top;
  const bool upper = channel == 0;
  const int from = upper ? row.frame.bottom - d : row.frame.top + d;
  const int to = upper ? from - height / 3 : from + height / 3;
  for (int x : row.labelY) {
    DrawLine(dc, kDarkGrey, x - 1, from, x - 1, to);
    DrawLine(dc, kLightGrey, x, from, x, to);
  }
  const int peak = look.peak[channel];
  if (look.showPeak && peak > levels.lowest()) {
    const int x = LevelToX(layout, levels, peak);
    Fill(dc, RECT{x - 1, row.frame.top + d, x + 1, row.frame.bottom - d}, PeakColour(look, peak, channel));
  }
  PaintClipBox(dc, look, row, channel);
}

// Rows: the labels between the rows, centred on their thresholds, from 0 dB
// down, leaving out each that would not stand an average character's width
// clear of the one before: closer, two labels read as one ("-15-9").
void PaintRowLabels(HDC dc, const GaugeLook& look, const GaugeLayout& layout) {
  if (layout.labelY <= 0) return;
  SetTextColor(dc, look.fore);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  const int clearance = metrics.tmAveCharWidth > 2 ? static_cast<int>(metrics.tmAveCharWidth) : 2;
  const std::vector<short>& t = look.levels->thresholds();
  const std::vector<int>& xs = layout.column[0].labelY;
  int freeRight = layout.column[0].frame.right;
  for (size_t i = 0; i < t.size() && i < xs.size(); ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", look.spl + t[i]);
    const int length = static_cast<int>(std::strlen(text));
    SIZE size{};
    GetTextExtentPoint32(dc, text, length, &size);
    const int left = xs[i] - size.cx / 2;
    if (left < 0 || xs[i] + (size.cx + 1) / 2 + clearance > freeRight) continue;
    TextOut(dc, xs[i], layout.labelY, text, length);
    freeRight = left;
  }
}

}  // namespace

void PaintBarBackground(HDC dc, const RECT& bounds, const GaugeLook& look, const GaugeLayout& layout) {
  if (look.bitmap && look.bitmapWidth > 0 && look.bitmapHeight > 0)
    TileBitmap(dc, bounds, look);
  else
    Fill(dc, bounds, look.back);
  for (const GaugeColumn& column : layout.column) {
    Fill(dc, column.frame, look.meterBack);
    DrawBevelLines(dc, column.frame, look.bevelDepth, look.shadow, look.highlight);
  }
  for (const GaugeColumn& column : layout.column)
    DrawBevelLines(dc, column.topBox, look.bevelDepth, look.shadow, look.highlight);
  for (int channel = 0; channel < 2; ++channel) PaintBarChannel(dc, look, layout, channel);
  if (layout.rows)
    PaintRowLabels(dc, look, layout);
  else
    PaintScaleLabels(dc, look, layout, layout.charHeight / 2, look.fore);
}

void PaintBarChannel(HDC dc, const GaugeLook& look, const GaugeLayout& layout, int channel) {
  if (layout.rows) {
    PaintRowChannel(dc, look, layout, channel);
    return;
  }
  const GaugeLevels& levels = *look.levels;
  const GaugeColumn& column = layout.column[channel];
  PaintLitZones(dc, look, layout, channel);

  const int d = look.bevelDepth;
  const int width = column.frame.right - column.frame.left;
  for (int y : column.labelY) {
    DrawLine(dc, kDarkGrey, column.frame.right - d - 1, y - 1, column.frame.left + width / 3, y - 1);
    DrawLine(dc, kLightGrey, column.frame.right - d - 1, y, column.frame.left + width / 3, y);
  }

  const int peak = look.peak[channel];
  if (look.showPeak && peak > levels.lowest())
    PaintPointer(dc, look, column, LevelToY(layout, levels, peak), PeakColour(look, peak, channel));
  PaintClipBox(dc, look, column, channel);
}

}  // namespace tqgauge
