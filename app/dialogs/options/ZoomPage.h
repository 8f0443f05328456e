// The "Zoom" option page (441): the four frequency zoom presets, each a
// minimum and a maximum that may be "Nyquist", and the two range links.
#pragma once

#include <KaSettings.h>
#include "PageFields.h"

#include <afx/CPropertyPage.h>
#include <afx/CString.h>

#include <functional>

class CTabZoomLt : public CPropertyPage {
public:
  enum { IDD = 441, kPhaseTracks = 1038, kSpectrographTracks = 1039 };
  // What the page asks of the program while it is open: a message box, and
  // the graph that follows a range link at once when the link is switched.
  struct Program {
    std::function<int(const char* text, UINT type)> message;
    std::function<void()> phaseLinked;
    std::function<void()> spectrographLinked;
  };
  // sampleRate: the running rate (a "Nyquist" maximum is half of it).
  CTabZoomLt(KaSettings& settings, LONG sampleRate, Program program)
      : CPropertyPage(IDD), m_settings(settings), m_sampleRate(sampleRate), m_program(std::move(program)) {}

  // A maximum text names the Nyquist frequency when it starts with "Ny" (any case).
  static bool IsNyquistText(const char* text);

  int m_modified = 0;  // OK stored a change

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnPhaseTracks();
  void OnSpectrographTracks();
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  // Reads the controls and checks every minimum against its maximum
  // (telling the user when one is not below it, and giving that preset's
  // fields their last good values back).
  bool ReadAndValidate(float maxima[4]);

  KaSettings& m_settings;
  LONG m_sampleRate;
  Program m_program;
  CString m_maxText[4];
  float m_min[4] = {};
  int m_phaseTracks = 0;
  int m_spectrographTracks = 0;
};
