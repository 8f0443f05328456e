// The reference comment (dialog 115): names the active reference, offering
// the earlier comments of the current mode.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CRefCommentDlg : public CDialog {
public:
  enum { IDD = 115, kComboId = 1108 };
  explicit CRefCommentDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Set by the caller before the dialog opens; the chosen text after OK.
  CString m_comment;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
