/*
 * Offers the application's weighting curves in a modal dialog, the current one preselected, and
 * turns the confirmed selection back into a curve pointer.
 */
#include "WeightingChoice.h"

#include "ModalBusy.h"

#include <KaAppServices.h>
#include <WeightingCurvesDlg.h>
#include <weighting_curve.h>

bool ChooseWeightingCurve(KaAppServices& app, CWnd* parent, const WeightingCurve* current, WeightingCurve*& chosen) {
  CWeightingCurvesDlg dialog(parent);
  dialog.m_names = WeightingCurveNames(app.m_pWeightingList);
  dialog.m_preselected = WeightingCurveIndex(app.m_pWeightingList, current);
  if (RunModalBusy(app, dialog) != IDOK) return false;
  // Cancelling leaves the caller's pointer as it was; after OK it is overwritten, and a false
  // return then means it is null.
  chosen = WeightingCurveAt(app.m_pWeightingList, dialog.m_selection);
  return dialog.m_selection < 1 || chosen;  // a selection outside the list chooses nothing
}
