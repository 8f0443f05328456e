// The DFR11EQ's own dialogs: the configuration (name, unit ID, port), the
// More DFR11EQ Options dialog (delay and limiter) and the About box with the
// unit's three firmware versions.
#pragma once

#include <CAboutDlg.h>
#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_host.h>

#include <functional>
#include <string>

namespace dfr {

class CConfigDlg : public CDialog {
public:
  // refuse shows a message with the exclamation icon.
  CConfigDlg(IEqHost2* host2, std::function<void(const std::string&)> refuse, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_name;
  BYTE m_unitId = 1;
  int m_port = 1;
  int m_nameNumber = 1;  // a new device is called "dfr" and the first free number from here
  EqDeviceHandle m_device = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  bool NameInUse(const CString& name) const;
  IEqHost2* m_host2;
  std::function<void(const std::string&)> m_refuse;
};

class CMoreOptionsDlg : public CDialog {
public:
  CMoreOptionsDlg(bool model7, std::function<void(const std::string&)> refuse, CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  float m_delayMs = 0;
  BOOL m_delayBypass = FALSE;
  float m_threshold = 20, m_attack = 1, m_decay = 50;
  BOOL m_limiterBypass = FALSE;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  bool m_model7;
  std::function<void(const std::string&)> m_refuse;
};

// The About box: the library's version, and the unit's firmware once it was found.
class CDfrAboutDlg : public CAboutDlg {
public:
  CDfrAboutDlg(const plugin::AboutContents& contents, bool detected, const std::string versions[3], CWnd* parent);
  BOOL OnInitDialog() override;

private:
  bool m_detected;
  std::string m_versions[3];
};

}  // namespace dfr
