#include "tc_program_dlg.h"

#include "CMyeq.h"

namespace tc {

namespace {

plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable table =
      plugin::ProgramNumberTable(store ? IDD_TC_STORE : IDD_TC_RECALL, IDC_TC_PROGRAM, kMaxProgram,
                                 store ? IDC_TC_STORE_DEVICE : IDC_TC_RECALL_DEVICE,
                                 {{store ? IDC_TC_STORE_DISK : IDC_TC_RECALL_DISK, 0}});
  table.reading = plugin::MemoryNumberReading::kByte;
  return table;
}

plugin::MemoryDialogCalls Calls(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c = plugin::DeviceFileCalls(device, store, &CMyeq::LastProgram, &CMyeq::SetLastProgram);
  c.onUnit = [&device, store](plugin::CMemoryTableDlg& dialog) {
    if (store) device.StoreProgramOnDevice(dialog.Number());
    else device.RecallProgram(dialog.Number());
    return true;
  };
  return c;
}

}  // namespace

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(false), Calls(device, false), parent) {}

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(true), Calls(device, true), parent) {}

}  // namespace tc
