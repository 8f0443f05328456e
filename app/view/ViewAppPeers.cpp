// The view's answers about its run state: the state it hands to a jump, the
// follow-zoom axes and the disabled bars.
#include "ViewAppPeers.h"

#include <KaApp.h>
#include <tqchart.h>

#include "Graphs.h"
#include "KaView.h"
#include "ViewState.h"

void ViewAppPeers::GetViewJumpState(JumpState& state) {
  if (CKaApp* app = static_cast<CKaApp*>(AfxGetApp())) {
    state.eqMode = app->m_bEqMode;
    state.eqInverted = app->m_eqInverted;
    state.coherence = app->m_bCohTrace;
    state.harmonic = app->m_bHarmonicsShown;
    // An impulse is shown: the next start reads it back from the impulse file.
    state.delayFileLoaded = app->m_bImpulse && ViewState().impulseValid;
  }
  if (CKaView* view = CKaView::GetView(); view && view->GetGraph1()) {
    const Graphs::LockedCursorState locked = view->GetGraph1()->GetLockedState();
    state.locked = locked.shown;
    state.lockedX = locked.x;
    state.lockedNormalY = locked.spectrumY;
    state.lockedTransferY = locked.transferY;
  }
  state.swapped = IsFlipped();
  state.subtract = IsSubtractMode();
  CKaAppPeers::GetViewJumpState(state);
}

void ViewAppPeers::ApplyZoomAxes(int which, BOOL redraw) {
  if (CKaView* view = CKaView::GetView()) view->applyZoomAxes(which, redraw);
}

void ViewAppPeers::SetDisabledBars(int flag) {
  if (CKaView* view = CKaView::GetView()) view->setDisabledBars(flag);
}

void CKaView::setDisabledBars(int count) {
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g && g->Desc()) WGSetDisabledBars(g->Desc(), count);
}

void ViewAppPeers::UpdateTitle() {
  if (CKaView* view = CKaView::GetView()) view->updateTitle();
}

void ViewAppPeers::RecallPreset(int index) {
  if (CKaView* view = CKaView::GetView()) view->loadPreset(index);
}

void ViewAppPeers::MarkPresetModified() {
  if (CKaView* view = CKaView::GetView()) view->setPresetModified();
}
