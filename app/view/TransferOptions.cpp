// Transfer-function display options: the coherence trace, the phase display
// (range, unwrap, group delay), the magnitude scale, smoothing, the
// correction curve, the time window, and the two spectrum modes that hold
// the banding: noise criterion and power compare.
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <tqlog.h>
#include <win32/user.h>

#include <algorithm>
#include <cmath>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"
#include "ViewColors.h"
#include "WeightingChoice.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <weighting_curve.h>
#include <NumberDlg.h>
#include <ka_trace.h>
#include <kainput.h>
#include <ref_input.h>

namespace {

KaAppServices* App() { return KaApp(); }

CKaTrace* Trace(int slot) { return App()->m_pTraces[slot]; }

// A slot can hold a trace object that shows nothing; OnNcMode uses this test to redraw just the
// slots in use.
bool IsBound(const CKaTrace* t) { return t && t->flags && t->type != CKaTrace::kTypeUnbound; }

bool LiveInputUsable() {
  CKaInput* live = App()->m_pInputs[0];
  return live && live->IsValid();
}

// The string shown when NC mode comes on with the level range off the curves.
constexpr UINT kStrNcCalibrate = 62153;

}  // namespace

// ---- coherence ----

void CKaView::newCoherenceTrace() {
  KaAppServices* app = App();
  // With the trace switched off nothing is touched here; OnControlCoherence takes it off the graph
  // itself.
  if (!app->IsTransferMode() || !app->IsCoherenceTraceShown()) return;
  const int index = app->GetCoherenceTraceIndex(app->m_bForceLiveCoherence);
  CKaTrace* source = Trace(index);
  CKaInput* input = source ? source->input : nullptr;
  const int bins = input ? input->GetNumBins() : 0;
  if (coherence) _log(128, "myfree: p=%x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(coherence)));
  // The old buffer goes before the bin count is tested. With no input or no bins, coherence is
  // left null and coherencePoints 0, and fillCoherenceTrace then returns at once.
  delete[] coherence;
  coherence = nullptr;
  coherencePoints = 0;
  if (bins <= 0) return;
  // The parentheses set each value to zero, so the trace has defined values until
  // fillCoherenceTrace writes the scaled ones.
  coherence = new double[bins]();
  coherencePoints = bins;
  _log(128, "myalloc: p=%x size=%lu\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(coherence)),
       static_cast<unsigned long>(bins * sizeof(double)));
  Graphs* magnitude = page1 ? page1->GetMagnitudeGraph() : nullptr;
  if (!magnitude) return;
  magnitude->ClearTrace(0);
  // Slot 0 is marked as shown on the magnitude pane by setting that pane's bits;
  // OnControlCoherence clears the same bits when the trace goes off.
  if (CKaTrace* slot0 = Trace(0)) slot0->graphs = static_cast<uint8_t>(slot0->graphs | app->ShowsMagnitude());
  const COLORREF colour = ColorOf(magnitude->Colors(), kColorLowCoherence);
  magnitude->SetTrace(0, 3, 0, input->GetX(), coherence, bins, colour, 1, 0);
}

void CKaView::fillCoherenceTrace() {
  KaAppServices* app = App();
  const int index = app->GetCoherenceTraceIndex(app->m_bForceLiveCoherence);
  CKaTrace* source = Trace(index);
  CKaInput* input = source ? source->input : nullptr;
  // The buffer must have been made by newCoherenceTrace first; this method fills it but does not
  // allocate.
  if (!coherence || !input || !input->GetCoherence()) return;
  const double lo = app->m_bLinearTransfer ? app->m_linearTransferMin : app->m_yTransferMin;
  const double hi = app->m_bLinearTransfer ? app->m_linearTransferMax : app->m_yTransferMax;
  // Coherence from 0 to 1 is mapped onto the upper half or the upper quarter of the magnitude
  // axis. With an axis of -30 to 30 the half gives c = 0 and k = 30, so 0 lands at 0 and 1 at 30.
  // The quarter gives c = 15 and k = 15, so 0 lands at 15 and 1 at 30.
  const double c = app->m_bCohQuarter ? (lo + 3 * hi) / 4 : (lo + hi) / 2;
  const double k = app->m_bCohQuarter ? (hi - lo) / 4 : (hi - lo) / 2;
  // The input's bin count may differ from the one the buffer was made for, so the copy stops at
  // the smaller of the two.
  const int n = std::min<int>(coherencePoints, input->GetNumBins());
  const double* values = input->GetCoherence();
  for (int i = 0; i < n; ++i) coherence[i] = c + k * values[i];
}

double CKaView::coherenceAt(double frequency) {
  KaAppServices* app = App();
  CKaTrace* source = Trace(app->GetCoherenceTraceIndex(app->m_bForceLiveCoherence));
  CKaInput* input = source ? source->input : nullptr;
  if (!input || input->GetNumBins() == 0 || !input->GetCoherence()) return 0;
  const double* x = input->GetX();
  // The first bin at or above the frequency answers, without interpolation, as a percentage capped
  // at 100: a coherence of 0.87 gives 87. The scan relies on rising x values, and a frequency
  // above the last bin gives 0.
  for (int i = 0; i < input->GetNumBins(); ++i)
    if (x[i] >= frequency) return std::min(100.0, input->GetCoherence()[i] * 100.0);
  return 0;
}

void CKaView::OnControlCoherence() {
  KaAppServices* app = App();
  _log(128, "view::OnControlCoherence\n");
  Graphs* magnitude = page1 ? page1->GetMagnitudeGraph() : nullptr;
  // All conditions are tested before the flag flips, so a refused command leaves the setting and
  // the bar unchanged.
  if (!LiveInputUsable() || !magnitude || app->m_bImpulse) return;
  app->m_bCohTrace = !app->m_bCohTrace;
  app->m_pPeers->RefreshBarControls();
  magnitude->SetXTitle();
  if (app->m_bCohTrace) {
    newCoherenceTrace();
  } else {
    magnitude->ClearTrace(0);
    // The pane's bits are taken out of slot 0 before showTrace(0), so that call already sees the
    // trace without them.
    if (CKaTrace* slot0 = Trace(0)) slot0->graphs = static_cast<uint8_t>(slot0->graphs & ~app->ShowsMagnitude());
    showTrace(0);
  }
  if (page1) page1->Layout(app->GetNumGraphs(), 0);
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetYAxis();
  Update(1);
}

void CKaView::OnToggleCoherenceTrace() {
  // Unlike OnControlCoherence this flips the setting in every state, even with no live input or
  // magnitude graph, and leaves the rebuilding to newRunMode.
  App()->m_bCohTrace = !App()->m_bCohTrace;
  newRunMode();
}

void CKaView::OnUpdateControlCoherence(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(LiveInputUsable() && app->ShowsMagnitude() && !app->m_bImpulse && !app->m_bPaused);
  ui->SetCheck(app->m_bCohTrace ? 1 : 0);
}

void CKaView::OnUpdateToggleCoherenceTrace(CCmdUI* ui) {
  ui->Enable(TRUE);
  ui->SetCheck(App()->m_bCohTrace ? 1 : 0);
}

// ---- phase ----

void CKaView::phaseAxisChanged(bool titles, bool resetFreeCursors) {
  Graphs* phase = page1 ? page1->GetPhaseGraph() : nullptr;
  // Without a phase pane there is nothing to redraw; the callers have already stored their
  // setting.
  if (!phase) return;
  phase->SetYAxis();
  if (titles) phase->SetYTitle();
  if (resetFreeCursors) resetCursors(1);
  redrawGraphObjects(0, 1);
}

void CKaView::OnUnwrap() {
  KaAppServices* app = App();
  app->m_bUnwrap = !app->m_bUnwrap;
  // The setting flips even with no phase graph on screen; the axis, the live average and the bar
  // are brought up to date only when there is one.
  if (page1 && page1->GetPhaseGraph()) {
    phaseAxisChanged(true, true);
    if (CKaInput* live = app->m_pInputs[0])
      live->NewAverage(&app->m_averageT, 2, app->m_expFactorT, app->m_averageTypeT);
    app->m_pPeers->RefreshBarControls();
  }
  Update(1);
}

void CKaView::OnGroupDelay() {
  KaAppServices* app = App();
  if (!app->IsTransferMode() || app->m_bImpulse) return;
  app->m_bGroupDelay = !app->m_bGroupDelay;
  // The title is set anew along with the axis, but the cursors are not reset, unlike in OnUnwrap
  // and OnPhaseRange.
  phaseAxisChanged(true, false);
  Update(1);
}

void CKaView::OnPhaseRange(UINT id) {
  KaAppServices* app = App();
  // Any id other than the 180 command selects the range 0 to 360. The span is 360 degrees in both
  // cases.
  if (id == kCmdPhaseRange180) {
    app->m_yMinW = -180;
    app->m_yMaxW = 180;
  } else {
    app->m_yMinW = 0;
    app->m_yMaxW = 360;
  }
  phaseAxisChanged(false, true);
  Update(1);
}

void CKaView::OnUpdateUnwrap(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse && !app->m_bGroupDelay);
  ui->SetCheck(app->m_bUnwrap ? 1 : 0);
}

