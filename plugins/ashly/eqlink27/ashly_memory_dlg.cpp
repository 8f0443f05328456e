/*
 * Builds the recall and store dialogs from one description, in which the store flag picks the
 * template, the control ids and the calls into the device, and holds the warning shown before a
 * delay change.
 */
#include "ashly_memory_dlg.h"

#include <afx/DDX.h>
#include <refusable_memory_calls.h>

#include "CMyeq.h"
#include "ashly_dialog_ids.h"

// The number is read as a byte.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{
      plugin::ProgramNumberTable(store ? IDD_ASHLY_STORE : IDD_ASHLY_RECALL, IDC_ASHLY_PROGRAM, ashly::kPrograms,
                                 store ? IDC_ASHLY_STORE_EQ : IDC_ASHLY_RECALL_EQ,
                                 {{store ? IDC_ASHLY_STORE_DISK : IDC_ASHLY_RECALL_DISK, 0}}),
      plugin::DeviceMemoryCalls(device, store, &CMyeq::LastProgram, &CMyeq::SetLastProgram, &CMyeq::RecallProgram,
                                &CMyeq::StoreProgram)};
  dialog.table.reading = plugin::MemoryNumberReading::kByte;
  plugin::KeepOpenWhenRefused(dialog.calls, device, store, &CMyeq::RecallProgram, &CMyeq::StoreProgram);
  dialog.table.rangeFlags = MB_ICONEXCLAMATION;
  return dialog;
}

namespace ashly {

CDelayWarningDlg::CDelayWarningDlg(CWnd* parent) : CDialog(IDD_ASHLY_DELAY_WARNING, parent) {}

void CDelayWarningDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_ASHLY_NO_WARNING, m_dontShow);
}

void CDelayWarningDlg::OnCancel() {
  // CDialog reads the controls on OK but not on cancel, so the check box has to be fetched here
  // before EndDialog closes the window.
  UpdateData(TRUE);
  EndDialog(IDCANCEL);
}

}  // namespace ashly
