// The axes and titles of a graph for the display it shows.
#include <tqlog.h>

#include "Graphs.h"

#include <CTqeqHost.h>
#include <ExternalDevice.h>
#include <KaAppServices.h>
#include <KaFrameServices.h>
#include <afx/CString.h>
#include <win32/gdi.h>

#include "ViewColors.h"
#include "ViewState.h"

namespace {
KaAppServices* App() { return KaApp(); }

bool SmallScreen() {
  auto* frame = App()->MainFrame();
  return frame && frame->IsSmallScreen();
}
}  // namespace

// The label objects of the two axes, in the style of the graph's other texts:
// the level axis labelled left of its ticks with whole numbers, the frequency
// axis under its ticks with at most two decimals chosen per label.
void Graphs::BuildAxisLabels(HDC dc) {
  UseTextFont(false);
  yLabels = WGLabelAxis(graph, dc, yAxis, 1, 0, 0, 0, nullptr);
  xLabels = WGLabelAxis(graph, dc, xAxis, 0, 0, -1, 0, nullptr);
  WGChangeLabelMaxPrec(graph, xLabels, 2);
}

// The coherence axis's labels right of its ticks, hidden with it.
void Graphs::BuildCohLabels(HDC dc) {
  cohLabels = WGLabelAxis(graph, dc, cohAxis, 2, 0, 0, 0, nullptr);
  WGShowObject(graph, cohLabels, 0);
}

// Thousands with "K" on the frequency labels, except on the phase display.
void Graphs::ApplyThousandsSuffix() { WGSetUseK(graph, IsPhase() ? 0 : 1); }

void Graphs::SetXLabelPrecision(int maxDecimals) {
  if (graph && xLabels) WGChangeLabelMaxPrec(graph, xLabels, maxDecimals);
}

void Graphs::ShowCohAxis(int show) {
  if (!graph) return;
  if (cohAxis) WGShowObject(graph, cohAxis, show);
  if (cohLabels) WGShowObject(graph, cohLabels, show);
}

// Repaints the x labels; with `more` also the y labels, the y title and the
// coherence labels.
void Graphs::RedrawAxisLabels(int x, int more) {
  if (!graph) return;
  auto redraw = [this](WORD id) {
    if (ObjDesc* obj = id ? GetObjDesc(graph, id, nullptr) : nullptr) InvalidateObject(graph, obj);
  };
  if (x) redraw(xLabels);
  if (more) {
    redraw(yLabels);
    redraw(yTitle);
    redraw(cohLabels);
  }
}

void Graphs::GetXRange(double* min, double* max) {
  double step;
  WGGetAxisRange(graph, xAxis, min, max, &step);
}

void Graphs::SetXAxis(double min, double max, int xScaleCode) {
  InvalidateViewExtent();
  if (!graph || !xAxis) return;
  WGChangeAxisRange(graph, xAxis, min, max, 0);
  WGChangeAxisIntercept(graph, yAxis, min, 0);
  if (xScaleCode >= 2 && xScaleCode <= 6) WGChangeAxisTickType(graph, xAxis, 66);
  WGChangeAxisTicks(graph, xAxis, (max - min) * 0.2, 3, 0);
  RebuildImpulseEnvelopes();
}

void Graphs::SetXAxisEx(double min, double max, double tickStep, int majorTicks, int scale) {
  InvalidateViewExtent();
  if (!graph || !xAxis) return;
  WGChangeAxisRange(graph, xAxis, min, max, 0);
  WGChangeAxisIntercept(graph, yAxis, min, 0);
  WGChangeAxisTicks(graph, xAxis, tickStep, majorTicks, 0);
  WGChangeAxisScale(graph, xAxis, scale, 0);
  RebuildImpulseEnvelopes();
}

void Graphs::SetXScale(int scale, int tickType) {
  if (!graph || !xAxis) return;
  WGChangeAxisScale(graph, xAxis, scale, 0);
  WGChangeAxisTickType(graph, xAxis, tickType);
}

void Graphs::SetYScale(int scale, int tickType) {
  if (!graph || !yAxis) return;
  WGChangeAxisScale(graph, yAxis, scale, 0);
  WGChangeAxisTickType(graph, yAxis, tickType);
}

