#include "ashly_memory_dlg.h"

#include <afx/DDX.h>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"

namespace ashly {

namespace {

plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table =
      plugin::ProgramNumberTable(store ? IDD_ASHLY_STORE : IDD_ASHLY_RECALL, IDC_ASHLY_PROGRAM, kPrograms,
                                 store ? IDC_ASHLY_STORE_EQ : IDC_ASHLY_RECALL_EQ,
                                 {{store ? IDC_ASHLY_STORE_DISK : IDC_ASHLY_RECALL_DISK, 0}});
  table.reading = plugin::MemoryNumberReading::kByte;
  table.rangeFlags = MB_ICONEXCLAMATION;
  return table;
}

plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c = plugin::DeviceFileCalls(device, store, &CMyeq::LastProgram, &CMyeq::SetLastProgram);
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreProgram(dialog.Number());
    else device.RecallProgram(dialog.Number());
    return true;
  };
  return c;
}

}  // namespace

CProgramDlg::CProgramDlg(CMyeq& device, bool store, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(store), Calls(device, store), parent) {}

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
