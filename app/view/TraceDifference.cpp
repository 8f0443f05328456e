// The trace difference command: two of the live channels and references
// A..E, subtracted band by band, with the STC rating on third-octave bands.
#include "KaView.h"
#include "ViewDialogHosts.h"

#include <KaAppServices.h>
#include <path_field.h>
#include <TraceDifferenceDlg.h>
#include <ka_trace.h>
#include <octave_tables.h>
#include <ref_input.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
KaAppServices* App() { return KaApp(); }
}  // namespace

void CKaView::OnTraceDifference() {
  KaAppServices* app = App();
  DifferenceChoices choices;
  choices.running = app->m_bRunning != 0;
  for (int t = 0; t < 7; ++t) {
    DifferenceTrace& d = choices.traces[t];
    CKaTrace* trace = app->m_pTraces[t];
    // From slot 2 on the letter is counted from A, so t = 2 gives Reference A and t = 6 gives
    // Reference E.
    d.name = t == 0 ? app->m_tr0Label : t == 1 ? app->m_tr1Label : std::string("Reference ") + char('A' + t - 2);
    if (trace) {
      d.x = trace->x;
      // This points into the trace's own vector, not at a copy, so the values must not be resized
      // or freed while the dialog is open.
      d.y = trace->y.empty() ? nullptr : trace->y.data();
      // The smaller count wins: numPoints 4096 with 2048 values in y gives 2048, which keeps
      // readers inside y.
      d.points = std::min<int>(trace->numPoints, static_cast<int>(trace->y.size()));
    }
    if (t < 2) {
      choices.usable[t] = choices.running;
    } else {
      // RefInput counts the references from 0 while their trace slots begin at 2.
      CRefInput* input = app->RefInput(t - 2);
      choices.usable[t] = trace && trace->flags && input && input->IsValid();
    }
  }
  choices.thirdOctaveBands = app->m_pOctaves ? app->m_pOctaves->bands[COctaveTables::kThird].count : 0;
  choices.saveDir = app->m_saveDir;
  app->m_bBusy = 1;
  CSpecifyDifferenceDlg dialog(choices, ViewRefPagesHost(), this);
  dialog.DoModal();
  app->m_bBusy = 0;
  // Without a saved file the last text file and the save folder stay as they were.
  if (!choices.savedFile.empty()) {
    app->LastTextFile() = choices.savedFile.c_str();
    TakePath(nullptr, app->m_saveDir, choices.saveDir.c_str());  // remembered only when it fits
  }
}

void CKaView::OnUpdateTraceDifference(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->ShowsRta() != 0 && app->m_xScale != 0 && app->m_xScale != 1);
}
