// A graph of the analyzer page: its chart objects, built once, and the
// binding of display traces to its data-set slots.
#include "Graphs.h"

#include <tqlog.h>
#include <win32/gdi.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Page1.h"
#include "PlotEdges.h"
#include "ViewColors.h"

#include <CTextureDialogBar.h>
#include <ColorScheme.h>
#include <FrameBarIds.h>
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <Presets.h>
#include <ka_trace.h>
#include <nc_rating.h>

namespace {

// Keeps one graph window of the chart library: it creates the chart objects once and afterwards
// only changes which data they show. The constructor makes the data sets; BuildGraph, entered from
// the library through the ops table, then creates axes, titles and plots over them. A display slot
// pairs a plot with a trace's data set, and a slot without data rests on the shared emptySet.
// SetTrace, ClearTrace and SwapSlots re-bind the slots, so they have plots to work on only after
// the build. Colours come from the current scheme, ranges and modes from the application object,
// which is read anew in each call.
KaAppServices* App() { return KaApp(); }

}  // namespace

Graphs::Graphs() {
  // Static because ops keeps the table's address after the constructor returns; one table serves
  // every instance.
  static const GraphObjectOps graphOps = {&Graphs::BuildThunk, &Graphs::MouseThunk};
  ops = &graphOps;
  // A grid of 100 points per octave: k = 0 gives 1, k = 100 gives 2, and the last, k = 1599, gives
  // 2^15.99, about 65,083.
  for (int k = 0; k < kResponsePoints; ++k) responseX[k] = std::pow(2.0, 0.01 * k);
  // One point without a position. Slot plots, device curves and most filter handles are created
  // over it, so they exist before there is data to show.
  emptySet = WGDefineDataSetPtr("", &emptyX, &emptyY, 1);
  for (MarkerRecord& m : markers) m.set = WGDefineDataSetPtr("", m.x, m.y, 1);
  // This record has two ends, so the one-point set from the loop is replaced. The comma operator
  // frees the old set first and then yields the new one for the assignment.
  markers[kOverviewRange].set = (WGFreeDataSet(markers[kOverviewRange].set, 0),
                                 WGDefineDataSetPtr("", markers[kOverviewRange].x, markers[kOverviewRange].y, 2));
  markers[kDecayLine].set = (WGFreeDataSet(markers[kDecayLine].set, 0),
                             WGDefineDataSetPtr("", markers[kDecayLine].x, markers[kDecayLine].y, 2));
  for (int i = 0; i < kNcCurves; ++i) ncSet[i] = WGDefineDataSetPtr("", kNcBandCentres, kNcCurveLevels[i], kNcBands);
  handleSet = WGDefineDataSetPtr("", &handleX, &handleY, 1);
  responseSet = WGDefineDataSetPtr("", responseX, responseY, kResponsePoints);
  // scheme and colors are set together, here and in SetColorScheme; without an application object
  // or a scheme, colors stays null.
  if (KaAppServices* app = App()) {
    scheme = app->m_pCurrentScheme;
    colors = scheme ? scheme->m_colors : nullptr;
  }
  _log(128, "Graphs::constructor: leaving\n");
}

Graphs::~Graphs() {
  _log(128, "Graphs::destructor: \n");
  // Takes the handle by reference and zeroes it; 0 means no set, so slots and harmonics that never
  // received one are skipped.
  auto freeSet = [](int& set) {
    if (set) WGFreeDataSet(set, 0);
    set = 0;
  };
  freeSet(emptySet);
  for (MarkerRecord& m : markers) freeSet(m.set);
  for (int& s : ncSet) freeSet(s);
  freeSet(handleSet);
  freeSet(responseSet);
  freeSet(harmonics.set);
  for (int& s : traceSet) freeSet(s);
}

// A plain function pointer fits the ops table where a member function would not. The downcast
// holds because the Graphs constructor installs the table.
void Graphs::BuildThunk(GraphObject* self, GrDesc* graph, HDC hdc) { static_cast<Graphs*>(self)->BuildGraph(graph, hdc); }

void Graphs::InvalidateViewExtent() {
  if (CKaView* view = CKaView::GetView()) view->InvalidateExtent();
}

void Graphs::RebuildImpulseEnvelopes() {
  if (CKaView* view = CKaView::GetView()) view->rebuildImpulseEnvelopes();
}

