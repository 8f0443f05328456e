// The reference-register commands of the view: capture, show and hide, slot
// selection, erase, hide all, E as the averaging register, the comment and
// the shifts of the active reference and of the live trace.
#include "KaView.h"
#include "ViewState.h"

#include <Graphs.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <ref_register.h>
#include <KaDoc.h>
#include <KaFrameServices.h>
#include <FrameBarIds.h>
#include <NumberDlg.h>
#include <CBarButton.h>
#include <CTextureDialogBar.h>
#include <CTqlamp.h>
#include <RefAverageDlg.h>
#include <RefCommentDlg.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <tqlog.h>
#include <win32/window_text.h>

#include <cstdio>
#include <cstdlib>

namespace {
KaAppServices* App() { return KaApp(); }

// Control id of the first slot light; the ids run on with four lights to a group, in group order.
constexpr int kFirstSlotLight = 1236;

// The group of a select-and-capture (32919..32923: A, B, C, E, D) and of a
// next-slot command (32944..32948: B, A, C, D, E).
int SelectCaptureGroup(UINT id) {
  static constexpr int kGroups[5] = {0, 1, 2, 4, 3};
  // The id is not range-checked: it must be one of the five from kCmdSelectCaptureA on. The fourth
  // command stands for E (4) and the fifth for D (3).
  return kGroups[id - CKaView::kCmdSelectCaptureA];
}
int NextSlotGroup(UINT id) {
  static constexpr int kGroups[5] = {1, 0, 2, 3, 4};
  return kGroups[id - CKaView::kCmdNextSlotB];
}

bool Impulse() { return App()->m_bImpulse != 0; }
bool Subtract() { return ViewState().subtract != 0; }
bool Hidden() { return ViewState().refsHidden != 0; }
bool HistoryOnly() { return App()->ShowsOnlyHistory() != 0; }
bool Running() { return App()->m_bRunning != 0; }
bool EAverages() { return App()->m_bRefeAverage != 0; }

// Commands that change the shown references: not while impulse, subtract,
// hidden references or history-only panes are in force.
bool RefsChangeable() { return !Impulse() && !Subtract() && !Hidden() && !HistoryOnly(); }

// The register of group n's current slot in the current mode's bank.
CRefRegister& CurrentRegister(KaAppServices& app, int n) {
  // The mask keeps the slot within 0 to 3. Slot 1 of group 2 is register 2 * kSlotsPerGroup + 1.
  return app.CurrentRefBank()[n * CRefRegister::kSlotsPerGroup + (app.ShownSlots()[n] & 3)];
}

// A bar button's lamp follows a state; it is repainted only when that changed.
void SetLamp(CBarButton* lamp, bool state) {
  if (lamp) lamp->SetLit(state);
}
// Serves menu items and bar buttons alike: when the update is not for a bar button the cast gives
// null and only the check mark is set.
void SetLamp(CCmdUI* ui, bool state) {
  ui->SetCheck(state);
  SetLamp(dynamic_cast<CBarButton*>(ui->m_pOther), state);
}

// Runs a modal dialog or message with the modal-busy flag held.
struct ModalBusy {
  // The destructor writes 0 whatever the flag held before, so this must not be nested inside code
  // that still needs the flag set.
  ModalBusy() { App()->m_bBusy = 1; }
  ~ModalBusy() { App()->m_bBusy = 0; }
};
}  // namespace

// Whether the selected group holds a trace that can be edited. Other methods here use m_pTraces[2
// + n] and RefInput(n) without a null test after this has returned true, so both checks must stay.
bool CKaView::refGroupUsable() const {
  KaAppServices* app = App();
  const int n = app->m_refGroup;
  if (n < 0 || n > 4) return false;
  // Trace slots 2 to 6 are the magnitude traces of groups A to E; their phase traces are slots 11
  // to 15.
  CKaTrace* magnitude = app->m_pTraces[2 + n];
  CRefInput* input = app->RefInput(n);
  return magnitude && magnitude->flags && input && input->IsValid();
}

