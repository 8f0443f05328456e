/*
 * Runs the Recall and Store dialogs with one class, where m_store picks the template at
 * construction and later decides which buttons count. A click that concerns the unit's own
 * programs goes through ProgramNumber first, and a 0 from there leaves the dialog open for another
 * try. The file buttons need no number. In both cases the CMyeq object does the work, and the
 * dialog then ends with IDOK.
 */
#include "program_dialogs.h"

#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "dialog_templates.h"

namespace varicurve {

CProgramDlg::CProgramDlg(CMyeq& device, bool store, CWnd* parent)
    : CDialog(store ? IDD_VC_STORE : IDD_VC_RECALL, parent), m_device(device), m_store(store) {}

BOOL CProgramDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemInt(m_hWnd, IDC_VC_PROGRAM, static_cast<UINT>(m_device.LastMemory()), FALSE);
  if (m_store) {
    const bool channels = m_device.Access() != kMono;
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_VC_STORE_CH1), channels);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_VC_STORE_CH2), channels);
  }
  return TRUE;
}

int CProgramDlg::ProgramNumber() {
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_VC_PROGRAM, text, sizeof text);
  // atoi gives 0 for empty or non-numeric text and stops at the first other character, so "12x"
  // reads as 12 and "" falls through to the message.
  const int number = std::atoi(text);
  if (number >= 1 && number <= kStoredPrograms) return number;
  char message[64];
  std::snprintf(message, sizeof message, "Please enter a number from 1 to %d.", kStoredPrograms);
  m_device.Tell(message, MB_ICONEXCLAMATION);
  return 0;
}

BOOL CProgramDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  const int id = LOWORD(wParam);
  // The two dialogs share 1265: "Load Ch 2" in Recall, "Store On EQ" in Store.
  if ((!m_store && id == IDC_VC_RECALL_DEVICE) || (m_store && id == IDC_VC_STORE_DEVICE)) {
    const int number = ProgramNumber();
    if (number == 0) return TRUE;
    if (m_store) m_device.StoreProgramOnDevice(number);
    else m_device.RecallProgram(number);
    // Kept whatever the call returned, so the next dialog opens with this number.
    m_device.SetLastMemory(number);
  } else if (!m_store && (id == IDC_VC_LOAD || id == IDC_VC_LOAD_CH1 || id == IDC_VC_LOAD_CH2)) {
    // 1 and 2 name a single channel, 3 both.
    m_device.RecallFromDisk(id == IDC_VC_LOAD ? 3 : id == IDC_VC_LOAD_CH1 ? 1 : 2);
  } else if (m_store && (id == IDC_VC_STORE_BOTH || id == IDC_VC_STORE_CH1 || id == IDC_VC_STORE_CH2)) {
    m_device.StoreToDisk(id == IDC_VC_STORE_BOTH ? 3 : id == IDC_VC_STORE_CH1 ? 1 : 2);
  } else {
    return CDialog::OnCommand(wParam, lParam);
  }
  EndDialog(IDOK);
  return TRUE;
}

}  // namespace varicurve