void Graphs::ApplyFrameColors() {
  if (!graph) return;
  KaAppServices* app = App();
  // A non-null scheme also means colors was taken from it, so the colour lookups below depend on
  // this test. Otherwise the frame gets fixed grey and white.
  const bool gradient = scheme && scheme->m_buttonType == 1 && !app->m_bLowColorDisplay;
  graph->rgbFrame[0] = gradient ? colors[kColorButtonShadow] : 0x808080;
  graph->rgbFrame[1] = gradient ? colors[kColorButtonHighlight] : 0xFFFFFF;
}

// May be called before the build: the scheme is then only stored, and BuildGraph applies it when
// it creates the objects.
void Graphs::SetColorScheme(CColorScheme* s) {
  scheme = s;
  colors = s ? s->m_colors : nullptr;
  if (!graph || !WGGetGraphWindow(graph)) return;
  ApplyFrameColors();
  ApplySchemeColours();
  WGSetBkBitmap(graph, BackgroundBitmap());
  InvalidateViewExtent();
}

// The main window's background bitmap, around the plot area, when the scheme
// asks for one and the screen has the colours for it.
HBITMAP Graphs::BackgroundBitmap() const {
  KaAppServices* app = App();
  KaFrameServices* frame = app->MainFrame();
  if (!frame || !scheme || !scheme->m_bBgBitmap || app->m_bLowColorDisplay) return nullptr;
  return frame->Bar(kTopBar).Texture();
}

void Graphs::BuildGraph(GrDesc* g, HDC dc) {
  _log(128, "Graphs::BuildGraph: \n");
  KaAppServices* app = App();
  WGToggleGridsOrder(1);
  graph = g;
  WGSetBkBitmap(graph, BackgroundBitmap());
  const double xmin = app->m_xZoomMin, xmax = app->m_xZoomMax;
  const double ymin = app->m_yNormalMin, ymax = app->m_yNormalMax;
  const bool compact = plot_edges::Compact(app->m_b800Wide);
  const double left = plot_edges::Left(app->m_bZoomed, compact), right = app->m_bZoomed ? 0.97 : 0.99;
  const double bottom = plot_edges::UpperBottom(compact);
  WGSetPlotArea(graph, dc, left, 0.05, right, bottom, ColorOf(colors, kColorPlot), 1);
  ApplyFrameColors();
  // The x axis is logarithmic unless m_xScale is 1. This has to be set before BuildPlots, where
  // SetDelayPresetTime asks the axis for its scale.
  WGSetAxesScale(graph, app->m_xScale != 1, 0);
  WGSetLineStyle(graph, dc, 0, 1, ColorOf(colors, kColorAxis));
  WGScalePlotArea(graph, xmin, ymin, xmax, ymax);
  WGSetXYIntercepts(graph, xmin, ymin);
  UseTextFont(false);  // the labels take the font of the other texts
  // Axes come before plots: the noise-criterion labels need the ids of both axes, and the delay
  // presets need xAxis to tell whether 0 ms can be placed.
  BuildAxes(dc, xmin, xmax, ymin, ymax);
  BuildTitles(dc);
  BuildPlots(dc);
  ApplyThousandsSuffix();
  built = 1;
  _log(128, "Graphs::BuildGraph: leaving\n");
}

void Graphs::BuildAxes(HDC dc, double xmin, double xmax, double ymin, double ymax) {
  KaAppServices* app = App();
  xAxis = WGDrawXAxis(graph, dc, (xmax - xmin) * 0.2, 3, 0);
  WGChangeAxisTickType(graph, xAxis, 2);
  if (pane == 1 && app->m_bPiano && app->m_bShowPiano) WGSetPiano(graph, xAxis, 1);
  yAxis = WGDrawYAxis(graph, dc, (ymax - ymin) * 0.5, 0, 1);
  WGChangeAxisTickType(graph, yAxis, 1);
  BuildAxisLabels(dc);
  // The coherence axis on the right, hidden until the coherence trace is shown.
  const double cohMin = app->m_bCohQuarter ? -300 : -100;
  // The plot area is rescaled for a moment so that the right axis is created in its own units.
  // With a minimum of -300, the values 0 to 100 fill the top quarter of the height (100 of 400);
  // with -100 they fill the top half.
  WGScalePlotArea(graph, xmin, cohMin, xmax, 100);
  WGSetXYIntercepts(graph, xmax, cohMin);
  cohAxis = WGDrawYAxis(graph, dc, 25, 5, 2);
  WGChangeAxisTickType(graph, cohAxis, 128);
  WGShowObject(graph, cohAxis, 0);
  BuildCohLabels(dc);
  // Back to the main ranges; without this, grids and plots created later would be laid out in
  // coherence units.
  WGScalePlotArea(graph, xmin, ymin, xmax, ymax);
  WGSetXYIntercepts(graph, xmin, ymin);
  // Grids in the grid colour, before the plots.
  WGSetLineStyle(graph, dc, app->m_gridStyle, 0, ColorOf(colors, kColorGrid));
  // A grid style of -1 means no grid in that direction.
  if (app->m_xGrid != -1) WGDrawGrid(graph, xAxis, app->m_xGrid);
  if (app->m_yGrid != -1) WGDrawGrid(graph, yAxis, app->m_yGrid);
  WGSetLineStyle(graph, dc, 0, 1, ColorOf(colors, kColorAxis));
  xTitleText = "Frequency (Hz)";
  yTitleText = "Decibels (dB)";
}

