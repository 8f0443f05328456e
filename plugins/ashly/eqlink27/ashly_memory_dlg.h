// The Recall and Store dialogs: a program number (1 to 128) for the unit's
// own programs, and the EQ program files on disk. The number is a byte: the
// data exchange refuses text outside 0 to 255 before any button acts.
#pragma once

#include <afx/CDialog.h>

class CMyeq;

namespace ashly {

class CProgramDlg : public CDialog {
public:
  // store: the Store dialog (template 351), else the Recall dialog (template 350).
  CProgramDlg(CMyeq& device, bool store, CWnd* parent);
  BOOL OnInitDialog() override;
  BYTE m_program = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}

private:
  void OnUnit();
  void OnDisk();

  CMyeq& m_device;
  bool m_store;
};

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
