#include "sony_memory_dlg.h"

#include "CMyeq.h"
#include "sony_dialog_ids.h"

namespace sony {

namespace {

constexpr plugin::MemoryControls kControls = {
    IDD_SONY_RECALL,        IDD_SONY_STORE,       IDC_SONY_MEM_NUMBER,   IDC_SONY_MEM_SPIN,  IDC_SONY_MEM_NAME,
    IDC_SONY_RECALL_DEVICE, IDC_SONY_RECALL_DISK, IDC_SONY_STORE_DEVICE, IDC_SONY_STORE_DISK};

const SonyMemoryEntry* EntryOf(CMyeq& device, int number) {
  return number >= 1 && number <= kMemories ? &device.UnitMemories().entries[number - 1] : nullptr;
}

void EnableStore(plugin::CMemoryTableDlg& dialog, bool enable) {
  ::EnableWindow(::GetDlgItem(dialog.GetSafeHwnd(), IDC_SONY_STORE_DEVICE), enable);
}

// The name with the recall lock and protection as texts.
void ShowRecallEntry(CMyeq& device, plugin::CMemoryTableDlg& dialog) {
  const SonyMemoryEntry* entry = EntryOf(device, dialog.Number());
  if (!entry) return;
  dialog.ShowName(entry->name);
  ::SetDlgItemTextA(dialog.GetSafeHwnd(), IDC_SONY_RECALL_LOCK_TEXT, entry->recallLock ? "Yes" : "No");
  ::SetDlgItemTextA(dialog.GetSafeHwnd(), IDC_SONY_PROTECT_TEXT, entry->writeEnabled ? "No" : "Yes");
}

// The name with the recall lock and protection as check boxes. Memory 1, the
// last one recalled, is shown although it cannot be stored.
void ShowStoreEntry(CMyeq& device, plugin::CMemoryTableDlg& dialog) {
  const SonyMemoryEntry* entry = EntryOf(device, dialog.Number());
  if (!entry) return;
  const bool protect = !entry->writeEnabled;
  dialog.ShowName(entry->name);
  dialog.CheckDlgButton(IDC_SONY_PROTECT, protect ? BST_CHECKED : BST_UNCHECKED);
  dialog.CheckDlgButton(IDC_SONY_RECALL_LOCK, entry->recallLock ? BST_CHECKED : BST_UNCHECKED);
  // Choosing a protected memory disables the store on the unit even when the override box, which
  // keeps its value, is still checked: only a click on the box enables it again.
  ::ShowWindow(::GetDlgItem(dialog.GetSafeHwnd(), IDC_SONY_OVERRIDE), protect ? SW_SHOW : SW_HIDE);
  EnableStore(dialog, !protect);
}

bool OnOverride(plugin::CMemoryTableDlg& dialog, int id, int code) {
  if (id != IDC_SONY_OVERRIDE || code != BN_CLICKED) return false;
  dialog.UpdateData(TRUE);
  EnableStore(dialog, dialog.Checked(IDC_SONY_OVERRIDE));
  return true;
}

}  // namespace

}  // namespace sony

using namespace sony;

// The names of the unit's memories are asked for again as the dialog opens.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store) {
  plugin::MemoryDialogCalls c =
      plugin::DeviceFileCalls(device, store, &CMyeq::LastMemoryNumber, &CMyeq::SetLastMemoryNumber);
  c.opening = [&device](plugin::CMemoryTableDlg&) { device.RequestMemoryNames(); };
  if (store) {
    c.showEntry = [&device](plugin::CMemoryTableDlg& dialog) { ShowStoreEntry(device, dialog); };
    c.command = OnOverride;
    c.onUnit = [&device](plugin::CMemoryTableDlg& dialog) {
      // Refused (the unit does not answer; the user was told): the dialog stays with what was typed.
      return device.StoreMemory(dialog.Number(), CMyeq::CleanMemoryName(dialog.Name()),
                                dialog.Checked(IDC_SONY_RECALL_LOCK), dialog.Checked(IDC_SONY_PROTECT)) != 0;
    };
  } else {
    c.showEntry = [&device](plugin::CMemoryTableDlg& dialog) { ShowRecallEntry(device, dialog); };
    c.onUnit = [&device](plugin::CMemoryTableDlg& dialog) {
      return device.RecallMemory(dialog.Number()) != 0;
    };
  }
  plugin::MemoryDialogTable table = plugin::NumberedMemoryTable(kControls, store, store ? 2 : 1, kMemories);
  if (store) {
    table.unitNameLength = static_cast<int>(kMemoryNameSize);
    table.unitMapsLetters = true;
  }
  return {table, c};
}
