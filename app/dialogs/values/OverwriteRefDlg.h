// The warning before a timed average overwrites a reference register (dialog
// 472): "Yes" (OK) overwrites and keeps the "Do Not Show This Warning Again"
// box for the caller to store; "No" stores nothing.
#pragma once

#include <afx/CDialog.h>

class COverwriteRefDlg : public CDialog {
public:
  enum { IDD = 472, kDoNotWarn = 1608 };
  explicit COverwriteRefDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  int m_doNotWarn = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
};
