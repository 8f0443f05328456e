// The one-number prompt (dialog 440, "Number"): opens at the mouse with the
// caller's caption as its title and the value in its edit; OK takes the
// value when it reads as a number.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CNumberDlg : public CDialog {
public:
  enum { IDD = 440, kValueId = 1627 };
  explicit CNumberDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Set by the caller before the dialog opens; the value is read back after OK.
  float m_value = 0.0f;
  CString m_caption;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};
