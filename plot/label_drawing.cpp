// Drawing axis labels: where they stand (by position and by the axis's tick
// family), the collision test of the dense families, caller texts, and the
// single-label writer.
#include "label_internal.h"
#include "rta_broadcast.h"
#include "text_style.h"
#include "tick_families.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tqchart {
namespace {

LabelTextHook g_textHook = nullptr;

// Text and WriteLabel both draw through here, so the hook sees their output. The hook gets no
// length, so the text must be zero-terminated as well as counted.
void EmitText(HDC hdc, int x, int y, const char* text, int n) {
  TextOut(hdc, x, y, text, n);
  if (g_textHook) g_textHook(text, x, y);
}

// One layout or draw of one label object.
struct LabelPainter {
  // l and a are references into the label and axis objects: a precision or maxWidth written during
  // a draw stays in the label object afterwards. The caller still has to set vertical, building,
  // unit and h before the layout steps.
  LabelPainter(GrDesc* graph, HDC dc, LabelObj* labels, AxisObj* axisObj)
      : g(graph), hdc(dc), obj(labels), l(labels->l), a(axisObj->ax), axis(axisObj) {}
  GrDesc* g;
  HDC hdc;
  LabelObj* obj;
  LabelDesc& l;
  AxisDesc& a;
  AxisObj* axis;
  bool vertical = false;
  bool building = false;  // laid out and measured, nothing drawn
  int h = 0;              // font height, logical units
  int unit = 1;           // one pixel for the position offsets
  int x = 0, y = 0;       // label x of a vertical axis, baseline of a horizontal one
  UINT align = TA_BASELINE;
  // Stays false when the position does not suit the axis direction; DrawLabels then writes no
  // labels.
  bool placed = false;
  // Pixel of the first tick, pixels between ticks, index of the last label (walks run to i <=
  // count, so count + 1 labels) and direction of the values.
  int start = 0, step = 0, count = 0, dir = 1;
  LabelOccupancy map;
  bool mapOpen = false;

  int Pixel(double v) const {
    int p = 0;
    if (vertical) EngToLogY(g, &a, v, &p);
    else EngToLogX(g, &a, v, &p);
    return p;
  }
  int Side() const {
    const RECT& r = g->rcPlot;
    return vertical ? r.bottom - r.top : r.right - r.left;
  }
  // No walk over label values takes more steps than the axis has pixels.
  int MaxSteps() const {
    // The 2 leaves room for both ends: a side of 600 units at unit 1 allows 602 steps, unless
    // kMaxTickSteps is lower. The bound ends walks whose step is tiny against the range.
    int pixels = std::abs(Side()) / (unit > 0 ? unit : 1) + 2;
    return pixels < kMaxTickSteps ? pixels : kMaxTickSteps;
  }
  // Where a label of a tick pixel stands: (x, pixel + offset) or (pixel, y).
  POINT At(int pixel, int offset) const { return vertical ? POINT{x, pixel + offset} : POINT{pixel, y}; }

  void StoredPrecision();
  void Geometry();
  void Place();
  void SetRectangle();
  void Label(double value, int pixel, int offset) {
    POINT p = At(pixel, offset);
    WriteLabel(g, obj, hdc, value, p.x, p.y, align, building, nullptr, nullptr);
  }
  // A label of a dense family: drawn only where its span along the axis is
  // free; `force` draws it without the test. Its span is marked either way.
  void Spaced(double value, int pixel, int offset, bool force);
  // The map is opened by the first spaced label and then kept for the whole draw, so axes with
  // plain labels need no memory for it.
  bool OpenMap() { return mapOpen || (mapOpen = map.Open(Side())); }
  void Text(const char* text, int px, int py);

