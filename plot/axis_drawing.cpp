// Drawing an axis: its line, major and minor ticks on linear and
// logarithmic scales, the special tick families and the grid lines.
#include "chart_internal.h"
#include "tick_families.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace tqchart;

namespace {

// Lays out one axis and, when painting is on, draws it with GDI. DrawAxis takes the axis from the
// graph's current object, works out its value range, pixel ends, place across the plot and tick
// extents, and stores the bounding box in the object. LinearLayout then settles the tick step and
// first tick of a linear scale, which happens even when nothing is painted. Painting goes on to
// LogTicks, to a tick family or to DefaultTicks, and these reach the device context through Grid
// and Tick. The walks over tick values rely on BoundSteps having run after the pixel ends were
// set.
constexpr int kMaxSteps = kMaxTickSteps;
constexpr int kOctave = kTickOctave, kMonths = kTickMonths, kFixedSteps = kTickFixedSteps,
              kDecimalGrid = kTickDecimalGrid, kNoMarks = kTickNoMarks, kPercent = kTickPercent, kAngle = kTickAngle,
              kFives = kTickFives;

// Everything one draw of one axis needs: the axis, the geometry along it
// and the pens. Positions along the axis are "pixels" in logical units.
struct AxisPainter {
  GrDesc* g;
  HDC hdc;
  // A reference, so the tick step, major count and first tick worked out during a draw stay in the
  // axis object afterwards.
  AxisDesc& a;
  bool vertical = false;
  bool paint = false;  // not in the build step, painting enabled
  int px = 1, py = 1;  // one device pixel in logical units
  int onePix = 1;      // one pixel along the axis
  // The range in ascending order, even for a reversed axis; fromPix and toPix are the edges that
  // belong to these two values, so the reversal shows up in them instead.
  double from = 0, to = 0;
  int fromPix = 0, toPix = 0;
  int crossPix = 0;
  int majorStart = 0, majorLen = 0, minorStart = 0, minorLen = 0;  // across the axis
  // Null while the matching grid is off or nothing is painted; Grid tests this instead of the axis
  // flags.
  HPEN majorPen = nullptr, minorPen = nullptr;
  // No walk over tick values takes more steps than the axis has pixels: a
  // huge range then costs no more than a narrow one.
  int maxSteps = kMaxSteps;
  // A 400 pixel axis allows 402 steps, unless kMaxSteps is lower. Needs fromPix, toPix and onePix
  // to be final.
  void BoundSteps() {
    int pixels = std::abs(toPix - fromPix) / (onePix > 0 ? onePix : 1);
    maxSteps = pixels + 2 < kMaxSteps ? pixels + 2 : kMaxSteps;
  }

  // Position along the axis of a value on the linear scale.
  int LinearPixel(double v) const {
    // Uses the axis's own minimum and maximum, not from and to, so a reversed axis maps the right
    // way round without a special case.
    const RECT& r = g->rcPlot;
    double pos = vertical ? r.bottom - (v - a.yMin) / (a.yMax - a.yMin) * (r.bottom - r.top)
                          : r.left + (v - a.xMin) / (a.xMax - a.xMin) * (r.right - r.left);
    // The clamp comes before snapping because a value far outside the range could give a position
    // that does not fit the logical coordinates.
    return Snap(ClampToLogical(pos, -32767, 32767));
  }
  // Position along the axis of a value on the log scale.
  int LogPixel(double v) const {
    // The fraction is measured in decades: with logMin 1 and logMax 1000, the value 10 lies at 1/3
    // of the length. The value must be above zero, and LogTicks checks the limits before it calls
    // this.
    const RECT& r = g->rcPlot;
    double f = std::log10(v / a.logMin) / std::log10(a.logMax / a.logMin);
    double pos = vertical ? r.bottom - f * (r.bottom - r.top) : r.left + f * (r.right - r.left);
    return Snap(ClampToLogical(pos, -32767, 32767));
  }
  // Aligns the position to a device pixel, passing just the coordinate that runs along this axis.
  int Snap(int pos) const {
    if (vertical) WGExactPixel(hdc, nullptr, &pos);
    else WGExactPixel(hdc, &pos, nullptr);
    return pos;
  }
  // The ordinary way to draw a tick, which kNoMarks suppresses; the families that call ForcedTick
  // directly keep their marks regardless of that flag.
  void Tick(int pos, bool major) const {
    if (a.tickType & kNoMarks) return;
    ForcedTick(pos, major);
  }
  // Uses whichever pen is selected, which is the axis line pen set up by DrawAxis. Start and
  // length lie across the axis, so they become x on a vertical axis and y on a horizontal one.
  void ForcedTick(int pos, bool major) const {
    int start = major ? majorStart : minorStart, len = major ? majorLen : minorLen;
    if (vertical) {
      MoveToEx(hdc, start, pos, nullptr);
      LineTo(hdc, start + len, pos);
    } else {
      MoveToEx(hdc, pos, start, nullptr);
      LineTo(hdc, pos, start + len);
    }
  }
  // The grid line runs at right angles to the axis, hence the negated direction. With skipCross
  // set, no line is drawn at crossPix, where the crossing axis is expected to stand.
  void Grid(int pos, bool major, bool skipCross = true) const {
    HPEN pen = major ? majorPen : minorPen;
    if (!pen || (skipCross && pos == crossPix)) return;
    DrawGridLine(g, hdc, pen, pos, !vertical);
  }
  void Mark(int pos, bool major, bool skipCross = true) const {
    Grid(pos, major, skipCross);
    Tick(pos, major);
  }

