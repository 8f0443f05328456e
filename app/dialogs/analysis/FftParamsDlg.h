// FFT Parameters (dialog 463): the sample rate and FFT size of the current
// mode, the size also offered as time constant and as frequency resolution.
// Every choice takes effect at once; "Close" ends the dialog.
#pragma once

#include <afx/CDialog.h>

#include <win32/types.h>

#include <vector>

class CFftParamsDlg : public CDialog {
public:
  enum { IDD = 463, kRateList = 1893, kFftList = 1894, kTimeConstantList = 1895, kResolutionList = 1896 };
  explicit CFftParamsDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

protected:
  BOOL OnInitDialog() override;
  void OnRateChosen();
  void OnFftChosen();
  void OnTimeConstantChosen();
  void OnResolutionChosen();
  DECLARE_MESSAGE_MAP()

private:
  // Fills the four lists from the current settings and selects the current values.
  void FillLists();
  void ChooseSize(int list);
  std::vector<LONG> m_rates;  // the rates of the rate list, in its order
  bool m_fppoEntry = false;   // the size lists start with the fixed-points-per-octave entry
};
