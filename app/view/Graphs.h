// Graphs: one graph of the analyzer page, the program's side of one graph
// window of the chart library. On its window's first paint it creates every
// chart object any display can need (axes, grids, one plot per display slot,
// markers, noise-criterion curves, device curves); afterwards it only re-binds
// data, shows and hides objects and re-ranges axes. Which display it shows
// follows from its pane number and the application's pane pairs.
#pragma once

#include <tqchart.h>

#include <string>

#include "DeviceOverlay.h"
#include "KaView.h"

struct IEqDevice;
struct IEqCrossover;
struct IEqDevice2;

class CColorScheme;
class Page1;

// A cursor or marker: its own data set over its own coordinates.
struct MarkerRecord {
  int shown = 0;
  WORD plot = 0;
  int set = 0;
  double x[2] = {TQ_NO_DATA, TQ_NO_DATA};
  double y[2] = {TQ_NO_DATA, TQ_NO_DATA};
};

class Graphs : public GraphObject {
public:
  // Plot types the chart library draws as bars (vertical bars and dashes).
  static bool IsBarPlotType(int plotType) {
    return plotType == 6 || plotType == 8 || plotType == 10 || plotType == 11;
  }
  // Marker records in their creation order.
  enum Marker {
    kFreeCursor,
    kPercentMarker,
    kLockedCursor,
    kDelayPreset0,  // five of them
    kTimeWindowMarker = kDelayPreset0 + 5,
    kImpulseZoom0,  // two of them
    kOverviewRange = kImpulseZoom0 + 2,
    kDecayLine,
    kLockedMarker2,
    kLockedMarker3,
    kHarmonicCursor,
    kMarkerCount
  };
  static constexpr int kReadouts = 11;
  static constexpr int kNcCurves = 11;  // kNcCurveCount of nc_rating.h
  static constexpr int kDeviceCurves = 50 + 30;
  static constexpr int kHandleMarkers = 15;
  static constexpr int kResponsePoints = 1600;

  Graphs();
  ~Graphs();
  Graphs(const Graphs&) = delete;
  Graphs& operator=(const Graphs&) = delete;

  void SetColorScheme(CColorScheme* scheme);
  void BuildGraph(GrDesc* graph, HDC dc);
  // Binds a trace's arrays to a slot; 0, or -1 before the build or when no
  // data set can be had (the slot is then empty).
  int SetTrace(int slot, int plotType, int unused, double* x, double* y, long points, COLORREF colour, int show,
               int redraw);
  void ClearTrace(int slot);

  // Display tests (0 or 1).
  int ShowsDisplay(int mask) const;
  int IsRta() const;
  int IsSpectrograph() const;
  int IsSplHistory() const;
  int IsDeviceControl() const;
  int IsMagnitude() const;
  int IsPhase() const;
  int IsImpulseMain() const;
  int IsImpulseOverview() const;

  // Axes and titles of the current display.
  void GetXRange(double* min, double* max);
  void SetXAxis(double min, double max, int xScaleCode);
  void SetXAxisEx(double min, double max, double tickStep, int majorTicks, int scale);
  void SetImpulseXAxis();
  // The scale (0 linear, 1 logarithmic) and tick type of the x or y axis.
  void SetXScale(int scale, int tickType);
  void SetYScale(int scale, int tickType);
  // The impulse time axis zoomed to [min, max] ms; zoomed: it differs from
  // the whole impulse.
  void SetTimeRange(double min, double max, double tickStep, bool zoomed);
  int IsTimeZoomed() const { return dragFlags[kZoomedFlag]; }
  // An overview range, the time-window marker or a decay line is being dragged.
  bool IsDraggingRange() const { return dragFlags[kOverviewDragFlag] != 0; }
  bool IsDraggingTimeWindow() const { return dragFlags[kTimeWindowDragFlag] != 0; }
  bool IsDraggingLevel() const { return dragFlags[kLevelDragFlag] != 0; }
  // The time-window marker at the locked cursor plus the time window (not while it is dragged).
  void PlaceTimeWindowMarker();
  // No drag, zoom or decay line of an earlier impulse.
  void ClearImpulseMarks() {
    for (int& flag : dragFlags) flag = 0;
  }
  // A decay was measured with a drag over the impulse: its two points.
  bool DecayLine(double* x1, double* y1, double* x2, double* y2) const {
    const MarkerRecord& m = markers[kDecayLine];
    *x1 = m.x[0], *y1 = m.y[0], *x2 = m.x[1], *y2 = m.y[1];
    return dragFlags[kDecayFlag0] != 0;
  }
  void SetYAxis();
  void SetYTitle();
  void SetXTitle();
  // Axis labels: the maximum decimals of the frequency labels, showing the
  // coherence axis with its labels, and repainting labels after a change.
  void SetXLabelPrecision(int maxDecimals);
  void ShowCohAxis(int show);
  void RedrawAxisLabels(int x, int more);
  // The title texts last set; the title objects show them.
  const std::string& YTitleText() const { return yTitleText; }
  const std::string& XTitleText() const { return xTitleText; }
  // Axis-title and read-out text objects (0 before the build).
  WORD XTitle() const { return xTitle; }
  WORD YTitle() const { return yTitle; }
  WORD Readout(int i) const { return i >= 0 && i < kReadouts ? readout[i] : 0; }
  WORD LeftReadout() const { return leftReadout; }
  WORD NcLabel(int i) const { return i >= 0 && i < kNcCurves ? ncLabel[i] : 0; }

