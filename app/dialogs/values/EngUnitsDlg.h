// The amplitude calibration (dialog 147): the level the cursor reads now and
// the level it should read, or a calibration back to full scale.
#pragma once

#include <afx/CDialog.h>

class CEngUnitsDlg : public CDialog {
public:
  enum { IDD = 147, kFullScale = 235, kSetValue = 236, kNewEdit = 237, kCurrentEdit = 238, kSourceText = 1406 };
  explicit CEngUnitsDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // In: both values (the cursor's level) and whether it is the locked
  // cursor's. Out after OK: the new value and the full-scale choice.
  float m_newValue = 0.0f;
  float m_currentValue = 0.0f;
  int m_fromLockedCursor = 0;
  int m_fullScale = 0;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDefcal();
  void OnSetcal();
  DECLARE_MESSAGE_MAP()
};
