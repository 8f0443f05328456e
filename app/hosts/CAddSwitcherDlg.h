// Add Switcher: the type of a new switcher, chosen among the loaded switcher
// plug-ins (the first one preselected).
#pragma once

#include <afx/CDialog.h>

class CSwitchHost;
struct SwitcherType;

class CAddSwitcherDlg : public CDialog {
public:
  CAddSwitcherDlg(CSwitchHost& host, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  SwitcherType* m_pType = nullptr;  // the chosen type after OK

private:
  CSwitchHost& m_host;
};