// --- Capture ----------------------------------------------------------------

void CKaView::createRef(int n, int fromTimedAverage) {
  KaAppServices* app = App();
  _log(128, "View::createRef entering, refnum=%d current=%d\n", n, app->m_refGroup);
  // Group E in averaging mode is filled from the other references instead of the live input, so it
  // is the one case that does not need a running input.
  const bool average = EAverages() && n == 4;
  if (Impulse() || Subtract() || n < 0 || n > 4 || (!Running() && !average)) return;
  app->m_bBusy = 1;
  if (average) {
    // Gathers the valid, showing inputs of groups A to D. Each is compared with the first one
    // found, since traces of different sample rate or FFT size are not averaged directly.
    CRefInput* inputs[4] = {};
    int count = 0;
    bool mismatch = false;
    for (int g = 0; g < 4 && !mismatch; ++g) {
      CRefInput* input = app->RefInput(g);
      if (!input || !input->IsValid() || !input->showing) continue;
      if (count > 0 && (input->GetSampleRate() != inputs[0]->GetSampleRate() ||
                        input->GetFftSize() != inputs[0]->GetFftSize())) {
        mismatch = true;
        break;
      }
      inputs[count++] = input;
    }
    if (mismatch) {
      app->AppMessageBox("The visible reference traces do not all have the same sample rate and FFT size.", MB_OK);
      // After a mismatch the dialog is offered all four inputs, hidden or empty ones included, and
      // the user picks. Cancelling or picking fewer than two ends the capture with the busy flag
      // released.
      CRefInput* all[4] = {};
      for (int g = 0; g < 4; ++g) all[g] = app->RefInput(g);
      app->m_bBusy = 1;
      CRefAverageDlg dialog(all, app->IsTransferMode() ? app->m_bUseTRef : app->m_bUseRef, this);
      if (dialog.DoModal() != IDOK || dialog.m_count < 2) {
        app->m_bBusy = 0;
        return;
      }
      if (app->m_pDoc) app->m_pDoc->averageReferences(dialog.m_selection, dialog.m_count);
    } else if (count < 2) {
      app->AppMessageBox("There must be at least two visible reference traces to average.", MB_OK);
    } else if (app->m_pDoc) {
      app->m_pDoc->averageReferences(inputs, count);
    }
  } else if (app->m_pDoc) {
    app->m_pDoc->captureReference(n, fromTimedAverage);
  }
  app->m_bBusy = 1;
  CRefInput* input = app->RefInput(n);
  if (input && input->IsValid()) {
    // The capture is drawn unless the references are hidden.
    const int transfer = app->IsTransferMode();
    // The pane masks follow the mode: in transfer mode magnitude and phase panes, else the RTA
    // panes and no phase. An averaged input gets a phase mask of 0 in either mode.
    const uint8_t magnitudePanes = static_cast<uint8_t>(transfer ? app->ShowsMagnitude() : app->ShowsRta());
    const uint8_t phasePanes =
        static_cast<uint8_t>(transfer && !input->IsAveraged() ? app->ShowsPhase() : 0);
    app->m_pTraces[2 + n]->graphs = magnitudePanes;
    app->m_pTraces[11 + n]->graphs = phasePanes;
    if (!Hidden()) {
      showTrace(2 + n);
      showTrace(11 + n);
    }
  }
  if (app->m_bClearRefComment) setRefStatus("", input ? input->GetWeightingName() : nullptr);
  applySampleRateLimits(0);
  // The active index is the magnitude trace slot, so group C (2) becomes 4; the shift commands
  // test for 2 to 6 on this basis.
  app->SetActiveRef(2 + n);
  app->m_bBusy = 0;
  newCoherenceTrace();
  Update(1);
  app->m_pPeers->RefreshBarControls();
  // Asked last, after the busy flag is released, because OnRefComment holds and clears that flag
  // itself. Timed averages do not stop for a comment.
  if (!app->m_bClearRefComment && !fromTimedAverage) OnRefComment();
  _log(128, "View::OnRefCreate leaving\n");
}

