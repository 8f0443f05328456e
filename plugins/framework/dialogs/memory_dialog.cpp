/*
 * Runs a memory dialog whose controls and rules come from a table and whose device work is done by
 * callbacks. The number typed or spun is held in m_number, and ShowEntry asks the callback to
 * display that memory. The unit button checks the number and name, calls the device and closes the
 * dialog on success, while a file button hands over its argument and closes at once. Writing the
 * number edit sends a change notification back into the dialog, so m_showing and m_numberChanges
 * keep an entry from being handled twice or not at all.
 */
#include "memory_dialog.h"

#include <afx/DDX.h>
#include <unit_name.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace plugin {

namespace {

// The search resumes after the inserted text, so a replacement containing the pattern is not
// replaced again. The pattern must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string ItemText(HWND dialog, int id) {
  HWND item = ::GetDlgItem(dialog, id);
  if (!item) return "";
  // One more character makes room for the terminator; the resize then cuts the text to what was
  // copied.
  std::string text(static_cast<size_t>(::GetWindowTextLengthA(item)) + 1, '\0');
  text.resize(static_cast<size_t>(::GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

CMemoryTableDlg::CMemoryTableDlg(MemoryDialogTable table, MemoryDialogCalls calls, CWnd* parent)
    : CDialog(table.templateId, parent), m_table(std::move(table)), m_calls(std::move(calls)) {}

INT_PTR RunMemoryDialog(const MemoryDialogTable& table, const MemoryDialogCalls& calls, CWnd* parent) {
  CMemoryTableDlg dialog(table, calls, parent);
  return dialog.DoModal();
}

// Builds the table of a dialog that follows the number as it is typed and keeps it at once. Store
// and recall differ in the template and the button ids.
MemoryDialogTable NumberedMemoryTable(const MemoryControls& controls, bool store, int first, int last) {
  MemoryDialogTable t;
  t.templateId = store ? controls.storeTemplate : controls.recallTemplate;
  t.numberEdit = controls.number;
  t.spin = controls.spin;
  t.first = first;
  t.last = last;
  t.followTyping = true;
  t.keepEveryNumber = true;
  t.nameEdit = controls.name;
  t.rangeText = "Memory number must be {first} to {last}.";
  t.unitButton = store ? controls.storeUnit : controls.recallUnit;
  t.fileButtons = {{store ? controls.storeDisk : controls.recallDisk, 0}};
  return t;
}

// Builds the table of a dialog that reads its number only when the unit button is pressed, so text
// out of range can stand in the edit until then.
MemoryDialogTable ProgramNumberTable(UINT templateId, int numberEdit, int last, int unitButton,
                                     std::vector<MemoryDialogTable::FileButton> fileButtons) {
  MemoryDialogTable t;
  t.templateId = templateId;
  t.numberEdit = numberEdit;
  t.first = 1;
  t.last = last;
  t.reading = MemoryNumberReading::kTyped;
  t.rangeText = "Please enter a number from {first} to {last}.";
  t.unitButton = unitButton;
  t.fileButtons = std::move(fileButtons);
  return t;
}

void CMemoryTableDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // A table without a number edit is treated as kNone, so no exchange is tried on a control that
  // is not there.
  switch (m_table.numberEdit ? m_table.reading : MemoryNumberReading::kNone) {
    case MemoryNumberReading::kInteger:
      DDX_Text(dx, m_table.numberEdit, m_number);
      break;
    case MemoryNumberReading::kLimited:
      DDX_Text(dx, m_table.numberEdit, m_number);
      DDV_MinMaxInt(dx, m_number, m_table.first, m_table.limitLast ? m_table.limitLast : m_table.last);
      break;
    // The number passes through a BYTE, which keeps its low 8 bits: 260 would be shown as 4.
    case MemoryNumberReading::kByte:
      m_byte = static_cast<BYTE>(m_number);
      DDX_Text(dx, m_table.numberEdit, m_byte);
      m_number = m_byte;
      break;
    case MemoryNumberReading::kTyped:
    case MemoryNumberReading::kNone:
      break;
  }
  if (m_table.nameEdit) {
    DDX_Text(dx, m_table.nameEdit, m_name);
    if (m_table.nameLength > 0) DDV_MaxChars(dx, m_name, m_table.nameLength);
    // A unit's name field takes no more than the unit holds; a longer name set otherwise is cut by the device.
    if (m_table.unitNameLength > 0 && !dx->m_bSaveAndValidate)
      ::SendDlgItemMessageA(m_hWnd, m_table.nameEdit, EM_LIMITTEXT, static_cast<WPARAM>(m_table.unitNameLength), 0);
  }
}

BOOL CMemoryTableDlg::OnInitDialog() {
  // The number is in place before the start-up writes the controls, so that
  // their change notifications take it and not 0.
  m_number = m_calls.lastNumber ? m_calls.lastNumber() : m_table.first;
  for (int id : m_table.checkedAtStart) CheckDlgButton(id, BST_CHECKED);
  // The base class's start-up may write the number edit and so trigger OnNumberChange. The count
  // taken here tells afterwards whether that happened.
  const int before = m_numberChanges;
  CDialog::OnInitDialog();
  for (int id : m_table.disabled) ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
  const bool exchanged = m_table.reading != MemoryNumberReading::kTyped && m_table.reading != MemoryNumberReading::kNone;
  // The kTyped and kNone readings are not written by the data exchange, so the number is put in
  // here. A numberText callback replaces the plain number in the other cases too.
  if (m_table.numberEdit && (!exchanged || m_calls.numberText)) SetNumber(m_number);
  if (m_calls.opening) {
    m_calls.opening(*this);
    ShowEntry();
  }
  // If no change notification has shown the first entry yet, OnNumberChange is called by hand, so
  // the dialog does not open with its entry unfilled.
  if (m_calls.numberText) ShowEntry();
  else if (m_table.followTyping && m_numberChanges == before) OnNumberChange();
  return TRUE;
}

// Windows sends the change notification while the text is being set. m_showing makes
// OnNumberChange ignore it, which also stops the echo there from calling itself again.
void CMemoryTableDlg::SetNumber(int number) {
  m_number = number;
  m_showing = true;
  if (m_calls.numberText) ::SetDlgItemTextA(m_hWnd, m_table.numberEdit, m_calls.numberText(number).c_str());
  else ::SetDlgItemInt(m_hWnd, m_table.numberEdit, static_cast<UINT>(number), FALSE);
  m_showing = false;
}

// Only the bounds change; the number held is tested against them at the next typing or in
// TakeNumber.
void CMemoryTableDlg::SetRange(int first, int last) {
  m_table.first = first;
  m_table.last = last;
}

std::string CMemoryTableDlg::Name() const { return m_hWnd ? ItemText(m_hWnd, m_table.nameEdit) : ""; }

void CMemoryTableDlg::ShowName(const std::string& name) {
  m_name = name.c_str();
  if (m_table.nameEdit) ::SetDlgItemTextA(m_hWnd, m_table.nameEdit, m_name);
}

void CMemoryTableDlg::ShowStatus(const std::string& status) {
  if (m_table.statusEdit) ::SetDlgItemTextA(m_hWnd, m_table.statusEdit, status.c_str());
}

bool CMemoryTableDlg::Checked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

int CMemoryTableDlg::Tell(const std::string& text, UINT flags) { return m_calls.tell ? m_calls.tell(text, flags) : 0; }

// An out-of-range number can blank the name and status, because m_number still holds the last
// valid memory and its entry would not match the text typed.
void CMemoryTableDlg::ShowEntry() {
  if (m_table.blankOutOfRange && !m_typedInRange) {
    ShowName("");
    ShowStatus("");
    return;
  }
  if (m_calls.showEntry) m_calls.showEntry(*this);
}

// Only a number in range replaces m_number. With a range of 1 to 60 and 12 held, typing 75 leaves
// 12 in place and clears m_typedInRange. An emptied edit reads as 0.
void CMemoryTableDlg::OnNumberChange() {
  if (!m_hWnd || m_showing) return;
  ++m_numberChanges;
  const std::string text = ItemText(m_hWnd, m_table.numberEdit);
  const int number = std::atoi(text.c_str());
  m_typedInRange = number >= m_table.first && number <= m_table.last;
  if (m_typedInRange) m_number = number;
  if (m_table.keepEveryNumber && m_calls.keepNumber) m_calls.keepNumber(m_number);
  // The texts are compared, not the values, so "07" is rewritten as "7" and a rejected 75 goes
  // back to the number held.
  if (m_table.echoNumber && std::to_string(m_number) != text) SetNumber(m_number);
  ShowEntry();
}

// A negative delta raises the number and a positive one lowers it. A skipped number is stepped
// over in the same direction: with 10 skipped, 9 goes up to 11.
void CMemoryTableDlg::OnSpin(int delta) {
  if (delta < 0) {
    if (m_number < m_table.last) ++m_number;
    if (m_number == m_table.skipped) ++m_number;
  } else {
    if (m_number > m_table.first) --m_number;
    if (m_number == m_table.skipped) --m_number;
  }
  if (m_calls.numberText) {  // a label: nothing is typed
    SetNumber(m_number);
    ShowEntry();
    return;
  }
  // Setting the edit normally runs OnNumberChange through its notification; the count shows when
  // it did not, and then it is called here.
  const int before = m_numberChanges;
  ::SetDlgItemInt(m_hWnd, m_table.numberEdit, static_cast<UINT>(m_number), FALSE);
  if (m_table.followTyping && m_numberChanges == before) OnNumberChange();
}

// Brings the typed number into m_number and says whether it may be used. A failed exchange returns
// false without the range message, and kNone has no number to check.
bool CMemoryTableDlg::TakeNumber() {
  if (m_table.reading == MemoryNumberReading::kTyped) {
    m_number = std::atoi(ItemText(m_hWnd, m_table.numberEdit).c_str());
  } else if (!UpdateData(TRUE)) {
    return false;
  }
  if (m_table.reading == MemoryNumberReading::kNone) return true;
  if (m_number >= m_table.first && m_number <= m_table.last && m_number != m_table.skipped) return true;
  // The placeholders are filled from the current bounds, so "{first} to {last}" becomes "1 to 60"
  // for that range.
  std::string text = m_table.rangeText;
  ReplaceAll(text, "{first}", std::to_string(m_table.first));
  ReplaceAll(text, "{last}", std::to_string(m_table.last));
  Tell(text, m_table.rangeFlags);
  return false;
}

void CMemoryTableDlg::OnUnit() {
  if (!TakeNumber()) return;
  // Copied before the callback runs, since onUnit receives the dialog and can change its number
  // through SetNumber.
  const int number = m_number;
  // The name is checked here only when its length is limited and the table does not say that the
  // unit maps letters.
  if (m_table.unitNameLength > 0 && !m_table.unitMapsLetters && !IsUnitName(Name())) {
    Tell("Invalid character in program name.", 0);
    return;
  }
  if (m_calls.onUnit && !m_calls.onUnit(*this)) return;  // the dialog stays with what was typed
  // Kept only after onUnit succeeded. With keepEveryNumber, OnNumberChange has this task instead.
  if (!m_table.keepEveryNumber && m_calls.keepNumber) m_calls.keepNumber(number);
  EndDialog(IDOK);
}

BOOL CMemoryTableDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == m_table.numberEdit && code == EN_CHANGE && m_table.followTyping) {
    OnNumberChange();
    return TRUE;
  }
  // Id 0 is left out so that a button id of 0 in the table matches no command.
  if (code == BN_CLICKED && id != 0) {
    if (id == m_table.unitButton) {
      OnUnit();
      return TRUE;
    }
    const auto file = std::find_if(m_table.fileButtons.begin(), m_table.fileButtons.end(),
                                   [id](const MemoryDialogTable::FileButton& b) { return b.id == id; });
    if (file != m_table.fileButtons.end()) {
      // The dialog closes whatever the file action does, and the number is neither read nor
      // checked on this path.
      if (m_calls.onFile) m_calls.onFile(file->argument);
      EndDialog(IDOK);
      return TRUE;
    }
  }
  // The table's own controls come first, so the command callback sees only what they did not take,
  // and the base class what the callback refused.
  if (m_calls.command && m_calls.command(*this, id, code)) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CMemoryTableDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The id is matched before the cast, because only UDN_DELTAPOS carries an NMUPDOWN behind the
  // common header.
  if (m_table.spin && header && static_cast<int>(header->idFrom) == m_table.spin && header->code == UDN_DELTAPOS) {
    OnSpin(reinterpret_cast<const NMUPDOWN*>(header)->iDelta);
    *result = m_table.spinResult;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Without enterCloses the Enter key's IDOK is swallowed, so the dialog stays open.
void CMemoryTableDlg::OnOK() {
  if (m_table.enterCloses) CDialog::OnOK();
}

}  // namespace plugin
