// Coherence Threshold (dialog 442): a modeless slider and edit for the
// coherence threshold of the transfer function, placed at the mouse. It lives
// until Enter or Escape; a second request only gives the open one the focus.
#pragma once

#include <afx/CDialog.h>

#include <functional>

class CCoherenceThresholdDlg : public CDialog {
public:
  enum { IDD = 442, kPercentEdit = 1627, kSlider = 1631 };

  // Opens the dialog over parent on the threshold (which must outlive it), or
  // focuses the one already open; changed runs after every new value.
  static void Open(CWnd* parent, double& threshold, std::function<void()> changed);
  // The open dialog (null when none).
  static CCoherenceThresholdDlg* Current() { return s_open; }
  // The stored threshold of a percentage: (percent + 0.01) x 0.01 in single precision.
  static double ThresholdOf(int percent);

protected:
  CCoherenceThresholdDlg(double& threshold, std::function<void()> changed)
      : CDialog(IDD, nullptr), m_threshold(threshold), m_changed(std::move(changed)) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

private:
  // Validates the edit, stores the threshold, refreshes the view and closes.
  void Finish();
  void Store();
  double& m_threshold;
  std::function<void()> m_changed;
  int m_percent = 0;
  static CCoherenceThresholdDlg* s_open;
};