  // Shows or hides the noise-criterion curves.
  void ShowNcCurves(int show);
  // Exchanges the per-slot tables with another graph.
  void SwapSlots(Graphs& other);
  // Free cursor back to no position.
  void ResetCursor();

  // Cursors. The locked cursor is placed by Ctrl+click (at the nearest point
  // of the active trace), moved by the cursor commands and carries the
  // harmonic markers; the free cursor follows the mouse.
  void ControlClick();
  void SetLockedCursor(double x, double y);
  void RemoveLockedCursor(int redraw);
  void SetHarmonicCursor(int type);
  void RemoveHarmonicCursor();
  void MoveHarmonicCursor(bool previous, const double* xs, const double* ys, int count);
  void MoveLockedCursor(bool left, bool pixel, const double* xs, const double* ys, int count);
  // The view's Compare Delays window, when open, lists the locked cursor anew.
  void RefreshCompareDelays();
  // The next point of the arrays in another pixel column with a valid level;
  // x itself (index -1) when there is none.
  double NextValidX(double x, int* index, bool left, const double* xs, const double* ys, int count);
  void TrackFreeCursor(int force, double x, double y);
  // The read-out texts of the cursors this graph holds written anew from where they stand (a unit
  // changed): the locked cursor's, and the free cursor's with its difference.
  void RewriteCursorTexts();
  // The read-out text of the free or locked cursor, or of the free cursor
  // relative to the locked one; with harmonicTag the marker's name.
  std::string FormatReadout(bool locked, bool difference, bool harmonicTag);
  // The THD of the free cursor's frequency as its fundamental (" (THD: ...)"
  // or empty).
  std::string FormatThd();
  // The locked cursor's level from the data of the current mode once its
  // re-snap is due (after a mode change, or a new impulse); newFrame: the
  // live input delivered a frame since the last refresh.
  void ResnapLockedCursor(bool newFrame);
  // A graph of the new run mode that had no locked cursor takes the
  // frequency of another graph's, its level found again on its own trace.
  void AdoptLockedX(double x);
  // The locked cursor's level back to the one saved for the display it is
  // on (magnitude or the others), with its read-out text (the view shows it).
  void RestoreLockedY();
  // Drawing of the chart library off (1) or on (0), and the whole graph drawn again.
  void SetNoDraw(int flag);
  void RedrawGraph(int recalc);
  void RequestImpulseResnap() { resnapImpulse = 1; }
  // A double click: the SPL calibration on the RTA, the impedance
  // calibration on the linear impedance display.
  void OnDoubleClick(HWND hwnd);
  // "Calibrate Using Peak": the amplitude calibration from the locked (or
  // free) cursor's level, after the narrow-band warning.
  void CalibrateSpl();
  // The locked cursor as a mode change or a jump carries it.
  struct LockedCursorState {
    int shown = 0;
    double x = TQ_NO_DATA;
    double spectrumY = 0, transferY = 0;
  };
  LockedCursorState GetLockedState() const;
  // The threshold line (the percent-calibration marker) at a level.
  void SetThresholdLevel(double level);
  // The locked cursor off the graph (no position).
  void HideLockedCursor();
  bool IsMouseOutsideAxes();
  // The mouse position in the graph's units; false outside the axes.
  bool MouseInside(double* x, double* y);
  void ForgetMousePos();
  double LockedX() const { return markers[kLockedCursor].x[0]; }
  double LockedY() const { return markers[kLockedCursor].y[0]; }
  double FreeX() const { return markers[kFreeCursor].x[0]; }
  double FreeY() const { return markers[kFreeCursor].y[0]; }
  struct HarmonicTable {
    double x[19] = {};
    double y[19] = {};
    int tag[19] = {};
    int count = 0;
    int set = 0;
  };
  const HarmonicTable& Harmonics() const { return harmonics; }

