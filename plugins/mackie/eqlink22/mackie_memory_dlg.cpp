#include "mackie_memory_dlg.h"

#include "CMyeq.h"
#include "mackie_dialog_ids.h"

namespace mackie {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_MACKIE_RECALL,        IDD_MACKIE_STORE,       IDC_MACKIE_MEM_NUMBER,   IDC_MACKIE_MEM_SPIN,  IDC_MACKIE_MEM_NAME,
    IDC_MACKIE_RECALL_DEVICE, IDC_MACKIE_RECALL_DISK, IDC_MACKIE_STORE_DEVICE, IDC_MACKIE_STORE_DISK};

plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, 1, kMemories);
  table.rangeFlags = MB_ICONEXCLAMATION;
  return table;
}

// The names are asked for again; the memory's name follows its number.
plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c =
      plugin::DeviceFileCalls(device, store, &CMyeq::LastMemoryNumber, &CMyeq::SetLastMemoryNumber);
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

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(false), Calls(device, false), parent) {}

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(true), Calls(device, true), parent) {}

}  // namespace mackie
