#include "CMemoryDlg.h"

#include <afx/CWaitCursor.h>
#include <afx/DDX.h>
#include <afx/MessageMap.h>

#include <cstdlib>
#include <string>

#include "dialog_ids.h"

namespace {
constexpr char kNone[] = "<None>";
constexpr int kNameLength = 8;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
}  // namespace

CMemoryDlg::CMemoryDlg(UINT templateId, plugin::DialogDevice& device, bool store)
    : CDialog(templateId, nullptr), m_device(device), m_store(store) {}

void CMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MEM_NUMBER, m_number);
  DDV_MinMaxInt(dx, m_number, kFirstMemory, kLastMemory);
  DDX_Text(dx, IDC_MEM_NAME, m_name);
  if (m_store) DDV_MaxChars(dx, m_name, kNameLength);
  DDX_Text(dx, IDC_MEM_STATUS, m_status);
}

BOOL CMemoryDlg::OnInitDialog() {
  if (m_store) CheckDlgButton(IDC_MEM_LOCK_AFTER_STORE, BST_CHECKED);
  // The number is in place before the fields are written, so that only the last used memory is read.
  const int last = m_device.LastMemory();
  m_number = last >= kFirstMemory && last <= kLastMemory ? last : kFirstMemory;
  const int before = m_numberChanges;
  CDialog::OnInitDialog();
  if (m_numberChanges == before) OnNumberChange();
  return TRUE;
}

void CMemoryDlg::OnNumberChange() {
  if (!m_hWnd) return;
  ++m_numberChanges;
  m_name.Empty();
  m_status.Empty();
  ::SetDlgItemTextA(m_hWnd, IDC_MEM_NAME, "");
  ::SetDlgItemTextA(m_hWnd, IDC_MEM_STATUS, "");
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_MEM_NUMBER, text, sizeof text);
  const int number = std::atoi(text);
  if (number < kFirstMemory || number > kLastMemory) return;
  m_number = number;
  plugin::MemorySummary summary;
  {
    CWaitCursor wait;
    m_device.ReadMemorySummary(number, &summary);
  }
  if (summary.empty) {
    m_name = kNone;
  } else {
    m_name = (m_store ? Trimmed(summary.name) : summary.name).c_str();
    m_status = m_device.MemoryStatus(summary, m_store).c_str();
  }
  ::SetDlgItemTextA(m_hWnd, IDC_MEM_NAME, m_name);
  ::SetDlgItemTextA(m_hWnd, IDC_MEM_STATUS, m_status);
}

void CMemoryDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  if (updown->iDelta < 0) {
    if (m_number < kLastMemory) ++m_number;
  } else if (m_number > kFirstMemory) {
    --m_number;
  }
  const int before = m_numberChanges;
  ::SetDlgItemInt(m_hWnd, IDC_MEM_NUMBER, static_cast<UINT>(m_number), FALSE);
  if (m_numberChanges == before) OnNumberChange();
  *result = 0;
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, CDialog)
  ON_EN_CHANGE(IDC_MEM_NUMBER, OnNumberChange)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_MEM_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_MEM_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(plugin::DialogDevice& device) : CMemoryDlg(IDD_RECALL_MEMORY, device, false) {}

void CRecallMemoryDlg::OnRecallFromDevice() {
  if (!UpdateData(TRUE)) return;
  if (m_name == kNone) {
    m_device.Tell("Program is empty.", 0);
    return;
  }
  m_device.RecallMemory(m_number);
  m_device.SetLastMemory(m_number);
  EndDialog(IDOK);
}

void CRecallMemoryDlg::OnRecallFromDisk() {
  m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CStoreMemoryDlg, CDialog)
  ON_EN_CHANGE(IDC_MEM_NUMBER, OnNumberChange)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_MEM_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_MEM_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(plugin::DialogDevice& device) : CMemoryDlg(IDD_STORE_MEMORY, device, true) {}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE)) return;
  if (m_device.CurrentProgramOemLocked()) {
    m_device.Tell(m_device.OemLockedRefusal(), 0);
    return;
  }
  if (m_device.CurrentProgramLocked() && m_device.Tell("Program is locked.  Override?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  std::string name(static_cast<const char*>(m_name));
  name.resize(kNameLength, ' ');
  if (name == std::string(kNameLength, ' ')) name = m_device.BlankProgramName(m_number);
  uint8_t codes[kNameLength];
  if (!m_device.MapProgramName(name, codes)) {
    m_device.Tell("Invalid character in program name.", 0);
    return;
  }
  if (HWND lock = ::GetDlgItem(m_hWnd, IDC_MEM_LOCK_AFTER_STORE))
    m_device.SetLockAfterStore(::SendMessageA(lock, BM_GETCHECK, 0, 0) == BST_CHECKED);
  if (!m_device.StoreMemory(m_number, codes)) return;  // the dialog stays with what was typed
  m_device.SetLastMemory(m_number);
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}
