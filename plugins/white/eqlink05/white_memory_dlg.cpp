#include "white_memory_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace white {

CWhiteMemoryDlg::CWhiteMemoryDlg(UINT templateId, CMyeq& device, CWnd* parent)
    : plugin::CMemoryNumberDlg(templateId, IDC_WHITE_MEM_NUMBER, 1, kMemories, true, parent), m_device(device) {}

void CWhiteMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_WHITE_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_WHITE_MEM_NAME, m_name);
}

int CWhiteMemoryDlg::StoredNumber() const { return m_device.LastMemoryNumber(); }

void CWhiteMemoryDlg::StoreNumber(int number) { m_device.SetLastMemoryNumber(number); }

void CWhiteMemoryDlg::Tell(const std::string& text) { m_device.Tell(text, 0); }

void CWhiteMemoryDlg::ShowEntry() {
  if (m_number < 1 || m_number > kMemories) return;
  m_name = m_device.Model().memoryNames[static_cast<size_t>(m_number - 1)].c_str();
  ::SetDlgItemTextA(m_hWnd, IDC_WHITE_MEM_NAME, m_name);
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, plugin::CMemoryNumberDlg)
  ON_EN_CHANGE(IDC_WHITE_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_WHITE_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_WHITE_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent) : CWhiteMemoryDlg(IDD_WHITE_RECALL, device, parent) {}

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
  ON_EN_CHANGE(IDC_WHITE_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_WHITE_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_WHITE_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_WHITE_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent) : CWhiteMemoryDlg(IDD_WHITE_STORE, device, parent) {}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  m_device.StoreMemory(m_number, static_cast<const char*>(m_name));
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace white
