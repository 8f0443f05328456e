// The active reference as a whole: flip it, name its weighting curve, the
// reference information sheet, save it to a ".ref" file, and subtract mode
// (the engine takes the active transfer reference off the live transfer
// function instead of drawing it).
#include "KaView.h"
#include "ViewAppPeers.h"
#include "ViewDialogHosts.h"
#include "ViewState.h"
#include "WeightingChoice.h"

#include <Graphs.h>
#include <KaAppServices.h>
#include <ref_register.h>
#include <KaFrameServices.h>
#include <afx/CFrameWnd.h>
#include <CBarButton.h>
#include <RefFileDialogs.h>
#include <RefInfoSheet.h>
#include <RefTraceEditorDlg.h>
#include <ka_trace.h>
#include <ref_input.h>
#include <ref_saving.h>
#include <tqlog.h>
#include <weighting_curve.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
KaAppServices* App() { return KaApp(); }

bool Impulse() { return App()->m_bImpulse != 0; }
bool Hidden() { return ViewState().refsHidden != 0; }
bool HistoryOnly() { return App()->ShowsOnlyHistory() != 0; }

// The active register: the current slot of the active group in the current mode's bank.
CRefRegister* ActiveRegister(KaAppServices& app) {
  // m_refGroup is -1 when no reference is active, so callers must expect null. The mask keeps the
  // slot within 0 to 3 (a stored 5 would read slot 1), so the index cannot run into the next
  // group.
  const int n = app.m_refGroup;
  if (n < 0 || n > 4) return nullptr;
  return &app.CurrentRefBank()[n * CRefRegister::kSlotsPerGroup + (app.ShownSlots()[n] & 3)];
}
}  // namespace

// --- Flip -----------------------------------------------------------------------

void CKaView::OnFlipRef() {
  KaAppServices* app = App();
  CRefInput* input = app->RefInput(app->m_refGroup);
  if (!input || !input->IsValid()) return;
  input->Flip();
  Update(1);
  // The input is what is drawn and the register is what is kept, so both are flipped to stay in
  // step. An input that is missing or not valid has already ended the method, leaving the register
  // untouched.
  if (CRefRegister* reg = ActiveRegister(*app)) reg->Flip();
}

void CKaView::OnUpdateFlipRef(CCmdUI* ui) {
  KaAppServices* app = App();
  CRefInput* input = app->RefInput(app->m_refGroup);
  const int flipped = input && input->IsFlipped() ? 1 : 0;
  ui->Enable(app->IsTransferMode() && refGroupUsable() && !Impulse() && !Hidden());
  ui->SetCheck(flipped);
  // The cast gives null for a menu item or another kind of control, which then shows the check
  // mark alone.
  if (auto* lamp = dynamic_cast<CBarButton*>(ui->m_pOther)) lamp->SetLit(flipped != 0);
}

// --- Weighting curve ------------------------------------------------------------
// The curve is named for the reference input and the active register alike;
// the data themselves stay as they are.

void CKaView::OnRefWeighting() {
  KaAppServices* app = App();
  CRefInput* input = app->RefInput(app->m_refGroup);
  CRefRegister* reg = ActiveRegister(*app);
  if (!input || !reg || !refGroupUsable() || Impulse()) return;

  // Two results are told apart here: a false return leaves the old curve in place, while true with
  // chosen still null means that no curve was picked, which is stored under the name "None".
  WeightingCurve* chosen = nullptr;
  if (!ChooseWeightingCurve(*app, this, input->weighting, chosen)) return;
  std::string name = "None";
  if (chosen) chosen->GetName(name);
  input->weighting = chosen;
  // snprintf cuts a long name to the field's size and still ends it with a zero.
  std::snprintf(input->weightingName, sizeof input->weightingName, "%s", name.c_str());
  reg->curve = chosen;
  std::snprintf(reg->name, sizeof reg->name, "%s", name.c_str());
  reg->subtractMark = 0;
  if (KaFrameServices* frame = app->Frame()) {
    frame->SetWeightingLabel(name.c_str());
    frame->UpdateAllControls();
  }
  Update(1);
}

void CKaView::OnUpdateRefWeighting(CCmdUI* ui) {
  KaAppServices* app = App();
  CRefInput* input = app->RefInput(app->m_refGroup);
  // The command needs either a curve or the plain name "None". An input that carries another name
  // but has no curve behind it leaves the command disabled.
  const bool named = input && (input->weighting || std::strcmp(input->weightingName, "None") == 0);
  ui->Enable(named && refGroupUsable() && !Impulse() && !Hidden() && !HistoryOnly());
}

// --- Reference information --------------------------------------------------------

