// The sample's modal dialog with data exchange and validation.
#pragma once

#include <afx/afxwin.h>

class CSettingsDialog : public CDialog {
public:
  explicit CSettingsDialog(CWnd* parent = nullptr);
  int m_level = 10;        // 1..100
  double m_gain = 0.0;     // -20..10
  CString m_name = "abc";  // at most 8 characters
  int m_enable = 1;
  int m_radio = 1;
  int m_mode = 0;
  CComboBox m_modeBox;
  CBitmapButton m_logo;  // loads "LOGOU", "LOGOD" ... after its caption

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
};
