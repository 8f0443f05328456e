/*
 * Sets up the shared memory dialog for this device, as a recall or a store dialog, from a table of
 * control ids and a set of calls into CMyeq, and builds the note with the ids of its two buttons
 * and check box.
 */
#include "symetrix_memory_dlg.h"

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

namespace {

// Filled by position, so the ids must stay in the order in which MemoryControls declares its
// fields.
constexpr plugin::MemoryControls kControls = {
    IDD_SYMETRIX_RECALL,        IDD_SYMETRIX_STORE,       IDC_SYMETRIX_MEM_NUMBER,   IDC_SYMETRIX_MEM_SPIN,
    IDC_SYMETRIX_MEM_NAME,      IDC_SYMETRIX_RECALL_DEVICE, IDC_SYMETRIX_RECALL_DISK, IDC_SYMETRIX_STORE_DEVICE,
    IDC_SYMETRIX_STORE_DISK};

}  // namespace

// The number and its memory's name are shown again after every change; the
// buttons read the number as typed.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{plugin::NumberedMemoryTable(kControls, store, 1, symetrix::kMemories),
                              plugin::AnsweredMemoryCalls(device, store, &CMyeq::LastMemoryNumber,
                                                        &CMyeq::SetLastMemoryNumber, &CMyeq::RecallMemory,
                                                        &CMyeq::StoreMemory)};
  dialog.table.reading = plugin::MemoryNumberReading::kTyped;
  dialog.table.echoNumber = true;
  if (store) dialog.table.unitNameLength = static_cast<int>(symetrix::kNameSize);
  // The device is captured by reference and must outlive the dialog that makes this call.
  dialog.calls.showEntry = [&device](plugin::CMemoryTableDlg& memory) {
    memory.ShowName(device.MemoryName(memory.Number()));
  };
  return dialog;
}

symetrix::CSaveFirstNoteDlg::CSaveFirstNoteDlg(CWnd* parent)
    : CYesNoNoteDlg(parent, IDC_SYMETRIX_NOTE_YES, IDC_SYMETRIX_NOTE_NO, IDC_SYMETRIX_DONT_SHOW) {}
