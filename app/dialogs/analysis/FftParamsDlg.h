// FFT Parameters (dialog 463): the sample rate and FFT size of the current
// mode, the size also offered as time constant and as frequency resolution.
// Every choice takes effect at once; "Close" ends the dialog.
#pragma once

#include <afx/CDialog.h>

#include <win32/types.h>

#include <vector>

// What the dialog shows and where its choices go; the frame answers.
class IFftParamsHost {
public:
  struct Choices {
    LONG rate = 0;             // the current rate and FFT size
    LONG size = 0;
    std::vector<LONG> rates;   // the rates to offer, in list order
    bool fppoEntry = false;    // the size lists start with the fixed-points-per-octave entry
    bool sizeLocked = false;   // no size change now
  };
  virtual Choices CurrentChoices() = 0;
  // A new rate or size for the current mode: stored, and the analysis restarted with it.
  virtual void ChooseRate(LONG rate) = 0;
  virtual void ChooseSize(LONG size) = 0;

protected:
  ~IFftParamsHost() = default;
};

class CFftParamsDlg : public CDialog {
public:
  enum { IDD = 463, kRateList = 1893, kFftList = 1894, kTimeConstantList = 1895, kResolutionList = 1896 };
  explicit CFftParamsDlg(IFftParamsHost& host, CWnd* parent = nullptr) : CDialog(IDD, parent), m_host(host) {}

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
  IFftParamsHost& m_host;
  std::vector<LONG> m_rates;  // the rates of the rate list, in its order
  bool m_fppoEntry = false;   // the size lists start with the fixed-points-per-octave entry
};
