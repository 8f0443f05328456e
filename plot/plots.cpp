// Plots of data sets: the creators, the conversion of their points and the
// drawing of lines, filled areas and markers.
#include "chart_internal.h"
#include "text_style.h"

#include "bars.h"

#include <tqlog.h>
#include <win32/gdi.h>

#include <algorithm>

using namespace tqchart;

namespace {

// Creates plot objects over data sets, converts their values to logical points and draws them. The
// creators hand their settings to CreatePlot, which attaches the data set, has MakePlotPoints
// convert it and counts the object in nObjects only on success. Plot is stored as the object's
// draw function; it works on lpCurObj, converts again if hCalc is gone and draws within the plot's
// clip. The subtype picks the drawing: 3 is a line or filled area, 4 a line with markers, 5
// markers alone, and the rest are bars.
constexpr int kMaxValues = 65536;
// Long lines go out in pieces of this many points. Neighbouring pieces share one point, so the
// step is kChunk - 1 and no gap opens between them.
constexpr int kChunk = 1025;

bool FillsAreas(const PlotObj* plot) {
  return plot->h.wSubType >= 6 || (plot->h.wSubType == 3 && plot->bFillPlot);
}

// The common part of the creators: the object with its type-specific fields
// set by `fill`, then the creation step of Plot.
template <typename Fill>
WORD CreatePlot(GrDesc* graph, HDC hdc, int set, int subtype, Fill fill) {
  auto* plot = reinterpret_cast<PlotObj*>(NewObject(graph, TQOBJ_PLOT, subtype));
  if (!plot) return 0;
  // The settings must be in place before MakePlotPoints, which reads bSpline, and after NewObject,
  // because WGLinePlot reads the object's pen.
  fill(plot);
  // The flag is raised for the creation only; its former value comes back on success and failure
  // alike.
  int saved = graph->bBuilding;
  graph->bBuilding = 1;
  graph->lpCurObj = &plot->h;
  WORD id = 0;
  int points = 0, format = 0;
  // The comma lets GetDataSetInfo fill in points before they are tested, and only for a slot that
  // exists.
  if (!DataSetSlot(set) || (GetDataSetInfo(set, &points, &format), points <= 0)) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
  } else if (!CheckDataSetSize(set, kMaxValues)) {
  } else if (format > 1) {
    ErrHdlr(TQERR_BAD_FORMAT, 2, "plotting function");
  } else {
    // The plot keeps its own copy of the ranges; a later WGScalePlotArea changes the graph's
    // alone.
    plot->dXMin = graph->dXMin;
    plot->dXMax = graph->dXMax;
    plot->dYMin = graph->dYMin;
    plot->dYMax = graph->dYMax;
    plot->h.lpfnDraw = Plot;
    ConnectAxLine(graph, &plot->h);
    plot->wXFormat = 9;
    plot->wYFormat = 6;
    AttachDataSet(plot, set);
    plot->nMarkLog = 0;
    if (g_top && !g_top->bGridsOrder && FillsAreas(plot)) SuspendAxes(graph);
    // The number is one past the last counted object, and nObjects follows only once the points
    // exist. Zero therefore means failure to the caller.
    if (MakePlotPoints(graph, plot) == 0) id = static_cast<WORD>(graph->nObjects + 1);
  }
  graph->bBuilding = saved;
  (void)hdc;
  if (!id) {
    // The half-made object is released; its slot stays free for the next creation.
    WGDeleteObject(graph, static_cast<WORD>(graph->nObjects + 1));
    return 0;
  }
  graph->nObjects = id;
  return id;
}

}  // namespace

namespace tqchart {

// Returns 0 on success and 1 on failure. The data set is checked before the old points are
// released, so a missing set leaves them in place.
int MakePlotPoints(GrDesc* graph, PlotObj* plot) {
  XyDesc* xy = DataSetSlot(plot->nDataSet);
  if (!xy || xy->nPoints <= 0 || !xy->pX || !xy->pY) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 1;
  }
  // The descriptor is copied afresh, so a changed number of points takes effect with the new
  // conversion.
  plot->xy = *xy;
  int n = xy->nPoints;
  DestroyCalcData(&plot->h);
  auto* points = static_cast<POINT*>(AllocBlock(sizeof(POINT) * n));
  if (!points) {
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    return 1;
  }
  // The plot owns the block from here on, which lets the failure path below release it through
  // DestroyCalcData.
  plot->hCalc = points;
  if (ConvertXY(graph, plot, xy->pX, xy->pY, points, n) != 0) {
    DestroyCalcData(&plot->h);
    return 1;
  }
  // The spline is built from hCalc and so has to follow the conversion.
  if (plot->bSpline) MakeSpline(graph, plot);
  return 0;
}

