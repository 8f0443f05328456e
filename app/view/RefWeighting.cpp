// The weighting curve of the active reference, from the bottom bar's "Wt:"
// label: the curve is only named for the register and its input, the data
// stay as they are.
#include "KaView.h"
#include "ModalBusy.h"
#include "ViewState.h"

#include <KaApp.h>
#include <MainFrame.h>
#include <WeightingCurvesDlg.h>
#include <ref_input.h>
#include <weighting_curve.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

// The input of the active group, when it holds a trace.
CRefInput* ActiveInput(CKaApp& app) {
  CRefInput* input = app.RefInput(app.m_refGroup);
  return input && input->IsValid() ? input : nullptr;
}
}  // namespace

void CKaView::OnRefWeighting() {
  CKaApp* app = App();
  CRefInput* input = ActiveInput(*app);
  if (!input || !refGroupUsable() || app->m_bImpulse) return;

  CWeightingCurvesDlg dialog(this);
  int k = 1;
  for (WeightingCurve* curve = app->m_pWeightingList; curve; curve = curve->next, ++k) {
    std::string name;
    curve->GetName(name);
    dialog.m_names.push_back(name);
    if (curve == input->weighting) dialog.m_preselected = k;
  }
  if (RunModalBusy(*app, dialog) != IDOK) return;

  WeightingCurve* chosen = nullptr;
  std::string name = "None";
  if (dialog.m_selection >= 1) {
    int index = 1;
    for (chosen = app->m_pWeightingList; chosen && index < dialog.m_selection; chosen = chosen->next) ++index;
    if (!chosen) return;  // the list changed under the dialog
    chosen->GetName(name);
  }
  input->weighting = chosen;
  std::snprintf(input->weightingName, sizeof input->weightingName, "%s", name.c_str());
  const int group = app->m_refGroup;
  CRefRegister& reg = app->CurrentRefBank()[group * CRefRegister::kSlotsPerGroup + (app->m_refSelected[group] & 3)];
  reg.curve = chosen;
  std::snprintf(reg.name, sizeof reg.name, "%s", name.c_str());
  reg.subtractMark = 0;
  if (auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd)) {
    frame->SetWeightingLabel(name.c_str());
    frame->UpdateAllControls();
  }
  Update(1);
}

void CKaView::OnUpdateRefWeighting(CCmdUI* ui) {
  CKaApp* app = App();
  CRefInput* input = ActiveInput(*app);
  const bool named = input && (input->weighting || std::strcmp(input->weightingName, "None") == 0);
  ui->Enable(named && refGroupUsable() && !app->m_bImpulse && !ViewState().refsHidden && !app->ShowsOnlyHistory());
}
