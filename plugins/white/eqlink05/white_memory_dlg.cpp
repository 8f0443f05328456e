#include "white_memory_dlg.h"

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace white {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_WHITE_RECALL,        IDD_WHITE_STORE,       IDC_WHITE_MEM_NUMBER,   IDC_WHITE_MEM_SPIN,  IDC_WHITE_MEM_NAME,
    IDC_WHITE_RECALL_DEVICE, IDC_WHITE_RECALL_DISK, IDC_WHITE_STORE_DEVICE, IDC_WHITE_STORE_DISK};

// The edit shows the number again at once.
plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, 1, kMemories);
  table.echoNumber = true;
  return table;
}

plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c =
      plugin::DeviceFileCalls(device, store, &CMyeq::LastMemoryNumber, &CMyeq::SetLastMemoryNumber);
  // The name of the memory chosen replaces what the name field held.
  c.showEntry = [&device](plugin::CMemoryTableDlg& dialog) {
    const int number = dialog.Number();
    if (number >= 1 && number <= kMemories) dialog.ShowName(device.Model().memoryNames[static_cast<size_t>(number - 1)]);
  };
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreMemory(dialog.Number(), dialog.Name());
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

}  // namespace white
