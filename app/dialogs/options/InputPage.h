// The "Input" option page (430): sample rate, FFT size and data window of the
// current mode, and per input its label, level offset, averaging, half-life
// and peak hold.
#pragma once

#include "OptionsHost.h"

#include "PageFields.h"

#include <afx/CPropertyPage.h>
#include <afx/SettledChoices.h>
#include <afx/CString.h>

class CTabInputLt : public WithSettledChoices<CPropertyPage> {
public:
  enum {
    IDD = 430, kRate = 101, kFft = 140, kWindow = 193, kWindowLabel = 1777, kResolution = 1099, kLabel0 = 210,
    kLabel1 = 211, kOffset0 = 206, kOffset1 = 209, kAverage0 = 1614, kAverage1 = 1615, kHalfLife0 = 207,
    kHalfLife1 = 212, kAverageType = 1658, kPeakHold0 = 1003, kPeakHold1 = 1004, kInfinite0 = 1005,
    kInfinite1 = 1006, kHold0 = 208, kHold1 = 213, kSwatch0 = 1029, kSwatch1 = 1030
  };
  static constexpr int kFppo = 0xFFFF;
  explicit CTabInputLt(COptionsHost& host) : WithSettledChoices(IDD), m_host(host) {}

  // Averaging codes and their list texts: 1 .. 256 frames, "Inf" 256,
  // "Fast" 512, "Slow" 1024, "Exp" 2048.
  static int AverageCode(const char* text);
  static CString AverageText(int code);

  // In: the generator was running when the sheet opened.
  int m_generatorRunning = 0;
  int m_changed = 0;  // OK stored a change

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnRateChanged();
  void OnFftChanged();
  void OnAverageChanged();
  void OnPeakHoldClicked(UINT id);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  KaSettings& S() { return m_host.Settings(); }
  int& ModeFft() { return m_transfer ? S().m_fftTransfer : S().m_fftRta; }
  short& ModeWindow() { return m_transfer ? S().m_windowTrans : S().m_window; }
  void FillFftList();
  void FillRateList();
  void ShowResolution();
  void UpdateEnables();
  void Show(int id, bool shown);
  void Enable(int id, bool enabled);
  long ReadRate() const;
  int ReadFft() const;
  int SelectedAverage(int id) const;
  bool RateSupported(long rate);

  COptionsHost& m_host;
  bool m_transfer = false;
  long m_rate = 0, m_openedRate = 0;
  int m_fft = 0;
  CString m_label[2];
  float m_offset[2] = {};
  float m_halfLife[2] = {};
  int m_hold[2] = {};
  int m_peakHold[2] = {}, m_infinite[2] = {};
};
