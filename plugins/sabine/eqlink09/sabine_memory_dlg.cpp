#include "sabine_memory_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstdlib>

#include "CMyeq.h"
#include "sabine_dialog_ids.h"

namespace sabine {

namespace {
constexpr int kLastMemory = kMemories - 1;
}  // namespace

CMemoryNumberDlg::CMemoryNumberDlg(UINT templateId, CMyeq& device, int first, int skipped)
    : CDialog(templateId, CWnd::FromHandle(device.OwnerWindow())), m_device(device), m_first(first), m_skipped(skipped) {}

void CMemoryNumberDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SABINE_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_SABINE_MEM_NAME, m_name);
}

BOOL CMemoryNumberDlg::OnInitDialog() {
  m_device.RequestMemoryNames();
  // The number is in place before the start-up writes the controls, so that
  // their change notifications do not take a number of 0.
  m_number = m_device.MemoryNumber();
  m_name = m_device.MemoryName(m_number);
  CDialog::OnInitDialog();
  ShowNumber();
  return TRUE;
}

void CMemoryNumberDlg::ShowNumber() {
  m_device.SetMemoryNumber(m_number);
  m_name = m_device.MemoryName(m_number);
  ::SetDlgItemTextA(m_hWnd, IDC_SABINE_MEM_NAME, m_name);
}

void CMemoryNumberDlg::OnChangeNumber() {
  if (!m_hWnd) return;
  ++m_numberChanges;
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_SABINE_MEM_NUMBER, text, sizeof text);
  const int number = std::atoi(text);
  if (number >= m_first && number <= kLastMemory) m_number = number;
  // The edit keeps what was typed; the name follows the number taken.
  ShowNumber();
}

void CMemoryNumberDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  if (updown->iDelta < 0) {
    if (m_number < kLastMemory) ++m_number;
    if (m_number == m_skipped) ++m_number;
  } else {
    if (m_number > m_first) --m_number;
    if (m_number == m_skipped) --m_number;
  }
  const int before = m_numberChanges;
  ::SetDlgItemInt(m_hWnd, IDC_SABINE_MEM_NUMBER, static_cast<UINT>(m_number), FALSE);
  if (m_numberChanges == before) ShowNumber();
  *result = 0;
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, CDialog)
  ON_EN_CHANGE(IDC_SABINE_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_SABINE_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_SABINE_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device) : CMemoryNumberDlg(IDD_SABINE_RECALL, device, 0, 1) {}

void CRecallMemoryDlg::OnRecallFromDevice() {
  if (!UpdateData(TRUE)) return;
  if (m_number < 0 || m_number > kLastMemory || m_number == 1) {
    char text[80];
    std::snprintf(text, sizeof text, "Memory number must be 0 to %d, excluding %d.", kLastMemory, 1);
    m_device.Tell(text, 0);
    return;
  }
  m_device.RecallMemory(m_number);
  EndDialog(IDOK);
}

void CRecallMemoryDlg::OnRecallFromDisk() {
  m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CStoreMemoryDlg, CDialog)
  ON_EN_CHANGE(IDC_SABINE_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SABINE_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_SABINE_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_SABINE_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device) : CMemoryNumberDlg(IDD_SABINE_STORE, device, 2, -1) {}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE)) return;
  if (m_number < 2 || m_number > kLastMemory) {
    char text[64];
    std::snprintf(text, sizeof text, "Memory number must be %d to %d.", 2, kLastMemory);
    m_device.Tell(text, 0);
    return;
  }
  m_device.StoreMemory(m_number, static_cast<const char*>(m_name));
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace sabine
