/*
 * Assembles the framework's memory dialog for this device, for recalling or for storing. The
 * control table and the device's member functions are joined first, then adjusted: refusals are
 * handled, the name length is limited for storing, and choosing a number looks up its name in the
 * model.
 */
#include "white_memory_dlg.h"

#include <refusable_memory_calls.h>

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_WHITE_RECALL,        IDD_WHITE_STORE,       IDC_WHITE_MEM_NUMBER,   IDC_WHITE_MEM_SPIN,  IDC_WHITE_MEM_NAME,
    IDC_WHITE_RECALL_DEVICE, IDC_WHITE_RECALL_DISK, IDC_WHITE_STORE_DEVICE, IDC_WHITE_STORE_DISK};

}  // namespace

// The edit shows the number again at once; the name of the memory chosen
// replaces what the name field held.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{plugin::NumberedMemoryTable(kControls, store, 1, white::kMemories),
                              plugin::DeviceMemoryCalls(device, store, &CMyeq::LastMemoryNumber,
                                                        &CMyeq::SetLastMemoryNumber, &CMyeq::RecallMemory,
                                                        &CMyeq::StoreMemory)};
  dialog.table.echoNumber = true;
  plugin::KeepOpenWhenRefused(dialog.calls, device, store, &CMyeq::RecallMemory, &CMyeq::StoreMemory);
  if (store) dialog.table.unitNameLength = white::kMemoryNameMax;
  // The device is captured by reference and must outlive the dialog. Numbers 1 to 15 map to
  // entries 0 to 14; any other number leaves the name field as it is.
  dialog.calls.showEntry = [&device](plugin::CMemoryTableDlg& memory) {
    const int number = memory.Number();
    if (number >= 1 && number <= white::kMemories)
      memory.ShowName(device.Model().memoryNames[static_cast<size_t>(number - 1)]);
  };
  return dialog;
}
