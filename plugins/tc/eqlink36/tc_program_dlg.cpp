#include "tc_program_dlg.h"

#include <answered_memory_calls.h>

#include "CMyeq.h"

// The number is read as a byte. A recall or store the unit is not there to take keeps the dialog open.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialog dialog{
      plugin::ProgramNumberTable(store ? IDD_TC_STORE : IDD_TC_RECALL, IDC_TC_PROGRAM, tc::kMaxProgram,
                                 store ? IDC_TC_STORE_DEVICE : IDC_TC_RECALL_DEVICE,
                                 {{store ? IDC_TC_STORE_DISK : IDC_TC_RECALL_DISK, 0}}),
      plugin::AnsweredMemoryCalls(device, store, &CMyeq::LastProgram, &CMyeq::SetLastProgram, &CMyeq::RecallProgram,
                                  &CMyeq::StoreProgramOnDevice)};
  dialog.table.reading = plugin::MemoryNumberReading::kByte;
  return dialog;
}
