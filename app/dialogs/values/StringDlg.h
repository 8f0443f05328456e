// The one-line text prompt (dialog 453, "String"): opens at the mouse with
// the caller's caption as its title and the text in its edit.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CStringDlg : public CDialog {
public:
  enum { IDD = 453, kTextId = 1657 };
  explicit CStringDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Set by the caller before the dialog opens; the text is read back after OK.
  CString m_text;
  CString m_caption;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
};
