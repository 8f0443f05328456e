// Text objects: creation at normalised, data and axis-title positions, the
// draw routine, line labels drawn by their plots, and recomputation.
#include "text_style.h"

#include <win32/gdi.h>

#include <cstring>

namespace tqchart {

namespace {

// Creates text objects, draws them and moves their anchors. Creation runs through CreateText,
// which makes the record with no normalised anchor, then the entry point's own anchor fields, then
// NewTextObject, which fills in style and string, measures the text and hands out the id. Later
// position changes set fRecalcText, and DrawTextObject redoes the work when a device context with
// the right font is at hand. Axis titles skip that flag and are placed again at each drawing.
TextObj* CreateText(GrDesc* graph, int subtype) {
  auto* t = reinterpret_cast<TextObj*>(NewObject(graph, TQOBJ_TEXT, subtype));
  if (!t) return nullptr;
  t->h.lpfnDraw = DrawTextObject;
  t->fNormX = -1;
  t->fNormY = -1;
  return t;
}

void SetString(TextObj* t, const char* text) {
  memset(t->szText, 0, sizeof t->szText);
  if (text) strncpy(t->szText, text, kMaxText);
}

// Fills the text just created and measures it; returns its id.
WORD NewTextObject(GrDesc* graph, HDC hdc, TextObj* t, const char* text, int x, int y, DWORD alignment,
                   int angle) {
  // This may replace the whole style, so the angle and background mode have to be set after it.
  CopyDefaultTextStyle(graph, hdc, &t->ts);
  t->wAngle = static_cast<int16_t>(angle);
  t->ts.lf.lfEscapement = angle;
  t->ts.lf.lfOrientation = angle;
  t->dwAlign = alignment;
  t->ptPos = {x, y};
  t->ts.wBkMode = TRANSPARENT;
  SetString(t, text);
  MapGraph(graph, hdc);
  SelectTextStyle(graph, hdc, &t->ts, t->ts.crBk, t->ts.wBkMode);
  TextExtent(graph, hdc, t);
  // The raised count is the id: with 4 objects before, the new text is 5.
  return ++graph->nObjects;
}

// Logical position of a text anchored in data coordinates, or normalised ones;
// a text with neither (no axes, normalised x of -1) keeps its position.
void RecomputeAnchor(GrDesc* graph, TextObj* t) {
  // Axes win over a normalised anchor. A fraction of 0.25 on an xEL of 2000 gives x = 500.
  if (t->h.wXAxis || t->h.wYAxis) {
    int lx = t->ptPos.x, ly = t->ptPos.y;
    EngToLog(graph, t->h.wXAxis, t->h.wYAxis, t->dPosX, t->dPosY, &lx, &ly);
    t->ptPos = {lx, ly};
  } else if (t->fNormX > -1) {
    t->ptPos = {static_cast<LONG>(t->fNormX * graph->xEL), static_cast<LONG>(t->fNormY * graph->yEL)};
  }
}

WORD DataText(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, const char* text, double x, double y,
              DWORD alignment, int angle, PlotObj* plot) {
  CreationDC dc(graph, hdc);
  TextObj* t = CreateText(graph, kTextSubtype);
  if (!t) return 0;
  t->h.wXAxis = xAxisId;
  t->h.wYAxis = yAxisId;
  t->dPosX = x;
  t->dPosY = y;
  int lx = 0, ly = 0;
  EngToLog(graph, xAxisId, yAxisId, x, y, &lx, &ly);
  // DrawLineLabel draws this text through the plot's wLabel, so fPaint is cleared.
  if (plot) t->h.fPaint = 0;
  WORD id = NewTextObject(graph, dc.get(), t, text, lx, ly, alignment, angle);
  if (plot) plot->wLabel = id;
  return id;
}

}  // namespace

void DrawTextObject(GrDesc* graph, HDC hdc) {
  // The object comes from lpCurObj, so whoever calls must set that first, as DrawLineLabel does.
  TextObj* t = AsText(graph->lpCurObj);
  if (!t) return;
  SelectTextStyle(graph, hdc, &t->ts, t->ts.crBk, t->ts.wBkMode);
  AxisObj* titled = nullptr;
  // The axis, its labels or the plot area may have moved since the last drawing, so a title's
  // place is worked out afresh.
  if (t->h.wSubType == kAxisTitleSubtype) {
    titled = GetAxisObj(graph, t->wAxis);
    PlaceAxisTitle(graph, t);
    TextExtent(graph, hdc, t);
  } else if (t->fRecalcText) {
    RecomputeAnchor(graph, t);
    TextExtent(graph, hdc, t);
    t->fRecalcText = 0;
  }
  // The title of a piano axis has its extent brought up to date but is not drawn.
  if (titled && titled->ax.piano) return;
  // ptOrg already accounts for dwAlign and lies on the baseline, so applying dwAlign here would
  // shift the text twice.
  SetTextAlign(hdc, TA_BASELINE);
  TextOut(hdc, t->ptOrg.x, t->ptOrg.y, t->szText, static_cast<int>(strlen(t->szText)));
}

void DrawLineLabel(GrDesc* graph, HDC hdc, PlotObj* plot) {
  if (!plot->wLabel) return;
  ObjDesc* label = GetObjDesc(graph, plot->wLabel, nullptr);
  if (!label || !label->lpfnDraw) return;
  ObjDesc* current = graph->lpCurObj;
  graph->lpCurObj = label;
  label->lpfnDraw(graph, hdc);
  graph->lpCurObj = current;
}

void MarkTextsForRecalc(GrDesc* graph) {
  if (!graph || !graph->hObjTable) return;
  for (int i = 0; i < graph->nObjCap; ++i)
    if (TextObj* t = AsText(ObjectTable(graph)[i])) t->fRecalcText = 1;
}

int ChangeTextCoord(GrDesc* graph, TextObj* t, double x, double y, BOOL redraw) {
  t->fRecalcText = 1;
  if (redraw) InvalidateObject(graph, &t->h);
  t->dPosX = x;
  t->dPosY = y;
  // Moves ptPos at once, so GetTextCoord sees the new place of a text with axes; the extent waits
  // for the next drawing.
  RecomputeAnchor(graph, t);
  if (redraw) InvalidateObject(graph, &t->h);
  return 1;
}

int ChangeTextCoordNorm(GrDesc* graph, TextObj* t, double x, double y, BOOL redraw) {
  if (redraw) InvalidateObject(graph, &t->h);
  t->fNormX = static_cast<float>(x);
  t->fNormY = static_cast<float>(y);
  t->fRecalcText = 1;
  if (redraw) InvalidateObject(graph, &t->h);
  return 1;
}

int GetTextCoord(GrDesc* graph, TextObj* t, double* x, double* y) {
  double dx = 0, dy = 0;
  LogToEng(graph, graph->nXAxis, graph->nYAxis, t->ptPos.x, t->ptPos.y, &dx, &dy);
  if (x) *x = dx;
  if (y) *y = dy;
  return 1;
}

}  // namespace tqchart

