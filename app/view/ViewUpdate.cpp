// The refresh cycle: the one place where new measurement data reaches the
// screen. The inputs process their new frames, the display traces follow,
// and each visible graph the new data reaches is drawn into its window's plot
// rectangle.
#include <nc_rating.h>
#include <tqlog.h>
#include <win32/crt.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "Graphs.h"
#include "ImpulseDrawing.h"
#include "KaView.h"
#include "Page1.h"
#include "PlotEdges.h"
#include "RtaNoteMarker.h"
#include "ViewColors.h"
#include "ViewState.h"

#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <Presets.h>
#include <KaAppPeers.h>
#include <ka_trace.h>
#include <kainput.h>
#include <safe_log.h>

namespace {

KaAppServices* App() { return KaApp(); }

constexpr int kLiveInput = 0;       // the live input in the application's input table
constexpr int kInputEntries = 11;   // the live input and the ten reference inputs
constexpr int kLiveTraceSlots = 10; // display traces 0..9 are the ones recomputed per frame
constexpr int kTimedSpectrumLog = 3;  // the timed measurement's type that logs the spectrum


// A trace the graphs can draw: bound to an input, shown somewhere, with data.
bool TraceHasData(const CKaTrace* trace) {
  return trace && trace->input && trace->flags && trace->graphs && trace->input->HasNewData() &&
         trace->numPoints > 0 && !trace->y.empty();
}

// The power-comparator log: one line per interval while the spectrum runs.
void LogPowerComparator(KaAppServices* app) {
  static time_t lastLine = 0;
  if (!app->m_bRunning || !app->m_bPowerComparatorMode || app->IsTransferMode() || app->m_bImpulse) return;
  const time_t now = time(nullptr);
  if (now - lastLine < app->m_powerFileInterval / 1000) return;
  FILE* file = w32_fopen(app->m_powerFilePath, "a");
  if (!file) return;
  lastLine = now;
  struct tm local;
  localtime_r(&now, &local);
  const CKaTrace* trace = app->m_pTraces[app->m_liveChannel ? 1 : 0];
  const double v = trace ? trace->ratio : 0.0;
  // A ratio of 0 would print minus infinity: the safe logarithm keeps it finite.
  fprintf(file, "%.2hd:%.2hd:%.2hd:  %d%%  %.1fdB\n", static_cast<short>(local.tm_hour),
          static_cast<short>(local.tm_min), static_cast<short>(local.tm_sec), static_cast<int>(v * 100),
          10.0 * safeLog10(v));
  fclose(file);
}

}  // namespace

// The drawing of one graph of one refresh.
class ViewRefresh {
public:
  ViewRefresh(CKaView& view, KaAppServices& app, HDC printDC, int extentWasValid, bool forced)
      : view(view), app(app), printDC(printDC), extentWasValid(extentWasValid), forced(forced) {}

  void Draw(Graphs* graph);

private:
  bool ChangesWithData(Graphs* g) const;
  bool OnlyTracesChange(Graphs* g) const;
  std::optional<RECT> ChangedBand(Graphs* g);
  void BlankZeroHz();
  void DrawTraces(Graphs* g, HDC dc, short* top, short* bottom, bool* banded);
  int FastPlots(Graphs* g, WORD* plots) const;
  bool UsesFastPath(Graphs* g) const;
  int DrawnPlots(Graphs* g, WORD* plots) const;
  bool MeasureDrawnPlots(Graphs* g, HDC dc);
  bool FastPath(Graphs* g, HDC dc, short* top, short* bottom);
  void NoteBand(Graphs* g, bool haveBand, short top, short bottom);
  std::string HeadlineTexts(Graphs* g, std::string* headline, std::string* left) const;
  void DrawCoherence(Graphs* g, HDC dc);
  bool ThresholdLineShown(Graphs* g) const;
  void DrawThresholdLine(Graphs* g, HDC dc);
  void DrawHeadline(Graphs* g, HDC dc);
  void DrawDeviceCurves(Graphs* g, HDC dc);
  void DrawNcReadouts(Graphs* g, HDC dc);
  static void BlankReadouts(Graphs* g, int from);
  void DrawCursors(Graphs* g, HDC dc);
  RECT crosshair{};  // the area the free cursor's crosshair covered in the graph drawn last
  bool measured = false;  // the fast path's points of the graph being drawn were converted for its band
  // The plots drawn one by one outside the fast path, measured before they
  // are drawn: those that draw something, and the band they reach together.
  bool plotsMeasured = false;
  WORD measuredPlots[kDisplaySlots] = {};
  int measuredCount = 0;
  short measuredTop = 0, measuredBottom = 0;

