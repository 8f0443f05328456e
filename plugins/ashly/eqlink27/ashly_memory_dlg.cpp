#include "ashly_memory_dlg.h"

#include <afx/DDX.h>

#include <cstdio>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"

namespace ashly {

CProgramDlg::CProgramDlg(CMyeq& device, bool store, CWnd* parent)
    : CDialog(store ? IDD_ASHLY_STORE : IDD_ASHLY_RECALL, parent), m_device(device), m_store(store) {}

BOOL CProgramDlg::OnInitDialog() {
  m_program = static_cast<BYTE>(m_device.LastProgram());
  return CDialog::OnInitDialog();
}

void CProgramDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_ASHLY_PROGRAM, m_program);
}

BOOL CProgramDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
    case IDC_ASHLY_RECALL_EQ:
    case IDC_ASHLY_STORE_EQ: OnUnit(); return TRUE;
    case IDC_ASHLY_RECALL_DISK:
    case IDC_ASHLY_STORE_DISK: OnDisk(); return TRUE;
    default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CProgramDlg::OnUnit() {
  if (!UpdateData(TRUE)) return;
  if (m_program < 1 || m_program > kPrograms) {
    char text[64];
    std::snprintf(text, sizeof text, "Please enter a number from 1 to %d.", kPrograms);
    m_device.Tell(text, MB_ICONEXCLAMATION);
    return;
  }
  if (m_store) {
    m_device.StoreProgram(m_program);
  } else {
    m_device.RecallProgram(m_program);
  }
  m_device.SetLastProgram(m_program);
  EndDialog(IDOK);
}

void CProgramDlg::OnDisk() {
  if (m_store) {
    m_device.StoreToDisk();
  } else {
    m_device.RecallFromDisk();
  }
  EndDialog(IDOK);
}

CDelayWarningDlg::CDelayWarningDlg(CWnd* parent) : CDialog(IDD_ASHLY_DELAY_WARNING, parent) {}

void CDelayWarningDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_ASHLY_NO_WARNING, m_dontShow);
}

void CDelayWarningDlg::OnCancel() {
  UpdateData(TRUE);
  EndDialog(IDCANCEL);
}

}  // namespace ashly
