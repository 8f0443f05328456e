/*
 * Keeps three things in step: the text in the number edit, m_number and the number stored in the
 * device object. Typing and the spinner both end in OnChangeNumber, which reads the edit, stores
 * the number and shows its entry. m_numberChanges tells whether writing the edit already caused
 * that call, and m_showing mutes it while the dialog rewrites its own text.
 */
#include "CMemoryNumberDlg.h"

#include <afx/CString.h>
#include <win32/controls.h>

#include <cstdlib>

namespace plugin {

CMemoryNumberDlg::CMemoryNumberDlg(UINT templateId, int numberEdit, int firstMemory, int lastMemory,
                                   bool refreshEdit, CWnd* parent)
    : CDialog(templateId, parent),
      m_numberEdit(numberEdit),
      m_firstMemory(firstMemory),
      m_lastMemory(lastMemory),
      m_refreshEdit(refreshEdit) {}

BOOL CMemoryNumberDlg::OnInitDialog() {
  // The number is in place before the start-up writes the controls, so that
  // their change notifications do not take a number of 0.
  m_number = StoredNumber();
  const int before = m_numberChanges;
  CDialog::OnInitDialog();
  Opening();
  ShowEntry();
  // When start-up caused no change notification, the number is taken here, so it is stored at
  // least once on opening.
  if (m_numberChanges == before) OnChangeNumber();
  return TRUE;
}

void CMemoryNumberDlg::ShowNumber() {
  m_showing = true;
  ::SetDlgItemInt(m_hWnd, m_numberEdit, static_cast<UINT>(m_number), FALSE);
  m_showing = false;
}

void CMemoryNumberDlg::OnChangeNumber() {
  if (!m_hWnd || m_showing) return;
  ++m_numberChanges;
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, m_numberEdit, text, sizeof text);
  const int number = std::atoi(text);
  // With a range of 1 to 60, typing 75 or clearing the edit (read as 0) leaves the former number
  // in force, and that one is stored again.
  if (number >= m_firstMemory && number <= m_lastMemory) m_number = number;
  StoreNumber(m_number);
  // The texts are compared, not the values, so "07" is rewritten as "7".
  if (m_refreshEdit && std::to_string(m_number) != text) ShowNumber();
  ShowEntry();
}

void CMemoryNumberDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  // A negative delta is the up arrow, which raises the number; at either end of the range it stays
  // put.
  if (updown->iDelta < 0) {
    if (m_number < m_lastMemory) ++m_number;
  } else if (m_number > m_firstMemory) {
    --m_number;
  }
  const int before = m_numberChanges;
  ::SetDlgItemInt(m_hWnd, m_numberEdit, static_cast<UINT>(m_number), FALSE);
  // Calls the handler directly only if the write above did not, so one step is not handled twice.
  if (m_numberChanges == before) OnChangeNumber();
  *result = 0;
}

bool CMemoryNumberDlg::NumberInRange() {
  // The stored number is taken unchecked on opening, so it can still be out of range here.
  if (m_number >= m_firstMemory && m_number <= m_lastMemory) return true;
  CString text;
  text.Format("Memory number must be %d to %d.", m_firstMemory, m_lastMemory);
  Tell(static_cast<const char*>(text));
  return false;
}

}  // namespace plugin
