#include "DbxMemoryDlgs.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>

#include "CMyeq.h"
#include "dbx_dialog_ids.h"

namespace dbx {

CMemoryDlg::CMemoryDlg(UINT templateId, CMyeq& device, bool store)
    : CDialog(templateId, nullptr), m_device(device), m_store(store) {}

void CMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_DBX_MEM_NUMBER, m_label);
  DDX_Text(dx, IDC_DBX_MEM_NAME, m_name);
}

CString CMemoryDlg::LabelOf(int index) const {
  CString label;
  label.Format(!m_store && index >= m_device.Overwritable() ? "F%d" : "U%d", index + 1);
  return label;
}

CString CMemoryDlg::NameAt(int index) const {
  return index >= 0 && index < CMyeq::kNameSlots ? CString(m_device.StoredName(index).c_str()) : CString();
}

void CMemoryDlg::ShowIndex() {
  m_label = LabelOf(m_index);
  m_name = NameAt(m_index);
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_MEM_NUMBER, m_label);
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_MEM_NAME, m_name);
}

BOOL CMemoryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_index < 0) m_index = 0;
  ShowIndex();
  return TRUE;
}

void CMemoryDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  const int users = m_device.Overwritable();
  if (m_store) {
    const int highest = m_device.Model().Traits().is480 ? 98 : 49;
    const int lowest = m_device.Model().Traits().is480 ? 1 : 0;
    if (updown->iDelta < 0) {
      if (m_index < users && m_index < highest) ++m_index;
    } else if (m_index > lowest) {
      --m_index;
    }
  } else if (updown->iDelta < 0) {
    if (m_index < users + m_device.FurtherPrograms() - 1) ++m_index;
  } else if (m_index > 0) {
    --m_index;
  }
  ShowIndex();
  *result = 0;
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DBX_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_DBX_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_DBX_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device) : CMemoryDlg(IDD_DBX_RECALL, device, false) {
  m_index = device.LastMemory();
}

void CRecallMemoryDlg::OnRecallFromDevice() {
  if (!UpdateData(TRUE)) return;
  if (!m_device.Model().Traits().is480) m_device.PollSerial();
  m_device.RecallProgram(m_index);
  EndDialog(IDOK);
}

void CRecallMemoryDlg::OnRecallFromDisk() {
  if (m_device.Model().Traits().is480) {
    m_device.SetOffline();
    m_device.QueueCommand(31, 0, 0);
  }
  m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CStoreMemoryDlg, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, IDC_DBX_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_DBX_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_DBX_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device) : CMemoryDlg(IDD_DBX_STORE, device, true) {
  m_index = device.LastMemory();
}

BOOL CStoreMemoryDlg::OnInitDialog() {
  if (!m_device.Model().Traits().is480 && m_index > m_device.Overwritable()) m_index = m_device.Overwritable();
  return CMemoryDlg::OnInitDialog();
}

CString CStoreMemoryDlg::NameAt(int index) const {
  // The slot after the last user program is a new one.
  return index == m_device.Overwritable() ? CString() : CMemoryDlg::NameAt(index);
}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE)) return;
  if (!m_device.Model().Traits().is480) m_device.PollSerial();
  m_device.StoreToMemory(m_index, static_cast<const char*>(m_name));
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CNoteDlg, CDialog)
  ON_BN_CLICKED(IDC_DBX_NOTE_YES, OnYes)
  ON_BN_CLICKED(IDC_DBX_NOTE_NO, OnNo)
END_MESSAGE_MAP()

CNoteDlg::CNoteDlg() : CDialog(IDD_DBX_NOTE, nullptr) {}

void CNoteDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_DBX_NOTE_DONT_ASK, m_dontAsk);
}

void CNoteDlg::OnYes() {
  m_result = IDC_DBX_NOTE_YES;
  CDialog::OnOK();
}

void CNoteDlg::OnNo() {
  m_result = IDC_DBX_NOTE_NO;
  CDialog::OnOK();
}

CAboutDlg::CAboutDlg(CMyeq& device) : CDialog(IDD_DBX_ABOUT, nullptr), m_device(device) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_LOGO, CMyeq::kLogoName);
  m_logo.AutoLoad(IDC_DBX_LOGO, this);
  CString caption;
  caption.Format("About VEL Tessra DLL For %s", m_device.LongName());
  SetWindowText(caption);
  CString line;
  line.Format("DLL Version %s", m_device.Version());
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_ABOUT_VERSION, line);
  ::SetDlgItemTextA(m_hWnd, IDC_DBX_ABOUT_DEVICE, m_device.LongName());
  return TRUE;
}

}  // namespace dbx
