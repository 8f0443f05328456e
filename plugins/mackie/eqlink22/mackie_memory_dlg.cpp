/*
 * Describes the Recall or Store dialog as a table of controls plus a set of calls into the device
 * object. Both dialogs are built here and differ by the store argument.
 */
#include "mackie_memory_dlg.h"

#include "CMyeq.h"
#include "mackie_dialog_ids.h"

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_MACKIE_RECALL,        IDD_MACKIE_STORE,       IDC_MACKIE_MEM_NUMBER,   IDC_MACKIE_MEM_SPIN,
    IDC_MACKIE_MEM_NAME,      IDC_MACKIE_RECALL_DEVICE, IDC_MACKIE_RECALL_DISK, IDC_MACKIE_STORE_DEVICE,
    IDC_MACKIE_STORE_DISK};

}  // namespace

// The names are asked for again; the memory's name follows its number.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{plugin::NumberedMemoryTable(kControls, store, 1, mackie::kMemories),
                              plugin::AnsweredMemoryCalls(device, store, &CMyeq::LastMemoryNumber,
                                                        &CMyeq::SetLastMemoryNumber, &CMyeq::RecallMemory,
                                                        &CMyeq::StoreMemory)};
  dialog.table.rangeFlags = MB_ICONEXCLAMATION;
  // Only Store gets a name length, the 32 characters ApplyReply also keeps of a name.
  if (store) dialog.table.unitNameLength = static_cast<int>(mackie::kNameSize);
  // This call and showEntry capture the device by reference, so it must outlive the dialog.
  dialog.calls.opening = [&device](plugin::CMemoryTableDlg&) { device.RequestMemoryNames(); };
  dialog.calls.showEntry = [&device](plugin::CMemoryTableDlg& memory) {
    memory.ShowName(device.MemoryName(memory.Number()));
  };
  return dialog;
}
