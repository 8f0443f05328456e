#include "ramsa_memory_dlg.h"

#include "CMyeq.h"
#include "ramsa_dialog_ids.h"

namespace ramsa {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_RAMSA_RECALL,        IDD_RAMSA_STORE,       IDC_RAMSA_MEM_NUMBER,   IDC_RAMSA_MEM_SPIN,  0,
    IDC_RAMSA_RECALL_DEVICE, IDC_RAMSA_RECALL_DISK, IDC_RAMSA_STORE_DEVICE, IDC_RAMSA_STORE_DISK};

// The edit shows the number again at once.
plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, 1, kMemories);
  table.echoNumber = true;
  return table;
}

plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c =
      plugin::DeviceFileCalls(device, store, &CMyeq::MemoryNumber, &CMyeq::SetMemoryNumber);
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreMemory(dialog.Number());
    else device.RecallMemory(dialog.Number());
    return true;
  };
  return c;
}

}  // namespace

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(false), Calls(device, false), parent) {}

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(true), Calls(device, true), parent) {}

}  // namespace ramsa