  // The external device's overlay on a magnitude or device-control graph:
  // filter and edge markers of both channels, the selected filter's curve
  // and the composite curve; show 0 hides it.
  void updateFilters(IEqDevice* device, IEqCrossover* crossover, IEqDevice2* device2, int show, int redraw);
  // One filter's curve over the grid (allocated on first need, freed for no
  // data); 1 when it is valid or was dropped, 0 when it could not be made.
  int computeFilterResponse(double frequency, double gain, double bandwidth, int typeCode, double** curve,
                            IEqDevice2* device2);
  const DeviceOverlay& Overlay() const { return overlay; }
  const double* ResponseY() const { return responseY; }
  const double* ResponseX() const { return responseX; }
  WORD ResponsePlot() const { return responsePlot; }
  WORD DeviceCurvePlot(int i) const { return deviceCurvePlot[i]; }
  WORD HandlePlot(int i) const { return handlePlot[i]; }
  int EmptySet() const { return emptySet; }
  int ResponseSet() const { return responseSet; }

  // Accessors.
  GrDesc* Desc() const { return graph; }
  int Pane() const { return pane; }
  void SetPane(int n) { pane = n; }
  void SetPage(Page1* p) { page = p; }
  void SetDesc(GrDesc* g) { graph = g; }
  int IsBuilt() const { return built; }
  // How far below the frame's client top the graphs begin (the top bar and a shown device bar).
  int FrameOffset() const { return frameOffset; }
  void SetFrameOffset(int pixels) { frameOffset = pixels; }
  WORD XAxis() const { return xAxis; }
  WORD YAxis() const { return yAxis; }
  WORD CohAxis() const { return cohAxis; }
  WORD XLabels() const { return xLabels; }
  WORD YLabels() const { return yLabels; }
  WORD CohLabels() const { return cohLabels; }
  WORD TracePlot(int slot) const { return tracePlot[slot]; }
  int TraceSet(int slot) const { return traceSet[slot]; }
  WORD NcPlot(int i) const { return ncPlot[i]; }
  MarkerRecord& MarkerAt(int i) { return markers[i]; }
  // Preset i's marker record at the preset's time (ms); where the time cannot
  // stand on the x axis (0 ms on a logarithmic one) the record holds no point.
  void SetDelayPresetTime(int i, double ms);
  const COLORREF* Colors() const { return colors; }
  // The mouse's leaving the graph's window is watched (again).
  void WatchMouseLeave();

private:
  int frameOffset = 0;
  static void BuildThunk(GraphObject* self, GrDesc* graph, HDC hdc);
  static void MouseThunk(GraphObject* self, HWND hwnd, UINT message, int x, int y, WPARAM flags);
  // The mouse on the graph: cursors, drags on the impulse graphs, device filters.
  void OnMouse(HWND hwnd, UINT message, int x, int y, WPARAM flags);
  // Impulse graphs: clicks and drags of the overview range, the time-window
  // marker and the decay line; no clicks while the locator records.
  enum DragFlag { kOverviewDragFlag, kTimeWindowDragFlag, kZoomedFlag, kLevelDragFlag, kDecayFlag0, kDecayFlag1 };
  bool ImpulseMouseBlocked() const;
  // Graph 1 watches for the mouse leaving its window (every 250 ms).
  void StartLeaveWatch(HWND window);
  void OnImpulseButtonDown(bool shift);
  bool OnImpulseButtonUp();
  void EndReleasedDrags();
  // x held inside the limits of a time-window drag.
  double FollowDrags(double x, double y);
  void OnLButtonDown(HWND hwnd, bool shift, bool ctrl, int x, int y);
  // The plot a cursor snaps to: the active trace of the graph, or 0
  // (freeCursor: by the free cursor's rule, else the locked cursor's).
  WORD SnapPlot(bool freeCursor) const;
  void SnapFreeCursor(double x, double y);
  // The read-out of a spectrograph or SPL history under the mouse.
  std::string HistoryReadout(bool locked, bool difference);
  // The level of the point nearest in frequency to x on a display slot (-1:
  // on every trace of the graph); false when there is none.
  bool NearestLevel(int slot, double x, double* level);
  // The locked level saved for the run mode it was placed in.
  void SaveLockedLevel(bool transfer);
  void LockedChanged(bool harmonicTags);
  // The free cursor's read-out (with a recording's size) and its difference to the locked one.
  void WriteFreeTexts();
  void OnLButtonUp();
  // Moves the selected filter to the mouse while it is dragged.
  void DragFilter();
  // The filter or edge handle whose marker is nearest to (x, y) in pixels;
  // with onlyLevelZero only filters at 0 dB.
  bool FindFilterHandle(double x, double y, short* handle, bool onlyLevelZero);
  void ApplyFrameColors();
  // The chart objects (backgrounds, axes, their texts, read-outs, cursors,
  // markers, the device curves) in the colours of the graph's scheme.
  void ApplySchemeColours();
  void BuildAxes(HDC dc, double xmin, double xmax, double ymin, double ymax);
  void BuildAxisLabels(HDC dc);
  void BuildCohLabels(HDC dc);
  void ApplyThousandsSuffix();
  void BuildPlots(HDC dc);
  // Makes the title font (bold) or the font of the other texts, in the axis
  // colour, the chart library's default text.
  void UseTextFont(bool title);
  // Axis titles and read-out texts in their fonts; the default text is left
  // in the font of the other texts.
  void BuildTitles(HDC dc);
  // Gives a title object a new string and has its area painted again.
  void ReplaceTitle(WORD title, const std::string& text);
  WORD MarkerPlot(HDC dc, int record, int type, COLORREF colour, int size);
  void SetYRange(double min, double max, double tickStep, int major, int minor, int tickType, int scale);
  void InvalidateViewExtent();
  HBITMAP BackgroundBitmap() const;
  // The impulse envelopes follow a new time range (nothing outside impulse mode).
  void RebuildImpulseEnvelopes();

