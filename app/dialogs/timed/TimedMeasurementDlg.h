// Timed Measurement (dialog 469): the modeless progress window of a timed
// measurement. The application's timer tick writes its texts and destroys it
// once the window of the measurement is cleared; "Cancel Measurement" ends
// the measurement, after a confirmation unless that is switched off.
#pragma once

#include "TimedHost.h"

#include <afx/CDialog.h>

class CTimedMeasurementDlg : public CDialog {
public:
  enum {
    IDD = 469,
    kStatusText = 1983, kStatusTime = 1982, kCancelMeasurement = 2002,
    kConfirmText1 = 1256, kConfirmText2 = 1257, kNoWarn = 1038, kConfirmOk = 2001, kConfirmCancel = 2000,
  };
  // Creates the window (no parent) and hands it to the application; a
  // window already open is destroyed first.
  static CTimedMeasurementDlg* Open(ITimedHost& host);

protected:
  explicit CTimedMeasurementDlg(ITimedHost& host) : CDialog(IDD, nullptr), m_host(host) {}
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override { delete this; }
  void OnCancelMeasurement();
  void OnConfirmOk();
  void OnConfirmCancel();
  DECLARE_MESSAGE_MAP()

private:
  void ShowFace(bool confirmation);
  void TerminateMeasurement();
  ITimedHost& m_host;
};