void CKaView::OnRefInfo() {
  KaAppServices* app = App();
  // This return must stay ahead of m_bBusy = 1, since nothing would clear the flag again.
  if (CRefTraceEditorDlg::OpenEditor()) return;
  app->m_bBusy = 1;
  _log(128, "View::OnRefInfo\n");
  const RefInfoOutcome outcome = RunRefInfoSheet(ViewRefPagesHost(), this);
  // The view's own busy is a count, separate from the application's m_bBusy flag, and must be
  // lowered again once the references are reloaded and shown.
  ++busy;
  if (outcome.changed) {
    // All five groups are rebuilt, not just the active one: each trace is hidden and its input
    // cleared, then the input is loaded again from the group's shown slot. A group whose slot is
    // empty stays cleared.
    for (int n = 0; n < 5; ++n) {
      hideRef(n);
      CRefInput* input = app->RefInput(n);
      if (input) input->Clear();
      CRefRegister& reg = app->CurrentRefBank()[n * CRefRegister::kSlotsPerGroup + (app->ShownSlots()[n] & 3)];
      if (reg.HoldsTrace()) loadRefRegister(n, &reg);
    }
  }
  // Paints at once what the closed sheet had covered, before the references are shown again.
  if (KaFrameServices* frame = app->Frame()) frame->Window().UpdateWindow();
  reshowRefs();
  --busy;
  Update(1);
  app->m_bBusy = 0;
  // The editor is opened last, after m_bBusy has been cleared. A negative group means that no edit
  // was asked for. The register comes from bank 1, the transfer bank, whatever the current mode
  // is.
  if (outcome.editGroup >= 0) {
    CRefRegister* reg =
        &app->RefBank(1)[outcome.editGroup * CRefRegister::kSlotsPerGroup + (outcome.editSlot & 3)];
    if (!CRefTraceEditorDlg::Open(nullptr, ViewRefEditorHost(), reg, outcome.editGroup))
      _log(128, "CKaView::OnRefInfo:  Failed to create RefEdit window.\n");
  }
}

void CKaView::OnUpdateRefInfo(CCmdUI* ui) { ui->Enable(!HistoryOnly()); }

// --- Save -----------------------------------------------------------------------------

void CKaView::OnSaveRef() {
  KaAppServices* app = App();
  // m_bBusy stays set while the message boxes and the file dialog are up, so each way out of this
  // method has to clear it.
  app->m_bBusy = 1;
  CRefRegister* reg = ActiveRegister(*app);
  if (!reg) {
    app->AppMessageBox("There is no active reference trace to save.", MB_OK);
    app->m_bBusy = 0;
    return;
  }
  if (!reg->HoldsTrace()) {
    app->AppMessageBox("The active reference register does not contain any trace to save.", MB_OK);
    app->m_bBusy = 0;
    return;
  }
  // The null check above also guarantees that m_refGroup is 0 to 4 here, which makes it a valid
  // index into the shown slots.
  const std::string name = DefaultRefFileName(reg->path, app->m_refGroup, app->ShownSlots()[app->m_refGroup] & 3);
  CFileDialog dialog(FALSE, "ref", name.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kRefFileFilter, this);
  // The dialog structure keeps only the pointer, so the folder text must outlive DoModal; the
  // application's member does.
  if (app->m_lastRefDir[0]) dialog.m_ofn.lpstrInitialDir = app->m_lastRefDir;
  if (dialog.DoModal() == IDOK) SaveRegisterAs(ViewRefPagesHost(), *reg, dialog.GetPathName());
  app->m_bBusy = 0;
}

void CKaView::OnUpdateSaveRef(CCmdUI* ui) { ui->Enable(!Impulse() && !Hidden() && !HistoryOnly()); }

// --- Subtract mode -----------------------------------------------------------------------

void CKaView::OnControlSubtract() {
  KaAppServices* app = App();
  CKaInput* live = app->m_pInputs[0];
  if (!live || !live->IsValid() || !app->IsTransferMode() || Impulse() || app->m_bPaused) return;
  ViewRunState& state = ViewState();
  if (!state.subtract) {
    if (app->m_refGroup < 0 || app->m_refGroup > 4) {
      app->AppMessageBox("Subtract mode requires an active reference trace.", MB_OK);
      return;
    }
    CRefInput* input = app->RefInput(app->m_refGroup);
    if (!input || !input->IsValid()) {
      app->AppMessageBox("Subtract mode requires a captured reference trace.", MB_OK);
      return;
    }
    // Both traces must have the same number of bins. Otherwise the mode stays off and nothing has
    // been changed yet.
    if (live->GetNumBins() != input->GetNumBins()) {
      app->AppMessageBox("Current FFT size does not match active reference FFT size.", MB_OK);
      return;
    }
  }
  // From here on the flag holds the new state, which the bar controls, the title and the axis
  // titles are refreshed for. Switching on hides the active reference's own trace; switching off
  // shows the references again.
  state.subtract = !state.subtract;
  app->m_pPeers->RefreshBarControls();
  updateTitle();
  rewriteXTitles();
  if (state.subtract)
    hideRef(app->m_refGroup);
  else
    reshowRefs();
}

void CKaView::OnUpdateSubtract(CCmdUI* ui) {
  KaAppServices* app = App();
  CKaInput* live = app->m_pInputs[0];
  ui->Enable(live && live->IsValid() && app->IsTransferMode() && !Impulse() && !app->m_bPaused && !Hidden());
  ui->SetCheck(ViewState().subtract);
}

BOOL ViewAppPeers::IsSubtractMode() { return ViewState().subtract != 0; }

void ViewAppPeers::LeaveSubtractMode() {
  // OnControlSubtract toggles, so without this test a call made while the mode is off would try to
  // switch it on.
  if (!ViewState().subtract) return;
  // Without a view there is no trace or title to refresh, and clearing the flag is enough.
  if (CKaView* view = CKaView::GetView())
    view->OnControlSubtract();
  else
    ViewState().subtract = 0;
}
