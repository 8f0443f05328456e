/*
 * Describes the Recall and Store memory dialogs to the framework's memory dialog as a table of
 * controls and limits plus a set of calls. The calls share one flag for the bank shown, inputs or
 * outputs, and everything read, stored or recalled on the unit uses it. Showing an entry reads it
 * into the device's memory record; storing overwrites the name in that same record and sends it.
 */
#include "dp2xx_memory_dlg.h"

#include <cstring>
#include <memory>

#include "CMyeq.h"
#include "dp2xx_dialog_ids.h"

namespace dp2xx {

namespace {

// Characters in a stored name, without the terminating zero.
constexpr int kNameLength = 16;
// The highest output memory number, used when the dialog changes from the input bank to the output
// bank.
constexpr int kOutputMemories = 9;

// The count belongs to the bank shown at opening; a change of bank sets the range again in the
// command call.
plugin::MemoryDialogTable MemoryTable(bool store, int count) {
  plugin::MemoryDialogTable t;
  t.templateId = store ? IDD_DP2XX_STORE : IDD_DP2XX_RECALL;
  t.numberEdit = IDC_DP2XX_MEMORY_NUMBER;
  t.spin = IDC_DP2XX_MEMORY_SPIN;
  t.first = 1;
  t.last = count;
  t.reading = plugin::MemoryNumberReading::kLimited;
  t.limitLast = 40;
  t.followTyping = true;
  t.blankOutOfRange = true;
  t.nameEdit = IDC_DP2XX_MEMORY_NAME;
  t.statusEdit = IDC_DP2XX_STATUS;
  if (store) t.unitNameLength = kNameLength;  // printable ASCII, as the unit shows it
  t.rangeText = "Memory number must be {first} to {last}.";
  t.rangeFlags = MB_OK;
  if (store) {
    t.unitButton = IDC_DP2XX_STORE_DEVICE;
    // The Store dialog's one file button uses this id. Its value 0 is ignored by the onFile call
    // for storing.
    t.fileButtons = {{IDC_DP2XX_RECALL_OUTPUTS, 0}};  // "Store On Disk"
  } else {
    t.unitButton = IDC_DP2XX_RECALL_DEVICE;
    // The value beside each button is a bit mask passed to onFile: 1 for inputs, 2 for outputs, 3
    // for both.
    t.fileButtons = {{IDC_DP2XX_RECALL_BOTH, 3}, {IDC_DP2XX_RECALL_INPUTS, 1}, {IDC_DP2XX_RECALL_OUTPUTS, 2}};
  }
  t.spinResult = 1;
  return t;
}

// The calls outlive this function, so the bank flag is held by a shared pointer that they all
// copy. The device is captured by reference and must outlive the dialog.
plugin::MemoryDialogCalls MemoryCalls(CMyeq& device, bool store) {
  // The bank the dialog shows: input memories when an input is current.
  auto inputBank = std::make_shared<bool>(IsInputChannel(device.CurrentChannel()));
  plugin::MemoryDialogCalls c = plugin::DeviceFileCalls(device, store, &CMyeq::LastMemory, &CMyeq::SetLastMemory);
  // Only the DP224 and DP226 offer both banks.
  c.opening = [&device, inputBank](plugin::CMemoryTableDlg& dialog) {
    // Other types get both buttons unchecked and disabled, and the flag keeps the bank of the
    // channel that was current.
    const bool banks = IsLargeType(device.UnitType());
    dialog.CheckDlgButton(IDC_DP2XX_INPUT_BANK, banks && *inputBank ? BST_CHECKED : BST_UNCHECKED);
    dialog.CheckDlgButton(IDC_DP2XX_OUTPUT_BANK, banks && !*inputBank ? BST_CHECKED : BST_UNCHECKED);
    ::EnableWindow(::GetDlgItem(dialog.GetSafeHwnd(), IDC_DP2XX_INPUT_BANK), banks);
    ::EnableWindow(::GetDlgItem(dialog.GetSafeHwnd(), IDC_DP2XX_OUTPUT_BANK), banks);
  };
  // A failed read leaves name and status blank; a read without a valid name shows "No Memory
  // Stored".
  c.showEntry = [&device, inputBank](plugin::CMemoryTableDlg& dialog) {
    std::string name, status;
    if (device.ReadMemoryName(dialog.Number(), *inputBank)) {
      const MemoryRecord& memory = device.Memory();
      if (memory.nameValid) {
        name = memory.name;
        status = device.MemoryLocked() ? "Locked" : "Unlocked";
      } else {
        status = "No Memory Stored";
      }
    }
    dialog.ShowName(name);
    dialog.ShowStatus(status);
  };
  c.command = [&device, inputBank](plugin::CMemoryTableDlg& dialog, int id, int code) {
    if (code != BN_CLICKED || (id != IDC_DP2XX_INPUT_BANK && id != IDC_DP2XX_OUTPUT_BANK)) return false;
    *inputBank = id == IDC_DP2XX_INPUT_BANK;
    dialog.SetRange(1, device.MemoryCount(*inputBank));
    // Input memory 30 becomes output memory 9 here, before Refresh, so that no number beyond the
    // bank is shown.
    if (!*inputBank && dialog.Number() > kOutputMemories) dialog.SetNumber(kOutputMemories);
    dialog.Refresh();
    return true;
  };
  if (store) {
    c.onUnit = [&device, inputBank](plugin::CMemoryTableDlg& dialog) {
      if (device.MemoryLocked() && device.Tell("Memory is locked.  Override?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
      // Pads with spaces or cuts to exactly 16 characters: "Main" gets 12 spaces. The copy takes
      // 17 bytes, so the terminating zero goes along.
      const std::string padded = (dialog.Name() + std::string(kNameLength, ' ')).substr(0, kNameLength);
      MemoryRecord& memory = device.Memory();
      std::memcpy(memory.name, padded.c_str(), kNameLength + 1);
      memory.nameValid = 1;
      // Refused (the unit told why): the dialog stays with what was typed.
      return device.StoreMemory(dialog.Number(), *inputBank) != 0;
    };
    c.onFile = [&device](int) { device.StoreToDiskFlags(); };
  } else {
    c.onUnit = [&device, inputBank](plugin::CMemoryTableDlg& dialog) {
      return device.RecallMemoryNumber(dialog.Number(), *inputBank) != 0;
    };
    // Takes the mask apart again: 3 recalls both halves, 1 the inputs, 2 the outputs.
    c.onFile = [&device](int halves) { device.RecallFromDisk((halves & 1) != 0, (halves & 2) != 0); };
  }
  return c;
}

}  // namespace

}  // namespace dp2xx

// The range and the bank flag both derive from the current channel, so they agree when the dialog
// opens.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  using namespace dp2xx;
  return {MemoryTable(store, device.MemoryCount(IsInputChannel(device.CurrentChannel()))), MemoryCalls(device, store)};
}
