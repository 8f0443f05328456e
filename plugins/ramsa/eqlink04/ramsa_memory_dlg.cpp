#include "ramsa_memory_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

namespace ramsa {

CRamsaMemoryDlg::CRamsaMemoryDlg(UINT templateId, CMyeq& device, CWnd* parent)
    : plugin::CMemoryNumberDlg(templateId, IDC_RAMSA_MEM_NUMBER, 1, kMemories, true, parent), m_device(device) {}

void CRamsaMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_RAMSA_MEM_NUMBER, m_number);
}

int CRamsaMemoryDlg::StoredNumber() const { return m_device.MemoryNumber(); }

void CRamsaMemoryDlg::StoreNumber(int number) { m_device.SetMemoryNumber(number); }

void CRamsaMemoryDlg::Tell(const std::string& text) { m_device.Tell(text, MB_OK); }

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, plugin::CMemoryNumberDlg)
  ON_EN_CHANGE(IDC_RAMSA_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RAMSA_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_RAMSA_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_RAMSA_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent) : CRamsaMemoryDlg(IDD_RAMSA_RECALL, device, parent) {}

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
  ON_EN_CHANGE(IDC_RAMSA_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_RAMSA_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_RAMSA_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_RAMSA_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent) : CRamsaMemoryDlg(IDD_RAMSA_STORE, device, parent) {}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  m_device.StoreMemory(m_number);
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace ramsa