  bool CrossingShown(bool isVertical) const;
  void VerticalNumbers();
  void HorizontalNumbers();
  void DefaultVertical();
  void DefaultHorizontal();
  void Octaves(int offset);
  void Decades(int offset);
  void CallerTexts();
};

// Works out the precision kept in the object when the caller fixed none. FormatLabelValue reads it
// only for a fixed precision and otherwise asks GetPrec for each value, so here it mainly serves
// WGGetLabelsPrec. A linear axis with a format other than 1 keeps the old value.
void LabelPainter::StoredPrecision() {
  if (l.fixedPrecision) return;
  const bool log = a.scale == 1;
  if (l.format == 1) {
    l.precision = log ? 0 : 1;
  } else if (log) {
    double low = std::min(a.logMin, a.logMax);
    // The smallest value decides: 0.01 has log10 -2 and gives 2 decimals, while 20 gives -1, which
    // the clamp turns into 0.
    int p = low > 0 ? static_cast<int>(-std::floor(std::log10(low))) : 0;
    l.precision = static_cast<int8_t>(std::clamp(p, 0, 127));
  }
}

// Sets start, step, count and dir for the default numbers and the caller texts. It reads vertical
// and unit, so both must be set first.
void LabelPainter::Geometry() {
  const RECT& r = g->rcPlot;
  if (a.scale == 1) {
    dir = 1;
    start = vertical ? r.bottom : r.left;
    double decades = a.logMin > 0 && a.logMax > 0 ? std::fabs(std::log10(a.logMax / a.logMin)) : 0;
    // Counts the decades, rounding on a vertical axis but allowing only a small tolerance on a
    // horizontal one: 20 to 10000 is 2.7 decades, so count is 3 vertically and 2 horizontally. The
    // cap keeps the conversion to int within range.
    count = std::isfinite(decades) ? static_cast<int>(std::min(decades + (vertical ? 0.5 : 0.1), 1e6)) : 0;
  } else {
    const double lo = vertical ? a.yMin : a.xMin, hi = vertical ? a.yMax : a.xMax;
    dir = lo < hi ? 1 : -1;
    start = Pixel(a.firstTick);
    const double range = hi - lo;
    // The tick distance as a share of the side: a step of 25 on an axis of 0..100 over 500 units
    // gives 125. A zero range gives 0 instead of a division by zero.
    const double pixels = range != 0 ? std::trunc(a.tickStep / std::fabs(range) * Side()) : 0;
    step = std::isfinite(pixels) ? static_cast<int>(std::clamp(pixels, -1e6, 1e6)) * dir : 0;
    count = a.majorCount;
  }
  // Flag 1 drops the last label. With count 0 this gives -1, and the walks do not run at all.
  if (l.lastLabel == 1) --count;
  count = std::min(count, MaxSteps());
}

// Turns the position into a baseline y or an x with its alignment. 0, 4, 1 and 2 follow the
// rectangle of the axis, 6 to 9 the edges of the plot. Text below a line moves down 7/8 of the
// font height because y is its baseline.
void LabelPainter::Place() {
  const RECT& r = g->rcPlot;
  const RECT& ticks = axis->h.rcObj;
  placed = true;
  if (!vertical) {
    align = TA_CENTER | TA_BASELINE;
    switch (l.position) {
      case 0: y = ticks.bottom + h * 7 / 8; break;
      case 4: y = ticks.top - 2 * unit; break;
      case 6: y = r.bottom + h * 7 / 8; break;
      case 7: y = r.top - 2 * unit; break;
      default: placed = false; break;
    }
  } else {
    switch (l.position) {
      case 1: x = ticks.left - 2 * unit; align = TA_RIGHT | TA_BASELINE; break;
      case 2: x = ticks.right; align = TA_LEFT | TA_BASELINE; break;
      case 8: x = r.left - 4 * unit; align = TA_RIGHT | TA_BASELINE; break;
      case 9: x = r.right + 8 * unit; align = TA_LEFT | TA_BASELINE; break;
      default: placed = false; break;
    }
  }
}

// Must run after the labels were measured, since a vertical axis takes the width of its rectangle
// from maxWidth. A horizontal one needs only the font height, and reaches two heights past each
// end of the plot.
void LabelPainter::SetRectangle() {
  const RECT& r = g->rcPlot;
  RECT& rc = obj->h.rcObj;
  if (!vertical) {
    rc.left = r.left - 2 * h;
    rc.right = r.right + 2 * h;
    rc.bottom = y + h / 10;
    rc.top = rc.bottom - h;
  } else {
    rc.top = r.top - h / 2;
    rc.bottom = r.bottom + h / 2;
    // These positions are right-aligned, so the text grows to the left from x.
    if (l.position == 1 || l.position == 8) {
      rc.right = x;
      rc.left = x - l.maxWidth;
    } else {
      rc.left = x - (l.position == 2 ? 2 : 4) * unit;
      rc.right = rc.left + l.maxWidth;
    }
  }
}

// Measures first, since the span must be known before the test, then writes and marks. The
// measuring call already raises maxWidth, so a label that is then dropped still counts for the
// width.
void LabelPainter::Spaced(double value, int pixel, int offset, bool force) {
  if (!OpenMap()) return;
  POINT p = At(pixel, offset);
  SIZE extent = {0, 0};
  POINT corner = {0, 0};
  WriteLabel(g, obj, hdc, value, p.x, p.y, align, true, &extent, &corner);
  const RECT& r = g->rcPlot;
  const int from = vertical ? corner.y - r.top : corner.x - r.left;
  // The extra 1/55 of the side is the gap kept to the next label: 10 units on a side of 550.
  const int length = (vertical ? extent.cy : extent.cx) + std::abs(Side()) / 55;
  if (!force && !map.IsFree(from, length)) return;
  WriteLabel(g, obj, hdc, value, p.x, p.y, align, building, nullptr, nullptr);
  map.Mark(from, length);
}

// Writes caller texts and the replacement of the last label. The width is recorded before the
// building test, because the build step needs it for the rectangle.
void LabelPainter::Text(const char* text, int px, int py) {
  const int n = static_cast<int>(strlen(text));
  SIZE size = {0, 0};
  if (GetTextExtentPoint32(hdc, text, n, &size) && size.cx > l.maxWidth) l.maxWidth = size.cx;
  if (building) return;
  SetTextAlign(hdc, align);
  EmitText(hdc, px, py, text, n);
}

// Whether the label at the crossing value is shown at this position.
bool LabelPainter::CrossingShown(bool isVertical) const {
  // The axis stands at x0. Labels next to its ticks show the crossing value only if x0 is at or
  // beyond the plot edge on their side: with x from 0 to 100 and x0 = 0 position 1 shows it, with
  // x from -10 to 10 it does not. Positions 8 and 9 lie outside the plot and keep it.
  if (isVertical) {
    const bool backwards = a.xMax < a.xMin;
    switch (l.position) {
      case 1: return backwards ? a.xMin <= a.x0 : a.x0 <= a.xMin;
      case 2: return backwards ? a.x0 <= a.xMax : a.x0 >= a.xMax;
      case 8: case 9: return true;
      default: return false;
    }
  }
  const bool backwards = a.yMax < a.yMin;
  switch (l.position) {
    case 0: return backwards ? a.yMin <= a.y0 : a.y0 <= a.yMin;
    case 4: return backwards ? a.y0 <= a.yMax : a.y0 >= a.yMax;
    case 6: case 7: return true;
    default: return false;
  }
}

// The listed frequencies are placed first and the two ends last, so an end label gives way when a
// frequency already holds its space.
void LabelPainter::Octaves(int offset) {
  const RECT& r = g->rcPlot;
  for (double f : kOctaveFrequencies)
    if (f > a.logMin && f < a.logMax) Spaced(f, Pixel(f), offset, false);
  if (vertical) {
    Spaced(a.yMin, r.bottom, offset, false);
    Spaced(a.yMax, r.top, offset, false);
  } else {
    Spaced(a.xMin, r.left, offset, false);
    Spaced(a.xMax, r.right, offset, false);
  }
}

void LabelPainter::Decades(int offset) {
  const RECT& r = g->rcPlot;
  const double lo = vertical ? a.yMin : a.xMin, hi = vertical ? a.yMax : a.xMax;
  // The two ends: always drawn on a vertical axis, tested on a horizontal one.
  Spaced(lo, vertical ? r.bottom : r.left, offset, vertical);
  Spaced(hi, vertical ? r.top : r.right, offset, vertical);
  // Written with negations so that NaN limits leave here too. A descending axis gets only its two
  // end labels.
  if (!(lo > 0) || !(hi > lo)) return;
  // Starts at the power of ten of lo and walks 1 to 9 times d: from 20, d is 10 and v runs 10, 20
  // .. 90, then reaches 100 as d becomes 100. The ends came first, so they keep their space.
  double d = std::pow(10.0, std::trunc(std::log10(lo)));
  double v = d;
  for (int n = 0; v < hi && n < MaxSteps(); ++n) {
    for (int i = 1; i <= 9; ++i) {
      if (lo < v && v <= hi && (i == 1 || a.minorGrid)) Spaced(v, Pixel(v), offset, false);
      v += d;
    }
    d *= 10;
  }
}

void LabelPainter::DefaultVertical() {
  const RECT& r = g->rcPlot;
  const bool log = a.scale == 1;
  // The writer takes a baseline, so it is lowered by 3/8 of the font height to centre the digits
  // on the tick: 6 units for a height of 16.
  const int offset = h * 3 / 8;
  for (int i = 0; i <= count; ++i) {
    // Flag 2 puts the caller's text at the end of the plot instead of the last number.
    if (l.lastLabel == 2 && i == count) {
      Text(l.lastText, x, dir > 0 ? r.top : r.bottom);
      break;
    }
    const double value = log ? a.logMin * std::pow(10.0, i) : a.firstTick + i * a.tickStep;
    const int pixel = log ? Pixel(value) : start - i * step;
    // The tolerance grows with the step and the crossing value, because firstTick + i * tickStep
    // seldom hits y0 exactly.
    const bool crossing = std::fabs(value - a.y0) <= 1e-9 * std::max(std::fabs(a.tickStep), std::fabs(a.y0));
    if (crossing && !CrossingShown(true)) continue;
    Label(value, pixel, offset);
  }
}

void LabelPainter::DefaultHorizontal() {
  const RECT& r = g->rcPlot;
  const bool log = a.scale == 1;
  const int crossPixel = Pixel(a.x0);
  for (int i = 0; i <= count; ++i) {
    if (l.lastLabel == 2 && i == count) {
      Text(l.lastText, dir > 0 ? r.right : r.left, y);
      break;
    }
    const int pixel = log ? Pixel(a.logMin * std::pow(10.0, i)) : start + i * step;
    double value = 0, unused = 0;
    // The number is read back from the pixel, so it is the value at the place where the label
    // stands. If the conversion fails, the label is left out.
    if (!LogToEng(g, obj->h.wXAxis, 0, pixel, 0, &value, &unused)) continue;
    // The crossing is compared in pixels here, as the value itself came from a pixel.
    if (std::abs(pixel - crossPixel) <= g->xPix && !CrossingShown(false)) continue;
    Label(value, pixel, 0);
  }
}

// Tick flags are tested in order and the first match wins; without a match the evenly spaced
// default labels are used.
void LabelPainter::VerticalNumbers() {
  const int t = a.tickType;
  const int offset = h * 3 / 8;
  const double from = std::min(a.yMin, a.yMax), to = std::max(a.yMin, a.yMax);
  if (t & (kTickAngle | kTickFives)) {
    const int lo = ClampTickBound(from), hi = ClampTickBound(to);
    const int s = AngleStep(hi - lo, (t & kTickAngle) != 0);
    // Integer division rounds towards zero to a multiple of s: with s = 30, -45 starts at -30.
    for (int v = lo / s * s, n = 0; v <= hi && n < MaxSteps(); v += s, ++n) {
      l.precision = static_cast<int8_t>(v > 999 || v < -999 ? 2 : 0);
      Label(v, Pixel(v), offset);
    }
  } else if (t & kTickMonths) {
    if (t & kTickNoMarks) return;
    const int lo = ClampTickBound(from), hi = ClampTickBound(to);
    int m = 1, s = 1;
    MonthSteps(hi - lo, &m, &s);
    l.precision = 0;
    // Walks in steps of s but labels only multiples of m.
    for (int v = lo / s * s, n = 0; v <= hi && n < MaxSteps(); v += s, ++n)
      if (v % m == 0) Label(v, Pixel(v), offset);
  } else if (t & kTickPercent) {
    l.precision = 0;
    for (int v = 0; v <= 100; v += 25) Label(v, Pixel(v), offset);
  } else if (t & kTickFixedSteps) {
    const RECT& r = g->rcPlot;
    // Both ends are forced and marked before the inner values, which then have to keep clear of
    // them.
    Spaced(a.yMin, r.bottom, 0, true);
    Spaced(a.yMax, r.top, 0, true);
    const int s = FixedStep(to - from);
    double v = FixedStepStart(a.yMin, s);
    for (int n = 0; v < a.yMax && n < MaxSteps(); v += s, ++n) Spaced(v, Pixel(v), 0, false);
  } else if (t & kTickOctave) {
    Octaves(offset);
  } else if (t & kTickDecades) {
    Decades(0);
  } else {
    DefaultVertical();
  }
}

// The keyboard takes the place of numbers whatever the tick flags say. With fixed steps the grid
// settings decide what joins the ends: steps for the minor grid, powers of ten from 10 to 10000
// for the major grid alone, otherwise nothing.
void LabelPainter::HorizontalNumbers() {
  const int t = a.tickType;
  const RECT& r = g->rcPlot;
  if (a.piano) {
    if (!building) DrawPianoKeyboard(g, hdc, axis);
  } else if (t & kTickDecimalGrid) {
    if (t & kTickNoMarks) return;
    const double from = std::min(a.xMin, a.xMax), to = std::max(a.xMin, a.xMax);
    const double s = DecimalGridStep(to - from);
    double v = DecimalGridStart(from, s);
    for (int n = 0; v < a.xMax && n < MaxSteps(); v += s, ++n)
      if (v > a.xMin) Spaced(v, Pixel(v), 0, false);
  } else if (t & kTickFixedSteps) {
    Spaced(a.xMin, r.left, 0, false);
    Spaced(a.xMax, r.right, 0, false);
    if (a.minorGrid) {
      const int s = FixedStep(std::max(a.xMin, a.xMax) - std::min(a.xMin, a.xMax));
      double v = FixedStepStart(a.xMin, s);
      for (int n = 0; v < a.xMax && n < MaxSteps(); v += s, ++n) Spaced(v, Pixel(v), 0, false);
    } else if (a.majorGrid) {
      for (double v = 10; v <= 10000; v *= 10)
        if (v > a.xMin && v < a.xMax) Spaced(v, Pixel(v), 0, false);
    }
  } else if (t & kTickOctave) {
    Octaves(0);
  } else if (t & kTickDecades) {
    Decades(0);
  } else {
    DefaultHorizontal();
  }
}

void LabelPainter::CallerTexts() {
  if (!l.strings) return;
  // Only records that lie inside the block holding the texts are read.
  HGLOBAL block = l.hStrings ? l.hStrings : GlobalHandle(l.strings);
  if (!block) return;
  const char* base = static_cast<const char*>(GlobalLock(block));
  if (!base) return;
  const SIZE_T size = GlobalSize(block);
  GlobalUnlock(block);
  // The texts may begin inside the block, so only the bytes after that point count: 420 bytes from
  // there hold 10 records of 42.
  if (l.strings < base || static_cast<SIZE_T>(l.strings - base) >= size) return;
  const SIZE_T available = size - static_cast<SIZE_T>(l.strings - base);
  const int offset = vertical ? h / 4 : 0;
  const bool log = a.scale == 1;
  // Record 0 belongs to tick number firstString, and earlier ticks get no text. An empty record
  // leaves its tick blank without shifting the others.
  for (int i = l.firstString; i <= count; ++i) {
    const SIZE_T record = static_cast<SIZE_T>(i - l.firstString) * kLabelTextRecord;
    if (record + kLabelTextRecord > available) break;
    char text[kLabelTextRecord + 1] = {};
    memcpy(text, l.strings + record, kLabelTextRecord);  // a record without its terminator is cut
    if (!text[0]) continue;
    int pixel = log ? Pixel(a.logMin * std::pow(10.0, i)) : vertical ? start - i * step : start + i * step;
    POINT p = At(pixel, offset);
    Text(text, p.x, p.y);
  }
}

}  // namespace