  CKaView& view;
  KaAppServices& app;
  HDC printDC;
  int extentWasValid;
  bool forced;  // asked for (a command, a paint): everything is drawn
};

// Whether what the graph shows can change with new measurement data: a live
// trace bound to it, the phase and magnitude displays, cursors and markers
// that follow the data, read-outs computed from it, the device's curves. A
// graph with none of these (the empty control display beside the RTA) looks
// the same after a data tick: every change of its own comes with a forced
// refresh or a paint.
bool ViewRefresh::ChangesWithData(Graphs* g) const {
  if (app.m_bImpulse || app.m_bNcMode || app.m_bShowNcCurves) return true;
  // The free cursor (its crosshair, its note) where the mouse is in this graph; the locked cursor; the threshold.
  if (g->FreeX() != TQ_NO_DATA || ViewState().lockedShown || g->MarkerAt(Graphs::kPercentMarker).shown) return true;
  if (g->IsPhase() || g->IsMagnitude()) return true;
  if (app.IsEqCurveShown() && g->IsDeviceControl()) return true;
  // The traces DrawTraces would draw on this graph's pane.
  for (int t = 0; t < kLiveTraceSlots; ++t) {
    const CKaTrace* trace = app.m_pTraces[t];
    if (g->TraceSet(t) && TraceHasData(trace) && (trace->graphs & (1 << (g->Pane() - 1)))) return true;
  }
  return false;
}

// Whether the traces are all that changes with new data: no cursor, marker,
// read-out, coherence or device curve of the graph follows the data (the
// free cursor's crosshair shows only while the mouse is in the graph).
bool ViewRefresh::OnlyTracesChange(Graphs* g) const {
  if (app.m_bImpulse || app.m_bNcMode || app.m_bShowNcCurves) return false;
  if (g->FreeX() != TQ_NO_DATA || ViewState().lockedShown || ThresholdLineShown(g)) return false;
  if (g->IsMagnitude() && app.IsCoherenceTraceShown()) return false;
  return !(app.IsEqCurveShown() && (g->IsMagnitude() || g->IsDeviceControl()));
}

// On a data tick where only the traces change, the picture outside the band
// they covered last time and cover now stays as it is: the band (device
// pixels, within the plot) is all that is drawn again. Anything else, and
// the first refresh after a change, draws the whole plot.
std::optional<RECT> ViewRefresh::ChangedBand(Graphs* g) {
  const int pane = g->Pane() - 1;
  if (forced || printDC || !extentWasValid || !view.fastOk || pane < 0 || pane > 1 || !OnlyTracesChange(g))
    return std::nullopt;
  const CKaView::Extent& last = view.lastExtent[pane];
  std::string headline, left;
  if (!last.tracesOnly || last.serial + 1 != view.refreshSerial || HeadlineTexts(g, &headline, &left) != last.headline)
    return std::nullopt;
  BlankZeroHz();
  GrDesc* desc = g->Desc();
  HDC measure = CreateCompatibleDC(nullptr);
  short top = 0, bottom = 0;
  if (UsesFastPath(g)) {
    WORD plots[kLiveTraceSlots];
    const int count = FastPlots(g, plots);
    if (Graphs::IsBarPlotType(WGGetPlotType(desc, plots[0])))
      WGMeasureBarPlots(desc, plots, count, measure, &top, &bottom);
    else
      WGMeasureLinePlots(desc, plots, count, measure, &top, &bottom);
    measured = true;
  } else if (MeasureDrawnPlots(g, measure)) {
    top = measuredTop;
    bottom = measuredBottom;
  } else {
    DeleteDC(measure);
    return std::nullopt;
  }
  RECT band{desc->rcPlot.left, std::min(last.top, top), desc->rcPlot.right, std::max(last.bottom, bottom)};
  MapGraph(desc, measure);
  LPtoDP(measure, reinterpret_cast<POINT*>(&band), 2);
  DeleteDC(measure);
  if (band.top > band.bottom) std::swap(band.top, band.bottom);
  // A pixel more on each side for rounding; the band's last row included.
  const RECT plot = plot_edges::PlotPixels(desc);
  return RECT{plot.left, std::max(plot.top, band.top - 1), plot.right, std::min(plot.bottom, band.bottom + 2)};
}

