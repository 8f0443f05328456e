// The generic warning (dialog 474): two sections of text, "Do Not Show This
// Warning Again", OK and Cancel. The caller sets the texts before it opens
// and reads the check box after it closes.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CWarningDlg : public CDialog {
public:
  enum { IDD = 474, kFirstText = 1256, kSecondText = 1257, kDoNotWarn = 1608 };
  explicit CWarningDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  CString m_first;   // up to three lines
  CString m_second;
  int m_doNotWarn = 0;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};
