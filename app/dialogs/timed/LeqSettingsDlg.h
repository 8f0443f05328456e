// Timed Average / LEQ settings (dialog 465): the type of a timed measurement,
// its start, sample period and duration, the log file and the options of
// each type; "Start" arms the measurement and opens its progress window.
#pragma once

#include "TimedHost.h"
#include "timed_values.h"

#include <afx/CDialog.h>
#include <afx/CString.h>


class CLeqSettingsDlg : public CDialog {
public:
  enum {
    IDD = 465,
    kTimedAverage = 1427, kLeqLog = 1922, kSpectrumLog = 1923,
    kCountDownMode = 1871, kStartAtMode = 1872,
    kOctave1 = 1927, kOctave24 = 1931,
    kStartDate = 1953, kAmPm = 1909, kAmPmSpin = 4407,
    kFirstSpin = 4401, kLastSpin = 4413,
    kTrigger = 1038, kLead = 1039,
    kFileName = 1925, kBrowse = 1926, kSplWeight = 1934, kRegister = 1918, kComment = 1917, kRtaWeight = 1935,
    kFileSize = 1954, kStart = 1943, kCreateReport = 1932,
  };
  // The command that opens the LEQ report (the view's).
  static constexpr UINT kReportCommand = 33108;

  explicit CLeqSettingsDlg(ITimedHost& host, CWnd* parent = nullptr);

  const TimedValues& Values() const { return m_values; }

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnStart();
  void OnCreateReport();
  void OnType(UINT id);
  void OnStartMode(UINT id);
  void OnResolution(UINT id);
  void OnGeneratorCheck(UINT id);
  void OnSpin(UINT id, NMHDR* header, LRESULT* result);
  void OnFieldLeft(UINT id);
  void OnBrowse();
  DECLARE_MESSAGE_MAP()

private:
  void ReadControls();
  void UpdateControlStates();
  void ValuesToControls();
  // The warning before a timed average replaces a stored trace (with "Do Not
  // Show This Warning Again"); false: not now.
  bool ConfirmOverwrite();
  bool LogCanStart();

  ITimedHost& m_host;
  KaSettings& m_settings;
  TimedValues m_values;
  CString m_file;
  CString m_comment;
  int m_splWeight = 2;
  int m_register = 0;
  int m_rtaWeight = 0;  // 0 none, k: the k-th weighting curve
  BOOL m_trigger = 0, m_lead = 1;
};
