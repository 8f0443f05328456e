// The Recall Memory and Store Memory dialogs of the Biamp plug-in (a memory
// number 1 to 16 and the buttons that act on the unit or on an EQ program
// file; the framework's memory dialog), and the note that offers to store
// the current program before another is loaded.
#pragma once

#include <CNoteDlg.h>
#include <answered_memory_calls.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace biamp {

using CMemoryDlg = plugin::CDeviceMemoryDlg<CMyeq>;

// The note: Yes, No or Cancel (the result), and the check box.
class CSaveFirstNoteDlg : public CYesNoNoteDlg {
public:
  explicit CSaveFirstNoteDlg(CWnd* parent);
};

}  // namespace biamp
