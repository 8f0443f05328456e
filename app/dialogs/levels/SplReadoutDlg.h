// Signal Level / SPL Readout Options (dialog 439): weighting and speed of the
// sound-level read-out, its peak hold, two level alarms and the SPL log file.
// The log's file, interval and on/off take effect as they are edited; the
// rest is stored by OK. Two buttons close it for a calibration the caller
// then runs (DoModal returns their ids), one for the timed-measurement settings.
#pragma once

#include <KaSettings.h>
#include <afx/CDialog.h>
#include <afx/CString.h>

class CSplReadoutDlg : public CDialog {
public:
  enum {
    IDD = 439,
    kWeight = 1618, kWeightLabel = 1623, kSpeed = 1620, kSpeedLabel = 1619, kPeak = 1002, kHoldTime = 1005,
    kAlarm1Level = 1006, kAlarm1Time = 1008, kAlarm1Blink = 1003, kAlarm2Level = 1007, kAlarm2Time = 1009,
    kAlarm2Blink = 1004, kInterval = 1771, kLogging = 1038, kFile = 1772, kBrowse = 1773, kCalibration = 1621,
    kCalibrateUsingPeak = 32795, kFullScale = 1630, kLeqSettings = 1979,
  };
  // What the dialog shows and allows of the analyzer's state.
  struct State {
    bool impulse = false;
    bool calibrated = false;       // the input is SPL-calibrated (and neither impulse nor power-compare mode)
    bool leqActive = false;        // a LEQ log is pending or running
    bool canCalibratePeak = false;  // running, not paused, not impulse, a graph shows the RTA
  };

  CSplReadoutDlg(KaSettings& settings, const State& state, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_settings(settings), m_state(state) {}

  // "SPL Not Shown In Impulse Mode", the calibration, or "Calibrated to Full Scale".
  static CString CalibrationText(bool impulse, float offset);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCalibrateUsingPeak();
  void OnFullScale();
  void OnLeqSettings();
  void OnBrowse();
  void OnFileLeft();
  void OnFileLeftStore();  // the file name into the settings
  void OnIntervalLeft();
  void OnLogging();
  DECLARE_MESSAGE_MAP()

private:
  // Validates the fields and closes with code; nothing of the dialog is stored.
  void CloseForCalibration(int code);

  KaSettings& m_settings;
  State m_state;
  int m_weight = 2, m_speed = 0, m_peak = 1, m_holdTime = 3;
  int m_alarm1Level = 103, m_alarm1Time = 1, m_alarm1Blink = 1;
  int m_alarm2Level = 90, m_alarm2Time = 60, m_alarm2Blink = 1;
  int m_intervalSeconds = 1, m_logging = 0;
  CString m_file;
};