void CKaView::OnUpdateGroupDelay(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse);
  ui->SetCheck(app->m_bGroupDelay ? 1 : 0);
}

void CKaView::OnUpdatePhaseRange(CCmdUI* ui) {
  KaAppServices* app = App();
  // The range can be chosen only for plain wrapped phase, so unwrapping and group delay both
  // disable it.
  ui->Enable(app->ShowsPhase() && !app->m_bUnwrap && !app->m_bGroupDelay);
}

// ---- magnitude scale ----

void CKaView::setLinearMagnitude(int on) {
  KaAppServices* app = App();
  // The test comes before the assignment, so outside transfer mode the stored scale does not
  // change.
  if (!app->IsTransferMode() || app->m_bImpulse) return;
  app->m_bLinearTransfer = on;
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g && g->IsMagnitude()) {
      g->SetYAxis();
      g->SetYTitle();
    }
  redrawGraphObjects(0, 1);
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

void CKaView::OnLogMagnitude() { setLinearMagnitude(0); }

void CKaView::OnLinearMagnitude() { setLinearMagnitude(1); }

void CKaView::OnUpdateMagnitudeScale(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse);
  // Both commands share this handler, and the mark is set when the two sides agree. With a
  // logarithmic scale the linear command compares true with false and stays unmarked, while the
  // other compares false with false and is marked.
  ui->SetRadio((ui->m_nID == kCmdLinearMagnitude) == (app->m_bLinearTransfer != 0));
}

