// Delete Configuration (dialog 385): removes stored configurations other than
// the one in use.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CConfig;

class CDeleteConfigDlg : public CDialog {
public:
  enum { IDD = 385, kListId = 1043, kDeleteId = 1357 };
  CDeleteConfigDlg(CConfig& config, const char* currentName, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_config(config), m_current(currentName) {}

protected:
  BOOL OnInitDialog() override;
  void OnSelectionChange();
  void OnDelete();
  DECLARE_MESSAGE_MAP()

private:
  CConfig& m_config;
  CString m_current;
};
