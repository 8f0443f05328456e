// The dbx program memory dialogs: user programs "U1", "U2" ... and, for
// recall, the factory programs after them ("F6" ...); the name of the memory
// under the number, recalled from or stored on the processor or a file (the
// framework's memory dialog, the label in place of the number). The note
// before loading and the About box.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CDialog.h>
#include <afx/CString.h>
#include <device_memory_dialog.h>

class CMyeq;

// The table and calls of the Recall (store false) and Store dialogs.
plugin::MemoryDialog MemoryDialogOf(CMyeq& device, bool store);

namespace dbx {

using CRecallMemoryDlg = plugin::CDeviceRecallDlg<CMyeq>;
using CStoreMemoryDlg = plugin::CDeviceStoreDlg<CMyeq>;

// "Save Before Loading?": Yes (result 1061), No (3) or Cancel (2, the check box not read).
class CNoteDlg : public CDialog {
public:
  CNoteDlg();
  void DoDataExchange(CDataExchange* dx) override;

  int m_dontAsk = 0;
  int m_result = IDCANCEL;

private:
  void OnYes();
  void OnNo();
  DECLARE_MESSAGE_MAP()
};

// About: the logo, the library's version and the processor's long name.
class CAboutDlg : public CDialog {
public:
  explicit CAboutDlg(CMyeq& device);
  BOOL OnInitDialog() override;

private:
  CMyeq& m_device;
  CBitmapButton m_logo;
};

}  // namespace dbx
