#include "biamp_memory_dlg.h"

#include <win32/controls.h>

#include "CMyeq.h"
#include "biamp_dialog_ids.h"

namespace biamp {

CMemoryDlg::CMemoryDlg(CMyeq& device, bool store, CWnd* parent)
    : plugin::CMemoryNumberDlg(store ? IDD_BIAMP_STORE : IDD_BIAMP_RECALL, IDC_BIAMP_MEM_NUMBER, 1, kMemories, true,
                               parent),
      m_device(device),
      m_store(store) {}

int CMemoryDlg::StoredNumber() const { return m_device.LastMemoryNumber(); }
void CMemoryDlg::StoreNumber(int number) { m_device.SetLastMemoryNumber(number); }
void CMemoryDlg::Tell(const std::string& text) { m_device.Tell(text, MB_ICONEXCLAMATION); }

BOOL CMemoryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_BIAMP_MEM_NUMBER && code == EN_CHANGE) {
    OnChangeNumber();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_BIAMP_RECALL_DEVICE || id == IDC_BIAMP_STORE_DEVICE)) {
    if (!NumberInRange()) return TRUE;
    if (m_store) m_device.StoreMemory(m_number);
    else m_device.RecallMemory(m_number);
    EndDialog(IDOK);
    return TRUE;
  }
  if (code == BN_CLICKED && (id == IDC_BIAMP_RECALL_DISK || id == IDC_BIAMP_STORE_DISK)) {
    if (m_store) m_device.StoreToDisk();
    else m_device.RecallFromDisk();
    EndDialog(IDOK);
    return TRUE;
  }
  return plugin::CMemoryNumberDlg::OnCommand(wParam, lParam);
}

BOOL CMemoryDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_BIAMP_MEM_SPIN && header->code == UDN_DELTAPOS) {
    OnSpin(header, result);
    return TRUE;
  }
  return plugin::CMemoryNumberDlg::OnNotify(wParam, lParam, result);
}

BOOL CSaveFirstNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && (id == IDC_BIAMP_NOTE_YES || id == IDC_BIAMP_NOTE_NO || id == IDCANCEL)) {
    m_dontShow = ::IsDlgButtonChecked(m_hWnd, IDC_BIAMP_DONT_SHOW) == BST_CHECKED ? 1 : 0;
    EndDialog(id);
    return TRUE;
  }
  return CNoteDlg::OnCommand(wParam, lParam);
}

}  // namespace biamp
