// Generate Options (dialog 438): the modeless window in which the user picks
// the generator's signal, its levels and frequencies and the looped wave
// file, and switches the generator. It edits the "generate" settings at once
// and has the frame show and apply the level, so a running signal follows.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <afx/SettledChoices.h>

// The "generate" settings the window edits (the owner's values, in place).
struct GeneratorValues {
  int* type = nullptr;  // 0 pink, 1 sine, 2 two sines, 3 file loop, 4..7 pink/red sync/sweep
  double* toneFrequency = nullptr;
  double* toneLevel = nullptr;
  double* distortFrequency1 = nullptr;
  double* distortLevel1 = nullptr;
  double* distortFrequency2 = nullptr;
  double* distortLevel2 = nullptr;
  double* pinkLevel = nullptr;
  double* pinkSyncLevel = nullptr;
  double* pinkSweepLevel = nullptr;
  double* redSyncLevel = nullptr;
  double* redSweepLevel = nullptr;
  char* loopFile = nullptr;
  size_t loopFileSize = 0;
  RECT* windowRect = nullptr;  // where the window was when it last closed
};

// What the window needs of its owner.
class IGenOptionsHost {
public:
  // The signals offered: all eight, the four plain ones (fixed points per
  // octave), or six (spectrum mode: no red signals).
  enum SignalSet { kImpulse, kFppo, kSpectrum, kTransfer };
  virtual ~IGenOptionsHost() = default;
  virtual GeneratorValues Values() = 0;
  virtual SignalSet Signals() = 0;
  virtual bool Running() = 0;
  virtual double Nyquist() = 0;
  // The generator on (1) or off (0).
  virtual void Switch(int on) = 0;
  // The bar shows the level, and a running signal takes it (restart: anew).
  virtual void ShowAndApplyLevel(int restart) = 0;
  // The wave-file open dialog, starting beside startPath; true with the chosen path.
  virtual bool ChooseWaveFile(CWnd* parent, const char* title, const char* startPath, CString* path) = 0;
  virtual void Closed() = 0;
};

class CGenOptions : public CDialog {
public:
  enum {
    IDD = 438, kSignal = 1428, kFile = 1429, kBrowse = 1430, kLevel1 = 1445, kLevel1Spin = 1446,
    kLevel2 = 1450, kLevel2Spin = 1451, kFreq1 = 1460, kFreq2 = 1463, kSlider1 = 1615, kSlider2 = 1616,
    kGeneratorOn = 1617
  };
  // host outlives the window.
  explicit CGenOptions(IGenOptionsHost& host) : CDialog(IDD, nullptr), m_host(host), m_values(host.Values()) {}

  // The controls from the settings and the running flag.
  void UpdateControls();
  // Slider position (0..100, logarithmic from 20 Hz to nyquist) and back.
  static int SliderPosition(double frequency, double nyquist);
  static int FrequencyAt(int position, double nyquist);

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  // Cancel (Escape, the close box) closes the window without reading the fields: what was left before has been
  // stored as it was left, and a refused field is not said again on the way out.
  void OnCancel() override { DestroyWindow(); }
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

private:
  bool Store();
  // Reads and stores the controls; false when the data exchange refused them or the signal file's name does
  // not fit its setting (the user is told).
  bool ReadAndStore();
  void ShowAndApplyLevel(int restart);
  void OnSignalChange();
  void OnGeneratorOn();
  void OnBrowse();
  void StepLevel(int which, bool up);
  double& LevelOf(int code);
  void NormaliseType();

  IGenOptionsHost& m_host;
  GeneratorValues m_values;
  int m_level1 = 0;
  int m_level2 = 0;
  CString m_file;
  int m_signal = -1;
  int m_freq1 = 1000;
  int m_freq2 = 1000;
  BOOL m_on = FALSE;
  int m_signalCount = 4;
  SettledChoices m_choices;  // a new signal restarts the generator: once, for the one settled on
};
