// The warning before an impulse recording when the delay is not 0 (dialog
// 396): set the delay to 0 (IDOK, setToZero 1), keep it (IDOK, 0) or do not
// record (IDCANCEL).
#pragma once

#include <afx/CDialog.h>

class CDelayNotZeroDlg : public CDialog {
public:
  enum { IDD = 396, kSetToZero = 1393 };
  explicit CDelayNotZeroDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  int m_setToZero = 0;

protected:
  void OnOK() override;
  void OnSetToZero();
  DECLARE_MESSAGE_MAP()
};