// No bar at 0 Hz in narrow band.
void ViewRefresh::BlankZeroHz() {
  const int scale = app.IsTransferMode() ? app.m_xScaleT : app.m_xScale;
  if (scale != 0 && scale != 1) return;
  for (CKaTrace* trace : app.m_pTraces)
    if (trace && !trace->y.empty()) trace->y[0] = TQ_NO_DATA;
}

// The live traces the fast path draws on the graph, in front first; none
// when it does not apply (traces of different rates or sizes).
int ViewRefresh::FastPlots(Graphs* g, WORD* plots) const {
  const short* list = app.IsTransferMode() ? app.m_mruXfer : app.m_mruSpec;
  int count = 0;
  double rate = -1;
  int bins = -1;
  bool drawnAlready[kDisplaySlots] = {};
  for (int i = 0; i < 10; ++i) {
    const int t = list[i];
    if (t < 0 || t >= kDisplaySlots || drawnAlready[t]) continue;
    const CKaTrace* trace = app.m_pTraces[t];
    if (!g->TraceSet(t) || !TraceHasData(trace) || !(trace->graphs & (1 << (g->Pane() - 1)))) continue;
    drawnAlready[t] = true;
    if (rate < 0) {
      rate = trace->input->GetSampleRate();
      bins = trace->numPoints;
    } else if (trace->input->GetSampleRate() != rate || trace->numPoints != bins) {
      return 0;
    }
    plots[count++] = g->TracePlot(t);
  }
  return count;
}

bool ViewRefresh::UsesFastPath(Graphs* g) const {
  WORD plots[kLiveTraceSlots];
  return view.fastOk && !app.IsTransferMode() && !app.m_bImpulse && !app.m_bNcMode && FastPlots(g, plots) > 0;
}

// The plots drawn one by one outside the fast path, in the order they are
// drawn (the front one last).
int ViewRefresh::DrawnPlots(Graphs* g, WORD* plots) const {
  const bool transfer = app.IsTransferMode();
  const short* list = transfer ? app.m_mruXfer : app.m_mruSpec;
  bool drawn[kDisplaySlots] = {};
  int count = 0;
  if (g->IsPhase()) {
    for (int i = 9; i >= 0; --i) {
      const int t = list[i];
      if (t < 0 || t >= kDisplaySlots || t == 1 || t == 8 || t == 9) continue;
      const int slot = t == 0 ? 10 : t + 9;
      if (slot >= kDisplaySlots || drawn[slot] || !g->TraceSet(slot)) continue;
      drawn[slot] = true;
      plots[count++] = g->TracePlot(slot);
    }
    return count;
  }
  for (int i = 9; i >= 0; --i) {
    const int t = list[i];
    if (t < 0 || t >= kDisplaySlots || drawn[t] || (transfer && t == 0)) continue;
    const CKaTrace* trace = app.m_pTraces[t];
    if (!g->TraceSet(t) || !TraceHasData(trace) || !(trace->graphs & (1 << (g->Pane() - 1)))) continue;
    drawn[t] = true;
    plots[count++] = g->TracePlot(t);
  }
  return count;
}

// Converts the points of the plots drawn one by one and finds the band they
// reach together (logical); false when none of them draws anything.
bool ViewRefresh::MeasureDrawnPlots(Graphs* g, HDC dc) {
  WORD plots[kDisplaySlots];
  const int count = DrawnPlots(g, plots);
  plotsMeasured = true;
  measuredCount = 0;
  for (int i = 0; i < count; ++i) {
    short top = 0, bottom = 0;
    if (!WGMeasurePlot(g->Desc(), plots[i], dc, &top, &bottom)) continue;
    measuredTop = measuredCount == 0 ? top : std::min(measuredTop, top);
    measuredBottom = measuredCount == 0 ? bottom : std::max(measuredBottom, bottom);
    measuredPlots[measuredCount++] = plots[i];
  }
  return measuredCount > 0;
}

