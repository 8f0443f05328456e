#include "symetrix_memory_dlg.h"

#include <afx/ModuleState.h>
#include <win32/controls.h>

#include <cstdlib>

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

namespace symetrix {

CMemoryDlg::CMemoryDlg(CMyeq& device, bool store, CWnd* parent)
    : CDialog(store ? IDD_SYMETRIX_STORE : IDD_SYMETRIX_RECALL, parent), m_device(device), m_store(store) {}

BOOL CMemoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_number = m_device.LastMemoryNumber();
  ShowNumber();
  return TRUE;
}

void CMemoryDlg::ShowNumber() {
  m_showing = true;
  m_name = m_device.MemoryName(m_number);
  ::SetDlgItemInt(m_hWnd, IDC_SYMETRIX_MEM_NUMBER, static_cast<UINT>(m_number), FALSE);
  ::SetDlgItemTextA(m_hWnd, IDC_SYMETRIX_MEM_NAME, m_name);
  m_showing = false;
}

void CMemoryDlg::OnNumberChanged() {
  if (m_showing) return;
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_SYMETRIX_MEM_NUMBER, text, sizeof text);
  const int number = std::atoi(text);
  if (number >= 1 && number <= kMemories) m_number = number;
  m_device.SetLastMemoryNumber(m_number);
  ShowNumber();
}

BOOL CMemoryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_SYMETRIX_MEM_NUMBER && code == EN_CHANGE) {
    OnNumberChanged();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_SYMETRIX_RECALL_DEVICE || id == IDC_SYMETRIX_STORE_DEVICE)) {
    OnDevice();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_SYMETRIX_RECALL_DISK || id == IDC_SYMETRIX_STORE_DISK)) {
    OnDisk();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CMemoryDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_SYMETRIX_MEM_SPIN && header->code == UDN_DELTAPOS) {
    const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
    if (updown->iDelta < 0 && m_number < kMemories) ++m_number;
    else if (updown->iDelta > 0 && m_number > 1) --m_number;
    m_device.SetLastMemoryNumber(m_number);
    ShowNumber();
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

void CMemoryDlg::OnDevice() {
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_SYMETRIX_MEM_NUMBER, text, sizeof text);
  const int number = std::atoi(text);
  if (number < 1 || number > kMemories) {
    m_device.Tell("Memory number must be 1 to 8.", 0);
    return;
  }
  if (m_store) {
    char name[256] = "";
    ::GetDlgItemTextA(m_hWnd, IDC_SYMETRIX_MEM_NAME, name, sizeof name);
    m_device.StoreMemory(number, name);
  } else {
    m_device.RecallMemory(number);
  }
  EndDialog(IDOK);
}

void CMemoryDlg::OnDisk() {
  if (m_store) m_device.StoreToDisk();
  else m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BOOL CSaveFirstNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_SYMETRIX_NOTE_YES || id == IDC_SYMETRIX_NOTE_NO || id == IDCANCEL)) {
    m_dontShow = ::IsDlgButtonChecked(m_hWnd, IDC_SYMETRIX_DONT_SHOW) == BST_CHECKED ? 1 : 0;
    EndDialog(id);
    return TRUE;
  }
  return CNoteDlg::OnCommand(wParam, lParam);
}

}  // namespace symetrix