void Graphs::SetTimeRange(double min, double max, double tickStep, bool zoomed) {
  InvalidateViewExtent();
  dragFlags[kZoomedFlag] = zoomed ? 1 : 0;
  if (!graph || !xAxis) return;
  WGChangeAxisRange(graph, xAxis, min, max, 0);
  WGChangeAxisIntercept(graph, yAxis, min, 0);
  WGChangeAxisTicks(graph, xAxis, tickStep, 0, 0);
  RebuildImpulseEnvelopes();
}

void Graphs::SetImpulseXAxis() {
  double min, max;
  App()->GetImpulseTimeRange(&min, &max);
  SetXAxisEx(min, max, (max - min) * 0.2, 0, 0);
}

// The y axis: range, where the x axis crosses, ticks, tick type and scale;
// a negative tick step keeps the step the axis has.
void Graphs::SetYRange(double min, double max, double tickStep, int major, int minor, int tickType, int scale) {
  WGChangeAxisRange(graph, yAxis, min, max, 0);
  WGChangeAxisIntercept(graph, xAxis, min, 0);
  if (tickStep >= 0) WGChangeAxisTicks(graph, yAxis, tickStep, major, minor);
  WGChangeAxisTickType(graph, yAxis, tickType);
  WGChangeAxisScale(graph, yAxis, scale, 0);
}

void Graphs::SetYAxis() {
  InvalidateViewExtent();
  if (!graph || !yAxis) return;
  KaAppServices* app = App();
  const ViewRunState& state = ViewState();
  if (IsImpulseMain()) {
    const double span = state.impulseYMax - state.impulseYMin;
    const int style = app->m_yStyle;
    SetYRange(state.impulseYMin, state.impulseYMax, span * 0.2, 3, 1, style == 1 || style == 2 ? 4 : 1, 0);
  } else if (IsImpulseOverview()) {
    const double h = state.overviewHalfRange;
    SetYRange(-h, h, h, 3, 1, 68, 0);
  } else if (IsSpectrograph()) {
    const double min = app->m_spectroMinY, max = app->m_spectroMaxY;
    SetYRange(min, max, (max - min) * 0.2, 3, 1, 2, 1);
  } else if (IsSplHistory()) {
    const double min = app->m_splHistoryMinDb, max = app->m_splHistoryMaxDb;
    SetYRange(min, max, (max - min) * 0.2, 3, 1, 1, 0);
  } else if (IsDeviceControl()) {
    const double min = app->m_yTransferMin, max = app->m_yTransferMax;
    SetYRange(min, max, (max - min) * 0.2, 3, 1, 4, 0);
  } else if (IsPhase()) {
    if (app->m_bGroupDelay)
      SetYRange(app->m_yMinGD, app->m_yMaxGD, -1, 0, 0, 512, 0);
    else if (app->m_bUnwrap)
      SetYRange(app->m_yMinU, app->m_yMaxU, -1, 0, 0, 256, 0);
    else
      SetYRange(app->m_yMinW, app->m_yMaxW, -1, 0, 0, 256, 0);
  } else if (IsMagnitude()) {
    WGChangeAxisRange(graph, cohAxis, app->m_bCohQuarter ? -300 : -100, 100, 0);
    if (app->m_bLinearTransfer) {
      SetYRange(app->m_linearTransferMin, app->m_linearTransferMax, 10, 4, 1, 1, 0);
    } else {
      const double min = app->m_yTransferMin, max = app->m_yTransferMax;
      SetYRange(min, max, (max - min) * 0.2, 3, 1, 4, 0);
    }
    ShowCohAxis(app->m_bCohTrace ? 1 : 0);
  } else {
    const double min = app->m_yNormalMin, max = app->m_yNormalMax;
    SetYRange(min, max, (max - min) * 0.2, 3, 1, 1, 0);
  }
  // The device's handles stand at levels of the new range (the edges' height).
  if ((IsMagnitude() || IsDeviceControl()) && !app->m_bLinearTransfer && app->IsEqCurveShown() && app->EqHost())
    if (DeviceType* type = app->EqHost()->m_pCurrentType)
      updateFilters(type->device.get(), type->crossover.get(), type->device2.get(), 1, 0);
}