bool ViewRefresh::FastPath(Graphs* g, HDC dc, short* top, short* bottom) {
  WORD plots[kLiveTraceSlots];
  const int count = FastPlots(g, plots);
  if (count == 0) return false;
  // Banded traces are bar plots (the tallest bar of each band in front, and the
  // bar broadcast rides on them); fine resolution is drawn column by column.
  // Points converted for the band are drawn as they are.
  const BOOL recalc = measured ? FALSE : TRUE;
  if (Graphs::IsBarPlotType(WGGetPlotType(g->Desc(), plots[0])))
    WGRedrawBarPlots(g->Desc(), plots, count, dc, top, bottom, recalc);
  else
    WGRedrawLinePlots(g->Desc(), plots, count, dc, top, bottom, recalc);
  return true;
}

void ViewRefresh::DrawTraces(Graphs* g, HDC dc, short* top, short* bottom, bool* haveBand) {
  const bool transfer = app.IsTransferMode();
  BlankZeroHz();
  if ((app.m_bShowNcCurves || app.m_bNcMode) && !transfer) {
    for (int i = 0; i < Graphs::kNcCurves; ++i) WGRedrawPlot(g->Desc(), g->NcPlot(i), dc, 1, 0);
    if (app.m_bNcMode) DrawNcReadouts(g, dc);
  }
  // Outside NC mode the read-outs below the headline hold no rating.
  if (!app.m_bNcMode || transfer) BlankReadouts(g, 1);
  if (UsesFastPath(g) && FastPath(g, dc, top, bottom)) {
    *haveBand = true;
    return;
  }
  // Each plot is measured before it is drawn, for the band of the next
  // refresh; its points, converted for that, are drawn as they are.
  if (!plotsMeasured) MeasureDrawnPlots(g, dc);
  for (int i = 0; i < measuredCount; ++i) {
    _log(256, "calling WGRedrawPlot - plot %d\n", measuredPlots[i]);
    WGRedrawPlot(g->Desc(), measuredPlots[i], dc, FALSE, 0);
  }
  if (measuredCount > 0) {
    *top = measuredTop;
    *bottom = measuredBottom;
    *haveBand = true;
  }
}

void ViewRefresh::DrawCoherence(Graphs* g, HDC dc) {
  if (!g->IsMagnitude() || !app.IsCoherenceTraceShown()) return;
  view.fillCoherenceTrace();
  const CKaTrace* trace = app.m_pTraces[app.GetCoherenceTraceIndex(app.m_bForceLiveCoherence)];
  if (!trace || !trace->input || !trace->input->HasNewData() || !g->TraceSet(0)) return;
  _log(256, "calling WGRedrawPlot - Coherence\n");
  WGRedrawPlot(g->Desc(), g->TracePlot(0), dc, 1, 7);
}

// The threshold line of the live channel it belongs to (channel 1, or
// channel 0 with the inputs swapped) while the RTA is shown.
bool ViewRefresh::ThresholdLineShown(Graphs* g) const {
  const MarkerRecord& m = g->MarkerAt(Graphs::kPercentMarker);
  const int channel = ViewState().flipTransferInputs ? 0 : 1;
  return app.ShowsRta() && app.m_atPercent >= 1 && ViewState().showInput[channel] && m.plot && m.shown;
}

void ViewRefresh::DrawThresholdLine(Graphs* g, HDC dc) {
  if (ThresholdLineShown(g)) WGRedrawPlot(g->Desc(), g->MarkerAt(Graphs::kPercentMarker).plot, dc, 1, 0);
}

std::string CKaView::headlineOf(Graphs* g, std::string* warning) {
  KaAppServices* app = App();
  std::string text;
  if (warning) warning->clear();
  if (g->IsMagnitude()) {
    text = "MAGNITUDE";
    if (app->m_bInstantaneousT) text += " [INST]";
    if (app->m_bPaused) text += " [PAUSED]";
    if (app->m_pPeers->IsSubtractMode()) {
      CString label;
      app->GetRefRegisterLabel(label);
      char sub[40];
      snprintf(sub, sizeof sub, "[Sub %s] ", static_cast<LPCTSTR>(label));
      text += sub;
    }
    if (ViewState().flipTransferInputs) text += "[Swap] ";
    if (warning && app->m_bLinearTransfer && app->m_zCalibRShunt < 0)
      *warning = "  WARNING:  Not Calibrated for Impedance Measurement! ";
  } else if (g->IsPhase()) {
    text = "PHASE";
    if (app->m_bInstantaneousT) text += " [INST]";
    if (app->m_bPaused) text += " [PAUSED]";
  } else if (g->IsDeviceControl()) {
    text = "CONTROL";
  } else {
    text = "RTA";
    if (app->m_bInstantaneous) text += " [INST]";
    if (app->m_bPaused) text += " [PAUSED]";
  }
  return text;
}

