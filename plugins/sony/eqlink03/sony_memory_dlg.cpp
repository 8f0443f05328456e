#include "sony_memory_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdlib>

#include "CMyeq.h"
#include "sony_dialog_ids.h"

namespace sony {

CMemoryNumberDlg::CMemoryNumberDlg(UINT templateId, CMyeq& device, int firstMemory, CWnd* parent)
    : plugin::CMemoryNumberDlg(templateId, IDC_SONY_MEM_NUMBER, firstMemory, kMemories, false, parent),
      m_device(device) {}

int CMemoryNumberDlg::StoredNumber() const { return m_device.LastMemoryNumber(); }

void CMemoryNumberDlg::StoreNumber(int number) { m_device.SetLastMemoryNumber(number); }

void CMemoryNumberDlg::Tell(const std::string& text) { m_device.Tell(text, 0); }

void CMemoryNumberDlg::Opening() { m_device.RequestMemoryNames(); }

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, plugin::CMemoryNumberDlg)
  ON_EN_CHANGE(IDC_SONY_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_SONY_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_SONY_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent)
    : CMemoryNumberDlg(IDD_SONY_RECALL, device, 1, parent) {}

void CRecallMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SONY_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_SONY_MEM_NAME, m_name);
  DDX_Text(dx, IDC_SONY_RECALL_LOCK_TEXT, m_recallLockText);
  DDX_Text(dx, IDC_SONY_PROTECT_TEXT, m_protectText);
}

void CRecallMemoryDlg::ShowEntry() {
  if (m_number < 1 || m_number > kMemories) return;
  const SonyMemoryEntry& entry = m_device.UnitMemories().entries[m_number - 1];
  m_name = entry.name;
  m_recallLockText = entry.recallLock ? "Yes" : "No";
  m_protectText = entry.writeEnabled ? "No" : "Yes";
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_MEM_NAME, m_name);
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_RECALL_LOCK_TEXT, m_recallLockText);
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_PROTECT_TEXT, m_protectText);
}

void CRecallMemoryDlg::OnRecallFromDevice() {
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  m_device.RecallMemory(m_number);
  EndDialog(IDOK);
}

void CRecallMemoryDlg::OnRecallFromDisk() {
  m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CStoreMemoryDlg, plugin::CMemoryNumberDlg)
  ON_EN_CHANGE(IDC_SONY_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_SONY_OVERRIDE, OnOverride)
  ON_BN_CLICKED(IDC_SONY_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_SONY_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent) : CMemoryNumberDlg(IDD_SONY_STORE, device, 2, parent) {}

void CStoreMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SONY_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_SONY_MEM_NAME, m_name);
  DDX_Check(dx, IDC_SONY_OVERRIDE, m_override);
  DDX_Check(dx, IDC_SONY_PROTECT, m_protect);
  DDX_Check(dx, IDC_SONY_RECALL_LOCK, m_recallLock);
}

void CStoreMemoryDlg::ShowEntry() {
  // Memory 1, the last one recalled, is shown although it cannot be stored.
  if (m_number < 1 || m_number > kMemories) return;
  const SonyMemoryEntry& entry = m_device.UnitMemories().entries[m_number - 1];
  m_name = entry.name;
  m_protect = entry.writeEnabled ? 0 : 1;
  m_recallLock = entry.recallLock ? 1 : 0;
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_MEM_NAME, m_name);
  ::CheckDlgButton(m_hWnd, IDC_SONY_PROTECT, m_protect ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, IDC_SONY_RECALL_LOCK, m_recallLock ? BST_CHECKED : BST_UNCHECKED);
  // A protected memory is stored only with the override box checked, which keeps its value.
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SONY_OVERRIDE), m_protect ? SW_SHOW : SW_HIDE);
  const bool overridden = ::IsDlgButtonChecked(m_hWnd, IDC_SONY_OVERRIDE) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SONY_STORE_DEVICE), !m_protect || overridden);
}

void CStoreMemoryDlg::OnOverride() {
  UpdateData(TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SONY_STORE_DEVICE),
                 ::IsDlgButtonChecked(m_hWnd, IDC_SONY_OVERRIDE) == BST_CHECKED);
}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  const std::string name = CMyeq::CleanMemoryName(static_cast<const char*>(m_name));
  m_device.StoreMemory(m_number, name, m_recallLock != 0, m_protect != 0);
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace sony
