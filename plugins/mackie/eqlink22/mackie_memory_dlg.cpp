#include "mackie_memory_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "mackie_dialog_ids.h"

namespace mackie {

CMackieMemoryDlg::CMackieMemoryDlg(UINT templateId, CMyeq& device, CWnd* parent)
    : plugin::CMemoryNumberDlg(templateId, IDC_MACKIE_MEM_NUMBER, 1, kMemories, false, parent), m_device(device) {}

void CMackieMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_MACKIE_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_MACKIE_MEM_NAME, m_name);
}

int CMackieMemoryDlg::StoredNumber() const { return m_device.LastMemoryNumber(); }
void CMackieMemoryDlg::StoreNumber(int number) { m_device.SetLastMemoryNumber(number); }
void CMackieMemoryDlg::Tell(const std::string& text) { m_device.Tell(text, MB_ICONEXCLAMATION); }
void CMackieMemoryDlg::Opening() { m_device.RequestMemoryNames(); }

void CMackieMemoryDlg::ShowEntry() {
  m_name = m_device.MemoryName(m_number).c_str();
  ::SetDlgItemTextA(m_hWnd, IDC_MACKIE_MEM_NAME, m_name);
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, plugin::CMemoryNumberDlg)
  ON_EN_CHANGE(IDC_MACKIE_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MACKIE_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_MACKIE_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_MACKIE_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent) : CMackieMemoryDlg(IDD_MACKIE_RECALL, device, parent) {}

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
  ON_EN_CHANGE(IDC_MACKIE_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_MACKIE_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_MACKIE_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_MACKIE_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent) : CMackieMemoryDlg(IDD_MACKIE_STORE, device, parent) {}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  m_device.StoreMemory(m_number, static_cast<const char*>(m_name));
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace mackie