  void LinearLayout();
  void LogTicks(bool withMarks);
  void DefaultTicks();
  void VerticalFamilies();
  bool HorizontalFamilies();
  void ZeroLine() const;
};

// Pixels between two major ticks: computed in double and brought into the
// logical coordinate span before it becomes an int. A range narrower than the
// smallest doubles, a huge tick step, or a step kept from a much wider range
// makes the product infinite, huge or not a number (no step then).
int MajorPixelStep(int fromPix, int toPix, double from, double to, double tickStep) {
  // The sign carries the direction: 400 pixels for the range 0 to 10 and a step of 2 give 80 on an
  // upright vertical axis, and -80 on a horizontal axis running left to right.
  double pixels = (fromPix - toPix) / (to - from) * tickStep;
  if (std::isnan(pixels)) return 0;
  constexpr double kSpan = 2 * 32767.0 + 1;
  // Converting a double that does not fit an int is undefined in C++, so the clamp has to come
  // before the cast.
  return static_cast<int>(std::clamp(pixels, -kSpan, kSpan));
}

// Places the first tick a whole number of steps from the intercept, so that the intercept itself
// falls on a tick. With from -3, intercept 0 and step 2, rounding gives -4; that lies below the
// range, so the second correction moves it up to -2.
void AxisPainter::LinearLayout() {
  // A step of zero asks for an automatic one, a fifth of the range. It is stored, so later draws
  // find it as an ordinary step.
  if (a.tickStep == 0) a.tickStep = (to - from) / 5;
  int s = MajorPixelStep(fromPix, toPix, from, to, a.tickStep);
  // A step smaller than a pixel truncates to zero, which must not reach the division below.
  if (s == 0) s = vertical ? onePix : 2 * onePix;
  a.majorCount = static_cast<uint16_t>((fromPix - toPix) / s);
  double anchor = vertical ? a.y0 : a.x0;
  if (a.tickStep != 0 && std::isfinite(a.tickStep)) {
    a.firstTick = anchor - std::trunc((anchor - from) / a.tickStep + 0.5) * a.tickStep;
    // The tolerance of one hundredth of a step keeps a first tick that misses the start of the
    // range by no more than rounding error.
    if (from - 0.01 * a.tickStep >= a.firstTick)
      a.firstTick += std::trunc((from - a.firstTick) / a.tickStep + 0.999) * a.tickStep;
  }
}

// Decade or octave ticks of a logarithmic scale.
void AxisPainter::LogTicks(bool withMarks) {
  // Written as negated comparisons so that NaN limits are rejected too; LogPixel would otherwise
  // take logarithms of unusable ratios.
  if (!(a.logMin > 0) || !(a.logMax > a.logMin)) return;
  if (a.tickType & kOctave) {
    for (double f : kOctaveFrequencies) {
      // The lower limit is included and the upper one is not, as in the decade walk below.
      if (f < a.logMin || f >= a.logMax) continue;
      int pos = LogPixel(f);
      Grid(pos, true, false);
      if (withMarks) Tick(pos, true);
    }
    return;
  }
  double lower = vertical ? a.yMin : a.xMin, upper = vertical ? a.yMax : a.xMax;
  // The linear limits may be zero or negative on a log axis, and then the log limits stand in for
  // them.
  if (!(lower > 0)) lower = a.logMin;
  if (!(upper > 0)) upper = a.logMax;
  // Finds the decade to start in. For a lower limit of 20 the exponent is 1, so d and v begin at
  // 10; the value 10 is passed over and 20 is the first tick.
  int k = static_cast<int>(std::trunc(std::log10(lower)));
  double d = k <= 0 ? 1 : std::pow(10.0, k);
  double v = d;
  for (int guard = 0; v < upper && guard < maxSteps; ++guard) {
    for (int i = 1; i <= 9; ++i) {
      if (lower <= v && v < upper) {
        int pos = LogPixel(v);
        Grid(pos, i == 1);
        if (withMarks) Tick(pos, i == 1);
      }
      // After nine additions v stands on the next power of ten: 10 plus nine times 10 is 100.
      // Raising d tenfold then makes the next pass count 100, 200 and so on.
      v += d;
    }
    d *= 10;
  }
}

// Walks outwards from a major tick in both directions, first towards the start of the range and
// then towards its end. The starting point has index 0, so index modulo `every` tells major ticks
// from minor ones on both sides.
void AxisPainter::DefaultTicks() {
  if (!(a.tickStep > 0) || !std::isfinite(a.tickStep)) return;
  // Four minor ticks divide a major step into five parts, so every fifth index is major. A
  // negative count is treated as no minor ticks.
  int every = a.minorTicks + 1 > 0 ? a.minorTicks + 1 : 1;
  double m = a.tickStep / every;
  // Makes the comparisons below independent of direction: multiplied by sign, a difference is
  // positive when it points from the far end towards the start.
  int sign = fromPix >= toPix ? 1 : -1;
  int firstPix = LinearPixel(a.firstTick);
  int s = MajorPixelStep(fromPix, toPix, from, to, a.tickStep);
  // Whole major steps from the first tick to the far end. The pixel step of
  // a horizontal axis is negative (pixels grow the other way), so the count
  // is taken from its size; a first tick past the end leaves no step.
  if (s != 0) {
    int steps = (vertical ? firstPix - toPix : toPix - firstPix) / std::abs(s);
    a.majorCount = static_cast<uint16_t>(steps > 0 ? steps : 0);
  }
  // The walk begins at the intercept if that is within the axis, else at the first tick, which is
  // inside the range and a whole number of steps away from it.
  bool crossInside = (crossPix - fromPix) * sign <= 0 && (crossPix - toPix) * sign >= 0;
  double start = crossInside ? (vertical ? a.y0 : a.x0) : a.firstTick;
  double v = start;
  // Each value is computed afresh from start, because repeated subtraction of m would let rounding
  // errors build up along the axis.
  for (int i = 0; i < maxSteps; ++i, v = start - i * m) {
    int pos = LinearPixel(v);
    // One pixel of tolerance keeps a tick that snapping pushed just past the end.
    if ((pos - fromPix) * sign > onePix) break;
    bool major = i % every == 0;
    Grid(pos, major, major);
    Tick(pos, major);
  }
  // Index 0 was drawn by the first walk, so this one begins at 1.
  for (int i = 1; i < maxSteps; ++i) {
    v = start + i * m;
    int pos = LinearPixel(v);
    if ((toPix - pos) * sign > onePix) break;
    bool major = i % every == 0;
    Grid(pos, major, false);
    Tick(pos, major);
  }
}

void AxisPainter::ZeroLine() const {
  // A line at zero is drawn when zero lies strictly inside the range; at either end it would fall
  // on the edge of the plot.
  if (!(from < 0 && 0 < to)) return;
  HPEN dotted = CreatePen(PS_DOT, 1, 0x00FFFF00);
  if (!dotted) {
    ErrHdlr(TQERR_NO_PEN, 0, nullptr);
    return;
  }
  DrawGridLine(g, hdc, dotted, LinearPixel(0), !vertical);
  // GDI does not delete a pen that is still selected into a device context, so this waits until
  // DrawGridLine has returned.
  DeleteObject(dotted);
}

// The tick families of a linear vertical axis, or its default ticks.
void AxisPainter::VerticalFamilies() {
  // Flags are tested in a fixed order and the first match wins, so an axis with several family
  // bits set gets one family.
  const int t = a.tickType;
  const RECT& r = g->rcPlot;
  if (t & (kAngle | kFives)) {
    // The bounds become integers here because this family counts in whole units.
    int lo = ClampTickBound(from), hi = ClampTickBound(to), span = hi - lo;
    int step = AngleStep(span, (t & kAngle) != 0);
    for (int v = lo / step * step, n = 0; v <= hi && n < maxSteps; v += step, ++n) Mark(LinearPixel(v), true);
  } else if (t & kFixedSteps) {
    double span = to - from;
    int step = FixedStep(span);
    double v = FixedStepStart(from, step);
    for (int n = 0; v < to && n < maxSteps; v += step, ++n) {
      Tick(Snap(ClampToLogical(r.bottom - (v - from) / span * (r.bottom - r.top), -32767, 32767)), false);
    }
  } else if (t & kMonths) {
    int lo = ClampTickBound(from), hi = ClampTickBound(to), span = hi - lo;
    int m, s;
    MonthSteps(span, &m, &s);
    for (int v = lo / s * s, n = 0; v <= hi && n < maxSteps; v += s, ++n) {
      // Multiples of m get a grid line and a major tick; the other multiples of s get a minor tick
      // without a grid line.
      if (v % m == 0) Mark(LinearPixel(v), true);
      else Tick(LinearPixel(v), false);
    }
  } else if (t & kPercent) {
    // Ticks stand at fixed values from 0 to 100, with 0, 25, 50, 75 and 100 as major ones,
    // whatever the tick step says.
    for (int v = 0; v <= 100; v += 5) {
      int pos = Snap(ClampToLogical(r.bottom - (v - from) / (to - from) * (r.bottom - r.top), -32767, 32767));
      if (v % 25 == 0) ForcedTick(pos, true);
      else if (from >= -101) ForcedTick(pos, false);
    }
  } else {
    DefaultTicks();
  }
}

// The families of a horizontal axis that come before the scale's own ticks;
// true when one of them drew the axis.
bool AxisPainter::HorizontalFamilies() {
  const int t = a.tickType;
  // This family needs the major grid as well as its flag; otherwise control falls through to the
  // next test.
  if ((t & kDecimalGrid) && a.majorGrid) {
    double g10 = DecimalGridStep(to - from);
    double v = DecimalGridStart(from, g10);
    for (int n = 0; v < to && n < maxSteps; v += g10, ++n) {
      // The start value may lie before the range, so leading values are passed over here.
      if (v < from) continue;
      int pos = LinearPixel(v);
      Grid(pos, true, false);
      ForcedTick(pos, true);
    }
    ZeroLine();
    return true;
  }
  if (t & kFixedSteps) {
    if (a.minorGrid) {
      int step = FixedStep(to - from);
      double v = FixedStepStart(from, step);
      for (int n = 0; v < to && n < maxSteps; v += step, ++n) {
        // This family serves both scales, as it is tried before DrawAxis separates linear from
        // logarithmic.
        int pos = a.scale == 1 ? LogPixel(v) : LinearPixel(v);
        Grid(pos, false, false);
        Tick(pos, false);
      }
    } else if (a.majorGrid) {
      // Tries 10, 100 and 1000, and keeps those inside the range.
      for (double v = 10; v < 10000; v *= 10) {
        if (v < from || v >= to) continue;
        int pos = a.scale == 1 ? LogPixel(v) : LinearPixel(v);
        Grid(pos, true, false);
        Tick(pos, true);
      }
    }
    // Returned even when neither grid is on, so DrawAxis then adds no ticks of its own.
    return true;
  }
  return false;
}

}  // namespace

