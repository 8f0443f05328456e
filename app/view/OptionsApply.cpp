// What the view does after the options sheet closed with OK, per page that
// reports a change.
#include "KaView.h"

#include "Graphs.h"
#include "HistoryDisplays.h"
#include "Page1.h"
#include "ViewColors.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <CTqeqHost.h>
#include <KaDoc.h>
#include <KaFrameServices.h>
#include <kainput.h>
#include <tqchart.h>
#include <tqlog.h>

namespace {
KaAppServices* App() { return KaApp(); }
KaFrameServices* Frame() { return App()->MainFrame(); }

// The noise-criterion curves are drawn between +10 and +80 dB: a level range
// that does not reach there needs a calibrated SPL display.
constexpr UINT kNcRangeMessage = 62153;
}  // namespace

void CKaView::applyGrids() {
  KaAppServices* app = App();
  const COLORREF* colors = page1 ? page1->colors : nullptr;
  for (Graphs* g : {GetGraph1(), GetGraph2()}) {
    if (!g || !g->Desc()) continue;
    if (app->m_xGrid != -1) WGChangeGrid(g->Desc(), g->XAxis(), app->m_xGrid, app->m_gridStyle, 1, ColorOf(colors, kColorGrid));
    if (app->m_yGrid != -1) WGChangeGrid(g->Desc(), g->YAxis(), app->m_yGrid, app->m_gridStyle, 1, ColorOf(colors, kColorGrid));
  }
}

void CKaView::applyGraphOptions() {
  _log(128, "View::DoTabOptions,  graph options changed\n");
  KaAppServices* app = App();
  // Without narrowband RTA a narrowband scale becomes third octaves.
  if (!app->m_bNarrowbandRta && (app->m_xScale == 0 || app->m_xScale == 1)) {
    if (app->IsSpectrumMode() && !app->m_bImpulse)
      OnOctave(kCmdOctave3);
    else
      app->m_xScale = 3;
  }
  if (!app->m_bNarrowbandRta && (app->m_xScaleSave == 0 || app->m_xScaleSave == 1)) app->m_xScaleSave = 3;
  app->CheckBandWindow();
  if ((app->m_bNcMode || app->m_bShowNcCurves) && (app->m_yNormalMax < 10.0f || app->m_yNormalMin > 80.0f))
    app->AppMessageBoxId(kNcRangeMessage);

  KaFrameServices* frame = Frame();
  if (frame && app->IsTransferMode()) frame->ShowTransferBars();
  setPresetModified();
  // The run mode's rebuild binds the live traces again with their averaging,
  // shows the noise-criterion curves, the piano keyboard and the references.
  newRunMode();
  applyColorScheme();  // the reference buttons' colours, the graphs' background
  applySampleRateLimits(1);
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetYAxis();
  applyGrids();
  resetCursors(1);
  updateTitle();
  redrawGraphObjects(1, 1);
  newCoherenceTrace();
  if (frame) {
    frame->UpdateAllControls();
    frame->UpdateAllControls();
  }
}

// The history displays take their new frame counts, ranges and colours on a
// fresh image; the RTA and the displays that follow it take the
// spectrograph's frequency range.
void CKaView::applyHistoryOptions(int spectrograph, int splHistory) {
  KaAppServices* app = App();
  auto restart = [](Graphs* g, int frames) {
    SetHistoryTimeAxis(g, frames);
    g->SetYAxis();
    g->RedrawAxisLabels(1, 1);
  };
  if (spectrograph) {
    if (Graphs* g = page1 ? page1->GetSpectroGraph() : nullptr; g && allocSpectrograph()) restart(g, app->m_spectroFrames);
    app->SyncFollowZooms(0, 1, 1, 1);
    if (app->IsSpectrumMode()) applyZoomAxes(kZoomSpectrograph, 1);
  }
  if (splHistory) {
    if (Graphs* g = page1 ? page1->GetSplHistGraph() : nullptr; g && g->Desc()) {
      allocSplHistory();
      restart(g, app->m_splHistoryFrames);
    }
  }
}

// The impulse display follows the locator's new set: the impulse measured
// with the old one is gone, the envelopes and the time axes are set again.
void CKaView::applyLocatorOptions() {
  _log(128, "View::DoTabOptions,  locator options changed\n");
  KaAppServices* app = App();
  if (app->m_bImpulse) {
    for (Graphs* g : {GetGraph1(), GetGraph2()})
      if (g) g->ClearTrace(0);
    if (app->m_pDoc) app->m_pDoc->freeImpulse();
  }
  app->m_pPeers->RebuildImpulseEnvelopes();
  KaFrameServices* frame = Frame();
  if (frame) {
    frame->UpdateAllControls();
    frame->UpdateDelayReadout();
  }
  if (!app->m_bImpulse) return;
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetImpulseXAxis();
  redrawGraphObjects(1, 0);
  if (page1 && !busy) page1->Layout(app->GetNumGraphs(), 0);
  // The distances of the read-out in the unit just chosen, where the cursors stand.
  for (Graphs* g : cursorGraphs()) g->RewriteCursorTexts();
  updateReadout();
}

// The input runs at the page's rate, size and window; the graphs are rebuilt.
void CKaView::applyInputOptions() {
  _log(128, "View::DoTabOptions,  input options changed\n");
  KaAppServices* app = App();
  setPresetModified();
  if (app->m_fftsize0 == 0xFFFF) app->m_bTimeWindowing = 0;
  if (KaFrameServices* frame = Frame()) frame->SetRefreshTimer();
  newRunMode();
  if (CKaInput* live = app->m_pInputs[0]) live->SetWindowType(app->GetWindowType());
}

void CKaView::devicesChanged() {
  KaAppServices* app = App();
  if (app->m_bRunning) OnAnalyzerOnOff();
  // The mode goes off and on again around the ports' reopening with its
  // window left standing, also while the host closes and opens the device:
  // the user never sees it off, and a key pressed meanwhile acts on the mode
  // shown. The window goes only when the mode cannot come back on that device.
  const bool deviceMode = app->m_bEqMode != 0;
  if (deviceMode) setDeviceMode(0, 0, 0);
  if (CKaInput* live = app->m_pInputs[0]) live->Reset();
  CTqeqHost* host = app->EqHost();
  if (host) {
    CString device, channel;
    host->GetCurrentNames(device, channel);
    host->HoldPanel();
    host->Close();
    host->Open(device, channel);
  }
  if (deviceMode) setDeviceMode(1, 1, 1);
  if (host) host->ReleasePanel();
  app->SetSupportedSrs();
  newRunMode();
}
