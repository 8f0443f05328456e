#include "dp2xx_memory_dlg.h"

#include <afx/DDX.h>
#include <win32/controls.h>

#include <cstdlib>
#include <cstring>

#include "CMyeq.h"
#include "dp2xx_dialog_ids.h"

namespace dp2xx {

CMemoryDlg::CMemoryDlg(CMyeq& device, bool store, CWnd* parent)
    : CDialog(store ? IDD_DP2XX_STORE : IDD_DP2XX_RECALL, parent), m_device(device), m_store(store) {}

void CMemoryDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_DP2XX_STATUS, status);
  DDX_Text(dx, IDC_DP2XX_MEMORY_NAME, name);
  if (m_store) DDV_MaxChars(dx, name, 16);
  DDX_Text(dx, IDC_DP2XX_MEMORY_NUMBER, number);
  DDV_MinMaxInt(dx, number, 1, 40);
}

int CMemoryDlg::Count() const { return m_device.MemoryCount(inputBank); }

BOOL CMemoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  number = m_device.LastMemory();
  inputBank = IsInputChannel(m_device.CurrentChannel());
  const bool banks = IsLargeType(m_device.UnitType());
  CheckDlgButton(IDC_DP2XX_INPUT_BANK, banks && inputBank ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_DP2XX_OUTPUT_BANK, banks && !inputBank ? BST_CHECKED : BST_UNCHECKED);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DP2XX_INPUT_BANK), banks);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_DP2XX_OUTPUT_BANK), banks);
  UpdateData(FALSE);
  ShowInformation();
  return TRUE;
}

void CMemoryDlg::ShowInformation() {
  name.Empty();
  status.Empty();
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_DP2XX_MEMORY_NUMBER, text, sizeof text);
  const int typed = std::atoi(text);
  if (typed >= 1 && typed <= Count()) {
    number = typed;
    if (m_device.ReadMemoryName(number, inputBank)) {
      const MemoryRecord& memory = m_device.Memory();
      if (memory.nameValid) {
        name = memory.name;
        status = m_device.MemoryLocked() ? "Locked" : "Unlocked";
      } else {
        status = "No Memory Stored";
      }
    }
  }
  ::SetDlgItemTextA(m_hWnd, IDC_DP2XX_MEMORY_NAME, name);
  ::SetDlgItemTextA(m_hWnd, IDC_DP2XX_STATUS, status);
}

bool CMemoryDlg::NumberInRange() {
  if (!UpdateData(TRUE)) return false;
  if (number <= Count()) return true;
  CString text;
  text.Format("Memory number must be 1 to %d.", Count());
  m_device.Tell(static_cast<const char*>(text), MB_OK);
  return false;
}

void CMemoryDlg::RecallFromDevice() {
  if (!NumberInRange()) return;
  m_device.RecallMemoryNumber(number, inputBank);
  m_device.SetLastMemory(number);
  EndDialog(IDOK);
}

void CMemoryDlg::StoreOnDevice() {
  if (!NumberInRange()) return;
  if (m_device.MemoryLocked() && m_device.Tell("Memory is locked.  Override?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  const std::string padded = (std::string(static_cast<const char*>(name)) + std::string(16, ' ')).substr(0, 16);
  MemoryRecord& memory = m_device.Memory();
  std::memcpy(memory.name, padded.c_str(), 17);
  memory.nameValid = 1;
  m_device.StoreMemory(number, inputBank);
  m_device.SetLastMemory(number);
  EndDialog(IDOK);
}

BOOL CMemoryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == IDC_DP2XX_MEMORY_NUMBER && code == EN_CHANGE) {
    ShowInformation();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_DP2XX_INPUT_BANK:
        inputBank = true;
        ShowInformation();
        return TRUE;
      case IDC_DP2XX_OUTPUT_BANK:
        inputBank = false;
        if (number > 9) {
          number = 9;
          ::SetDlgItemInt(m_hWnd, IDC_DP2XX_MEMORY_NUMBER, 9, FALSE);
        }
        ShowInformation();
        return TRUE;
      case IDC_DP2XX_RECALL_DEVICE:
        RecallFromDevice();
        return TRUE;
      case IDC_DP2XX_STORE_DEVICE:
        StoreOnDevice();
        return TRUE;
      case IDC_DP2XX_RECALL_BOTH:
        if (!m_store) {
          m_device.RecallFromDisk(true, true);
          EndDialog(IDOK);
          return TRUE;
        }
        break;
      case IDC_DP2XX_RECALL_INPUTS:
        if (!m_store) {
          m_device.RecallFromDisk(true, false);
          EndDialog(IDOK);
          return TRUE;
        }
        break;
      case IDC_DP2XX_RECALL_OUTPUTS:  // also "Store On Disk" of the Store dialog
        if (m_store)
          m_device.StoreToDiskFlags();
        else
          m_device.RecallFromDisk(false, true);
        EndDialog(IDOK);
        return TRUE;
      default:
        break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CMemoryDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == IDC_DP2XX_MEMORY_SPIN && header->code == UDN_DELTAPOS) {
    const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
    if (delta < 0 && number < Count()) ++number;
    if (delta > 0 && number >= 2) --number;
    ::SetDlgItemInt(m_hWnd, IDC_DP2XX_MEMORY_NUMBER, static_cast<UINT>(number), FALSE);
    ShowInformation();
    *result = 1;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

}  // namespace dp2xx