WORD Graphs::MarkerPlot(HDC dc, int record, int type, COLORREF colour, int size) {
  markers[record].plot = WGScatterPlot(graph, dc, markers[record].set, type, colour, size, 0, 0);
  return markers[record].plot;
}

void Graphs::BuildPlots(HDC dc) {
  KaAppServices* app = App();
  for (int slot = 0; slot < kDisplaySlots; ++slot) {
    CKaTrace* trace = app->m_pTraces[slot];
    const COLORREF colour =
        trace ? static_cast<COLORREF>(trace->colour) : ColorOf(colors, CKaView::traceColorIndex(slot));
    // Every slot starts as a hidden bar graph whatever it will show later; SetTrace changes the
    // plot type when data arrives.
    tracePlot[slot] = WGBargraph(graph, dc, emptySet, 20.0, 3, 6, colour, 6, colour);
    WGShowObject(graph, tracePlot[slot], 0);
  }
  const COLORREF cursor = ColorOf(colors, kColorCursor);
  const COLORREF locked = ColorOf(colors, kColorLockedCursor);
  MarkerPlot(dc, kFreeCursor, 8, cursor, 4);
  MarkerPlot(dc, kPercentMarker, 12, ColorOf(colors, kColorTrace1), 4);
  MarkerPlot(dc, kLockedCursor, 15, locked, 4);
  for (int i = 0; i < 5; ++i) {
    // The time goes into the record before its plot is made. Preset i uses marker kDelayPreset0 +
    // i and colour kColorRefA + i, so both enumerations must keep five consecutive entries.
    SetDelayPresetTime(i, app->DelayPresets()[i].m_time);
    MarkerPlot(dc, kDelayPreset0 + i, 20, ColorOf(colors, kColorRefA + i), 4);
  }
  MarkerPlot(dc, kTimeWindowMarker, 17, ColorOf(colors, kColorTimeWindow), 6);
  MarkerPlot(dc, kImpulseZoom0, 11, cursor, 4);
  MarkerPlot(dc, kImpulseZoom0 + 1, 11, cursor, 4);
  MarkerPlot(dc, kOverviewRange, 26, 0x800080, 4);
  MarkerPlot(dc, kDecayLine, 28, cursor, 4);
  MarkerPlot(dc, kLockedMarker2, 16, locked, 4);
  MarkerPlot(dc, kLockedMarker3, 15, locked, 4);
  MarkerPlot(dc, kHarmonicCursor, 11, ColorOf(colors, kColorHarmonicCursor), 4);
  for (int i = 0; i < kNcCurves; ++i) {
    ncPlot[i] = WGScatterPlot(graph, dc, ncSet[i], 0, cursor, 0, 0, 0);
    WGChangePlotType(graph, ncPlot[i], 3);
    WGChangeLineColor(graph, ncPlot[i], cursor, 0);
    WGShowObject(graph, ncPlot[i], 0);
    // The names run from NC-15 at i = 0 to NC-65 at i = 10, so the rows of kNcCurveLevels must be
    // in that order.
    const std::string name = "NC-" + std::to_string(15 + 5 * i);
    ncLabel[i] = WGLineLabel(graph, dc, ncPlot[i], xAxis, yAxis, name.c_str(), 8001, kNcCurveLevels[i][7], TA_BASELINE, 0);
    WGSetTextBkgd(graph, ncLabel[i], ColorOf(colors, kColorGraphBackground), OPAQUE);
  }
  const int lineWidth = scheme ? scheme->m_lineWidth : 0;
  // WGLinePlot is given no colour or width, so the line style set just before it decides both;
  // hence the second change ahead of the response curve.
  WGSetLineStyle(graph, dc, 0, lineWidth, cursor);
  for (WORD& curve : deviceCurvePlot) {
    curve = WGLinePlot(graph, dc, emptySet, 0, 0);
    WGShowObject(graph, curve, 0);
  }
  WGSetLineStyle(graph, dc, 0, lineWidth, ColorOf(colors, kColorEqCurveComposite));
  responsePlot = WGLinePlot(graph, dc, responseSet, 0, 0);
  WGShowObject(graph, responsePlot, 0);
  // Two parallel tables indexed by handle. Entries 0 to 6 are one group in the grid colour; 7 to
  // 14 repeat the same types and sizes in the cursor colour, with one extra entry at 11 for the
  // current handle.
  static const int kHandleTypes[kHandleMarkers] = {4, 25, 24, 21, 22, 23, 3, 4, 25, 24, 21, 4, 22, 23, 3};
  static const int kHandleSizes[kHandleMarkers] = {4, 8, 8, 6, 10, 10, 8, 4, 8, 8, 6, 8, 10, 10, 8};
  for (int i = 0; i < kHandleMarkers; ++i) {
    const COLORREF c = i < 7 ? ColorOf(colors, kColorGrid) : cursor;
    const int set = i == 11 ? handleSet : emptySet;  // the current handle has its own point
    handlePlot[i] = WGScatterPlot(graph, dc, set, kHandleTypes[i], c, kHandleSizes[i], 0, 0);
    WGShowObject(graph, handlePlot[i], 0);
  }
  // The axis style is put back so that objects created later do not inherit the response curve's
  // colour.
  WGSetLineStyle(graph, dc, 0, 1, ColorOf(colors, kColorAxis));
}

