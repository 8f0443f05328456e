// Clock Options (dialog 443): how the clock of the top bar shows time (time
// of day, count down to a time, count up from a time) and its format; a
// button leads on to the timed-measurement settings.
#pragma once

#include "TimedHost.h"

#include <afx/CDialog.h>

class CClockOptionsDlg : public CDialog {
public:
  enum {
    IDD = 443,
    kCountDownTime = 1633, kCountUpTime = 1634,
    kShowCurrentTime = 1635, kCountDownTo = 1636, kCountUpFrom = 1637,
    kSeconds = 1638, kAmPm = 1639, kMilitary = 1640, kLeqSettings = 1979,
  };
  static constexpr UINT kLeqSettingsCommand = 33107;

  explicit CClockOptionsDlg(ITimedHost& host, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_host(host), m_settings(host.Settings()), m_run(host.RunState()) {}

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnShowCurrentTime();
  void OnTypeChanged();
  void OnLeqSettings();
  DECLARE_MESSAGE_MAP()

private:
  void ReadFields();
  void UpdateEnables();
  ITimedHost& m_host;
  KaSettings& m_settings;
  KaRunState& m_run;
  int m_type = 0;
  BOOL m_seconds = 0, m_military = 0, m_ampm = 1;
};
