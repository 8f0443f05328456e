#include "tc_program_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>

#include <cstdio>

#include "CMyeq.h"

namespace tc {

CProgramDlg::CProgramDlg(UINT templateId, CMyeq& device, CWnd* parent) : CDialog(templateId, parent), m_device(device) {}

void CProgramDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_TC_PROGRAM, m_program);
}

BOOL CProgramDlg::OnInitDialog() {
  m_program = static_cast<BYTE>(m_device.LastProgram());
  CDialog::OnInitDialog();
  return TRUE;
}

bool CProgramDlg::TakeNumber() {
  if (!UpdateData(TRUE)) return false;
  if (m_program >= 1 && m_program <= kMaxProgram) return true;
  char text[64];
  std::snprintf(text, sizeof text, "Please enter a number from 1 to %d.", kMaxProgram);
  m_device.Tell(text, 0);
  return false;
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, CDialog)
  ON_BN_CLICKED(IDC_TC_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_TC_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent) : CProgramDlg(IDD_TC_RECALL, device, parent) {}

void CRecallMemoryDlg::OnRecallFromDevice() {
  if (!TakeNumber()) return;
  m_device.RecallProgram(m_program);
  m_device.SetLastProgram(m_program);
  EndDialog(IDOK);
}

void CRecallMemoryDlg::OnRecallFromDisk() {
  m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CStoreMemoryDlg, CDialog)
  ON_BN_CLICKED(IDC_TC_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_TC_STORE_DISK, OnStoreToDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent) : CProgramDlg(IDD_TC_STORE, device, parent) {}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!TakeNumber()) return;
  m_device.StoreProgramOnDevice(m_program);
  m_device.SetLastProgram(m_program);
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreToDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace tc
