// LEQ Report (dialog 466): the report of sound levels built from a spectrum
// log, over the whole log or a window of dates, with interim rows and
// percentile columns as chosen, appended to a report file.
#pragma once

#include "TimedHost.h"

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <leq_report.h>

class CLeqReportDlg : public CDialog {
public:
  enum {
    IDD = 466,
    kEntireLog = 1871, kDateWindow = 1872,
    kFromDate = 1959, kFromAmPmSpin = 1972, kToDate = 1954, kToAmPmSpin = 4411,
    kLogFile = 1973, kBrowseLog = 1974, kReportFile = 1927, kBrowseReport = 1928,
    kL10 = 1038, kL50 = 1039, kL90 = 1040, kCustom1 = 1041, kCustom3 = 1043,
    kPercent1 = 1955, kPercent2 = 1956, kPercent3 = 1957,
    kInterim = 1958, kIntervalHourSpin = 4412, kIntervalMinuteSpin = 4413,
    kCreateReport = 1978,
  };

  explicit CLeqReportDlg(ITimedHost& host, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_host(host), m_settings(host.Settings()) {}

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCreateReport();
  void OnWindowMode(UINT id);
  void OnFlag(UINT id);
  void OnTimeSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnFieldLeft(UINT id);
  void OnBrowseLogFile();
  void OnBrowseReportFile();
  DECLARE_MESSAGE_MAP()

private:
  void ReadControls();
  void ValidateTimes();
  void UpdateControlStates();
  void ValuesToControls();

  ITimedHost& m_host;
  KaSettings& m_settings;
  LeqReportOptions m_options;
  int m_fromTime = 0, m_toTime = 0;  // times of day
  CString m_logFile, m_reportFile;
};
