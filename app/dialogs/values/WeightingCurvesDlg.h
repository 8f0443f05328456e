// The choice of a weighting curve (dialog 471), opened at the mouse: "None"
// and the loaded curves by name, in list order.
#pragma once

#include <afx/CDialog.h>

#include <string>
#include <vector>

class CWeightingCurvesDlg : public CDialog {
public:
  enum { IDD = 471, kCurveCombo = 1986 };
  explicit CWeightingCurvesDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // In: the names of the loaded curves and the preselected one (0 none, k
  // the k-th name; outside the list: none). Out after OK: the selection in
  // the same numbering.
  std::vector<std::string> m_names;
  int m_preselected = 0;
  int m_selection = -1;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};