// Returns the previous hook so that the caller can put it back.
LabelTextHook SetLabelTextHook(LabelTextHook hook) {
  LabelTextHook old = g_textHook;
  g_textHook = hook;
  return old;
}

void DrawLabelObject(GrDesc* graph, HDC hdc) { DrawLabels(graph, hdc, 0, 0, nullptr); }

// Builds or paints one label object and returns the id of its axis, not of the label object. The
// position argument is ignored; the one stored in the object counts.
WORD DrawLabels(GrDesc* graph, HDC hdc, WORD axisId, int, LabelObj* obj) {
  const bool creating = obj != nullptr;
  if (!creating) {
    obj = graph->lpCurObj && graph->lpCurObj->wType == TQOBJ_LABELS ? reinterpret_cast<LabelObj*>(graph->lpCurObj)
                                                                    : nullptr;
    if (!obj) return 0;
    axisId = obj->h.wXAxis;
  }
  AxisObj* axis = GetAxisObj(graph, axisId);
  if (!axis) return 0;
  axis->ax.labels = obj;
  LabelPainter lp(graph, hdc, obj, axis);
  lp.vertical = axis->ax.isX == 0;
  lp.building = creating || graph->bBuilding;
  // Logical units per device pixel, at least 1, so that the small gaps in Place never vanish.
  lp.unit = graph->cxE ? std::max(graph->xEL / graph->cxE, 1) : 1;

  SelectTextStyle(graph, hdc, &obj->l.text, graph->rgbGraphBack, obj->l.text.wBkMode ? obj->l.text.wBkMode : TRANSPARENT);
  // The sign of lfHeight only tells cell height from character height, so the size alone is used.
  lp.h = std::abs(static_cast<int>(obj->l.text.lf.lfHeight));
  const UINT oldAlign = GetTextAlign(hdc);
  const AxisDesc& a = axis->ax;
  if (RtaBroadcastSetRange(a.yMax, a.yMin, a.xMin, a.xMax)) {
    _log(128, "DrawLabels: topDb=%.2f bottomDb=%.2f\n", a.yMax, a.yMin);
    _log(128, "DrawLabels: leftFreq=%.2f rightFreq=%.2f\n", a.xMin, a.xMax);
  }
  lp.StoredPrecision();
  // Reset before the walk, so that the width can shrink when texts or formats change.
  obj->l.maxWidth = 0;
  lp.Geometry();
  lp.Place();
  // Horizontal labels are skipped while building, as their rectangle does not depend on the text
  // width.
  if (lp.placed && !(lp.building && !lp.vertical)) {
    switch (obj->l.kind) {
      case kLabelNumbers:
        if (lp.vertical) lp.VerticalNumbers();
        else lp.HorizontalNumbers();
        break;
      case kLabelTexts: lp.CallerTexts(); break;
      default: break;  // month and weekday labels show no text
    }
  }
  lp.SetRectangle();
  SetTextAlign(hdc, oldAlign);
  return axisId;
}

