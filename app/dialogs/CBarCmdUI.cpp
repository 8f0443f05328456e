/*
 * Sends a command's check to SetLit when the target button's ShowsCheck allows it.
 */
#include "CBarCmdUI.h"

#include "CBarButton.h"

void CBarCmdUI::SetCheck(int check) {
  auto* button = dynamic_cast<CBarButton*>(m_pOther);
  if (button != nullptr && button->ShowsCheck()) {
    button->SetLit(check != 0);
    return;
  }
  CCmdUI::SetCheck(check);
}