// Draws a line through the points, leaving gaps at points without data; a
// point with data before a gap gets a one-pixel stub so that it stays
// visible. Each run of points with data goes to the device as one polyline.
void MyPolyline(HDC hdc, const POINT* p, int n) {
  _log(256, "MyPolyline - nPoints=%d\n", n);
  if (n <= 0) return;
  POINT pixel[2] = {{0, 0}, {1, 0}};
  // Taking the difference of two converted points cancels the origin of the mapping.
  DPtoLP(hdc, pixel, 2);
  const int onePixel = pixel[1].x - pixel[0].x;
  int i = 0;
  // The first point is a start even without data; the run begins after it.
  if (p[0].y == TQ_NO_DATA_LOG) i = 1;
  while (i < n) {
    while (i < n && p[i].y == TQ_NO_DATA_LOG) ++i;
    if (i >= n) break;
    // Of five points with a gap at index 2, the points 0 and 1 form a polyline, 1 gets the stub,
    // and 3 and 4 form the next polyline.
    int start = i;
    while (i + 1 < n && p[i + 1].y != TQ_NO_DATA_LOG) ++i;
    if (i > start) Polyline(hdc, p + start, i - start + 1);
    if (i + 1 < n) {  // a gap follows
      MoveToEx(hdc, p[i].x, p[i].y, nullptr);
      LineTo(hdc, p[i].x + onePixel, p[i].y);
    }
    ++i;
  }
}

void Plot(GrDesc* graph, HDC hdc) {
  PlotObj* plot = AsPlot(graph->lpCurObj);
  if (!plot) return;
  // Points already converted are reused.
  if (!plot->hCalc && MakePlotPoints(graph, plot) != 0) return;
  SetROP2(hdc, R2_COPYPEN);
  ClipToPlot(graph, hdc);
  const POINT* points = static_cast<const POINT*>(plot->hCalc);
  int count = plot->xy.nPoints;
  const POINT* line = points;
  int lineCount = count;
  // Only the line follows the spline; markers and bars still use the data points.
  if (plot->bSpline && plot->hSpline) {
    line = static_cast<const POINT*>(plot->hSpline);
    lineCount = plot->nSpline;
  }
  switch (plot->h.wSubType) {
    case 3:
      if (!SelectPenIndirect(graph, hdc, &plot->h.ld)) break;
      if (!plot->bFillPlot) {
        int first = 0, last = lineCount - 1;
        while (last - first + 1 > 2 && line[first].y == TQ_NO_DATA_LOG) ++first;
        while (last - first + 1 > 2 && line[last].y == TQ_NO_DATA_LOG) --last;
        int n = last - first + 1;
        // 2049 points give three pieces of 1025, 1025 and 1; the last holds just the shared point
        // and is skipped by the size test.
        int chunks = n > 0 ? (n - 1) / (kChunk - 1) + 1 : 0;
        for (int c = 0; c < chunks; ++c) {
          int start = first + c * (kChunk - 1);
          int size = std::min(kChunk, last - start + 1);
          _log(256, "Plot - calling MyPloyline i=%d nPoints=%d\n", c, size);
          if (size >= 2) MyPolyline(hdc, line + start, size);
        }
        DrawLineLabel(graph, hdc, plot);
      } else if (count >= kFilledAsBars) {
        // A very long filled line is drawn as bars from now on. Its bars are
        // mostly one pixel wide, which a fill alone would not show: they get
        // an edge in the line's own pen.
        plot->h.wSubType = 6;
        // With the subtype now 6, later calls go straight to the default branch.
        plot->crBar = plot->h.ld.crPen;
        plot->dBarWidth = 0;
        plot->nMarkStyle = 2;
        DrawBars(graph, hdc, points, plot);
      } else {
        // Two more corners lead the outline down to the baseline and back.
        POINT* corners = static_cast<POINT*>(AllocBlock(sizeof(POINT) * (lineCount + 2)));
        if (!corners) {
          ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
          break;
        }
        std::copy(line, line + lineCount, corners);
        // For a line from (10, 50) to (30, 20) and a baseline of 100, the added corners are (30,
        // 100) and (10, 100).
        corners[lineCount] = {line[lineCount - 1].x, plot->nBaseline};
        corners[lineCount + 1] = {line[0].x, plot->nBaseline};
        if (SelectSolidBrush(graph, hdc, plot->h.ld.crPen)) Polygon(hdc, corners, lineCount + 2);
        FreeBlock(corners);
      }
      break;
    case 4: {
      // In opaque mode the gaps of a dashed pen are painted in the plot's background colour.
      SetBkMode(hdc, OPAQUE);
      SetBkColor(hdc, graph->rgbPlotBack);
      if (!SelectPenIndirect(graph, hdc, &plot->h.ld)) break;
      for (int start = 0; start < lineCount - 1; start += kChunk - 1)
        Polyline(hdc, line + start, std::min(kChunk, lineCount - start));
      // Markers come after the line so that they cover it.
      DrawMarkers(graph, hdc, plot, points, count);
      break;
    }
    case 5:
      DrawMarkers(graph, hdc, plot, points, count);
      break;
    default:
      DrawBars(graph, hdc, points, plot);
      break;
  }
  // The case branches that break off early also arrive here, so the narrower plot clip does not
  // stay on the device context.
  ClipToGraph(graph, hdc);
}

}  // namespace tqchart