// The headline and the left read-out beside it; returned joined, as a
// refresh compares them with the ones it drew last.
std::string ViewRefresh::HeadlineTexts(Graphs* g, std::string* headline, std::string* left) const {
  *headline = view.headlineOf(g, left);
  if (app.IsEqCurveShown() && (g->IsMagnitude() || g->IsDeviceControl()) && app.EqHost()) {
    char line[600];
    snprintf(line, sizeof line, "%s - %s%s", app.m_lastDev, app.m_lastChannel,
             static_cast<LPCTSTR>(app.EqHost()->GetTitleText()));
    *left = line;
  }
  return *headline + '\n' + *left;
}

void ViewRefresh::DrawHeadline(Graphs* g, HDC dc) {
  GrDesc* desc = g->Desc();
  std::string headline, left;
  const std::string drawn = HeadlineTexts(g, &headline, &left);
  if (const int pane = g->Pane() - 1; pane >= 0 && pane <= 1) view.lastExtent[pane].headline = drawn;
  if (headline.empty() || !g->Readout(0) || !g->LeftReadout()) return;
  const COLORREF* colors = g->Colors();
  WGChangeGraphBackgnd(desc, ColorOf(colors, kColorPlot));
  WGChangeString(desc, g->Readout(0), headline.c_str(), 0);
  WGChangeTextColor(desc, g->Readout(0), ColorOf(colors, kColorCursor));
  WGRedrawText(desc, g->Readout(0), dc, nullptr);
  WGChangeString(desc, g->LeftReadout(), left.empty() ? " " : left.c_str(), 0);
  WGChangeTextColor(desc, g->LeftReadout(), ColorOf(colors, kColorCursor));
  WGRedrawText(desc, g->LeftReadout(), dc, nullptr);
  WGChangeGraphBackgnd(desc, ColorOf(colors, kColorGraphBackground));
}

// The external device over the traces: the selected filter's own curve, the
// calculated EQ curve and the handles of the filters and edges, each as
// Graphs::updateFilters left it shown or hidden.
void ViewRefresh::DrawDeviceCurves(Graphs* g, HDC dc) {
  if (!app.IsEqCurveShown() || !(g->IsMagnitude() || g->IsDeviceControl())) return;
  GrDesc* desc = g->Desc();
  // The slots without a filter, edge or marker of their kind hold the empty set, which draws nothing.
  const int empty = g->EmptySet();
  const auto redraw = [desc, dc, empty](WORD plot) {
    const ObjDesc* object = plot ? GetObjDesc(desc, plot, nullptr) : nullptr;
    if (object && object->bVisible && reinterpret_cast<const PlotObj*>(object)->nDataSet != empty)
      WGRedrawPlot(desc, plot, dc, 1, 0);
  };
  for (int i = 0; i < DeviceOverlay::kCurves; ++i) redraw(g->DeviceCurvePlot(i));
  redraw(g->ResponsePlot());
  for (int i = 0; i < Graphs::kHandleMarkers; ++i) redraw(g->HandlePlot(i));
}

// In NC mode each live trace of this graph shows its rating below the
// headline, one right read-out each, in the trace's colour.
void ViewRefresh::DrawNcReadouts(Graphs* g, HDC dc) {
  GrDesc* desc = g->Desc();
  const COLORREF* colors = g->Colors();
  int next = 1;
  WGChangeGraphBackgnd(desc, ColorOf(colors, kColorPlot));
  for (int t = 0; t < 10 && next < Graphs::kReadouts; ++t) {
    const CKaTrace* trace = app.m_pTraces[t];
    const WORD readout = g->Readout(next);
    if (!readout || !g->TraceSet(t) || !TraceHasData(trace) || !(trace->graphs & (1 << (g->Pane() - 1)))) continue;
    double levels[kNcBands];
    ncTraceLevels(trace, levels);
    const std::string text = " " + ncRatingText(ncRatingOf(levels)) + " ";
    WGChangeString(desc, readout, text.c_str(), 0);
    WGChangeTextColor(desc, readout, ColorOf(colors, CKaView::traceColorIndex(t)));
    WGRedrawText(desc, readout, dc, nullptr);
    ++next;
  }
  WGChangeGraphBackgnd(desc, ColorOf(colors, kColorGraphBackground));
  BlankReadouts(g, next);
}