int Graphs::SetTrace(int slot, int plotType, int, double* x, double* y, long points, COLORREF colour, int show,
                     int redraw) {
  _log(128, "Graphs::SetTrace %d lpX = %lx lpX[0] = %f, lpY=%lx lpY[0]=%f numpoints=%ld\n", slot,
       (unsigned long)(uintptr_t)x, x ? x[0] : -999.0, (unsigned long)(uintptr_t)y, y ? y[0] : -999.0, points);
  // A plot id of 0 means the graph is not built yet; nothing is changed in that case.
  if (slot < 0 || slot >= kDisplaySlots || !tracePlot[slot]) return -1;
  // Empties the slot first, which frees the previous set, leaves the slot blank if the new set
  // cannot be made, and marks the view for repainting.
  ClearTrace(slot);
  const WORD plot = tracePlot[slot];
  // Missing arrays or a count of zero or less give 0 and share the failure path below. Longer
  // traces are cut: of 100,000 points the first 65,535 are bound.
  const int set = (x && y && points > 0) ? WGDefineDataSetPtr("", x, y, static_cast<int>(std::min(points, 65535L))) : 0;
  if (!set) {
    _log(1, "Graphs::SetTrace DefineDataSet failed\n");
    WGReconnectDataSet(graph, plot, emptySet);
    return -1;
  }
  traceSet[slot] = set;
  // With show 0 the set is kept in traceSet while the plot stays on emptySet, so making the plot
  // visible later is not enough to show the data.
  if (show) WGReconnectDataSet(graph, plot, set);
  WGShowObject(graph, plot, show);
  // A plotType of -1 leaves the plot's type, colour and widths as they were.
  if (plotType != -1) {
    WGChangePlotType(graph, plot, plotType);
    KaAppServices* app = App();
    if (plotType == 3) {
      WGChangeLineColor(graph, plot, colour, 0);
      WGChangeLineWidth(graph, plot, scheme ? scheme->m_lineWidth : 0, 0);
      WGToggleSpline(graph, plot, 0);
    } else if (plotType == 5) {
      WGChangeMarkerColor(graph, plot, colour);
      // The marker depends on the display at the time of this call; a later change between phase
      // and another display needs the trace bound again.
      WGChangeMarkerType(graph, plot, IsPhase() ? 0 : 10, 0, 1);
    } else if (Graphs::IsBarPlotType(plotType)) {
      WGChangeLineWidth(graph, plot, 0, 0);
      WGChangeMarkerColor(graph, plot, colour);
      WGChangeMarkerType(graph, plot, 0, 1, 2);
      WGChangeHatchStyle(graph, plot, app->m_octaveBarType == 1 ? -2 : -1, 0);
    }
  }
  (void)redraw;  // the next refresh draws it: plots are drawn only into the view's off-screen copy
  return 0;
}

