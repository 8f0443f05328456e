// Averaging and input commands of the view: the averaging steps, the
// transfer averaging kind, the instantaneous display, which inputs are shown
// and which one is active.
#include <tqlog.h>
#include <win32/user.h>

#include "Graphs.h"
#include "KaView.h"
#include "ViewState.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <KaFrameServices.h>
#include <ka_trace.h>
#include <kainput.h>

namespace {

// Changes how the live input is averaged and which input is shown and active. The step commands
// compute a new count and pass it to applyAverage, which stores it in the application before the
// live input is set up from the stored field. Spectrum mode keeps a count per channel, while
// transfer mode has one for both. Showing and activating inputs work on the same active channel
// that the averaging steps read, so those commands keep it in line with what is shown.
KaAppServices* App() { return KaApp(); }

CKaTrace* Trace(int slot) { return App()->m_pTraces[slot]; }

bool IsBound(const CKaTrace* t) { return t && t->flags && t->type != CKaTrace::kTypeUnbound; }

// Starts the trace in a slot afresh and skips an empty slot. Slots 8 and 9 are the peak-hold
// traces of inputs 0 and 1.
void ResetPeakHold(int slot) {
  if (CKaTrace* t = Trace(slot)) t->ResetAverage();
}

}  // namespace

// Doubles or halves the count and wraps at the ends: up goes 1024, 2048, 1 and down goes 2, 1,
// 2048. In transfer mode the values 256, 512, 1024 and 2048 select kinds of averaging, so a step
// up from 128 leaves the plain counts.
int CKaView::NextAverageCount(int count, bool up) {
  if (up) return count >= 2048 ? 1 : count * 2;
  return count <= 1 ? 2048 : count / 2;
}

void CKaView::OnAverageUp() { stepAverage(true); }

void CKaView::OnAverageDown() { stepAverage(false); }

// Starts from the count that applyAverage will replace: the shared one in transfer mode, otherwise
// that of the active input.
void CKaView::stepAverage(bool up) {
  KaAppServices* app = App();
  const int current = app->IsTransferMode() ? app->m_averageT
                      : app->m_liveChannel == 0 ? app->m_average0rta
                                                : app->m_average1rta;
  applyAverage(NextAverageCount(current, up));
}

void CKaView::applyAverage(int code) {
  KaAppServices* app = App();
  CKaInput* live = app->m_pInputs[0];
  if (app->IsTransferMode()) {
    // Storing comes first because NewAverage is given the address of the stored count, not the
    // code.
    app->SetAverage(2, code);
    if (live) {
      // Both channels get the same averaging, since a transfer function relates one to the other.
      live->NewAverage(&app->m_averageT, 0, app->m_expFactorT, app->m_averageTypeT);
      live->NewAverage(&app->m_averageT, 1, app->m_expFactorT, app->m_averageTypeT);
    }
    setPresetModified();
    app->m_pPeers->RefreshBarControls();
    ResetPeakHold(8);
    return;
  }
  ViewRunState& state = ViewState();
  const bool spectrograph = app->ShowsSpectrograph() != 0;
  // The averaging of one input is set up again with its stored count; the
  // history displays start again at the new averaging.
  auto applyChannel = [&](int channel) {
    // A reference, because NewAverage takes the address of the stored count itself.
    int& count = channel == 0 ? app->m_average0rta : app->m_average1rta;
    const float factor = channel == 0 ? app->m_expFactor0 : app->m_expFactor1;
    reallocHistoryBuffers();
    // The spectrograph computes the live inputs with their pane flags cleared, so IsBound alone
    // would miss a channel that is still in use.
    if (live && (IsBound(Trace(channel)) || spectrograph)) live->NewAverage(&count, channel, factor, 1);
  };
  if (app->m_liveChannel == 0) {
    app->SetAverage(0, code);
    applyChannel(0);
    setPresetModified();
    app->m_pPeers->RefreshBarControls();
    // When both inputs are shown, the other one follows the count of the active one.
    if (state.showInput[1]) {
      app->SetAverage(1, app->m_average0rta);
      applyChannel(1);
      app->m_pPeers->RefreshBarControls();
    }
    ResetPeakHold(8);
  } else {
    app->SetAverage(1, code);
    setPresetModified();
    // The old curve is cleared before the averaging changes, and showTrace puts the trace back
    // afterwards.
    for (Graphs* g : {GetGraph1(), GetGraph2()})
      if (g) g->ClearTrace(1);
    applyChannel(1);
    app->m_pPeers->RefreshBarControls();
    showTrace(1);
    if (state.showInput[0]) {
      app->SetAverage(0, app->m_average1rta);
      for (Graphs* g : {GetGraph1(), GetGraph2()})
        if (g) g->ClearTrace(0);
      applyChannel(0);
      app->m_pPeers->RefreshBarControls();
      showTrace(0);
    }
    ResetPeakHold(9);
  }
}

