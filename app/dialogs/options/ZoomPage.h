// The "Zoom" option page (441): the four frequency zoom presets, each a
// minimum and a maximum that may be "Nyquist", and the two range links.
#pragma once

#include <afx/CPropertyPage.h>
#include <afx/CString.h>

class COptionsHost;
struct KaSettings;

class CTabZoomLt : public CPropertyPage {
public:
  enum { IDD = 441, kPhaseTracks = 1038, kSpectrographTracks = 1039 };
  explicit CTabZoomLt(COptionsHost& host);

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
  // Reads the controls and checks every minimum against its maximum
  // (telling the user when one is not below it).
  bool ReadAndValidate(float maxima[4]);

  COptionsHost& m_host;
  KaSettings& m_settings;
  CString m_maxText[4];
  float m_min[4] = {};
  int m_phaseTracks = 0;
  int m_spectrographTracks = 0;
};
