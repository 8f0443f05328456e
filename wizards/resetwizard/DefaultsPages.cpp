/*
 * Places the welcome page near the frame's lower right corner, and holds the user at the menu page
 * until the host's restored flag is set.
 */
#include "DefaultsPages.h"

#include <CWizardApp.h>
#include <window_placement.h>

BOOL CDefaultsWelcomePage::OnInitDialog() {
  RECT frame;
  if (App().m_pFrame && ::GetWindowRect(App().m_pFrame, &frame))
    PlaceWindowCorner(m_hWnd, kPlaceRightBottom, POINT{frame.right - 10, frame.bottom - 10});
  // Must come before the base OnInitDialog, whose PlacePage would otherwise use the old saved
  // position or the centre.
  SavePosition();
  ShowCartoon(IDC_DEF_CARTOON);
  return CWizardPage::OnInitDialog();
}

BOOL CDefaultsMenuPage::IsConditionMet(int* fix) {
  if (*App().m_bDefaultsRestored) return TRUE;
  if (fix) *fix = m_index;
  return FALSE;
}

void CDefaultsMenuPage::OnButton(UINT id) {
  if (id != IDC_DEF_NEXT) return;
  if (IsConditionMet(nullptr))
    GoTo(6);
  else
    ShowMessage("You must use the Menu to set all values to default in order to continue.");
}

BOOL CDefaultsFinishPage::OnInitDialog() {
  CWizardPage::OnInitDialog();
  *App().m_bDefaultsRestored = 0;
  return TRUE;
}
