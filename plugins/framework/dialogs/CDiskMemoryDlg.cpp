/*
 * Turns a template id, a list of file buttons and one action into the table and calls that the
 * general memory dialog runs on.
 */
#include "CDiskMemoryDlg.h"

#include <utility>

namespace {

plugin::MemoryDialogTable Table(UINT templateId, std::vector<plugin::MemoryDialogTable::FileButton> buttons) {
  plugin::MemoryDialogTable table;
  table.templateId = templateId;
  table.fileButtons = std::move(buttons);
  return table;
}

plugin::MemoryDialogCalls Calls(std::function<void(int)> action) {
  plugin::MemoryDialogCalls calls;
  calls.onFile = std::move(action);
  return calls;
}

}  // namespace

// The single button carries the argument 0, which the wrapper discards. The wrapper also tests the
// action, since calling an empty std::function throws.
CDiskMemoryDlg::CDiskMemoryDlg(UINT templateId, int buttonId, std::function<void()> action, CWnd* parent)
    : CDiskMemoryDlg(templateId, {{buttonId, 0}}, [action = std::move(action)](int) { if (action) action(); },
                     parent) {}

CDiskMemoryDlg::CDiskMemoryDlg(UINT templateId, std::vector<plugin::MemoryDialogTable::FileButton> buttons,
                               std::function<void(int argument)> action, CWnd* parent)
    : plugin::CMemoryTableDlg(Table(templateId, std::move(buttons)), Calls(std::move(action)), parent) {}
