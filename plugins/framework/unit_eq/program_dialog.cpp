/*
 * Builds the framework's memory dialog from a form's control ids and an owner's callbacks, so
 * CProgramDlg itself adds only its constructor.
 */
#include "program_dialog.h"

namespace uniteq {

namespace {

plugin::MemoryDialogTable Table(const ProgramDialogForm& form) {
  plugin::MemoryDialogTable t =
      plugin::ProgramNumberTable(form.templateId, form.numberEdit, form.lastProgram, form.unitButton, form.fileButtons);
  t.rangeFlags = MB_ICONEXCLAMATION;
  t.disabled = form.disabled;
  return t;
}

plugin::MemoryDialogCalls Calls(ProgramDialogOwner& owner) {
  // Every callback holds the owner by reference, so the owner must outlive the dialog.
  plugin::MemoryDialogCalls c;
  c.lastNumber = [&owner] { return owner.LastProgram(); };
  c.keepNumber = [&owner](int program) { owner.SetLastProgram(program); };
  c.onUnit = [&owner](plugin::CMemoryTableDlg& dialog) {
    // ProgramOnUnit returns nothing, so the dialog gets true whether or not the unit took the
    // program.
    owner.ProgramOnUnit(dialog.Number());
    return true;
  };
  c.onFile = [&owner](int argument) { owner.ProgramInFile(argument); };
  c.tell = [&owner](const std::string& text, UINT flags) { return owner.Tell(text, flags); };
  return c;
}

}  // namespace

CProgramDlg::CProgramDlg(ProgramDialogOwner& owner, const ProgramDialogForm& form, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(form), Calls(owner), parent) {}

}  // namespace uniteq
