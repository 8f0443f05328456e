/*
 * Lets the user pick one of the unit's memories and recall it or store into it. Typing and the
 * spin both end in OnChangeNumber, which takes a number only within the dialog's range, gives it
 * to the device as the last one used and has the derived ShowEntry refill the fields from the
 * device's memory table. The buttons for the unit read the controls back, check the range again
 * and only then call the device and close. The disk buttons skip both steps.
 */
#include "sony_memory_dlg.h"

#include <afx/DDX.h>
#include <afx/MessageMap.h>
#include <win32/controls.h>

#include <cstdlib>

#include "CMyeq.h"
#include "sony_dialog_ids.h"

namespace sony {

CMemoryNumberDlg::CMemoryNumberDlg(UINT templateId, CMyeq& device, int firstMemory, CWnd* parent)
    : CDialog(templateId, parent), m_device(device), m_firstMemory(firstMemory) {}

BOOL CMemoryNumberDlg::OnInitDialog() {
  // The number is in place before the start-up writes the controls, so that
  // their change notifications do not take a number of 0.
  m_number = m_device.LastMemoryNumber();
  // The count tells whether writing the edit already ran OnChangeNumber through its change
  // notification; if it did not, the call at the end does that work.
  const int before = m_numberChanges;
  CDialog::OnInitDialog();
  m_device.RequestMemoryNames();
  ShowEntry();
  if (m_numberChanges == before) OnChangeNumber();
  return TRUE;
}

// A number out of range leaves m_number at the last good value, and that value is what the device
// is told and whose entry is shown. Typing 7 and then another 0 gives 70, which is ignored, so
// memory 7 stays selected.
void CMemoryNumberDlg::OnChangeNumber() {
  if (!m_hWnd) return;
  ++m_numberChanges;
  char text[32] = "";
  ::GetDlgItemTextA(m_hWnd, IDC_SONY_MEM_NUMBER, text, sizeof text);
  // An empty or non-numeric edit gives 0, which lies below the first memory of either dialog and
  // so is ignored too.
  const int number = std::atoi(text);
  if (number >= m_firstMemory && number <= kMemories) m_number = number;
  m_device.SetLastMemoryNumber(m_number);
  // The number edit keeps what was typed; the entry's fields follow the member.
  ShowEntry();
}

void CMemoryNumberDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* updown = reinterpret_cast<const NMUPDOWN*>(header);
  // A negative delta counts upward. The number moves by one whatever the size of the delta and
  // stops at the ends of the range.
  if (updown->iDelta < 0) {
    if (m_number < kMemories) ++m_number;
  } else if (m_number > m_firstMemory) {
    --m_number;
  }
  // Setting the text normally raises the change notification inside this call; the count keeps
  // OnChangeNumber from running a second time.
  const int before = m_numberChanges;
  ::SetDlgItemInt(m_hWnd, IDC_SONY_MEM_NUMBER, static_cast<UINT>(m_number), FALSE);
  if (m_numberChanges == before) OnChangeNumber();
  *result = 0;
}

// Needed although OnChangeNumber filters, because UpdateData copies whatever integer the edit
// holds into m_number. A 1 typed in the store dialog arrives here as 1, below its first memory 2,
// and is refused with the message.
bool CMemoryNumberDlg::NumberInRange() {
  if (m_number >= m_firstMemory && m_number <= kMemories) return true;
  CString text;
  text.Format("Memory number must be %d to %d.", m_firstMemory, kMemories);
  m_device.Tell(static_cast<const char*>(text), 0);
  return false;
}

BEGIN_MESSAGE_MAP(CRecallMemoryDlg, CDialog)
  ON_EN_CHANGE(IDC_SONY_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_SONY_RECALL_DEVICE, OnRecallFromDevice)
  ON_BN_CLICKED(IDC_SONY_RECALL_DISK, OnRecallFromDisk)
END_MESSAGE_MAP()

CRecallMemoryDlg::CRecallMemoryDlg(CMyeq& device, CWnd* parent)
    : CMemoryNumberDlg(IDD_SONY_RECALL, device, 1, parent) {}

void CRecallMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SONY_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_SONY_MEM_NAME, m_name);
  DDX_Text(dx, IDC_SONY_RECALL_LOCK_TEXT, m_recallLockText);
  DDX_Text(dx, IDC_SONY_PROTECT_TEXT, m_protectText);
}

