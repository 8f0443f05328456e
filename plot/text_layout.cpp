// Where a text goes: its drawing origin and extent for its alignment and
// angle, and the place of an axis title beside its axis and labels.
#include "text_style.h"

#include <win32/gdi.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tqchart {

namespace {

// Works out where a string's baseline starts and which rectangle it covers, with y growing
// downwards. TextExtent measures the string in the font selected in the DC, then leaves angle 0 to
// ExtentUpright and other angles to ExtentTurned. PlaceAxisTitle supplies the anchor, alignment
// and angle that TextExtent reads, so a title is placed first and measured after.
constexpr double kTenthDegree = 0.0017453292;  // radians per tenth of a degree

int Trunc(double v) { return static_cast<int>(v); }

void ExtentUpright(TextObj* t, int w, int h, int ascent) {
  const int X = t->ptPos.x, Y = t->ptPos.y;
  int left = X;
  // TA_CENTER contains the bit of TA_RIGHT, so both are masked and compared as a whole.
  switch (t->dwAlign & (TA_CENTER | TA_RIGHT)) {
    case TA_CENTER: {
      int half = w / 2;
      // The offset is made even: widths 10 and 12 both start 6 left of the anchor.
      left = X - half - (half % 2 != 0 ? 1 : 0);
      break;
    }
    case TA_RIGHT: left = X - w; break;
    default: break;
  }
  int top = Y;
  switch (t->dwAlign & TA_BASELINE) {
    case TA_BASELINE: top = Y - ascent; break;
    case TA_BOTTOM: top = Y - h; break;
    default: break;
  }
  t->ptOrg = {left, top + ascent};
  t->h.rcObj = {left, top, left + w, top + h};
}

void ExtentTurned(TextObj* t, int w, int h, int ascent, int H, bool trueType) {
  double s, c;
  // Quarter turns get exact values: a computed sine just below 1 would let Trunc cut a length of
  // 40 to 39.
  if (t->wAngle == 900) {
    s = 1;
    c = 0;
  } else if (t->wAngle == 2700) {
    s = -1;
    c = 0;
  } else {
    double radians = t->wAngle * kTenthDegree;
    s = std::sin(radians);
    c = std::cos(radians);
  }
  if (!trueType && w < h) w = h;
  const int dy = Trunc(w * s), dx = Trunc(w * c);
  POINT p = t->ptPos;
  switch (t->dwAlign & (TA_CENTER | TA_RIGHT)) {
    case TA_CENTER:
      // At 900 with w = 40, dx is 0 and dy 40, so the start moves 20 down and the string runs up
      // through its anchor.
      p.x -= dx / 2;
      p.y += dy / 2;
      break;
    case TA_RIGHT:
      p.x -= dx;
      p.y += dy;
      break;
    default: break;
  }
  if (t->dwAlign & TA_BOTTOM) {
    p.x -= Trunc(H * s);
    p.y -= Trunc(H * c);
  }
  // Steps from the top corner across the string to its baseline: at 900 that is ascent units to
  // the right.
  t->ptOrg = {p.x + Trunc(ascent * s), p.y + Trunc(ascent * c)};
  RECT r;
  r.left = p.x;
  r.top = p.y;
  if (t->wAngle == 900) {
    r.right = r.left + H;
  } else if (t->wAngle == 2700) {
    r.right = r.left;
    r.left = r.right - H;
  } else {
    r.right = r.left + dx + H / 4;
    r.top -= H / 4;
  }
  r.bottom = r.top - dy;
  int e = Trunc(H * c);
  // A string running upwards has its far end, r.bottom, above r.top; the height goes to the lower
  // edge.
  if (r.top <= r.bottom) r.bottom += e;
  else r.top += e;
  t->h.rcObj = r;
}

// Character height of a style: minus its font height.
int CharHeight(const TextStyle* style) { return style ? -style->lf.lfHeight : 0; }

}  // namespace

void TextExtent(GrDesc*, HDC hdc, TextObj* t) {
  SIZE size = {0, 0};
  GetTextExtentPoint32(hdc, t->szText, static_cast<int>(strlen(t->szText)), &size);
  TEXTMETRIC tm = {};
  GetTextMetrics(hdc, &tm);
  t->szExtent = size;
  if (t->wAngle == 0) ExtentUpright(t, size.cx, size.cy, tm.tmAscent);
  else ExtentTurned(t, size.cx, size.cy, tm.tmAscent, tm.tmHeight, (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0);
}

void PlaceAxisTitle(GrDesc* graph, TextObj* title) {
  AxisObj* axis = GetAxisObj(graph, title->wAxis);
  if (!axis) return;
  const RECT& a = axis->h.rcObj;
  const RECT& plot = graph->rcPlot;
  auto* labels = static_cast<ObjDesc*>(axis->ax.labels);
  const RECT* l = labels ? &labels->rcObj : nullptr;
  // Without labels this is 0 and the title of a horizontal axis gets no extra gap.
  const int labelHeight = CharHeight(ObjectTextStyle(labels));
  if (!axis->ax.isX) {
    title->dwAlign = TA_CENTER | TA_TOP;
    int g = CharHeight(&title->ts) * 3 / 2;
    bool asCreated = std::fabs(graph->fxE - graph->fxE0) <= 0.01f && std::fabs(graph->fyE - graph->fyE0) <= 0.01f;
    PgDesc* page = graph->lpPage;
    if (asCreated) {
      // The gap was taken from a character height, a vertical measure, but is applied along x: 24
      // with scales of 2 for y and 1 for x becomes 48.
      if (page && page->fxScale != 0) g = Trunc(g * page->fyScale / page->fxScale);
    } else if (graph->fyE0 != 0 && graph->fxE != 0) {
      g = Trunc(g * (graph->fyE / graph->fyE0) * (graph->fxE0 / graph->fxE));
    }
    int x;
    if (title->wTitlePos == 2) {
      title->wAngle = 2700;
      x = std::max(plot.right, a.right);
      if (l) x = std::max<int>(x, l->right);
      x += g;
    } else {
      title->wAngle = 900;
      x = std::min(plot.left, a.left);
      if (l) x = std::min<int>(x, l->left);
      x -= g;
    }
    title->ptPos = {x, (a.top + a.bottom) / 2};
    title->dPosY = (axis->ax.yMin + axis->ax.yMax) / 2;
  } else {
    title->wAngle = 0;
    int x = (plot.left + a.right) / 2;
    int y;
    if (title->wTitlePos == 4) {
      title->dwAlign = TA_CENTER | TA_BOTTOM;
      y = std::min(plot.top, a.top);
      if (l) y = std::min<int>(y, l->top);
      y -= labelHeight / 2;
    } else {
      title->dwAlign = TA_CENTER | TA_TOP;
      y = std::max(plot.bottom, a.bottom);
      if (l) y = std::max<int>(y, l->bottom);
      y += labelHeight / 2;
    }
    title->ptPos = {x, y};
    title->dPosX = (axis->ax.xMin + axis->ax.xMax) / 2;
  }
  // The font turns by these fields while TextExtent works from wAngle, so they must agree.
  title->ts.lf.lfEscapement = title->wAngle;
  title->ts.lf.lfOrientation = title->wAngle;
}

}  // namespace tqchart
