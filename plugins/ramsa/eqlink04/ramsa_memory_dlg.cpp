/*
 * Builds the recall or the store dialog from one shared description: a table of controls and
 * number range, and a set of calls into the device.
 */
#include "ramsa_memory_dlg.h"

#include <refusable_memory_calls.h>

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_RAMSA_RECALL,        IDD_RAMSA_STORE,       IDC_RAMSA_MEM_NUMBER,   IDC_RAMSA_MEM_SPIN,  0,
    IDC_RAMSA_RECALL_DEVICE, IDC_RAMSA_RECALL_DISK, IDC_RAMSA_STORE_DEVICE, IDC_RAMSA_STORE_DISK};

}  // namespace

// The edit shows the number again at once.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  // The same store flag goes to the table, the calls and the refusal handling, so that all three
  // describe the same dialog. Recall and store both use the device's last memory number.
  plugin::MemoryDialog dialog{plugin::NumberedMemoryTable(kControls, store, 1, ramsa::kMemories),
                              plugin::DeviceMemoryCalls(device, store, &CMyeq::LastMemoryNumber,
                                                        &CMyeq::SetLastMemoryNumber, &CMyeq::RecallMemory,
                                                        &CMyeq::StoreMemory)};
  dialog.table.echoNumber = true;
  plugin::KeepOpenWhenRefused(dialog.calls, device, store, &CMyeq::RecallMemory, &CMyeq::StoreMemory);
  return dialog;
}