void ViewRefresh::BlankReadouts(Graphs* g, int from) {
  for (int i = from; i < Graphs::kReadouts; ++i) {
    const WORD readout = g->Readout(i);
    const char* text = readout ? WGGetString(g->Desc(), readout, 0) : nullptr;
    if (text && std::strcmp(text, " ") != 0) WGChangeString(g->Desc(), readout, " ", 0);
  }
}

// The locked cursor and its harmonic markers over the traces.
void ViewRefresh::DrawCursors(Graphs* g, HDC dc) {
  crosshair = RECT{};
  if (app.m_bShowCursorAlways && g->MarkerAt(Graphs::kFreeCursor).plot)
    WGRedrawCrosshair(g->Desc(), g->MarkerAt(Graphs::kFreeCursor).plot, dc, &crosshair);
  if (!ViewState().lockedShown) return;
  if (!app.m_bImpulse && app.m_bHarmonicsShown && g->MarkerAt(Graphs::kHarmonicCursor).plot)
    WGRedrawPlot(g->Desc(), g->MarkerAt(Graphs::kHarmonicCursor).plot, dc, 1, 0);
  if (!g->IsImpulseOverview() && g->MarkerAt(Graphs::kLockedCursor).plot)
    WGRedrawPlot(g->Desc(), g->MarkerAt(Graphs::kLockedCursor).plot, dc, 1, 0);
}

// The band of the traces drawn by the fast path, kept for the next refresh.
void ViewRefresh::NoteBand(Graphs* g, bool haveBand, short top, short bottom) {
  if (!haveBand) return;
  view.extentValid = 1;
  const int pane = g->Pane() - 1;
  if (pane < 0 || pane > 1) return;
  CKaView::Extent& noted = view.lastExtent[pane];
  noted.top = top;
  noted.bottom = bottom;
  noted.crosshair = crosshair;
  noted.serial = view.refreshSerial;
  noted.tracesOnly = OnlyTracesChange(g) && crosshair.left == crosshair.right && crosshair.top == crosshair.bottom;
}

void ViewRefresh::Draw(Graphs* g) {
  GrDesc* desc = g->Desc();
  if (!desc || !g->IsBuilt()) return;
  // On a data tick after a complete refresh, a graph the data does not reach keeps its picture.
  if (!forced && !printDC && extentWasValid && !ChangesWithData(g)) return;
  const COLORREF* colors = g->Colors();
  HWND window = WGGetGraphWindow(desc);
  HDC dc = printDC;
  measured = false;
  plotsMeasured = false;
  measuredCount = 0;
  if (!printDC) {
    // Drawn straight into the window, clipped to the plot rectangle (or the
    // band of it that changed): the window's picture reaches the screen only
    // when the DC is released, so nothing half drawn shows, and only what
    // was drawn is handed on.
    const std::optional<RECT> band = ChangedBand(g);
    const RECT plot = band ? *band : plot_edges::PlotPixels(desc);
    HRGN area = CreateRectRgn(plot.left, plot.top, plot.right, plot.bottom);
    dc = GetDCEx(window, area, DCX_INTERSECTRGN);
    DeleteObject(area);
    if (!dc) return;
    HBRUSH fill = CreateSolidBrush(ColorOf(colors, kColorPlot));
    FillRect(dc, &plot, fill);
    DeleteObject(fill);
  }
  WGRedrawAxes(desc, g->YAxis(), g->XAxis(), dc);
  short top = 0, bottom = 0;
  bool haveBand = false;
  if (!app.m_bImpulse) {
    DrawTraces(g, dc, &top, &bottom, &haveBand);
    DrawThresholdLine(g, dc);
    DrawCoherence(g, dc);
    DrawHeadline(g, dc);
    DrawDeviceCurves(g, dc);
  } else {
    impulse_drawing::DrawReadoutsAndImpulse(g, dc);
  }
  DrawCursors(g, dc);
  if (app.m_bImpulse) impulse_drawing::DrawMarkers(g, dc);
  // A band copied after the fast path reaches down over the note's box.
  if (const std::optional<LONG> boxTop = DrawRtaNoteMarker(g, dc, app); boxTop && haveBand) {
    top = static_cast<short>(std::min<LONG>(top, *boxTop));
    bottom = static_cast<short>(std::max<LONG>(bottom, desc->rcPlot.bottom));
  }
  if (!printDC) {
    NoteBand(g, haveBand, top, bottom);
    ReleaseDC(window, dc);
  }
}

