// The Recall and Store memory dialogs of every device plug-in, as one class
// driven by a table: the template and its control ids, the range of memory
// numbers, how the number edit follows typing, the name and status fields,
// the range message, the button that acts on the unit and the buttons that
// act on EQ program files. What the unit does is asked of the plug-in
// through a set of calls; what a plug-in's dialog shows beyond the name and
// status (check boxes, banks) is a call too.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace plugin {

// How the buttons take the memory number from its edit.
enum class MemoryNumberReading {
  kInteger,  // by data exchange as an integer (other text is refused with the exchange's message)
  kLimited,  // the same, with the range checked by the exchange (its own message)
  kByte,     // by data exchange as a byte (0 to 255)
  kTyped,    // the edit's text as a number, without data exchange
  kNone,     // no number is checked (the plug-in's calls keep it)
};

struct MemoryDialogTable {
  UINT templateId = 0;
  // The memory number: its edit (0 when the dialog has none) and spinner
  // (0: none), the range the edit takes, and a number inside the range that
  // the spinner passes over and the unit button refuses (-1: none).
  int numberEdit = 0;
  int spin = 0;
  int first = 1, last = 1;
  int skipped = -1;
  MemoryNumberReading reading = MemoryNumberReading::kInteger;
  int limitLast = 0;  // kLimited: the exchange's own upper limit where it is wider than the range (0: the range's)
  // The number follows what is typed while it is in the range, and the entry
  // of the memory is shown for it; otherwise only the buttons read it.
  bool followTyping = false;
  // The edit shows the number again after every change (a number typed out of range is replaced at once).
  bool echoNumber = false;
  // The name and status fields are blank while the number typed is out of range.
  bool blankOutOfRange = false;
  // The device keeps every number shown; otherwise the number acted on.
  bool keepEveryNumber = false;
  // The memory's name and status (0: none); a name the data exchange limits to nameLength (0: no limit).
  int nameEdit = 0, statusEdit = 0;
  int nameLength = 0;
  // A name that goes to a unit of printable-ASCII names of at most this many letters (0: none): the
  // name edit takes no more when typed into, and the unit button refuses a name with another letter with "Invalid
  // character in program name.".
  int unitNameLength = 0;
  // The device maps a letter its unit lacks to a blank: such a name is not refused.
  bool unitMapsLetters = false;
  // What the unit button says of a number outside the range: "{first}" and "{last}" stand for the range.
  std::string rangeText;
  UINT rangeFlags = 0;
  // The buttons: the unit's memory (0: none), the files (each with the argument its call gets).
  int unitButton = 0;
  struct FileButton {
    int id;
    int argument;
  };
  std::vector<FileButton> fileButtons;
  std::vector<int> disabled;        // buttons not offered
  std::vector<int> checkedAtStart;  // check boxes checked when the dialog opens
  bool enterCloses = false;         // Enter validates and closes; otherwise it does nothing
  LRESULT spinResult = 0;           // what the spinner's notification is answered
};

class CMemoryTableDlg;

// The calls into the device. Each may be empty.
struct MemoryDialogCalls {
  std::function<int()> lastNumber;          // the number shown when the dialog opens
  std::function<void(int)> keepNumber;      // the number kept by the device (see keepEveryNumber)
  std::function<void(CMemoryTableDlg&)> opening;  // once the controls are set (e.g. the names asked of the unit)
  std::function<void(CMemoryTableDlg&)> showEntry;   // the memory under the number shown
  std::function<bool(CMemoryTableDlg&)> onUnit;      // recall or store on the unit: true when done
  std::function<void(int argument)> onFile;          // recall or store an EQ program file
  std::function<int(const std::string&, UINT)> tell;
  std::function<std::string(int)> numberText;        // the edit shows this for a number (a label, read only)
  std::function<bool(CMemoryTableDlg&, int id, int code)> command;  // the plug-in's other controls
};

// A plug-in's dialog whole: its table, its calls, and the window it opens
// over when the code that runs it names none.
struct MemoryDialog {
  MemoryDialogTable table;
  MemoryDialogCalls calls;
  CWnd* parent = nullptr;
};

class CMemoryTableDlg : public CDialog {
public:
  CMemoryTableDlg(MemoryDialogTable table, MemoryDialogCalls calls, CWnd* parent);
  CMemoryTableDlg(MemoryDialog dialog, CWnd* parent)
      : CMemoryTableDlg(std::move(dialog.table), std::move(dialog.calls), parent ? parent : dialog.parent) {}

  int Number() const { return m_number; }
  void SetNumber(int number);  // shown in the edit without counting as typed
  // The range, for a plug-in whose range follows another control.
  void SetRange(int first, int last);
  int First() const { return m_table.first; }
  int Last() const { return m_table.last; }
  // The name field as it stands, and the name and status shown for a memory.
  std::string Name() const;
  void ShowName(const std::string& name);
  void ShowStatus(const std::string& status);
  bool Checked(int id) const;
  // Shows the entry of the memory under the number.
  void ShowEntry();
  // Takes the number from the edit again (after the range changed) and shows its entry.
  void Refresh() { OnNumberChange(); }
  int Tell(const std::string& text, UINT flags);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;

private:
  void OnNumberChange();
  void OnSpin(int delta);
  void OnUnit();
  // The number as the unit button acts on it: false (after the message) when it is refused.
  bool TakeNumber();

  MemoryDialogTable m_table;
  MemoryDialogCalls m_calls;
  int m_number = 0;
  BYTE m_byte = 0;
  CString m_name;
  bool m_typedInRange = true;
  bool m_showing = false;
  int m_numberChanges = 0;
};

// The control ids of a plug-in's Recall and Store templates of the usual
// form: a number edit with its spinner, the memory's name (0: none), and on
// each the button that acts on the unit and the one that acts on a file.
struct MemoryControls {
  UINT recallTemplate, storeTemplate;
  int number, spin, name;
  int recallUnit, recallDisk, storeUnit, storeDisk;
};

// The table of that form: the number follows typing within first..last and
// the device keeps it; the unit button refuses a number out of the range
// with "Memory number must be first to last.".
MemoryDialogTable NumberedMemoryTable(const MemoryControls& controls, bool store, int first, int last);

// The table of a program dialog: a program number 1 to last read only by the
// buttons (as typed), refused out of the range with "Please enter a number
// from 1 to last.", the unit button and the file buttons.
MemoryDialogTable ProgramNumberTable(UINT templateId, int numberEdit, int last, int unitButton,
                                     std::vector<MemoryDialogTable::FileButton> fileButtons);

// Runs the dialog modally: its result.
INT_PTR RunMemoryDialog(const MemoryDialogTable& table, const MemoryDialogCalls& calls, CWnd* parent);

}  // namespace plugin