// ---- smoothing ----

void CKaView::resmoothReferences() {
  KaAppServices* app = App();
  // The references are smoothed with the setting just chosen, not with the
  // engine's copy of the one before.
  app->SyncEngineSettings();
  // The reference inputs sit in slots 6 to 10 and are taken from the last to the first. The cast
  // gives null for an empty slot or another kind of input, and those are skipped, as is channel
  // mode 3.
  for (int n = 4; n >= 0; --n) {
    auto* input = dynamic_cast<CRefInput*>(app->m_pInputs[6 + n]);
    if (input && input->IsValid() && input->GetChannelMode() != 3) input->Resmooth();
  }
  Update(1);
}

void CKaView::setSmoothing(int type) {
  KaAppServices* app = App();
  // The clamp lets the up and down commands step without tests of their own: down from 0 asks for
  // -1 and stays at 0, up from 4 asks for 5 and stays at 4.
  app->m_smoothingType = static_cast<short>(std::clamp(type, 0, 4));
  resmoothReferences();
  app->m_pPeers->RefreshBarControls();
}

// The command ids must be consecutive and in the order of the types, since the type is the
// distance from kCmdSmoothingNone.
void CKaView::OnSmoothing(UINT id) { setSmoothing(static_cast<int>(id - kCmdSmoothingNone)); }

void CKaView::OnSmoothingDown() { setSmoothing(App()->m_smoothingType - 1); }

void CKaView::OnSmoothingUp() { setSmoothing(App()->m_smoothingType + 1); }

void CKaView::OnSmoothingPopup() {
  KaAppServices* app = App();
  CMenu popup;
  if (!app->MainWnd() || !popup.CreatePopupMenu()) return;
  static const char* const kNames[] = {"None", "3 Pt", "5 Pt", "7 Pt", "9 Pt"};
  // The entry's position is added to the first command id, so a pick arrives in OnSmoothing as the
  // same number; the names must keep the order of the types.
  for (int i = 0; i < 5; ++i) popup.AppendMenu(MF_STRING, kCmdSmoothingNone + i, kNames[i]);
  POINT at{};
  ::GetCursorPos(&at);
  // TrackPopupMenu takes screen coordinates, which is what GetCursorPos delivers, so no conversion
  // is needed.
  popup.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, app->MainWnd());
  popup.DestroyMenu();
}