void CKaView::OnCaptureRef() { createRef(App()->m_refGroup, 0); }

void CKaView::OnUpdateCaptureRef(CCmdUI* ui) {
  KaAppServices* app = App();
  // Averaging into E works on stored references, so the running input is not required here; an
  // ordinary capture needs it and a selected group.
  if (EAverages() && app->m_refGroup == 4)
    ui->Enable(!Impulse() && !Subtract() && !Hidden() && !HistoryOnly());
  else
    ui->Enable(app->m_refGroup != -1 && Running() && RefsChangeable());
}

void CKaView::selectAndCapture(int n) {
  KaAppServices* app = App();
  CRefInput* input = app->RefInput(n);
  if (Impulse() || !Running() || Subtract() || !input) return;
  // The group is made the active one and marked as showing before the capture, because createRef
  // draws it and updates the bars from that state.
  app->m_refGroup = n;
  input->showing = 1;
  createRef(n, 0);
}

void CKaView::OnSelectAndCapture(UINT id) { selectAndCapture(SelectCaptureGroup(id)); }

void CKaView::OnUpdateSelectAndCapture(CCmdUI* ui) {
  if (SelectCaptureGroup(ui->m_nID) == 4)
    ui->Enable(!Impulse() && !Hidden() && !HistoryOnly());
  else
    ui->Enable(Running() && RefsChangeable());
}

// --- Show, hide and slots -----------------------------------------------------

void CKaView::OnRefCommand(UINT id) { OnRef(static_cast<int>(id - kCmdRefA)); }

void CKaView::OnUpdateRefCommand(CCmdUI* ui) {
  KaAppServices* app = App();
  const int n = static_cast<int>(ui->m_nID - kCmdRefA);
  const bool enabled = RefsChangeable() && app->m_bStarted;
  ui->Enable(enabled);
  CRefInput* input = app->RefInput(n);
  SetLamp(ui, input && input->showing);
  KaFrameServices* frame = app->Frame();
  if (!frame) return;
  frame->UpdateRefLights(n);
  if (n != 0) return;
  // The first group's rule also stands for the bar's hide lamp and every slot light.
  SetLamp(frame->Control(kBottomBar, kCmdHideAllRefs), Hidden());
  for (int i = 0; i < 20; ++i) {
    CTqlamp& light = frame->RefLight(i);
    // The state is compared first, so a repeated update pass writes only to lights that really
    // change; lights without a window are passed over.
    if (light.m_hWnd && light.GetEnabled() != (enabled ? TRUE : FALSE))
      light.SetProperty(DISPID_ENABLED, VT_BOOL, enabled ? TRUE : FALSE);
  }
}

void CKaView::nextRefSlot(int n) {
  KaAppServices* app = App();
  if (n < 0 || n > 4 || !app->Frame()) return;
  // Slot 3 wraps round to 0. The change goes through the bar as if its light were chosen: group 2
  // at slot 3 selects control 1236 + 8 + 0 = 1244.
  const int next = (app->ShownSlots()[n] + 1) % 4;
  app->Frame()->Bar(kBottomBar).SelectRefSlot(static_cast<UINT>(kFirstSlotLight + 4 * n + next));
}

void CKaView::OnNextRefSlot(UINT id) { nextRefSlot(NextSlotGroup(id)); }

void CKaView::OnUpdateNextRefSlot(CCmdUI* ui) { ui->Enable(RefsChangeable()); }

void CKaView::OnNextSlotAndCapture(UINT id) {
  const int n = static_cast<int>(id - kCmdNextCaptureA);
  // The slot must move on before the capture, or the new trace would go into the slot shown until
  // now.
  nextRefSlot(n);
  selectAndCapture(n);
}

void CKaView::OnUpdateNextSlotAndCapture(CCmdUI* ui) { ui->Enable(Running() && RefsChangeable()); }

// --- Erase --------------------------------------------------------------------

