/*
 * Builds the Recall and Store dialogs out of two parts that the shared memory dialog takes: a
 * table of control ids and limits, and a set of callbacks that talk to the device. One store flag
 * selects the variant in both parts, so the two constructors must pass the same value to each.
 * While the dialog is up, showEntry fills in name and status for the current number, and onUnit
 * does the recall or store.
 */
#include "CMemoryDlg.h"

#include <afx/CWaitCursor.h>

#include "dialog_ids.h"

namespace {

constexpr int kFirstMemory = 1;
constexpr int kLastMemory = 60;
constexpr char kNone[] = "<None>";
constexpr int kNameLength = 8;

// Strips spaces only, at both ends: "  EQ 1 " gives "EQ 1". The early return matters for blank
// text, where substr would throw on a start of npos.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

plugin::MemoryDialogTable Table(bool store) {
  plugin::MemoryDialogTable t;
  t.templateId = store ? IDD_STORE_MEMORY : IDD_RECALL_MEMORY;
  t.numberEdit = IDC_MEM_NUMBER;
  t.spin = IDC_MEM_SPIN;
  t.first = kFirstMemory;
  t.last = kLastMemory;
  t.reading = plugin::MemoryNumberReading::kLimited;
  t.followTyping = true;
  t.blankOutOfRange = true;
  t.nameEdit = IDC_MEM_NAME;
  t.statusEdit = IDC_MEM_STATUS;
  if (store) t.nameLength = kNameLength;
  t.unitButton = store ? IDC_MEM_STORE_DEVICE : IDC_MEM_RECALL_DEVICE;
  t.fileButtons = {{store ? IDC_MEM_STORE_DISK : IDC_MEM_RECALL_DISK, 0}};
  if (store) t.checkedAtStart = {IDC_MEM_LOCK_AFTER_STORE};
  t.enterCloses = true;
  return t;
}

// All checks come before anything is changed: an OEM lock refuses outright, an ordinary lock can
// be overridden with Yes, and a name the device cannot map ends the attempt. False means that
// nothing was stored.
bool StoreOnDevice(plugin::DialogDevice& device, plugin::CMemoryTableDlg& dialog) {
  if (device.CurrentProgramOemLocked()) {
    device.Tell(device.OemLockedRefusal(), 0);
    return false;
  }
  if (device.CurrentProgramLocked() && device.Tell("Program is locked.  Override?", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  std::string name = dialog.Name();
  // Pads or cuts the name to exactly eight characters, the size of codes: "Rock" gets four spaces.
  // A name that is all spaces is replaced by the device's own name for that memory number.
  name.resize(kNameLength, ' ');
  if (name == std::string(kNameLength, ' ')) name = device.BlankProgramName(dialog.Number());
  uint8_t codes[kNameLength];
  if (!device.MapProgramName(name, codes)) {
    device.Tell("Invalid character in program name.", 0);
    return false;
  }
  // Where the dialog has no such check box, the device keeps its present setting.
  if (::GetDlgItem(dialog.GetSafeHwnd(), IDC_MEM_LOCK_AFTER_STORE))
    device.SetLockAfterStore(dialog.Checked(IDC_MEM_LOCK_AFTER_STORE));
  return device.StoreMemory(dialog.Number(), codes);
}

// The callbacks capture the device by reference, so it must outlive the dialog that holds them.
plugin::MemoryDialogCalls Calls(plugin::DialogDevice& device, bool store) {
  plugin::MemoryDialogCalls c = plugin::DeviceFileCalls(device, store);
  // The last used memory, read once the dialog is up.
  c.lastNumber = [&device] {
    const int last = device.LastMemory();
    // A remembered number outside 1 to 60, such as 0 or 61, opens the dialog at memory 1.
    return last >= kFirstMemory && last <= kLastMemory ? last : kFirstMemory;
  };
  c.keepNumber = [&device](int memory) { device.SetLastMemory(memory); };
  c.showEntry = [&device, store](plugin::CMemoryTableDlg& dialog) {
    plugin::MemorySummary summary;
    {
      CWaitCursor wait;
      device.ReadMemorySummary(dialog.Number(), &summary);
    }
    // The text for an empty memory is also what the recall callback compares with, so both must
    // use kNone.
    dialog.ShowName(summary.empty ? kNone : store ? Trimmed(summary.name) : summary.name);
    dialog.ShowStatus(summary.empty ? "" : device.MemoryStatus(summary, store));
  };
  if (store) {
    c.onUnit = [&device](plugin::CMemoryTableDlg& dialog) { return StoreOnDevice(device, dialog); };
  } else {
    c.onUnit = [&device](plugin::CMemoryTableDlg& dialog) {
      // With no unit found nothing was read, so the memory shows as empty: the device says why it
      // cannot recall instead.
      if (device.HardwareDetected() && dialog.Name() == kNone) {
        device.Tell("Program is empty.", 0);
        return false;
      }
      return device.RecallMemory(dialog.Number());
    };
  }
  return c;
}

}  // namespace

CRecallMemoryDlg::CRecallMemoryDlg(plugin::DialogDevice& device)
    : plugin::CMemoryTableDlg(Table(false), Calls(device, false), nullptr) {}

CStoreMemoryDlg::CStoreMemoryDlg(plugin::DialogDevice& device)
    : plugin::CMemoryTableDlg(Table(true), Calls(device, true), nullptr) {}