  int unnamed = -1;
  double overviewDrag[2] = {0, 0};
  int filterDrag = 0;
  CColorScheme* scheme = nullptr;
  const COLORREF* colors = nullptr;
  Page1* page = nullptr;
  int pane = 0;
  int built = 0;
  int leaveTracking = 0;
  GrDesc* graph = nullptr;
  WORD tracePlot[kDisplaySlots] = {};
  int traceSet[kDisplaySlots] = {};
  int emptySet = 0;
  double emptyX = TQ_NO_DATA, emptyY = TQ_NO_DATA;
  WORD xAxis = 0, yAxis = 0;
  WORD yTitle = 0, yLabels = 0;
  MarkerRecord markers[kMarkerCount];
  HarmonicTable harmonics;
  double lockedSpectrumY = 0, lockedTransferY = 0;
  int resnapSpectrum = 0, resnapTransfer = 0, resnapImpulse = 0;
  // Live frames the pending re-snap has taken a level from.
  int resnapFrames = 0;
  int dragFlags[6] = {};
  WORD readout[kReadouts] = {};
  WORD leftReadout = 0;
  WORD xTitle = 0, xLabels = 0;
  WORD cohAxis = 0, cohLabels = 0;
  WORD ncPlot[kNcCurves] = {};
  int ncSet[kNcCurves] = {};
  WORD ncLabel[kNcCurves] = {};
  WORD handlePlot[kHandleMarkers] = {};
  int handleSet = 0;
  double handleX = TQ_NO_DATA, handleY = TQ_NO_DATA;
  WORD deviceCurvePlot[kDeviceCurves] = {};
  double responseX[kResponsePoints];
  double responseY[kResponsePoints] = {};
  WORD responsePlot = 0;
  int responseSet = 0;
  DeviceOverlay overlay;
  std::string yTitleText, xTitleText;
};
