// The view's references: stored registers bound to the reference inputs, the
// reference traces shown in or taken out of the graphs, the active group and
// the status texts of the bottom bar.
#include "KaView.h"
#include "ViewAppPeers.h"
#include "ViewState.h"

#include <Graphs.h>
#include <KaAppServices.h>
#include <ref_register.h>
#include <KaDoc.h>
#include <KaFrameServices.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <tqlog.h>

#include "Page1.h"

namespace {
KaAppServices* App() { return KaApp(); }

// The display slots of reference n: magnitude and phase.
int MagnitudeSlot(int n) { return 2 + n; }
// With n from 0 to 4, magnitudes take slots 2 to 6 and phases 11 to 15, so group 2 draws in slots
// 4 and 13.
int PhaseSlot(int n) { return 11 + n; }

KaFrameServices* Frame() { return App() ? App()->Frame() : nullptr; }
}  // namespace

// Copies a stored register into reference input n through the document. Returns 0 when there is no
// document, the register holds no trace, or n is outside 0 to 4.
int CKaView::loadRefRegister(int n, CRefRegister* reg) {
  KaAppServices* app = App();
  if (!app || !app->m_pDoc || !reg || !reg->HoldsTrace() || n < 0 || n > 4) return 0;
  const int result = app->m_pDoc->loadReference(n, reg->trace, reg->GetWeightingName(), reg->curve, reg->subtractMark,
                                                reg->magnitude.data(), reg->phase.data(), reg->coherence.data());
  // The mark serves one load: it is passed on above, then cleared whether or not the load
  // succeeded.
  reg->subtractMark = 0;
  return result;
}

// A null or empty comment becomes a placeholder, while a null weighting leaves the label already
// on the bar as it was.
void CKaView::setRefStatus(const char* comment, const char* weighting) {
  KaFrameServices* frame = Frame();
  if (!frame) return;
  frame->SetRefLabel(comment && *comment ? comment : "<No Comment>");
  if (weighting) frame->SetWeightingLabel(weighting);
}

// Rebuilds group n's traces from its input's showing flag, which callers set beforehand. The
// traces are unbound first and bound again only if the group is shown and its input is valid, so a
// repeated call is a plain refresh.
void CKaView::newRef(int n, int makeActive, int redraw) {
  KaAppServices* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input) return;
  _log(128, "View::newRef num=%d showing=%c\n", n, input->showing ? 'Y' : 'N');
  hideRef(n);
  bool show = input->showing != 0;
  if (!show && n == app->m_refGroup) {
    // The active group was hidden: the most recent other shown group follows it.
    app->m_refGroup = -1;
    // Entries are magnitude slots, so 2 to 6 mean groups 0 to 4: an entry of 5 is group 3. Others
    // are skipped, as is the group just hidden. The first group still showing wins.
    const short* recent = app->IsTransferMode() ? app->m_mruXfer : app->m_mruSpec;
    int successor = -1;
    for (int i = 0; i < 10 && successor < 0; ++i) {
      const int t = recent[i];
      if (t < 2 || t > 6 || t - 2 == n) continue;
      if (CRefInput* other = app->RefInput(t - 2); other && other->showing) successor = t - 2;
    }
    if (successor < 0) {
      setRefStatus("< No reference register selected >", "< N/A >");
    } else {
      // From here n and input mean the successor, so the binding below works on it and not on the
      // group just hidden. The redraw is forced because the active group has changed.
      n = successor;
      input = app->RefInput(n);
      _log(128, "View::newRef num=%d showing=%c\n", n, 'Y');
      hideRef(n);
      app->m_refGroup = n;
      redraw = 1;
      setRefStatus("< No reference trace stored >", "< N/A >");
      show = true;
    }
  } else if (show && (makeActive || n == app->m_refGroup)) {
    if (makeActive) {
      app->m_refGroup = n;
      app->SetActiveRef(MagnitudeSlot(n));
    }
    // Stands only if the binding below fails; otherwise the input's own comment and weighting
    // replace it.
    setRefStatus("< No reference trace stored >", "< N/A >");
  }
  if (show && input->IsValid() && app->m_pDoc && app->m_pDoc->bindReference(input, n, 0)) {
    const int transfer = app->IsTransferMode();
    const int panes = transfer ? app->ShowsMagnitude() : app->ShowsRta();
    if (ViewState().refsHidden) {
      // Bound but not drawn until the references are shown again.
      app->m_pTraces[MagnitudeSlot(n)]->graphs = static_cast<uint8_t>(panes);
      // Phase gets panes only in transfer mode and only for a reference that is not averaged.
      app->m_pTraces[PhaseSlot(n)]->graphs = static_cast<uint8_t>(transfer && !input->IsAveraged() ? app->ShowsPhase() : 0);
    } else {
      SetShownPanes(MagnitudeSlot(n), panes);
      SetShownPanes(PhaseSlot(n), transfer && !input->IsAveraged() ? app->ShowsPhase() : 0);
    }
    if (n == app->m_refGroup) setRefStatus(input->GetComment(), input->GetWeightingName());
    if (redraw) applySampleRateLimits(0);
  }
  newCoherenceTrace();
  if (redraw) {
    resetCursors(1);
    app->m_pPeers->RefreshBarControls();
    app->UpdateActiveRefColor();
    Update(1);
  }
}

