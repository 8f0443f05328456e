/*
 * Sets up the Recall and Store dialogs by joining a table of control ids with calls into the
 * device. The framework's dialog does the work; this code supplies the ids, the range and the
 * device methods to call.
 */
#include "biamp_memory_dlg.h"

#include "CMyeq.h"
#include "biamp_dialog_ids.h"

namespace {

// The ids are matched by position alone, so their order must follow the fields of MemoryControls.
constexpr plugin::MemoryControls kControls = {
    IDD_BIAMP_RECALL,        IDD_BIAMP_STORE,       IDC_BIAMP_MEM_NUMBER,   IDC_BIAMP_MEM_SPIN,  0,
    IDC_BIAMP_RECALL_DEVICE, IDC_BIAMP_RECALL_DISK, IDC_BIAMP_STORE_DEVICE, IDC_BIAMP_STORE_DISK};

}  // namespace

// The edit shows the number again at once.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{plugin::NumberedMemoryTable(kControls, store, 1, biamp::kMemories),
                              plugin::AnsweredMemoryCalls(device, store, &CMyeq::LastMemoryNumber,
                                                        &CMyeq::SetLastMemoryNumber, &CMyeq::RecallMemory,
                                                        &CMyeq::StoreMemory)};
  dialog.table.echoNumber = true;
  dialog.table.rangeFlags = MB_ICONEXCLAMATION;
  return dialog;
}

biamp::CSaveFirstNoteDlg::CSaveFirstNoteDlg(CWnd* parent)
    : CYesNoNoteDlg(parent, IDC_BIAMP_NOTE_YES, IDC_BIAMP_NOTE_NO, IDC_BIAMP_DONT_SHOW) {}
