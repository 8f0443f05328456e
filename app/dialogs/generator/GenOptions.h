// Generate Options (dialog 438): the modeless window in which the user picks
// the generator's signal, its levels and frequencies and the looped wave
// file, and switches the generator. It edits the "generate" settings at once
// and has the frame show and apply the level, so a running signal follows.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>

#include <functional>

class CKaApp;

class CGenOptions : public CDialog {
public:
  enum {
    IDD = 438, kSignal = 1428, kFile = 1429, kBrowse = 1430, kLevel1 = 1445, kLevel1Spin = 1446,
    kLevel2 = 1450, kLevel2Spin = 1451, kFreq1 = 1460, kFreq2 = 1463, kSlider1 = 1615, kSlider2 = 1616,
    kGeneratorOn = 1617
  };
  // generate: the view's switch of the generator; onClosed: the window is gone.
  CGenOptions(std::function<void(int on)> generate, std::function<void()> onClosed)
      : CDialog(IDD, nullptr), m_generate(std::move(generate)), m_onClosed(std::move(onClosed)) {}

  // The controls from the settings and the running flag.
  void UpdateControls();
  // Slider position (0..100, logarithmic from 20 Hz to nyquist) and back.
  static int SliderPosition(double frequency, double nyquist);
  static int FrequencyAt(int position, double nyquist);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  void Store();
  // Reads and stores the controls; false when the data exchange refused them.
  bool ReadAndStore();
  void ShowAndApplyLevel(int restart);
  void OnSignalChange();
  void OnGeneratorOn();
  void OnBrowse();
  void StepLevel(int which, bool up);
  double Nyquist() const;

  std::function<void(int)> m_generate;
  std::function<void()> m_onClosed;
  int m_level1 = 0;
  int m_level2 = 0;
  CString m_file;
  int m_signal = -1;
  int m_freq1 = 1000;
  int m_freq2 = 1000;
  BOOL m_on = FALSE;
  int m_signalCount = 4;
};