void CKaView::OnRmsAveraging() {
  App()->m_averageTypeT = 1;
  // What was accumulated under the other kind of averaging is dropped, so that one average does
  // not mix both.
  resetAverages();
}

void CKaView::OnVectorAveraging() {
  App()->m_averageTypeT = 3;
  resetAverages();
}

// Each mode has its own flag, so switching it in transfer mode leaves the spectrum setting alone.
// The averages start again in either case.
void CKaView::OnInstantaneous() {
  KaAppServices* app = App();
  if (app->IsTransferMode()) app->m_bInstantaneousT = !app->m_bInstantaneousT;
  else if (app->IsSpectrumMode()) app->m_bInstantaneous = !app->m_bInstantaneous;
  for (CKaTrace* t : app->m_pTraces)
    if (t) t->ResetAverage();
  app->m_pPeers->RefreshBarControls();
  if (KaFrameServices* frame = app->MainFrame()) frame->UpdateAllControls();
  setPresetModified();
}

// Keeps the active input on a shown one where possible. With both shown and 0 active, hiding 0
// makes 1 active. Hiding 1 as well leaves 1 active, and showing 0 then makes 0 active.
void CKaView::toggleShowInput(int channel) {
  KaAppServices* app = App();
  if (!app->IsSpectrumMode() || app->m_bImpulse) return;
  ViewRunState& state = ViewState();
  const int other = 1 - channel;
  state.showInput[channel] = !state.showInput[channel];
  if (!state.showInput[channel] && app->m_liveChannel == channel && state.showInput[other])
    app->m_liveChannel = static_cast<short>(other);
  else if (state.showInput[channel] && app->m_liveChannel == other && !state.showInput[other])
    app->m_liveChannel = static_cast<short>(channel);
  const int rta = app->ShowsRta();
  const BOOL peakHold = channel == 0 ? app->m_bPeakHold0 : app->m_bPeakHold1;
  setTraceShown(channel, state.showInput[channel], rta);
  // The peak-hold trace appears only if its input is shown and peak hold is on for that input.
  setTraceShown(8 + channel, state.showInput[channel] && peakHold, rta);
}

void CKaView::OnShowInput0() { toggleShowInput(0); }

void CKaView::OnShowInput1() { toggleShowInput(1); }

void CKaView::activateInput(int c) {
  KaAppServices* app = App();
  app->m_bTimeWindowSelected = 0;
  if (app->IsTransferMode()) {
    // The spectrum mode's order first, then the transfer order.
    app->m_programMode = 1;
    app->SetActiveRef(8 + c);
    app->SetActiveRef(c);
    // Transfer mode has to be back before the calls below set its own order; the mode was changed
    // just for the two calls above.
    app->m_programMode = 2;
    app->m_liveChannel = static_cast<short>(c);
    for (int index : {8, 9}) app->SetActiveRef(index);
    if (c == 0) app->SetActiveRef(0);
    app->SetActiveRef(1);
  } else if (!app->m_pPeers->IsTimedSpectrumLogPending()) {
    // A hidden input is shown first. The toggle may move the active channel itself, so the channel
    // is set after it.
    if (!ViewState().showInput[c]) toggleShowInput(c);
    app->m_liveChannel = static_cast<short>(c);
    app->SetActiveRef(8 + c);
    app->SetActiveRef(c);
  }
  Update(1);
  app->m_pPeers->RefreshBarControls();
  app->m_pPeers->RefreshBarControls();
  if (CWnd* main = app->MainWnd(); main && main->GetSafeHwnd()) ::SetFocus(main->GetSafeHwnd());
}

void CKaView::activateInput0() { activateInput(0); }

void CKaView::activateInput1() { activateInput(1); }

// The command is refused during an impulse measurement; activateInput0 calls the same step without
// that test.
void CKaView::OnActivateInput0Command() {
  if (!App()->m_bImpulse) activateInput(0);
}

void CKaView::OnActivateInput1Command() {
  if (!App()->m_bImpulse) activateInput(1);
}

void CKaView::OnToggleActiveInput() {
  KaAppServices* app = App();
  if (!app->IsSpectrumMode() || app->m_bImpulse) return;
  activateInput(app->m_liveChannel != 0 ? 0 : 1);
}