void CKaView::Update(int force, HDC printDC) {
  _log(128, "CKaView::Update data\n");
  KaAppServices* app = App();
  if (!app) return;
  CKaInput* live = app->m_pInputs[kLiveInput];
  ViewRunState& state = ViewState();
  if (state.calibrating && live && !live->IsCalibrating()) {
    _log(128, "Update data: Done Calibrating\n");
    state.calibrating = 0;
  }
  LogPowerComparator(app);
  // The engine computes with the settings as the commands left them.
  app->SyncEngineSettings();
  if (busy) {
    _log(128, "Update data: prevent\n");
    return;
  }
  int newData = 0;
  if (!force) {
    if (app->m_bPaused) {
      newData = 1;
    } else if (app->m_bRunning) {
      for (int i = 0; i < kInputEntries; ++i) {
        CKaInput* input = app->m_pInputs[i];
        if (input && input->GetType() != CKaInput::kTypeReference && input->Process()) newData = 1;
      }
    }
  }
  const bool inMenu = app->m_pPeers->IsInMenu() != 0;
  // Held by a dialog, a menu, a message box or a print's preview (a print
  // draws through here with force or its DC; the timer's refresh under it is held too).
  const bool held = (app->m_bBusy || inMenu || printing) && !(printing && (force || printDC));
  if (held) {
    _log(128, "Update data: paused\n");
    // A timed measurement goes on underneath: what it logs and the history it
    // leaves are taken from every frame, only the drawing waits.
    if (newData && app->IsTimedRunning(0)) measureWhileHeld();
    // A repaint under a dialog, a menu or a print's message: the history
    // displays keep their pictures (no refresh brings them back while paused).
    if (force) showHeldHistoryImages();
    return;
  }
  if (app->m_bRunning && !newData) fastOk = 0;
  if (!newData && !force) {
    // Nothing was drawn: the band of the last refresh is still the one on the screen.
    fastOk = 1;
    _log(128, "Update data: exit\n");
    return;
  }
  const int extentWasValid = extentValid;
  extentValid = 0;
  ++refreshSerial;
  if (app->ShowsSpectrograph() || app->ShowsSplHistory()) {
    if (printing && printDC) {
      printLiveSpec(printDC);
      printLiveSPLHist(printDC);
    } else if (!app->m_bBusy && !inMenu) {
      plotLiveSpec(newData);
      plotLiveSPLHist(newData);
      if (app->m_bSnapCursor) retrackCursor(0);
      if (app->m_bShowCursorAlways) updateReadout();
    } else {
      showHeldHistoryImages();
    }
  }
  if (app->ShowsOnlyHistory()) {
    _log(128, "Update data: time slide only\n");
    return;
  }
  bool traceChanged = false;
  // A print draws the traces as the screen shows them: no frame reaches them
  // (the peak holds would start over from a frame taken while the print's
  // dialogs held the program, the free cursor follow the mouse into the page's layout).
  if (!app->m_bImpulse && !app->m_bPaused && !printing) {
    traceChanged = newLiveTraces();
    if (Graphs* phase = page1 ? page1->GetPhaseGraph() : nullptr) {
      CKaTrace* livePhase = app->m_pTraces[10];
      if (phase->TraceSet(10) && live && live->HasNewData() && livePhase && !livePhase->y.empty()) {
        live->CopyPhase(livePhase->y.data(), 1);
        wrapPhase(livePhase->y.data(), livePhase->numPoints);
      }
      for (int slot = 11; slot <= 15; ++slot) {
        CKaTrace* trace = app->m_pTraces[slot];
        if (!trace || !trace->input || trace->y.empty() || !phase->TraceSet(slot) || !trace->input->HasNewData())
          continue;
        trace->input->CopyPhase(trace->y.data(), 1);
        wrapPhase(trace->y.data(), trace->numPoints);
      }
      CKaTrace* windowed = app->m_pTraces[16];
      if (live && live->HasNewData() && windowed && !windowed->y.empty() && live->CopyTimeWindowedPhase(nullptr, nullptr)) {
        live->CopyTimeWindowedPhase(windowed->y.data(), nullptr);
        wrapPhase(windowed->y.data(), windowed->numPoints);
      }
    }
  }
  // Cursors follow the new data; their own refreshes wait for this one.
  ++busy;
  if (ViewState().lockedShown) {
    if (Graphs* g1 = GetGraph1()) g1->ResnapLockedCursor(newData != 0);
    if (Graphs* g2 = GetGraph2(); g2 && app->GetNumGraphs() > 1) g2->ResnapLockedCursor(newData != 0);
  }
  if (app->m_bSnapCursor && traceChanged && page1) page1->TrackMouse(0);
  trackPeak(newData);
  --busy;
  updateReadout();
  if ((app->m_bBusy || inMenu) && !printing) {
    _log(128, "Update data: paused 2\n");
    return;
  }
  drawGraphs(printDC, extentWasValid, force != 0);
  fastOk = 1;
  _log(128, "Update data: exit\n");
}