namespace tqchart {

void DrawGridLine(GrDesc* graph, HDC hdc, HPEN pen, int position, bool vertical) {
  ScopedSelect select(hdc, pen);
  // Transparent mode leaves the gaps of a dashed or dotted pen unpainted; the old mode is put back
  // at the end because the axis line and ticks depend on it.
  int oldMode = SetBkMode(hdc, TRANSPARENT);
  const RECT& r = graph->rcPlot;
  if (vertical) {
    MoveToEx(hdc, position, r.top, nullptr);
    // LineTo leaves out its end point, so one extra pixel is needed to reach the edge of the plot.
    LineTo(hdc, position, r.bottom + graph->yPix);
  } else {
    MoveToEx(hdc, r.left, position, nullptr);
    LineTo(hdc, r.right + graph->xPix, position);
  }
  SetBkMode(hdc, oldMode);
}

// Works on graph->lpCurObj, which the caller has to point at the axis first; an object of another
// type is ignored without an error.
void DrawAxis(GrDesc* graph, HDC hdc) {
  auto* obj = reinterpret_cast<AxisObj*>(graph->lpCurObj);
  if (!obj || obj->h.wType != TQOBJ_AXIS) return;
  AxisDesc& a = obj->ax;
  const RECT& r = graph->rcPlot;
  PgDesc* page = graph->lpPage;
  AxisPainter ap{graph, hdc, a};
  ap.vertical = a.isX == 0;
  ap.paint = !graph->bBuilding && a.drawEnabled != 0;
  ap.px = graph->xPix;
  ap.py = graph->yPix;
  ap.onePix = ap.vertical ? ap.py : ap.px;

  SetBkMode(hdc, obj->h.ld.iStyle != PS_SOLID ? TRANSPARENT : OPAQUE);
  // When not painting, pens are not created, but the geometry and layout below still run and
  // update the object.
  if (ap.paint) {
    if (!SelectPenIndirect(graph, hdc, &obj->h.ld)) return;
    SetROP2(hdc, R2_COPYPEN);
    if (a.majorGrid) {
      LOGPEN lp = {static_cast<UINT>(a.majorGridLine.iStyle), a.majorGridLine.ptWidth, a.majorGridLine.crPen};
      if (!(ap.majorPen = CreatePenIndirect(&lp))) {
        ErrHdlr(TQERR_NO_PEN, 0, nullptr);
        return;
      }
    }
    if (a.minorGrid) {
      LOGPEN lp = {static_cast<UINT>(a.minorGridLine.iStyle), a.minorGridLine.ptWidth, a.minorGridLine.crPen};
      if (!(ap.minorPen = CreatePenIndirect(&lp))) {
        ErrHdlr(TQERR_NO_PEN, 0, nullptr);
        // An earlier pen has no owner but this function, so it must be deleted before leaving.
        if (ap.majorPen) DeleteObject(ap.majorPen);
        return;
      }
    }
  }
  const bool framed = graph->nFrame != 0;
  const bool narrowPen = obj->h.ld.wPixWidth < 2;
  const int majorTick = page ? page->nMajorTickLen : 4, minorTick = page ? page->nMinorTickLen : 2;
  int pos;  // where the axis stands, across it

  if (ap.vertical) {
    // Sorted here so that the tick walks can assume from is below to; the two pixel ends are
    // swapped to match.
    ap.from = a.yMin < a.yMax ? a.yMin : a.yMax;
    ap.to = a.yMin < a.yMax ? a.yMax : a.yMin;
    ap.fromPix = a.yMax >= a.yMin ? r.bottom : r.top;
    ap.toPix = a.yMax >= a.yMin ? r.top : r.bottom;
    ap.BoundSteps();
    if (a.otherScale == 1) {
      double lo = a.xMin, hi = a.xMax;
      ScaleLog(&lo, &hi);
      double c = a.x0 != 0 ? a.x0 : (lo < hi ? lo : hi);
      // Against a log scale the axis stands at the nearer edge, judged by ratios. With limits 1
      // and 1000 and a crossing at 100, 100/1 is at least 1000/100, so it goes right; a crossing
      // at 10 goes left. The second half handles reversed limits.
      bool right = (c / lo >= hi / c && hi >= lo) || (c / lo < hi / c && hi < lo);
      pos = right ? r.right : r.left;
    } else {
      pos = ClampToLogical(std::trunc(r.left + (a.x0 - a.xMin) / (a.xMax - a.xMin) * (r.right - r.left) + 0.5),
                           -32767, 32767);
    }
    if (a.scale == 1) ap.crossPix = (a.yMax - a.yMin) / 2 < a.y0 ? r.top : r.bottom;
    else
      ap.crossPix = ClampToLogical(
          std::trunc(r.bottom - (a.y0 - a.yMin) / (a.yMax - a.yMin) * (r.bottom - r.top) + 0.5), -32767, 32767);
    WGExactPixel(hdc, &pos, &ap.crossPix);
    // The offset moves a framed plot's ticks clear of the frame, and follows the snapping so that
    // it stays a whole number of pixels.
    if (framed) pos -= 6 * ap.px;
    obj->h.rcObj.top = r.top;
    obj->h.rcObj.bottom = r.bottom;
    // A zero extent would divide by zero, so the unit falls back to 1.
    int unit = graph->cxE ? graph->xEL / graph->cxE : 1;
    ap.majorLen = unit * majorTick;
    ap.minorLen = unit * minorTick;
    switch (a.tickDir) {
      case 1:
        ap.majorStart = pos - ap.majorLen;
        ap.minorStart = pos - ap.minorLen;
        // LineTo stops short of its end point, so with a thin pen the extra pixel is what joins
        // the tick to the axis line.
        if (narrowPen) {
          ap.majorLen += ap.px;
          ap.minorLen += ap.px;
        }
        break;
      case 2:
        ap.majorStart = ap.minorStart = r.right + (framed ? 5 * ap.px : 0);
        break;
      case 3:
        ap.majorStart = pos - ap.majorLen;
        ap.minorStart = pos - ap.minorLen;
        // Ticks reach to both sides: the start has already moved back by one length, and doubling
        // carries the line as far beyond the axis.
        ap.majorLen = 2 * ap.majorLen + (narrowPen ? ap.px : 0);
        ap.minorLen = 2 * ap.minorLen + (narrowPen ? ap.px : 0);
        break;
      default:
        ap.majorStart = ap.minorStart = pos;
        break;
    }
    obj->h.rcObj.left = ap.majorStart;
    obj->h.rcObj.right = ap.majorStart + ap.majorLen + ap.px;
  } else {
    ap.from = a.xMin < a.xMax ? a.xMin : a.xMax;
    ap.to = a.xMin < a.xMax ? a.xMax : a.xMin;
    ap.fromPix = a.xMax >= a.xMin ? r.left : r.right;
    ap.toPix = a.xMax >= a.xMin ? r.right : r.left;
    ap.BoundSteps();
    if (a.otherScale == 1) {
      double lo = a.yMin, hi = a.yMax;
      ScaleLog(&lo, &hi);
      double c = a.y0 != 0 ? a.y0 : (lo < hi ? lo : hi);
      bool ratio = c / lo >= hi / c;
      if (ratio && a.yMax >= a.yMin) pos = r.top;
      else if ((ratio && a.yMax < a.yMin) || (!ratio && a.yMax >= a.yMin)) pos = r.bottom;
      else pos = r.top;
    } else {
      pos = ClampToLogical(
          std::trunc(r.bottom - (a.y0 - a.yMin) / (a.yMax - a.yMin) * (r.bottom - r.top) + 0.5), -32767, 32767);
    }
    if (a.scale == 1) ap.crossPix = (a.xMax - a.xMin) / 2 < a.x0 ? r.right : r.left;
    else
      ap.crossPix = ClampToLogical(
          std::trunc(r.left + (a.x0 - a.xMin) / (a.xMax - a.xMin) * (r.right - r.left) + 0.5), -32767, 32767);
    WGExactPixel(hdc, &ap.crossPix, &pos);
    if (framed) pos += 5 * ap.py;
    obj->h.rcObj.left = r.left;
    obj->h.rcObj.right = r.right;
    int unit = graph->cyE ? graph->yEL / graph->cyE : 1;
    ap.majorLen = unit * majorTick;
    ap.minorLen = unit * minorTick;
    if (a.tickDir == 3) {
      ap.majorStart = pos - ap.majorLen;
      ap.minorStart = pos - ap.minorLen;
      ap.majorLen *= 2;
      ap.minorLen *= 2;
    } else if (a.tickDir == 4) {
      ap.majorStart = pos - ap.majorLen;
      ap.minorStart = pos - ap.minorLen;
    } else {
      ap.majorStart = ap.minorStart = pos;
    }
    if (narrowPen) {
      ap.majorLen += ap.py;
      ap.minorLen += ap.py;
    }
    obj->h.rcObj.top = ap.majorStart;
    obj->h.rcObj.bottom = ap.majorStart + ap.majorLen;
  }

  const bool linear = a.scale != 1;
  if (linear && ap.to > ap.from) ap.LinearLayout();

  if (ap.paint) {
    // With a frame the axis line is left out and only ticks and grids are drawn.
    if (!framed) {
      if (ap.vertical) {
        MoveToEx(hdc, pos, ap.fromPix, nullptr);
        LineTo(hdc, pos, ap.toPix);
      } else {
        MoveToEx(hdc, ap.fromPix, pos, nullptr);
        LineTo(hdc, ap.toPix, pos);
      }
    }
    // An empty range has no scale to divide, so ticks and grid are skipped.
    if (ap.to > ap.from) {
      if (ap.vertical) {
        if (!linear) ap.LogTicks(true);
        else ap.VerticalFamilies();
      } else if (!ap.HorizontalFamilies()) {
        if (!linear) {
          // With the piano flag set, grid lines are drawn without their tick marks.
          ap.LogTicks(!a.piano);
        } else {
          ap.DefaultTicks();
          if (a.majorGrid) ap.ZeroLine();
        }
      }
    }
  }
  if (ap.majorPen) DeleteObject(ap.majorPen);
  if (ap.minorPen) DeleteObject(ap.minorPen);
}

}  // namespace tqchart