WORD WGLinePlot(GrDesc* graph, HDC hdc, int dataSet, uint8_t fill, uint8_t spline) {
  return CreatePlot(graph, hdc, dataSet, 3, [&](PlotObj* p) {
    p->crMark = p->h.ld.crPen;
    p->wMarkType = 5;
    p->wMarkSize = 6;
    p->wMarkSize0 = 6;
    p->nMarkStyle = 0;
    p->cHatch = -1;
    p->bJust = 3;
    p->bFillPlot = fill;
    p->bSpline = spline;
  });
}

WORD WGLineMarkerPlot(GrDesc* graph, HDC hdc, int dataSet, int markType, COLORREF markColour, int markSize,
                      int markStyle) {
  return CreatePlot(graph, hdc, dataSet, 4, [&](PlotObj* p) {
    p->wMarkSize = static_cast<int16_t>(markSize);
    p->wMarkSize0 = static_cast<uint16_t>(markSize);
    p->crMark = markColour;
    p->wMarkType = static_cast<int16_t>(markType);
    p->nMarkStyle = markStyle;
    p->bJust = 3;
  });
}

WORD WGScatterPlot(GrDesc* graph, HDC hdc, int dataSet, int markType, COLORREF markColour, int markSize,
                   int markStyle, uint8_t flag) {
  return CreatePlot(graph, hdc, dataSet, 5, [&](PlotObj* p) {
    p->crMark = markColour;
    p->h.ld.crPen = markColour;
    p->h.ld.iStyle = PS_SOLID;
    p->h.ld.ptWidth = {0, 0};
    p->wMarkSize = static_cast<int16_t>(markSize);
    p->wMarkSize0 = static_cast<uint16_t>(markSize);
    p->wMarkType = static_cast<int16_t>(markType);
    p->nMarkStyle = markStyle;
    p->cHatch = -1;
    p->bJust = 3;
    p->bMarkOpt = flag;
  });
}

// The bar type becomes the subtype, which sends Plot to its default branch. An edge colour of
// 0xFFFFFFFF means bars without an edge.
WORD WGBargraph(GrDesc* graph, HDC hdc, int dataSet, double barWidth, uint8_t just, int barType,
                COLORREF fillColour, int hatch, COLORREF edgeColour) {
  if (barType < 6 || barType > 11) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGBargraph");
    return 0;
  }
  return CreatePlot(graph, hdc, dataSet, barType, [&](PlotObj* p) {
    p->wMarkType = 5;
    p->wMarkSize = 6;
    p->wMarkSize0 = 6;
    if (edgeColour == 0xFFFFFFFF) {
      p->nMarkStyle = 0;
    } else {
      p->nMarkStyle = 2;
      p->h.ld.crPen = edgeColour;
      p->h.ld.iStyle = PS_SOLID;
      p->h.ld.ptWidth = {0, 0};
    }
    p->crMark = fillColour;
    p->crBar = fillColour;
    p->cHatch = static_cast<int8_t>(hatch > 5 ? -1 : hatch);
    p->bJust = just;
    // The width arrives in axis units and is stored as a fraction of the range: 0.5 on a range
    // from 0 to 10 gives 0.05. The types 7 and 9 measure along y, and an empty range gives width
    // zero.
    double span = (barType == 7 || barType == 9) ? graph->dYMax - graph->dYMin : graph->dXMax - graph->dXMin;
    p->dBarWidth = span != 0 ? barWidth / span : 0;
  });
}

// Only the graph's current line changes; a style outside 0 to 6 is reported and leaves it as it
// was.
void WGSetLineStyle(GrDesc* graph, HDC hdc, int style, int width, COLORREF colour) {
  if (style > 6 || style < 0) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGSetLineStyle");
    return;
  }
  SetLine(&graph->ldCurrent, hdc, colour, style, width);
}

// An id that does not yield a plot is ignored. The formats replace the 9 and 6 set at creation,
// and nothing is redrawn here.
void WGSetDataFormat(GrDesc* graph, WORD plotId, WORD xFormat, WORD yFormat) {
  PlotObj* plot = AsPlot(GetObjDesc(graph, plotId, nullptr));
  if (!plot) return;
  plot->wXFormat = xFormat;
  plot->wYFormat = yFormat;
}
