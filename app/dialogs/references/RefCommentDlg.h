// The reference comment (dialog 115): names the active reference, offering
// the earlier comments of the current mode; the caller applies the text.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CRefCommentDlg : public CDialog {
public:
  enum { IDD = 115, kComboId = 1108, kComments = 100 };
  // comments: the mode's 100 earlier comments (empty ones are skipped);
  // anchor: the control the dialog opens below (null: where it is).
  explicit CRefCommentDlg(const CString* comments, HWND anchor = nullptr, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_comments(comments), m_anchor(anchor) {}

  // Set by the caller before the dialog opens; the chosen text after OK.
  CString m_comment;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  const CString* m_comments;
  HWND m_anchor;
};
