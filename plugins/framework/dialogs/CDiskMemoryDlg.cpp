#include "CDiskMemoryDlg.h"

#include <win32/controls.h>

#include <utility>

CDiskMemoryDlg::CDiskMemoryDlg(UINT templateId, int buttonId, std::function<void()> action, CWnd* parent)
    : CDialog(templateId, parent), m_buttonId(buttonId), m_action(std::move(action)) {}

BOOL CDiskMemoryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == m_buttonId && HIWORD(wParam) == BN_CLICKED) {
    if (m_action) m_action();
    EndDialog(IDOK);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