using namespace tqchart;

WORD WGTextNorm(GrDesc* graph, HDC hdc, const char* text, double x, double y, DWORD alignment, int angle) {
  if (!graph) return 0;
  CreationDC dc(graph, hdc);
  TextObj* t = CreateText(graph, kTextSubtype);
  if (!t) return 0;
  t->fNormX = static_cast<float>(x);
  t->fNormY = static_cast<float>(y);
  return NewTextObject(graph, dc.get(), t, text, static_cast<int>(x * graph->xEL), static_cast<int>(y * graph->yEL),
                       alignment, angle);
}

WORD WGText(GrDesc* graph, HDC hdc, WORD xAxisId, WORD yAxisId, const char* text, double x, double y, DWORD alignment,
            int angle) {
  if (!graph) return 0;
  return DataText(graph, hdc, xAxisId, yAxisId, text, x, y, alignment, angle, nullptr);
}

WORD WGLineLabel(GrDesc* graph, HDC hdc, WORD plotId, WORD xAxisId, WORD yAxisId, const char* text, double x,
                 double y, DWORD alignment, int angle) {
  if (!graph) return 0;
  // Checked before anything is created, so a wrong plot id leaves no stray text behind.
  PlotObj* plot = AsPlot(GetObjDesc(graph, plotId, nullptr));
  if (!plot) return 0;
  return DataText(graph, hdc, xAxisId, yAxisId, text, x, y, alignment, angle, plot);
}

WORD WGTitleAxis(GrDesc* graph, HDC hdc, WORD axisId, int position, const char* text) {
  if (!graph) return 0;
  if (axisId > graph->nObjCap || !GetAxisObj(graph, axisId)) {
    ErrHdlr(TQERR_NO_AXIS, 0, nullptr);
    return 0;
  }
  CreationDC dc(graph, hdc);
  TextObj* t = CreateText(graph, kAxisTitleSubtype);
  if (!t) return 0;
  t->wAxis = axisId;
  t->wTitlePos = static_cast<uint16_t>(position);
  MapGraph(graph, dc.get());
  // PlaceAxisTitle takes its gap from the font height, which must be set by now. NewTextObject
  // copies the default style again, so the angle is passed on to be written once more.
  CopyDefaultTextStyle(graph, dc.get(), &t->ts);
  PlaceAxisTitle(graph, t);
  return NewTextObject(graph, dc.get(), t, text, t->ptPos.x, t->ptPos.y, t->dwAlign, t->wAngle);
}

WORD WGTitleGraph(GrDesc* graph, HDC hdc, const char* text) {
  if (!graph) return 0;
  CreationDC dc(graph, hdc);
  TextObj* t = CreateText(graph, kTextSubtype);
  if (!t) return 0;
  int y = 2 * graph->xPix;
  if (graph->cRaise != 0 && graph->cRaise != 6 && graph->cyE != 0)
    y += static_cast<int>(graph->yEL * 0.01 * g_dev.cyScreen / graph->cyE);
  t->fNormX = 0.5f;
  // Keeps the place as a fraction for later recalculation: y = 40 on a yEL of 1000 is 0.04, and a
  // zero yEL gives 0 instead of a division.
  t->fNormY = graph->yEL ? static_cast<float>(static_cast<double>(y) / graph->yEL) : 0.0f;
  return NewTextObject(graph, dc.get(), t, text, graph->xEL / 2, y, TA_CENTER, 0);
}
