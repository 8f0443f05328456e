// The colours a graph's chart objects take from the scheme in use, again
// whenever the scheme changes (the printing colours for a printout, the
// display colours after it): the objects keep the colours they were made with
// otherwise, and a printout would carry the screen's white axis texts and
// black read-out boxes onto white paper.
#include "Graphs.h"
#include "ViewColors.h"
#include "ViewState.h"

#include "KaView.h"

#include <ColorScheme.h>
#include <KaAppServices.h>
#include <ka_trace.h>

void Graphs::ApplySchemeColours() {
  if (!graph || !built || !colors) return;
  const COLORREF background = ColorOf(colors, kColorGraphBackground), plot = ColorOf(colors, kColorPlot);
  const COLORREF axis = ColorOf(colors, kColorAxis), cursor = ColorOf(colors, kColorCursor);
  const COLORREF locked = ColorOf(colors, kColorLockedCursor);
  WGChangeGraphBackgnd(graph, background);
  WGChangePlotBackgnd(graph, plot);
  for (WORD line : {xAxis, yAxis, cohAxis})
    if (line) WGChangeLineColor(graph, line, axis, 0);
  // Axis labels and titles over the graph's background.
  for (WORD text : {xLabels, yLabels, cohLabels, xTitle, yTitle}) {
    if (!text) continue;
    WGSetTextBkgd(graph, text, background, TRANSPARENT);
    WGChangeTextColor(graph, text, axis);
  }
  // Read-outs on the plot's colour.
  for (WORD text : readout) {
    if (!text) continue;
    WGSetTextBkgd(graph, text, plot, OPAQUE);
    WGChangeTextColor(graph, text, cursor);
  }
  if (leftReadout) {
    WGSetTextBkgd(graph, leftReadout, plot, OPAQUE);
    WGChangeTextColor(graph, leftReadout, cursor);
  }
  for (int i = 0; i < kNcCurves; ++i) {
    if (ncPlot[i]) WGChangeLineColor(graph, ncPlot[i], cursor, 0);
    if (ncLabel[i]) {
      WGSetTextBkgd(graph, ncLabel[i], background, OPAQUE);
      WGChangeTextColor(graph, ncLabel[i], cursor);
    }
  }
  // Cursors and markers.
  auto marker = [this](int record, COLORREF colour) {
    if (markers[record].plot) WGChangeMarkerColor(graph, markers[record].plot, colour);
  };
  marker(kFreeCursor, cursor);
  marker(kLockedCursor, locked);
  marker(kLockedMarker2, locked);
  marker(kLockedMarker3, locked);
  marker(kHarmonicCursor, ColorOf(colors, kColorHarmonicCursor));
  for (int i = 0; i < 5; ++i) marker(kDelayPreset0 + i, ColorOf(colors, kColorRefA + i));
  marker(kTimeWindowMarker, ColorOf(colors, kColorTimeWindow));
  marker(kImpulseZoom0, cursor);
  marker(kImpulseZoom0 + 1, cursor);
  marker(kDecayLine, cursor);
  // The threshold line in the colour of the live input it belongs to.
  marker(kPercentMarker, ColorOf(colors, ViewState().flipTransferInputs ? 0 : 1));
  // The traces (live, references, peak holds, phases) in their traces' colours, which the scheme
  // in use gave them (setTraceColors), and in its line width; bars keep their outline. The
  // transfer function's magnitude graph holds the coherence in slot 0, in the low-coherence colour.
  KaAppServices* app = KaApp();
  const int lineWidth = scheme ? scheme->m_lineWidth : 0;
  const bool coherenceSlot = app && app->IsTransferMode() && IsMagnitude();
  for (int slot = 0; slot < kDisplaySlots; ++slot) {
    const WORD plot = tracePlot[slot];
    if (!plot) continue;
    const CKaTrace* trace = app ? app->m_pTraces[slot] : nullptr;
    const COLORREF colour = slot == 0 && coherenceSlot ? ColorOf(colors, kColorLowCoherence)
                            : trace ? static_cast<COLORREF>(trace->colour)
                                    : ColorOf(colors, CKaView::traceColorIndex(slot));
    WGChangeLineColor(graph, plot, colour, 0);
    WGChangeAreaColor(graph, plot, colour, 0);
    WGChangeMarkerColor(graph, plot, colour);
    if (!IsBarPlotType(WGGetPlotType(graph, plot))) WGChangeLineWidth(graph, plot, lineWidth, 0);
  }
  // The external device's handles, filter curves and calculated curve.
  for (int i = 0; i < kHandleMarkers; ++i)
    if (handlePlot[i]) WGChangeMarkerColor(graph, handlePlot[i], i < 7 ? ColorOf(colors, kColorGrid) : cursor);
  for (WORD curve : deviceCurvePlot)
    if (curve) WGChangeLineColor(graph, curve, cursor, 0);
  if (responsePlot) WGChangeLineColor(graph, responsePlot, ColorOf(colors, kColorEqCurveComposite), 0);
}
