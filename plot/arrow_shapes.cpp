// Arrows: lines with a triangular head at either or both ends, and the
// operations on their heads.
#include "shapes.h"

#include <win32/gdi.h>

#include <cmath>
#include <cstdint>

using namespace tqchart;

namespace {

ArrowObj* AsArrow(ObjDesc* obj) {
  return obj && obj->wType == TQOBJ_ARROW ? reinterpret_cast<ArrowObj*>(obj) : nullptr;
}

// The arrow of an attribute operation: a null graph fails quietly, a missing
// id gives error 56 and any other kind error 29.
ArrowObj* ArrowFor(GrDesc* graph, WORD id) { return AsArrow(ObjectFor(graph, id, {TQOBJ_ARROW})); }

void SetHeadSizes(GrDesc* graph, HDC hdc, ArrowObj* arrow) {
  // The w sizes are points, as the caller gave them; the n sizes are derived for this device
  // context and worked out again when DrawArrow recalculates.
  arrow->nHeadWidth = PointsToLogSize(graph, hdc, arrow->wHeadWidth);
  arrow->nHeadLen = PointsToLogSize(graph, hdc, arrow->wHeadLen);
}

ArrowObj* NewArrow(GrDesc* graph, HDC hdc, int headWidth, int headLength, BOOL startHead, BOOL endHead, BOOL fill) {
  auto* arrow = NewShape<ArrowObj>(graph, TQOBJ_ARROW, 3, DrawArrow);
  if (!arrow) return nullptr;
  arrow->wHeadWidth = static_cast<int16_t>(headWidth);
  arrow->wHeadLen = static_cast<int16_t>(headLength);
  arrow->fStartHead = startHead ? 1 : 0;
  arrow->fEndHead = endHead ? 1 : 0;
  arrow->fFill = fill ? 1 : 0;
  SetHeadSizes(graph, hdc, arrow);
  return arrow;
}

// A head with its tip at `tip` pointing away from (dx, dy), drawn with the
// selected pen and brush; returns the offset of its base from the tip.
POINT DrawArrowHead(HDC hdc, const ArrowObj* arrow, POINT tip, int dx, int dy) {
  // With width 6, length 10, tip (0, 0) and direction (30, 40), h is 3 and d is 50, so the base
  // centre (hx, hy) is (6, 8). The half-width turned at right angles is (px, py) = (2, 1) after
  // truncation, giving the corners (4, 9) and (8, 7).
  const int h = arrow->nHeadWidth / 2;
  const int length = arrow->nHeadLen;
  // Two equal ends or a zero length would mean dividing by zero below; the zero offset leaves the
  // shaft end on the tip.
  if ((dx == 0 && dy == 0) || length == 0) return POINT{0, 0};
  // Summed in 64 bits because the square of a difference above 46340 no longer fits in 32.
  const int64_t sum = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
  const float d = std::sqrt(static_cast<float>(sum));
  const int hx = static_cast<int>(dx * length / d), hy = static_cast<int>(dy * length / d);
  const int px = hy * h / length, py = hx * h / length;
  POINT head[3] = {tip, {tip.x + hx - px, tip.y + hy + py}, {tip.x + hx + px, tip.y + hy - py}};
  Polygon(hdc, head, 3);
  return POINT{hx, hy};
}

}  // namespace

WORD WGArrowNorm(GrDesc* graph, HDC hdc, double x1, double y1, double x2, double y2, int headWidth, int headLength,
                 BOOL startHead, BOOL endHead, BOOL fill) {
  if (!graph) return 0;
  CreationDC dc(graph, hdc);
  ArrowObj* arrow = NewArrow(graph, dc.get(), headWidth, headLength, startHead, endHead, fill);
  if (!arrow) return 0;
  arrow->h.rcObj = RECT{NormX(graph, x1), NormY(graph, y1), NormX(graph, x2), NormY(graph, y2)};
  // DrawArrow draws from rcEnds and not from rcObj, so SetEnds has to run again after each change
  // of the extent.
  SetEnds(graph, &arrow->h);
  return StepObjectCount(graph);
}