void CRecallMemoryDlg::ShowEntry() {
  if (m_number < 1 || m_number > kMemories) return;
  // Memory numbers start at 1 and the table at 0, so memory 1 is entries[0]; the range test above
  // keeps the index valid.
  const SonyMemoryEntry& entry = m_device.UnitMemories().entries[m_number - 1];
  m_name = entry.name;
  m_recallLockText = entry.recallLock ? "Yes" : "No";
  // The entry holds the opposite of what is shown: a writable memory reads "No" for protection.
  m_protectText = entry.writeEnabled ? "No" : "Yes";
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_MEM_NAME, m_name);
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_RECALL_LOCK_TEXT, m_recallLockText);
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_PROTECT_TEXT, m_protectText);
}

void CRecallMemoryDlg::OnRecallFromDevice() {
  // UpdateData fails when the edit holds no integer. In that case, or out of range, the dialog
  // stays open and nothing is recalled.
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  m_device.RecallMemory(m_number);
  EndDialog(IDOK);
}

void CRecallMemoryDlg::OnRecallFromDisk() {
  // The file route uses no memory number, and the dialog closes whatever came of it.
  m_device.RecallFromDisk();
  EndDialog(IDOK);
}

BEGIN_MESSAGE_MAP(CStoreMemoryDlg, CDialog)
  ON_EN_CHANGE(IDC_SONY_MEM_NUMBER, OnChangeNumber)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SONY_MEM_SPIN, OnSpin)
  ON_BN_CLICKED(IDC_SONY_OVERRIDE, OnOverride)
  ON_BN_CLICKED(IDC_SONY_STORE_DEVICE, OnStoreOnDevice)
  ON_BN_CLICKED(IDC_SONY_STORE_DISK, OnStoreOnDisk)
END_MESSAGE_MAP()

CStoreMemoryDlg::CStoreMemoryDlg(CMyeq& device, CWnd* parent) : CMemoryNumberDlg(IDD_SONY_STORE, device, 2, parent) {}

void CStoreMemoryDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_SONY_MEM_NUMBER, m_number);
  DDX_Text(dx, IDC_SONY_MEM_NAME, m_name);
  DDX_Check(dx, IDC_SONY_OVERRIDE, m_override);
  DDX_Check(dx, IDC_SONY_PROTECT, m_protect);
  DDX_Check(dx, IDC_SONY_RECALL_LOCK, m_recallLock);
}

// Each pass replaces the name and both boxes with those of the entry, so text typed for one memory
// is dropped when the number changes.
void CStoreMemoryDlg::ShowEntry() {
  // Memory 1, the last one recalled, is shown although it cannot be stored.
  if (m_number < 1 || m_number > kMemories) return;
  const SonyMemoryEntry& entry = m_device.UnitMemories().entries[m_number - 1];
  m_name = entry.name;
  m_protect = entry.writeEnabled ? 0 : 1;
  m_recallLock = entry.recallLock ? 1 : 0;
  ::SetDlgItemTextA(m_hWnd, IDC_SONY_MEM_NAME, m_name);
  ::CheckDlgButton(m_hWnd, IDC_SONY_PROTECT, m_protect ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, IDC_SONY_RECALL_LOCK, m_recallLock ? BST_CHECKED : BST_UNCHECKED);
  // A protected memory is stored only with the override box checked, which keeps its value.
  ::ShowWindow(::GetDlgItem(m_hWnd, IDC_SONY_OVERRIDE), m_protect ? SW_SHOW : SW_HIDE);
  const bool overridden = ::IsDlgButtonChecked(m_hWnd, IDC_SONY_OVERRIDE) == BST_CHECKED;
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SONY_STORE_DEVICE), !m_protect || overridden);
}

// The button can follow the box alone, since ShowEntry shows the box only for a protected entry.
void CStoreMemoryDlg::OnOverride() {
  UpdateData(TRUE);
  ::EnableWindow(::GetDlgItem(m_hWnd, IDC_SONY_STORE_DEVICE),
                 ::IsDlgButtonChecked(m_hWnd, IDC_SONY_OVERRIDE) == BST_CHECKED);
}

void CStoreMemoryDlg::OnStoreOnDevice() {
  if (!UpdateData(TRUE) || !NumberInRange()) return;
  const std::string name = CMyeq::CleanMemoryName(static_cast<const char*>(m_name));
  // Recall lock and protection go out as the boxes now stand, not as the unit reported them.
  m_device.StoreMemory(m_number, name, m_recallLock != 0, m_protect != 0);
  EndDialog(IDOK);
}

void CStoreMemoryDlg::OnStoreOnDisk() {
  m_device.StoreToDisk();
  EndDialog(IDOK);
}

}  // namespace sony