void CKaView::OnUpdateSmoothing(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse);
  ui->SetRadio(app->m_smoothingType == static_cast<int>(ui->m_nID - kCmdSmoothingNone));
}

// ---- correction curve ----

void CKaView::stepCorrectionCurve(bool next) {
  KaAppServices* app = App();
  // This is the address of the current choice, so writing through it changes the setting itself. A
  // null choice means no curve.
  WeightingCurve** current = app->GetWeightingCurvePtr();
  WeightingCurve* list = app->m_pWeightingList;
  // Forward stepping passes through none at the end of the list: with curves 1 and 2 it goes none,
  // 1, 2, none.
  if (next) {
    *current = *current ? (*current)->next : list;
  } else {
    WeightingCurve* previous = nullptr;
    // The list is linked forwards only, so the curve before the current one is found by walking
    // from the head.
    for (WeightingCurve* c = list; c && c != *current; c = c->next) previous = c;
    *current = previous;  // from none: the last curve; from the first: none
  }
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

void CKaView::OnNextCorrectionCurve() { stepCorrectionCurve(true); }

void CKaView::OnPreviousCorrectionCurve() { stepCorrectionCurve(false); }

void CKaView::OnCorrectionCurveDialog() {
  KaAppServices* app = App();
  WeightingCurve** current = app->GetWeightingCurvePtr();
  WeightingCurve* chosen = nullptr;
  // When no choice is made the current curve stays. The result has its own variable because a null
  // in it can mean none.
  if (!ChooseWeightingCurve(*app, this, *current, chosen)) return;
  *current = chosen;
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

// ---- time window ----

double CKaView::timeWindowLimit() const {
  KaAppServices* app = App();
  // Without a sample rate the record length cannot be worked out, so the fixed upper limit
  // applies; this also avoids a division by zero.
  if (app->m_srTransfer <= 0) return 999.9;
  // The limit is half the FFT record in milliseconds, but no more than 999.9. A size of 16384 at
  // 48000 gives about 170.7; 131072 at 48000 would give about 1365.3 and is cut to 999.9.
  return std::min(999.9, static_cast<double>(app->m_fftTransfer) / app->m_srTransfer * 1000.0 * 0.5);
}

void CKaView::setTimeWindow(double value) {
  KaAppServices* app = App();
  // std::clamp needs a lower bound no greater than the upper one. The inner maximum ensures this
  // when half the record is shorter than 0.1 ms, and the window is then 0.1.
  app->m_timeWindow = std::clamp(value, 0.1, std::max(0.1, timeWindowLimit()));
  newSrFft();
  app->m_pPeers->RefreshBarControls();
  setPresetModified();
  // While an impulse is shown, this call moves the window marker to the new time and redraws.
  if (app->m_bImpulse) cursorChanged(0, 0, 0, 1);
}

void CKaView::OnTimeWindowValue() {
  KaAppServices* app = App();
  // The earlier busy state is put back after the dialog, so a caller that was already busy stays
  // so.
  const BOOL wasBusy = app->m_bBusy;
  app->m_bBusy = 1;
  CNumberDlg dialog(app->MainWnd());
  dialog.m_caption = "Time Win";
  dialog.m_value = static_cast<float>(app->m_timeWindow);
  const bool ok = dialog.DoModal() == IDOK;
  app->m_bBusy = wasBusy;
  if (!ok) return;
  const double entry = std::clamp(static_cast<double>(dialog.m_value), 0.0, 10000.0);
  // The entry is rounded to one decimal: 12.36 becomes 124.1, is cut to 124 and gives 12.4.
  // setTimeWindow then applies the real limits, so an entry of 0 ends as 0.1.
  setTimeWindow(std::trunc(entry * 10 + 0.5) * 0.1);
}

// The step is 0.1 ms, and the extra 0.1 in 1.1 absorbs floating-point error. For 12.3 the sum is
// 124.1, cut to 124; if the product came out as 122.9999 it would still give 124.
void CKaView::OnTimeWindowUp() { setTimeWindow(std::trunc(App()->m_timeWindow * 10 + 1.1) * 0.1); }

// Taking off 0.9 instead of 1 leaves the same margin: 12.3 gives 122.1, cut to 122, so 12.2. At
// the bottom setTimeWindow holds the value at 0.1.
void CKaView::OnTimeWindowDown() { setTimeWindow(std::trunc(App()->m_timeWindow * 10 - 0.9) * 0.1); }

void CKaView::OnShowTimeWindow() {
  KaAppServices* app = App();
  app->m_bTimeWindowing = !app->m_bTimeWindowing;
  // The run mode is rebuilt only for a live display; an impulse on screen is refreshed by
  // cursorChanged at the end instead.
  if (!app->m_bImpulse) newRunMode();
  setPresetModified();
  app->m_pPeers->RefreshBarControls();
  if (app->m_bImpulse) cursorChanged(0, 0, 0, 1);
}

void CKaView::OnUpdateShowTimeWindow(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable((app->IsTransferMode() && !app->IsTransferFppo()) || app->m_bImpulse);
  ui->SetCheck(app->m_bTimeWindowing ? 1 : 0);
}

void CKaView::OnTimeWindowTrace() {
  KaAppServices* app = App();
  if (!app->IsTransferMode()) return;
  app->m_bTimeWindowSelected = 1;
  app->SetActiveRef(7);
  Update(1);
  app->m_pPeers->RefreshBarControls();
  app->m_pPeers->RefreshBarControls();
  // Keyboard focus goes to the main window, provided its handle exists.
  if (CWnd* main = app->MainWnd(); main && main->GetSafeHwnd()) ::SetFocus(main->GetSafeHwnd());
}

// ---- noise criterion and power compare ----

void CKaView::restoreSavedScale() {
  KaAppServices* app = App();
  // NC mode itself works on scale 2, so a saved 2 is already in force and needs no second setup.
  if (app->m_xScaleSave != 2) applyScaleCode(app->m_xScaleSave);
}

void CKaView::OnNcMode() {
  KaAppServices* app = App();
  if (timedLogOrAveragePending()) return;
  // Power compare is left before anything is saved, because both modes keep the earlier scale and
  // window in the same two fields. Otherwise its scale 6 would be saved as the one to return to.
  if (app->m_bPowerComparatorMode) OnPowerCompareMode();
  app->m_bNcMode = !app->m_bNcMode;
  if (app->m_bNcMode) {
    app->m_xScaleSave = app->m_xScale;
    app->m_windowSave = app->m_window;
    if (app->m_xScale != 2) newOctave(0);
  } else {
    app->m_window = app->m_windowSave;
    restoreSavedScale();
  }
  // Leaving the mode does not hide the curves when m_bShowNcCurves asks for them on its own.
  if (Graphs* rta = page1 ? page1->GetRtaGraph() : nullptr) rta->ShowNcCurves(app->m_bNcMode || app->m_bShowNcCurves);
  for (int slot = 0; slot <= 9; ++slot)
    if (IsBound(Trace(slot))) showTrace(slot);
  app->m_pPeers->RefreshBarControls();
  Update(1);
  // The message comes when the level range lies almost wholly off the curves: a range of -100 to 0
  // brings it up because its top is below 10.
  if (app->m_bNcMode && (app->m_yNormalMax < 10 || app->m_yNormalMin > 80)) app->AppMessageBoxId(kStrNcCalibrate);
}

void CKaView::OnPowerCompareMode() {
  KaAppServices* app = App();
  // NC mode is left first so that its scale and window are restored before this mode saves them.
  if (app->m_bNcMode) OnNcMode();
  app->m_bPowerComparatorMode = !app->m_bPowerComparatorMode;
  if (app->m_bPowerComparatorMode) {
    app->m_xScaleSave = app->m_xScale;
    app->m_windowSave = app->m_window;
    // The scale must be set before CheckBandWindow and newOctave, so that both work with the new
    // banding.
    app->m_xScale = 6;
    app->CheckBandWindow();
    newOctave(4);
  } else {
    // The scale and window are put back before CheckBandWindow, so the check sees the restored
    // pair and not the comparator's.
    app->m_xScale = app->m_xScaleSave;
    app->m_window = app->m_windowSave;
    app->CheckBandWindow();
    // The bands were 1/24 octave: every saved code is applied again, 1/1 too.
    applyScaleCode(app->m_xScaleSave);
  }
}

void CKaView::OnUpdateNcMode(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->ShowsRta() != 0);
  ui->SetCheck(app->m_bNcMode ? 1 : 0);
}

void CKaView::OnUpdatePowerCompareMode(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bImpulse && !app->IsTransferMode() && !timedLogOrAveragePending());
  ui->SetCheck(app->m_bPowerComparatorMode ? 1 : 0);
}