WORD WGArrow(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2, double y2,
             int headWidth, int headLength, BOOL startHead, BOOL endHead, BOOL fill) {
  if (WORD id; OutsideBuild(graph, &id)) return id;
  CreationDC dc(graph, hdc);
  ArrowObj* arrow = NewArrow(graph, dc.get(), headWidth, headLength, startHead, endHead, fill);
  if (!arrow) return 0;
  MapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(arrow), xAxisId, yAxisId, x1, y1, x2, y2);
  SetEnds(graph, &arrow->h);
  return StepObjectCount(graph);
}

void DrawArrow(GrDesc* graph, HDC hdc) {
  auto* arrow = CurrentShape<ArrowObj>(graph, TQOBJ_ARROW);
  if (!arrow) return;
  if (arrow->fRecalc) {
    RemapTwoPoints(graph, reinterpret_cast<TwoPointShape*>(arrow));
    SetHeadSizes(graph, hdc, arrow);
    SetEnds(graph, &arrow->h);
  }
  if (!SelectPenIndirect(graph, hdc, &arrow->h.ld)) return;
  SetBkMode(hdc, TRANSPARENT);
  // Filled heads take the pen's colour, so head and shaft match.
  SelectFill(graph, hdc, arrow->fFill != 0, arrow->h.ld.crPen);
  POINT start = {arrow->rcEnds.left, arrow->rcEnds.top}, end = {arrow->rcEnds.right, arrow->rcEnds.bottom};
  // The shaft is shortened to the base of each head so that it does not show at the narrow tip.
  if (arrow->fStartHead) {
    POINT base = DrawArrowHead(hdc, arrow, start, end.x - start.x, end.y - start.y);
    start.x += base.x;
    start.y += base.y;
  }
  if (arrow->fEndHead) {
    // Measured from the start as already moved. If the start head used up the whole line, as with
    // ends (0, 0) and (10, 0) and a length of 10, the direction is zero and no end head is drawn.
    POINT base = DrawArrowHead(hdc, arrow, end, start.x - end.x, start.y - end.y);
    end.x += base.x;
    end.y += base.y;
  }
  WGExactPixel(hdc, &start.x, &start.y);
  WGExactPixel(hdc, &end.x, &end.y);
  MoveToEx(hdc, start.x, start.y, nullptr);
  LineTo(hdc, end.x, end.y);
}

int WGChangeArrow(GrDesc* graph, WORD id, int length, int width) {
  ArrowObj* arrow = ArrowFor(graph, id);
  if (!arrow) return 0;
  arrow->wHeadLen = static_cast<int16_t>(length);
  arrow->wHeadWidth = static_cast<int16_t>(width);
  // Only the point sizes change here; the flag makes DrawArrow derive the logical sizes before it
  // next draws.
  arrow->fRecalc = 1;
  return 1;
}

int WGChangeArrowFill(GrDesc* graph, WORD id, BOOL fill) {
  ArrowObj* arrow = ArrowFor(graph, id);
  if (!arrow) return 0;
  arrow->fFill = fill ? 1 : 0;
  return 1;
}

int WGChangeArrowPos(GrDesc* graph, WORD id, int position) {
  ArrowObj* arrow = ArrowFor(graph, id);
  if (!arrow) return 0;
  // Position 1 is the start head, 2 the end head, 3 both; any other value removes both.
  // WGGetArrowPos builds the same numbers as bits, 1 | 2 = 3.
  arrow->fStartHead = position == 1 || position == 3;
  arrow->fEndHead = position == 2 || position == 3;
  return 1;
}

int WGGetArrowLength(GrDesc* graph, WORD id) {
  ArrowObj* arrow = ArrowFor(graph, id);
  // Returns the size in points, not the logical size; 0 also stands for no such arrow.
  return arrow ? arrow->wHeadLen : 0;
}

int WGGetArrowWidth(GrDesc* graph, WORD id) {
  ArrowObj* arrow = ArrowFor(graph, id);
  return arrow ? arrow->wHeadWidth : 0;
}

int WGGetArrowFill(GrDesc* graph, WORD id) {
  ArrowObj* arrow = ArrowFor(graph, id);
  return arrow ? static_cast<int>(arrow->fFill) : 0;
}

int WGGetArrowPos(GrDesc* graph, WORD id) {
  ArrowObj* arrow = ArrowFor(graph, id);
  if (!arrow) return 0;
  return (arrow->fStartHead ? 1 : 0) | (arrow->fEndHead ? 2 : 0);
}
