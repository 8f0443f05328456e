// The Recall and Store dialogs: a program number (1 to 128) for the unit's
// own programs, and the EQ program files on disk. The number is a byte: the
// data exchange refuses text outside 0 to 255 before any button acts. The
// framework's memory dialog.
#pragma once

#include <afx/CDialog.h>
#include <device_memory_dialog.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace ashly {

// store: the Store dialog (template 351), else the Recall dialog (template 350).
using CProgramDlg = plugin::CDeviceMemoryDlg<CMyeq>;

// The warning before a delay change interrupts the audio; "Change Delay" is IDOK.
class CDelayWarningDlg : public CDialog {
public:
  explicit CDelayWarningDlg(CWnd* parent);
  int m_dontShow = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  // The check box counts whichever button closed the dialog.
  void OnCancel() override;
};

}  // namespace ashly