void CKaView::eraseRef(int n, int ask) {
  // With ask set the user must confirm; without it the erase is silent. A group without an input
  // is left alone.
  KaAppServices* app = App();
  CRefInput* input = app->RefInput(n);
  if (!input) return;
  if (ask) {
    char question[64];
    std::snprintf(question, sizeof question, "Erase Reference %c%d?", RefGroupLetter(n),
                  (app->ShownSlots()[n] & 3) + 1);
    if (app->AppMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  }
  // The traces leave the graphs before their data are cleared. Of the registers, only the shown
  // slot's is freed here.
  hideRef(n);
  input->Clear();
  if (!input->showing) OnRef(n);
  CurrentRegister(*app, n).Free();
  newRef(n, ask, ask);
}

void CKaView::OnEraseRef() { eraseRef(App()->m_refGroup, 1); }

void CKaView::OnUpdateEraseRef(CCmdUI* ui) { ui->Enable(refGroupUsable() && !Impulse() && !Hidden() && !HistoryOnly()); }

void CKaView::OnEraseGroup(UINT id) { eraseRef(static_cast<int>(id - kCmdEraseGroupA), 1); }

void CKaView::OnUpdateEraseGroup(CCmdUI* ui) { ui->Enable(!Impulse() && !Hidden() && !HistoryOnly()); }

void CKaView::eraseAllRefs(int refresh) {
  KaAppServices* app = App();
  // A counter, not a flag, so it nests with other holders. An early return added below would have
  // to lower it again.
  ++busy;
  for (int n = 0; n < 5; ++n) {
    hideRef(n);
    for (int bank = 0; bank < 2; ++bank) {
      // Slot 0 is not a reference; each bank then takes five inputs, so group 2 of bank 1 is at 1
      // + 5 + 2 = 8.
      if (auto* input = static_cast<CRefInput*>(app->m_pInputs[1 + 5 * bank + n])) {
        input->Clear();
        input->showing = 0;
      }
      app->m_refSlots[bank][n] = 0;
    }
  }
  for (int bank = 0; bank < 2; ++bank)
    for (int i = 0; i < CRefRegister::kBankSize; ++i) app->RefBank(bank)[i].Free();
  if (app->m_refGroup != -1) newRef(app->m_refGroup, 1, 0);
  resetCursors(1);
  app->m_pPeers->RefreshBarControls();
  app->UpdateActiveRefColor();
  --busy;
  // A caller that goes on to change more can pass 0 and redraw once by itself.
  if (refresh) Update(1);
}

void CKaView::OnEraseAllRefs() {
  KaAppServices* app = App();
  if (app->AppMessageBox("警告：所有两通道的转换功能的参考轨迹将移除。\r\n\r\n删除所有参考轨迹？",
                         MB_YESNO | MB_ICONQUESTION) == IDYES)
    eraseAllRefs(1);
}

void CKaView::OnUpdateEraseAllRefs(CCmdUI* ui) { ui->Enable(RefsChangeable()); }

// --- Hide all, E as averaging register ---------------------------------------

void CKaView::OnHideAllRefs() {
  KaAppServices* app = App();
  // Flipped before the loop because Hidden() reads this flag: the loop already acts on the new
  // state.
  ViewState().refsHidden = !ViewState().refsHidden;
  for (int n = 0; n < 5; ++n)
    for (int slot : {2 + n, 11 + n}) {
      // Showing again goes through showTrace for each slot. Hiding only clears the drawn traces
      // from both graphs; the inputs and registers keep their data.
      if (!Hidden()) {
        showTrace(slot);
        continue;
      }
      for (Graphs* g : {GetGraph1(), GetGraph2()})
        if (g) g->ClearTrace(slot);
    }
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

void CKaView::OnUpdateHideAllRefs(CCmdUI* ui) {
  ui->Enable(!Impulse() && !HistoryOnly());
  ui->SetCheck(Hidden());
}

void CKaView::OnAveragingRegister() {
  KaAppServices* app = App();
  if (app->IsTimedActive(1)) return;
  // Each switch empties E without a question, so content from the former mode is not taken for
  // that of the new one. The switch is refused during a timed run.
  app->m_bRefeAverage = !app->m_bRefeAverage;
  eraseRef(4, 0);
  resetCursors(1);
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

void CKaView::OnUpdateAveragingRegister(CCmdUI* ui) {
  ui->Enable(!App()->IsTimedActive(1));
  SetLamp(ui, EAverages());
}

// --- Comment ------------------------------------------------------------------

void CKaView::OnRefComment() {
  KaAppServices* app = App();
  if (!refGroupUsable() || Impulse()) return;
  const int n = app->m_refGroup;
  CRefInput* input = app->RefInput(n);
  // Held until the function returns, including the early return on Cancel.
  ModalBusy modal;
  CRefCommentDlg dialog(app->CurrentRefComments(), app->RefCommentAnchor(), this);
  dialog.m_comment = input->GetComment();
  if (dialog.DoModal() != IDOK) return;
  // The comment also joins the mode's list of earlier comments.
  app->ApplyRefComment(dialog.m_comment);
  // Cut to the 79 characters that fit, and the same cut text goes to the input, the register and
  // the status display, so that they agree.
  char text[80];
  W32CopyText(text, sizeof text, dialog.m_comment);
  input->SetComment(text);
  CRefRegister& reg = CurrentRegister(*app, n);
  std::snprintf(reg.trace.comment, sizeof reg.trace.comment, "%s", text);
  setRefStatus(text, reg.GetWeightingName());
}

void CKaView::OnUpdateRefComment(CCmdUI* ui) { ui->Enable(refGroupUsable() && !Impulse() && !Hidden() && !HistoryOnly()); }

// --- Shifts -------------------------------------------------------------------

void CKaView::setActiveRefOffset(float value) {
  KaAppServices* app = App();
  if (!refGroupUsable() || Impulse()) return;
  const int n = app->m_refGroup;
  // The shift is kept in three places: the drawn trace, the group's input and the register of the
  // current slot. They must be written together to stay equal.
  app->m_pTraces[2 + n]->offset = value;
  app->RefInput(n)->SetOffset(value);
  CurrentRegister(*app, n).trace.yOffset = value;
  app->m_pPeers->RefreshBarControls();
  Update(1);
}

void CKaView::OnShiftRefUp() {
  KaAppServices* app = App();
  // Tested here as well as in setActiveRefOffset, because the argument already reads the group's
  // trace, which might not exist.
  if (refGroupUsable() && !Impulse())
    setActiveRefOffset(app->m_pTraces[2 + app->m_refGroup]->offset + app->m_shiftIncrement);
}

void CKaView::OnShiftRefDown() {
  KaAppServices* app = App();
  if (refGroupUsable() && !Impulse())
    setActiveRefOffset(app->m_pTraces[2 + app->m_refGroup]->offset - app->m_shiftIncrement);
}

void CKaView::OnUpdateShiftRef(CCmdUI* ui) {
  ui->Enable(refGroupUsable() && !Impulse() && !App()->IsEqCurveShown() && !Hidden() && !HistoryOnly());
}

// Stores a live shift and applies it to the drawn traces. The stored value keeps its sign; with
// the transfer inputs flipped the trace gets the opposite one, so a stored 3 is drawn at -3.
void CKaView::setLiveOffset(float value, int channel1) {
  KaAppServices* app = App();
  if (Impulse()) return;
  const bool transfer = app->IsTransferMode() != 0;
  const float sign = ViewState().flipTransferInputs ? -1.0f : 1.0f;
  auto setOffset = [&](int slot, float v) {
    if (CKaTrace* t = app->m_pTraces[slot]) t->offset = v;
  };
  // Input 1 has a shift of its own only in spectrum mode; in transfer mode the call stores nothing
  // and just redraws.
  if (channel1) {
    if (!transfer) {
      app->m_shift1 = value;
      setOffset(1, value);
    }
  } else if (transfer && app->IsTimeWindowTrace()) {
    app->m_shiftTW = value;
    setOffset(7, sign * value);
  } else if (transfer) {
    app->m_shiftT = value;
    // Both live slots take the transfer shift, while the time-window trace uses slot 7 and its own
    // stored value.
    setOffset(0, sign * value);
    setOffset(1, sign * value);
  } else {
    app->m_shift0 = value;
    setOffset(0, value);
  }
  if (!channel1 || !transfer) app->m_pPeers->RefreshBarControls();
  Update(1);
}

namespace {
// The live trace's stored shift one increment up or down: that of input 1
// (spectrum mode) or else of input 0 or of the transfer function.
void StepLiveOffset(CKaView& view, bool up, bool input1) {
  KaAppServices* app = App();
  if (Impulse()) return;
  float step = app->m_shiftIncrement;
  if (!up) step = -step;
  if (app->IsTransferMode()) {
    // The step is reversed so that up still moves the drawn trace up. With a stored shift of 2 and
    // a step of 1, up stores 1 and the flipped trace goes from -2 to -1.
    if (ViewState().flipTransferInputs) step = -step;
    view.setLiveOffset((app->IsTimeWindowTrace() ? app->m_shiftTW : app->m_shiftT) + step, 0);
  } else if (input1) {
    view.setLiveOffset(app->m_shift1 + step, 1);
  } else {
    view.setLiveOffset(app->m_shift0 + step, 0);
  }
}
}  // namespace

void CKaView::OnShiftActiveUp() { StepLiveOffset(*this, true, App()->m_liveChannel == 1); }
void CKaView::OnShiftActiveDown() { StepLiveOffset(*this, false, App()->m_liveChannel == 1); }

void CKaView::OnUpdateShiftActive(CCmdUI* ui) { ui->Enable(!Impulse() && !App()->IsEqCurveShown() && !HistoryOnly()); }

void CKaView::OnShiftValue() {
  KaAppServices* app = App();
  const int active = app->GetActiveRef();
  if (active < 0) return;
  // Stays empty when the bar or its button is missing, and the dialog then starts at 0.
  CString shown;
  if (app->Frame())
    if (CBarButton* value = app->Frame()->Control(kRightBar, kCmdShiftValue); value && value->m_hWnd)
      value->GetWindowText(shown);
  CNumberDlg dialog(this);
  dialog.m_caption = "dB +/-";
  // Only the leading whole number is taken: a label of 2.5 opens the dialog with 2, and text that
  // is no number gives 0.
  dialog.m_value = static_cast<float>(std::atoi(shown));
  app->m_bBusy = 1;
  const bool ok = dialog.DoModal() == IDOK;
  app->m_bBusy = 0;
  if (!ok) return;
  // Indices 2 to 6 are the references A to E; the others go to the live trace, where in spectrum
  // mode any index but 0 means input 1.
  if (active >= 2 && active <= 6) {
    setActiveRefOffset(dialog.m_value);
  } else if (!app->IsTransferMode()) {
    setLiveOffset(dialog.m_value, active != 0);
  } else {
    // Negated in advance because setLiveOffset applies the flip again: a typed 3 is stored as -3
    // and the trace stands at the typed 3.
    setLiveOffset(ViewState().flipTransferInputs ? -dialog.m_value : dialog.m_value, 0);
  }
}

void CKaView::OnShiftStepUp() {
  KaAppServices* app = App();
  const int active = app->GetActiveRef();
  // The same split as in OnShiftValue, by one increment. A negative index means that nothing is
  // active, and the command then does nothing.
  if (active >= 2 && active <= 6)
    OnShiftRefUp();
  else if (active >= 0)
    StepLiveOffset(*this, true, !app->IsTransferMode() && active != 0);
}

void CKaView::OnShiftStepDown() {
  KaAppServices* app = App();
  const int active = app->GetActiveRef();
  // A reference steps down through its own shift. In transfer mode the input argument is false, as
  // both inputs share one shift there.
  if (active >= 2 && active <= 6)
    OnShiftRefDown();
  else if (active >= 0)
    StepLiveOffset(*this, false, !app->IsTransferMode() && active != 0);
}
