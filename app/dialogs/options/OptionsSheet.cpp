/*
 * Moves the sheet to the mouse once the base has initialized it.
 */
#include "OptionsSheet.h"

#include <window_placement.h>

BOOL COptionsSheet::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  if (m_placeAtCursor) MoveWindowToCursor(m_hWnd);
  return result;
}
