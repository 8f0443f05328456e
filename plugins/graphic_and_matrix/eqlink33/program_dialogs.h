// The Recall Program and Store Program dialogs: a program number 1..50 for
// the unit's stored programs, and the EQ program file buttons (both
// channels, channel 1 or channel 2). Each button acts and closes the dialog.
#pragma once

#include <afx/CDialog.h>

class CMyeq;

namespace varicurve {

class CProgramDlg : public CDialog {
public:
  // store: the Store dialog (its channel buttons only outside Mono mode), else the Recall dialog.
  CProgramDlg(CMyeq& device, bool store, CWnd* parent);
  BOOL OnInitDialog() override;

protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}

private:
  // The number typed, or 0 after saying it is not 1..50.
  int ProgramNumber();
  CMyeq& m_device;
  bool m_store;
};

}  // namespace varicurve