// Takes group n out of both graphs and unbinds its two traces. The showing flag is left alone,
// which lets newRef and reshowRefs bring the group back. A group whose magnitude trace has no
// input is already hidden, and the call returns early.
void CKaView::hideRef(int n) {
  KaAppServices* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input || !app->m_pTraces[MagnitudeSlot(n)] || !app->m_pTraces[MagnitudeSlot(n)]->input) return;
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g)
      for (int slot : {MagnitudeSlot(n), PhaseSlot(n)}) g->ClearTrace(slot);
  input->active = 0;
  for (int slot : {MagnitudeSlot(n), PhaseSlot(n)})
    if (CKaTrace* t = app->m_pTraces[slot]) {
      t->NewInput(CKaTrace::kTypeUnbound, n, 0, 3);
      t->graphs = 0;
    }
  applySampleRateLimits(0);
  app->m_pPeers->RefreshBarControls();
}

void CKaView::hideRefTraces(int showStatus) {
  ++busy;
  for (int n = 0; n < 5; ++n) hideRef(n);
  --busy;
  if (showStatus) setRefStatus("< No reference register selected >", "< N/A >");
}

// Binds every group marked as showing, without changing the active one. Only group 0, handled
// last, asks newRef for a redraw; the closing Update covers the case where group 0 is not shown.
void CKaView::reshowRefs() {
  KaAppServices* app = App();
  if (!app || app->ShowsOnlyHistory()) return;
  ++busy;
  mouseQuiet = 1;
  for (int n = 4; n >= 0; --n)
    if (CRefInput* input = app->RefInput(n); input && input->showing) newRef(n, 0, n == 0);
  mouseQuiet = 0;
  --busy;
  Update(1);
}

void CKaView::reactivateRefGroup() {
  KaAppServices* app = App();
  const int n = app ? app->m_refGroup : -1;
  // Rejects the -1 that newRef leaves when no group could take over, and also covers a null
  // application.
  if (n < 0 || n > 4 || app->ShowsOnlyHistory()) return;
  if (CRefInput* input = app->RefInput(n); input && input->showing) app->SetActiveRef(MagnitudeSlot(n));
}

void CKaView::OnRef(int n) {
  KaAppServices* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input || app->m_bImpulse || !app->m_bStarted) return;
  _log(128, "View::OnRef id=%d showing=%c\n", n, input->showing ? 'Y' : 'N');
  // Flipped before newRef, which reads the flag to decide between showing the group and finding a
  // successor.
  input->showing = !input->showing;
  newRef(n, 1, 1);
  if (input->showing) {
    app->SetActiveRef(MagnitudeSlot(n));
    newCoherenceTrace();
  } else {
    app->UpdateActiveRefColor();
  }
}

// Puts register slot 0 to 3 of group n on display. The traces are unbound before the input is
// cleared, and an empty register leaves the input cleared.
void CKaView::showRefSlot(int n, int slot) {
  KaAppServices* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input || slot < 0 || slot > 3) return;
  hideRef(n);
  input->Clear();
  CRefRegister& reg = app->CurrentRefBank()[n * CRefRegister::kSlotsPerGroup + slot];
  if (reg.HoldsTrace()) loadRefRegister(n, &reg);
  // OnRef toggles, so it is called only for a hidden group; calling it on a shown one would hide
  // it.
  if (!input->showing) OnRef(n);
  app->SetActiveRef(MagnitudeSlot(n));
  newRef(n, 1, 1);
  newCoherenceTrace();
}

// Sets which panes show a slot's trace and redraws its plots.
void CKaView::SetShownPanes(int slot, int panes) {
  KaAppServices* app = App();
  CKaTrace* t = app ? app->m_pTraces[slot] : nullptr;
  if (!t) return;
  t->graphs = static_cast<uint8_t>(panes);
  showTrace(slot);
}

// Without a view the answer is 0, the same as for a refused load.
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

// Like the other forwarders here, does nothing while no view exists.
void ViewAppPeers::ApplyAxisRanges(int redraw) {
  if (CKaView* view = CKaView::GetView()) view->applyAxisRanges(redraw);
}
