// The impedance calibration of the linear impedance measurement (dialog
// 464): the calibrated impedance from the shunt resistance and the measured
// ratio, the display's Y range and the circuit topology. It writes the
// settings it is given itself.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

// The settings the dialog edits.
struct ImpedanceSettings {
  int differential = 0;   // circuit topology: differential (1) or single-ended (0)
  float shunt = -1.0f;    // shunt resistance in ohms; negative: uncalibrated
  int upper = 50;         // Y range of the display in ohms
  int lower = 0;
  int linearMode = 1;     // the linear impedance measurement is on
};

// The impedance shown for a ratio: "Unavailable" without new data or with a
// ratio that gives no impedance (at or below 0, or from 1 up single-ended),
// "Uncalibrated" without a shunt, else the ohms with 2 decimals.
CString ImpedanceText(bool haveData, double ratio, const ImpedanceSettings& s);
// The shunt resistance that makes the ratio read `ohms` (-1 below 0.001
// ohms); false, and the shunt unchanged, when the ratio gives no impedance.
bool ShuntForImpedance(double ohms, double ratio, ImpedanceSettings& s);
// The Y range on multiples of 10: lower down, upper up, lower at least 0,
// upper between lower + 10 and lower + 250.
void RoundImpedanceRange(int* lower, int* upper);

class CZCalibrateDlg : public CDialog {
public:
  enum {
    IDD = 464,
    kLockValue = 1038,
    kDifferential = 1871,
    kSingleEnded = 1872,
    kUpperEdit = 1898,
    kImpedanceEdit = 1899,
    kExitLinear = 1900,
    kLowerEdit = 1901,
  };
  // ratio: the measured ratio; haveData: the live input has new data.
  CZCalibrateDlg(ImpedanceSettings& settings, double ratio, bool haveData, CWnd* parent = nullptr)
      : CDialog(IDD, parent), m_settings(settings), m_ratio(ratio), m_haveData(haveData) {}

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnLockValue();
  void OnTopology(UINT id);
  void OnImpedanceKillFocus();
  void OnRangeKillFocus();
  void OnExitLinear();
  DECLARE_MESSAGE_MAP()

private:
  void ShowFields();
  void ReadImpedance();
  void ReadRange();

  ImpedanceSettings& m_settings;
  double m_ratio;
  bool m_haveData;
  int m_unlocked = 0;
};
