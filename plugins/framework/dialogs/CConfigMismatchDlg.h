// Asks what to do when the processor runs another configuration than the
// software: change the hardware or change the software (the default).
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

class CConfigMismatchDlg : public CDialog {
public:
  CConfigMismatchDlg(const char* shortName, const char* hardware, const char* software, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_changeHardware = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  CString m_shortName, m_hardware, m_software, m_message;
};
