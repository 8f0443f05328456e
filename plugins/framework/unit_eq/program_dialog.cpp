#include "program_dialog.h"

#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

namespace uniteq {

CProgramDlg::CProgramDlg(ProgramDialogOwner& owner, const ProgramDialogForm& form, CWnd* parent)
    : CDialog(form.templateId, parent), m_owner(owner), m_form(form) {}

BOOL CProgramDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemInt(m_hWnd, m_form.numberEdit, static_cast<UINT>(m_owner.LastProgram()), FALSE);
  for (int id : m_form.disabled) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
  return TRUE;
}

int CProgramDlg::ProgramNumber() {
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, m_form.numberEdit, text, sizeof text);
  const int number = std::atoi(text);
  if (number >= 1 && number <= m_form.lastProgram) return number;
  char message[64];
  std::snprintf(message, sizeof message, "Please enter a number from 1 to %d.", m_form.lastProgram);
  m_owner.Tell(message, MB_ICONEXCLAMATION);
  return 0;
}

BOOL CProgramDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  if (id == m_form.unitButton) {
    const int number = ProgramNumber();
    if (number == 0) return TRUE;
    m_owner.ProgramOnUnit(number);
    m_owner.SetLastProgram(number);
    EndDialog(IDOK);
    return TRUE;
  }
  for (const ProgramDialogForm::FileButton& button : m_form.fileButtons) {
    if (button.id != id) continue;
    m_owner.ProgramInFile(button.argument);
    EndDialog(IDOK);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

}  // namespace uniteq
