// Everything the level meter's painters need to know: sizes, styles,
// colours, the levels of the drawn pair, and the font's metrics.
#pragma once

#include "gauge_levels.h"

#include <win32/gdi.h>

namespace tqgauge {

enum Zone { kNormal = 0, kYellow = 1, kRed = 2 };

// The fixed colour table; only SetMeterColor changes the normal-zone entries
// of a channel.
struct GaugeColours {
  COLORREF unlit[3] = {RGB(128, 128, 128), RGB(128, 128, 0), RGB(128, 0, 0)};  // normal, yellow, red zone
  COLORREF litYellow = RGB(255, 255, 0);
  COLORREF litRed = RGB(255, 0, 0);
  COLORREF litNormal[2] = {RGB(0, 255, 0), RGB(0, 255, 255)};  // left, right channel
  COLORREF peakYellow = RGB(255, 255, 0);
  COLORREF peakRed = RGB(255, 0, 0);
  COLORREF peakNormal[2] = {RGB(0, 255, 0), RGB(0, 255, 255)};
};

struct GaugeLook {
  // Sizes.
  int lightWidth = 18, lightHeight = 12, border = 1, bevelDepth = 3;
  int type = 2;  // 1 segments, anything else bars
  bool showPeak = true, showText = true;
  int spl = 0;
  UINT meterEdge = 0, lightEdge = EDGE_SUNKEN;  // DrawEdge styles, 0 none
  // Colours as RGB.
  COLORREF back = RGB(192, 192, 192), fore = RGB(0, 0, 0), meterBack = RGB(0, 0, 0), shadow = RGB(128, 128, 128),
           highlight = RGB(255, 255, 255);
  GaugeColours colours;
  // The levels; the first pair is drawn.
  const GaugeLevels* levels = nullptr;
  short value[2] = {0, 0};
  short peak[2] = {0, 0};
  // The background bitmap (null: none), its size and tiling offsets.
  HBITMAP bitmap = nullptr;
  int bitmapWidth = 0, bitmapHeight = 0, offsetX = 0, offsetY = 0;
};

// The zone a level falls in.
inline Zone ZoneOf(int level, const GaugeLevels& levels) {
  return level >= levels.red() ? kRed : level >= levels.yellow() ? kYellow : kNormal;
}

}  // namespace tqgauge
