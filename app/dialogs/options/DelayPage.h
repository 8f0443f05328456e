// The "Delay" option page (445): the delay time and the delayed channel, the
// five delay presets F6..F10 and the step of the delay spinner.
#pragma once

#include "PageFields.h"

#include <afx/CPropertyPage.h>

struct KaSettings;

class CTabDelayLt : public CPropertyPage {
public:
  enum { IDD = 445, kDelay = 295, kIncrement = 296, kLeft = 297, kRight = 298, kClear = 1336 };
  // presets: the times of the delay presets F6..F10, changed in place by OK.
  CTabDelayLt(KaSettings& settings, float presets[5]) : CPropertyPage(IDD), m_settings(settings), m_presetTimes(presets) {}

  int m_changed = 0;  // OK stored a change

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnAssignPreset(UINT id);
  void OnClearDelay();
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  KaSettings& m_settings;
  float* m_presetTimes;
  float m_delay = 0;
  float m_presets[5] = {};
  float m_increment = 0;
};
