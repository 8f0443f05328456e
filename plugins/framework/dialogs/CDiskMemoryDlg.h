// A memory dialog of a device whose memories are only files on disk: one
// button ("Recall From Disk" or "Store On Disk"), or several that each give
// the action their argument, that runs the plug-in's action and closes the
// dialog, and "Close". Enter does nothing. The framework's memory dialog
// without a number.
#pragma once

#include <functional>
#include <vector>

#include "memory_dialog.h"

class CDiskMemoryDlg : public plugin::CMemoryTableDlg {
public:
  CDiskMemoryDlg(UINT templateId, int buttonId, std::function<void()> action, CWnd* parent);
  CDiskMemoryDlg(UINT templateId, std::vector<plugin::MemoryDialogTable::FileButton> buttons,
                 std::function<void(int argument)> action, CWnd* parent);
};
