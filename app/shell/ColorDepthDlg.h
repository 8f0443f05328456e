// The colour-depth warning (437), shown at start-up on a display of fewer
// than 16 bits per pixel; its one button closes it with the cancel id.
#pragma once

#include <afx/CDialog.h>

class CColorDepthDlg : public CDialog {
public:
  enum { IDD = 437, kDoNotShow = 1608 };
  CColorDepthDlg() : CDialog(IDD, nullptr) {}

  int m_doNotShow = 0;  // "Do Not Show This Warning Again" was ticked

protected:
  void OnCancel() override;
};