bool CKaView::newLiveTraces() {
  KaAppServices* app = App();
  bool changed = false;
  for (int t = 0; t < kLiveTraceSlots; ++t) {
    CKaTrace* trace = app->m_pTraces[t];
    if (!TraceHasData(trace)) continue;
    trace->NewData(0);
    changed = true;
  }
  // A timed spectrum log takes the selected input's live trace.
  CKaTrace* selected = app->m_pTraces[app->m_liveChannel ? 1 : 0];
  if (changed && selected && !selected->y.empty())
    app->AccumulateTimedSpectrum(selected->x, selected->y.data(), static_cast<int>(selected->numPoints));
  return changed;
}

void CKaView::measureWhileHeld() {
  KaAppServices* app = App();
  if (app->m_bImpulse) return;
  if (app->IsTimedRunning(kTimedSpectrumLog) && !app->m_bPaused) newLiveTraces();
  // The history displays take their columns now and draw them with the next refresh.
  if (app->ShowsSpectrograph() && !history.spectro.ring.empty()) captureSpectroColumn();
  if (app->ShowsSplHistory() && !history.spl.ring.empty()) addSplHistoryValue();
}

void CKaView::Repaint() {
  InvalidateExtent();
  Update(1, nullptr);
  // Paused, the refresh above drew nothing. While a dialog holds the program (its main window disabled) or a
  // menu is open the traces stand as they were drawn, and a graph painted again meanwhile (the window shown
  // from its icon, sized) shows them; not while the program changes its settings, when the graphs may still
  // hold colours of a scheme that was replaced.
  KaAppServices* app = App();
  if (!app || busy || printing || !page1 || !page1->graph1) return;
  const bool inMenu = app->m_pPeers->IsInMenu() != 0;
  if (!app->m_bBusy && !inMenu) return;
  const bool held = inMenu || !::IsWindowEnabled(::GetAncestor(GetSafeHwnd(), GA_ROOT));
  const CColorScheme* scheme = app->m_pCurrentScheme ? app->m_pCurrentScheme : app->m_pDisplayScheme;
  const COLORREF* current = scheme ? scheme->m_colors : nullptr;
  const bool coloursCurrent = page1->graph1->Colors() == current && (!page1->graph2 || page1->graph2->Colors() == current);
  if (held && current && coloursCurrent) drawGraphs(nullptr, 0, true);
}

void CKaView::drawGraphs(HDC printDC, int extentWasValid, bool forced) {
  KaAppServices* app = App();
  if (!app || !page1 || !page1->graph1) return;
  ViewRefresh refresh(*this, *app, printDC, extentWasValid, forced);
  Graphs* g1 = page1->graph1;
  Graphs* g2 = page1->graph2;
  if (!g1->IsSpectrograph() && !g1->IsSplHistory()) refresh.Draw(g1);
  if (app->GetNumGraphs() >= 2 && g2 && !g2->IsSpectrograph() && !g2->IsSplHistory()) refresh.Draw(g2);
}

void CKaView::wrapPhase(double* y, unsigned short points) {
  KaAppServices* app = App();
  if (!y || app->m_bUnwrap || app->m_bGroupDelay) return;
  const double low = app->m_yMinW, high = app->m_yMaxW;
  for (unsigned i = 0; i < points; ++i) {
    if (y[i] == TQ_NO_DATA) continue;
    if (y[i] > high) y[i] -= 360;
    if (y[i] < low) y[i] += 360;
  }
}

int CKaView::traceColorIndex(int trace) {
  switch (trace) {
    case 1: {
      KaAppServices* app = App();
      return app && app->IsTransferMode() ? 21 : 1;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: return trace;
    case 7: return 16;
    case 9: return 1;
    default: return 0;
  }
}
