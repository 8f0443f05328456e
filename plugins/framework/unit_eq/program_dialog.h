// The Recall Program and Store Program dialogs of the program-at-a-time equalizers: a
// program number for the unit's own memories (1 to the unit's last) with
// its button, and the EQ program file buttons (both channels or one
// channel). Each button acts and closes the dialog; a number outside the
// range is refused with a message and the dialog stays.
#pragma once

#include <memory_dialog.h>

#include <string>
#include <vector>

namespace uniteq {

// What the dialog asks of its device object.
class ProgramDialogOwner {
public:
  virtual int LastProgram() const = 0;
  virtual void SetLastProgram(int program) = 0;
  virtual void ProgramOnUnit(int program) = 0;  // recall or store the unit's program
  virtual void ProgramInFile(int argument) = 0;   // load or store an EQ program file
  virtual int Tell(const std::string& text, UINT flags) = 0;

protected:
  ~ProgramDialogOwner() = default;
};

struct ProgramDialogForm {
  UINT templateId;
  int numberEdit;
  int lastProgram;
  int unitButton;
  using FileButton = plugin::MemoryDialogTable::FileButton;
  std::vector<FileButton> fileButtons;
  std::vector<int> disabled;  // buttons not offered
};

// The framework's memory dialog over the form.
class CProgramDlg : public plugin::CMemoryTableDlg {
public:
  CProgramDlg(ProgramDialogOwner& owner, const ProgramDialogForm& form, CWnd* parent);
};

}  // namespace uniteq