void Graphs::UseTextFont(bool title) {
  KaAppServices* app = App();
  const COLORREF axis = ColorOf(colors, kColorAxis);
  if (title) WGSetTextByName(axis, app->m_titleFont, app->m_titlePointSize, 1);
  else WGSetTextByName(axis, app->m_otherFont, app->m_otherPointSize, 0);
}

void Graphs::BuildTitles(HDC dc) {
  // On a 640 x 480 screen each graph's titles are a point smaller than the
  // graph's before; the stored setting stays.
  if (SmallScreen()) --App()->m_titlePointSize;
  UseTextFont(true);
  xTitle = WGTitleAxis(graph, dc, xAxis, 0, xTitleText.c_str());
  yTitle = WGTitleAxis(graph, dc, yAxis, 1, yTitleText.c_str());
  UseTextFont(false);
  // Read-outs: a column at the plot area's right edge and one text at its left.
  const double left = graph->fPlotPos[0], right = graph->fPlotPos[2];
  const COLORREF plot = ColorOf(colors, kColorPlot), cursor = ColorOf(colors, kColorCursor);
  auto readoutText = [&](double x, double y, DWORD alignment) {
    WORD id = WGTextNorm(graph, dc, " ", x, y, alignment, 0);
    WGSetTextBkgd(graph, id, plot, OPAQUE);
    WGChangeTextColor(graph, id, cursor);
    return id;
  };
  for (int i = 0; i < kReadouts; ++i) readout[i] = readoutText(right - 0.005, 0.055 + 0.05 * i, TA_RIGHT);
  leftReadout = readoutText(left + 0.005, 0.055, TA_LEFT);
}

// The title keeps its place beside the axis; its old area and, once measured
// in its own font again, its new one are painted again.
void Graphs::ReplaceTitle(WORD title, const std::string& text) {
  if (!graph || !title) return;
  if (!WGChangeString(graph, title, text.c_str(), 0)) return;
  WGChangeFont(graph, nullptr, title, nullptr, WGGetFontSize(graph, title), WGGetFontEsc(graph, title),
               WGGetFontWeight(graph, title), WGGetFontItal(graph, title), WGGetFontUnder(graph, title), 1);
}

void Graphs::SetYTitle() {
  KaAppServices* app = App();
  if (IsImpulseMain()) {
    static const char* const kStyles[] = {"Amplitude (%)", "Amplitude (%) [Absolute Value]", "Decibels (dB)",
                                          "ETC (dB)"};
    const int style = app->m_yStyle;
    yTitleText = style >= 1 && style <= 4 ? kStyles[style - 1] : "";
  } else if (IsImpulseOverview()) {
    yTitleText = " ";
  } else if (IsSpectrograph()) {
    yTitleText = "Frequency (Hz)";
  } else if (IsSplHistory() || IsDeviceControl()) {
    yTitleText = "Decibels (dB)";
  } else if (IsPhase()) {
    yTitleText = app->m_bGroupDelay ? "Group Delay (ms)" : app->m_bUnwrap ? "Degrees ( Unwrapped )" : "Degrees";
  } else if (IsMagnitude()) {
    yTitleText = app->m_bLinearTransfer ? "Ohms" : "Decibels (dB)";
  } else {
    yTitleText = "Decibels (dB)";
  }
  ReplaceTitle(yTitle, yTitleText);
}

void Graphs::SetXTitle() {
  KaAppServices* app = App();
  if (IsImpulseMain()) {
    xTitleText = "Time (milliseconds)";
  } else if (IsImpulseOverview()) {
    xTitleText = " ";
  } else if (IsSpectrograph() || IsSplHistory()) {
    xTitleText = "Time";
  } else if (IsDeviceControl()) {
    xTitleText = "Frequency (Hz)";
  } else {
    xTitleText = "Frequency (Hz)";
    if (IsMagnitude() && ViewState().subtract) {
      CString label;
      app->GetRefRegisterLabel(label);
      xTitleText += "[SUB ";
      xTitleText += static_cast<LPCTSTR>(label);
      xTitleText += "]";
    }
    if (app->m_bPaused) xTitleText += " [PAUSED]";
  }
  ReplaceTitle(xTitle, xTitleText);
}
