#include "symetrix_memory_dlg.h"

#include "CMyeq.h"
#include "symetrix_dialog_ids.h"

namespace symetrix {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_SYMETRIX_RECALL,        IDD_SYMETRIX_STORE,       IDC_SYMETRIX_MEM_NUMBER,   IDC_SYMETRIX_MEM_SPIN,
    IDC_SYMETRIX_MEM_NAME,      IDC_SYMETRIX_RECALL_DEVICE, IDC_SYMETRIX_RECALL_DISK, IDC_SYMETRIX_STORE_DEVICE,
    IDC_SYMETRIX_STORE_DISK};

// The number and its memory's name are shown again after every change; the
// buttons read the number as typed.
plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, 1, kMemories);
  table.reading = plugin::MemoryNumberReading::kTyped;
  table.echoNumber = true;
  return table;
}

plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c =
      plugin::DeviceFileCalls(device, store, &CMyeq::LastMemoryNumber, &CMyeq::SetLastMemoryNumber);
  c.showEntry = [&device](plugin::CMemoryTableDlg& dialog) { dialog.ShowName(device.MemoryName(dialog.Number())); };
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreMemory(dialog.Number(), dialog.Name());
    else device.RecallMemory(dialog.Number());
    return true;
  };
  return c;
}

}  // namespace

CMemoryDlg::CMemoryDlg(CMyeq& device, bool store, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(store), Calls(device, store), parent) {}

CSaveFirstNoteDlg::CSaveFirstNoteDlg(CWnd* parent)
    : CYesNoNoteDlg(parent, IDC_SYMETRIX_NOTE_YES, IDC_SYMETRIX_NOTE_NO, IDC_SYMETRIX_DONT_SHOW) {}

}  // namespace symetrix
