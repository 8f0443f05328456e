#include "sabine_memory_dlg.h"

#include "CMyeq.h"
#include "sabine_dialog_ids.h"

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_SABINE_RECALL,        IDD_SABINE_STORE,       IDC_SABINE_MEM_NUMBER,   IDC_SABINE_MEM_SPIN,
    IDC_SABINE_MEM_NAME,      IDC_SABINE_RECALL_DEVICE, IDC_SABINE_RECALL_DISK, IDC_SABINE_STORE_DEVICE,
    IDC_SABINE_STORE_DISK};

}  // namespace

// Memory 1 is the unit's own: recalled only from 0 and 2 up, stored from 2
// up. The names are asked of the unit as the dialog opens; the name follows
// the number. The dialog opens over the device's window.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{
      plugin::NumberedMemoryTable(kControls, store, store ? 2 : 0, sabine::kMemories - 1),
      plugin::AnsweredMemoryCalls(device, store, &CMyeq::LastMemoryNumber, &CMyeq::SetLastMemoryNumber,
                                &CMyeq::RecallMemory, &CMyeq::StoreMemory),
      CWnd::FromHandle(device.OwnerWindow())};
  if (store) dialog.table.unitNameLength = sabine::kMemoryNameMax;
  if (!store) {
    dialog.table.skipped = 1;
    dialog.table.rangeText = "Memory number must be {first} to {last}, excluding 1.";
  }
  dialog.calls.opening = [&device](plugin::CMemoryTableDlg&) { device.RequestMemoryNames(); };
  dialog.calls.showEntry = [&device](plugin::CMemoryTableDlg& memory) {
    memory.ShowName(device.MemoryName(memory.Number()));
  };
  return dialog;
}
