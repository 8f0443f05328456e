// The caption an update handler gives a command's bar button. A menu item of
// the same command keeps the text of its menu, key name included.
#pragma once

#include <afx/CCmdUI.h>

inline void SetButtonCaption(CCmdUI* ui, LPCTSTR text) {
  if (!ui->m_pMenu) ui->SetText(text);
}
