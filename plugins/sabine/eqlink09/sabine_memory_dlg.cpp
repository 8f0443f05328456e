#include "sabine_memory_dlg.h"

#include "CMyeq.h"
#include "sabine_dialog_ids.h"

namespace sabine {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_SABINE_RECALL,        IDD_SABINE_STORE,       IDC_SABINE_MEM_NUMBER,   IDC_SABINE_MEM_SPIN,  IDC_SABINE_MEM_NAME,
    IDC_SABINE_RECALL_DEVICE, IDC_SABINE_RECALL_DISK, IDC_SABINE_STORE_DEVICE, IDC_SABINE_STORE_DISK};

// Memory 1 is the unit's own: recalled only from 0 and 2 up, stored from 2 up.
plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, store ? 2 : 0, kMemories - 1);
  if (!store) {
    table.skipped = 1;
    table.rangeText = "Memory number must be {first} to {last}, excluding 1.";
  }
  return table;
}

// The names are asked of the unit as the dialog opens; the name follows the number.
plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c = plugin::DeviceFileCalls(device, store, &CMyeq::MemoryNumber, &CMyeq::SetMemoryNumber);
  c.opening = [&device](plugin::CMemoryTableDlg&) { device.RequestMemoryNames(); };
  c.showEntry = [&device](plugin::CMemoryTableDlg& dialog) { dialog.ShowName(device.MemoryName(dialog.Number())); };
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreMemory(dialog.Number(), dialog.Name());
    else device.RecallMemory(dialog.Number());
    return true;
  };
  return c;
}

}  // namespace

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device)
    : plugin::CMemoryTableDlg(Table(false), Calls(device, false), CWnd::FromHandle(device.OwnerWindow())) {}

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device)
    : plugin::CMemoryTableDlg(Table(true), Calls(device, true), CWnd::FromHandle(device.OwnerWindow())) {}

}  // namespace sabine
