// Save Configuration As (dialog 173): a new name, or an existing one to overwrite.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CConfig;

class CSaveConfigAsDlg : public CDialog {
public:
  enum { IDD = 173, kListId = 1043, kNameId = 1044 };
  explicit CSaveConfigAsDlg(CConfig& config, CWnd* parent = nullptr) : CDialog(IDD, parent), m_config(config) {}

  CString m_name;  // the name chosen, on OK

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNameChange();
  void OnSelectionChange();
  DECLARE_MESSAGE_MAP()

private:
  CConfig& m_config;
};
