// The spectrograph option page (397): frequency range, narrowband display
// mode, colour range and palette, and the number of frames shown.
#pragma once

#include "OptionsHost.h"

#include "PageFields.h"

#include <afx/CPropertyPage.h>

class CTabLiveSpec : public CPropertyPage {
public:
  enum {
    IDD = 397, kMaxFrequency = 1414, kMinFrequency = 1415, kPowerAveraged = 1045, kMaximumValue = 1046,
    kColorMax = 1018, kColorMin = 1017, kColorCount = 1033, kGray = 1026, kMaxColorButton = 1071,
    kMinColorButton = 1070, kDefaultColors = 1072, kFrames = 1067, kInstantaneous = 1038
  };
  static constexpr COLORREF kDefaultMaxColor = 0x0000FF, kDefaultMinColor = 0xFF0000;
  // calibration: the SPL offset the colour limits are shown with.
  CTabLiveSpec(COptionsHost& host, float calibration) : CPropertyPage(IDD), m_host(host), m_calibration(calibration) {}

  int m_changed = 0;  // OK stored a change, or a colour changed at a click

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnPowerAveraged();
  void OnMaximumValue();
  void OnMinColor();
  void OnMaxColor();
  void OnDefaultColors();
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  KaSettings& S() { return m_host.Settings(); }
  void PickInto(LONG& colour, int button);
  bool FrequenciesValid();  // Min Frequency below Max Frequency, else reported and given back

  COptionsHost& m_host;
  float m_calibration;
  int m_maxFrequency = 0, m_minFrequency = 0;
  float m_colorMax = 0, m_colorMin = 0;
  int m_frames = 0;
  int m_gray = 0, m_instantaneous = 0;
};
