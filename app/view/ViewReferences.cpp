// The view's references: stored registers bound to the reference inputs, and
// the reference traces shown in or taken out of the graphs.
#include "KaView.h"
#include "ViewAppPeers.h"

#include <KaApp.h>
#include <KaDoc.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <tqlog.h>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

// The display slots of reference n: magnitude and phase.
int MagnitudeSlot(int n) { return 2 + n; }
int PhaseSlot(int n) { return 11 + n; }
}  // namespace

int CKaView::loadRefRegister(int n, CRefRegister* reg) {
  CKaApp* app = App();
  if (!app || !app->m_pDoc || !reg || !reg->HoldsTrace() || n < 0 || n > 4) return 0;
  const int result = app->m_pDoc->loadReference(n, reg->trace, reg->GetWeightingName(), reg->curve, reg->subtractMark,
                                                reg->magnitude.data(), reg->phase.data(), reg->coherence.data());
  reg->subtractMark = 0;
  return result;
}

void CKaView::newRef(int n, int makeActive, int redraw) {
  CKaApp* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input) return;
  const bool show = input->showing && input->IsValid();
  _log(128, "View::newRef num=%d showing=%c\n", n, show ? 'Y' : 'N');
  CKaTrace* magnitude = app->m_pTraces[MagnitudeSlot(n)];
  // A hidden reference is bound again before it is shown.
  if (show && magnitude && (magnitude->input != input || !input->active) && app->m_pDoc &&
      !app->m_pDoc->bindReference(input, n, 0))
    return;
  const int transfer = app->IsTransferMode();
  const int magnitudePanes = transfer ? app->ShowsMagnitude() : app->ShowsRta();
  SetShownPanes(MagnitudeSlot(n), show ? magnitudePanes : 0);
  SetShownPanes(PhaseSlot(n), show && transfer && !input->IsAveraged() ? app->ShowsPhase() : 0);
  if (makeActive) app->SetActiveRef(MagnitudeSlot(n));
  app->UpdateActiveRefColor();
  if (redraw) Update(1);
}

void CKaView::hideRef(int n) {
  CKaApp* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input || !app->m_pTraces[MagnitudeSlot(n)] || !app->m_pTraces[MagnitudeSlot(n)]->input) return;
  SetShownPanes(MagnitudeSlot(n), 0);
  SetShownPanes(PhaseSlot(n), 0);
  input->active = 0;
  for (int slot : {MagnitudeSlot(n), PhaseSlot(n)})
    if (CKaTrace* t = app->m_pTraces[slot]) t->NewInput(CKaTrace::kTypeUnbound, n, 0, 0);
  app->m_pPeers->RefreshBarControls();
}

void CKaView::reshowRefs() {
  CKaApp* app = App();
  if (!app || app->m_bBusy) return;
  for (int n = 4; n >= 0; --n)
    if (CRefInput* input = app->RefInput(n); input && input->showing) newRef(n, 0, 0);
  Update(1);
}

// Sets which panes show a slot's trace and redraws its plots.
void CKaView::SetShownPanes(int slot, int panes) {
  CKaApp* app = App();
  CKaTrace* t = app ? app->m_pTraces[slot] : nullptr;
  if (!t) return;
  t->graphs = static_cast<uint8_t>(panes);
  showTrace(slot);
}

int ViewAppPeers::LoadRefRegister(int n, CRefRegister* reg) {
  CKaView* view = CKaView::GetView();
  return view ? view->loadRefRegister(n, reg) : 0;
}

void ViewAppPeers::HideRef(int n) {
  if (CKaView* view = CKaView::GetView()) view->hideRef(n);
}

void ViewAppPeers::NewRef(int n, int makeActive, int redraw) {
  if (CKaView* view = CKaView::GetView()) view->newRef(n, makeActive, redraw);
}

void ViewAppPeers::ReshowRefs() {
  if (CKaView* view = CKaView::GetView()) view->reshowRefs();
}

void ViewAppPeers::ApplyAxisRanges(int redraw) {
  if (CKaView* view = CKaView::GetView()) view->applyAxisRanges(redraw);
}