// Also serves as the measuring call of Spaced: the size and maxWidth are set even when nothing is
// drawn. A format other than 0 draws nothing and reports a size of zero.
void WriteLabel(GrDesc* graph, LabelObj* obj, HDC hdc, double value, int x, int y, UINT alignment, bool measureOnly,
                SIZE* extent, POINT* corner) {
  LabelDesc& l = obj->l;
  LabelNumberStyle style;
  style.format = l.format;
  style.precision = l.precision;
  style.fixedPrecision = l.fixedPrecision != 0;
  style.maxPrecision = l.maxPrecision;
  // Labels of a vertical axis always shorten thousands with K; those of a horizontal axis do so
  // only if the graph asks for it.
  const bool thousands = !l.horizontal || graph->bUseK;
  const std::string text = FormatLabelValue(value, thousands, style);
  SIZE size = {0, 0};
  if (l.format == 0) {
    GetTextExtentPoint(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    if (!graph->bBuilding && !measureOnly) {
      SetTextAlign(hdc, alignment);
      EmitText(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
      if (text.size() >= 5) _log(128, "WriteLabel: insufficient string length for label <<<<<<<<<\n");
    }
  }
  if (size.cx > l.maxWidth) l.maxWidth = size.cx;
  if (extent) *extent = size;
  // The corner assumes text centred on the point, whatever the alignment.
  if (corner) *corner = POINT{x - size.cx / 2, y - size.cy / 2};
}

}  // namespace tqchart
