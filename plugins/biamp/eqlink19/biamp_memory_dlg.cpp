#include "biamp_memory_dlg.h"

#include "CMyeq.h"
#include "biamp_dialog_ids.h"

namespace biamp {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_BIAMP_RECALL,        IDD_BIAMP_STORE,       IDC_BIAMP_MEM_NUMBER,   IDC_BIAMP_MEM_SPIN,  0,
    IDC_BIAMP_RECALL_DEVICE, IDC_BIAMP_RECALL_DISK, IDC_BIAMP_STORE_DEVICE, IDC_BIAMP_STORE_DISK};

// The edit shows the number again at once.
plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, 1, kMemories);
  table.echoNumber = true;
  table.rangeFlags = MB_ICONEXCLAMATION;
  return table;
}

plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c =
      plugin::DeviceFileCalls(device, store, &CMyeq::LastMemoryNumber, &CMyeq::SetLastMemoryNumber);
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreMemory(dialog.Number());
    else device.RecallMemory(dialog.Number());
    return true;
  };
  return c;
}

}  // namespace

CMemoryDlg::CMemoryDlg(CMyeq& device, bool store, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(store), Calls(device, store), parent) {}

CSaveFirstNoteDlg::CSaveFirstNoteDlg(CWnd* parent)
    : CYesNoNoteDlg(parent, IDC_BIAMP_NOTE_YES, IDC_BIAMP_NOTE_NO, IDC_BIAMP_DONT_SHOW) {}

}  // namespace biamp