void Graphs::ClearTrace(int slot) {
  _log(128, "Graphs::ClearTrace %d\n", slot);
  if (slot >= 0 && slot < kDisplaySlots && tracePlot[slot] && graph) {
    // The plot is moved to emptySet before the trace's set is freed, so it never refers to a freed
    // set.
    WGReconnectDataSet(graph, tracePlot[slot], emptySet);
    WGShowObject(graph, tracePlot[slot], 0);
    if (traceSet[slot]) WGFreeDataSet(traceSet[slot], 0);
    traceSet[slot] = 0;
  }
  InvalidateViewExtent();
}

// Bit 0 of the mask stands for pane 1 and bit 1 for pane 2: mask 2 gives 1 on pane 2 and 0 on pane
// 1, mask 3 gives 1 on both. In impulse mode the answer is 0 for every mask, and IsImpulseMain and
// IsImpulseOverview tell the panes apart instead.
int Graphs::ShowsDisplay(int mask) const {
  if (App()->m_bImpulse) return 0;
  return (pane == 1 && (mask & 1)) || (pane == 2 && (mask & 2)) ? 1 : 0;
}
int Graphs::IsRta() const { return ShowsDisplay(App()->ShowsRta()); }
int Graphs::IsSpectrograph() const { return ShowsDisplay(App()->ShowsSpectrograph()); }
int Graphs::IsSplHistory() const { return ShowsDisplay(App()->ShowsSplHistory()); }
int Graphs::IsDeviceControl() const { return ShowsDisplay(App()->ShowsControl()); }
int Graphs::IsMagnitude() const { return ShowsDisplay(App()->ShowsMagnitude()); }
int Graphs::IsPhase() const { return ShowsDisplay(App()->ShowsPhase()); }
int Graphs::IsImpulseMain() const { return App()->m_bImpulse && pane == 1 ? 1 : 0; }
int Graphs::IsImpulseOverview() const { return App()->m_bImpulse && pane == 2 ? 1 : 0; }

void Graphs::ShowNcCurves(int show) {
  if (!graph) return;
  for (WORD plot : ncPlot)
    if (plot) WGShowObject(graph, plot, show);
}

void Graphs::SwapSlots(Graphs& other) {
  // Both graphs create their plots in the same order, so a slot's plot has
  // the same id in both; the data sets and their visibility change sides.
  for (int slot = 0; slot < kDisplaySlots; ++slot) {
    ObjDesc* mine = graph ? GetObjDesc(graph, tracePlot[slot], nullptr) : nullptr;
    ObjDesc* theirs = other.graph ? GetObjDesc(other.graph, other.tracePlot[slot], nullptr) : nullptr;
    // Both visibilities are read before either plot is touched, since showing or hiding one would
    // overwrite the value the other side needs.
    const int myShown = mine ? mine->bVisible : 0, theirShown = theirs ? theirs->bVisible : 0;
    // The tables are exchanged even when one graph is not built; only the re-binding is skipped
    // there. If this slot holds a shown trace and the other is empty, this plot ends hidden on its
    // own emptySet and the other shows the trace. Plot types and colours stay where they are.
    std::swap(traceSet[slot], other.traceSet[slot]);
    if (mine) {
      WGReconnectDataSet(graph, tracePlot[slot], traceSet[slot] ? traceSet[slot] : emptySet);
      WGShowObject(graph, tracePlot[slot], traceSet[slot] ? theirShown : 0);
    }
    if (theirs) {
      WGReconnectDataSet(other.graph, other.tracePlot[slot], other.traceSet[slot] ? other.traceSet[slot] : other.emptySet);
      WGShowObject(other.graph, other.tracePlot[slot], other.traceSet[slot] ? myShown : 0);
    }
  }
  InvalidateViewExtent();
}

void Graphs::SetDelayPresetTime(int i, double ms) {
  // Before the axis exists this is false and the time is stored unchanged, so BuildPlots sets the
  // presets again once the axis is there.
  const bool logX = graph && xAxis && WGGetAxisScale(graph, xAxis) == 1;
  // Written as !(ms > 0) so that negative times and NaN are treated like 0. On a linear axis 0 ms
  // is kept as it is.
  markers[kDelayPreset0 + i].x[0] = logX && !(ms > 0) ? TQ_NO_DATA : ms;
}

// Changes the record only; the caller sees to the repaint and to any read-out text.
void Graphs::ResetCursor() {
  MarkerRecord& m = markers[kFreeCursor];
  m.shown = 0;
  m.x[0] = m.y[0] = TQ_NO_DATA;
}
