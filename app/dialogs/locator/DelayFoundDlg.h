// Delay Found (dialog 426): the result of the quick delay measurement, as
// time and distance, offered for insertion. The caller sets the delay (ms)
// and channel and reads them, and redo, after DoModal: IDOK inserts,
// IDCANCEL with redo 1 measures again, with redo 0 declines.
#pragma once

#include <CBarLabel.h>
#include <afx/CDialog.h>

class CDelayFoundDlg : public CDialog {
public:
  enum { IDD = 426, kRedo = 3, kOptions = 4, kCaption = 1534, kValue = 1542, kOptionsCommand = 32834 };
  explicit CDelayFoundDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  float m_delay = 0.0f;
  int m_channel = 1;
  int m_redo = 0;

protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnRedo();
  void OnOptions();
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  CBarLabel m_value;
  CBarLabel m_caption;
};
