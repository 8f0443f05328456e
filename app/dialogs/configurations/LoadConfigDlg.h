// Load Configuration (dialog 133): pick one of the stored configurations.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CConfig;

class CLoadConfigDlg : public CDialog {
public:
  enum { IDD = 133, kListId = 1043 };
  explicit CLoadConfigDlg(CConfig& config, CWnd* parent = nullptr) : CDialog(IDD, parent), m_config(config) {}

  CString m_name;  // the chosen configuration, on OK

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelectionChange();
  void OnDoubleClick();
  DECLARE_MESSAGE_MAP()

private:
  CConfig& m_config;
};
