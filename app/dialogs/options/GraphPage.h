// The "Graph" option page (429): the graph title, the level range of the
// current mode, the phase range of the current phase display, the steps of
// the level and zoom commands, the octave-bar style and the display switches.
#pragma once

#include "PageFields.h"

#include <afx/CPropertyPage.h>
#include <afx/CString.h>

#include "OptionsHost.h"

class CTabGraphLt : public CPropertyPage {
public:
  enum {
    IDD = 429, kTitle = 133, kLevelMax = 132, kLevelMin = 123, kLevelMaxLabel = 1591, kLevelMinLabel = 1590,
    kShiftStep = 198, kRtaZoomStep = 199, kTransferZoomStep = 200, kUnwrap = 1159, kGroupDelay = 184,
    kPhaseMax = 1589, kPhaseMin = 1588, kPhaseMaxUnit = 1360, kPhaseMinUnit = 1902,
    kBarsVudodev = 1355, kBarsSolid = 1356, kBars3d = 1357, kShowPiano = 183, kShowNcCurves = 182,
    kClearRefComment = 1404, kNarrowbandRta = 185, kSnapCursor = 180, kCohQuarter = 1038, kForceLiveCoherence = 1039
  };
  static constexpr int kTitleChars = kProjectNameLetters;
  explicit CTabGraphLt(COptionsHost& host) : CPropertyPage(IDD), m_host(host) {}

  int m_changed = 0;  // OK stored a change

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnPhaseDisplayChanged();
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  // The stored phase pair of the display the page shows (group delay, else
  // unwrapped, else wrapped).
  float* PhaseMaxSetting();
  float* PhaseMinSetting();
  void LoadPhasePair();
  void ShowPhaseUnits();
  void UpdateEnables();
  // The fields taken and both ranges checked (Min below Max, else reported and given back).
  bool TakeFields();

  KaSettings& S() { return m_host.Settings(); }

  COptionsHost& m_host;
  CString m_title;
  float m_levelMax = 0, m_levelMin = 0;
  float m_shiftStep = 0;
  int m_rtaZoomStep = 0, m_transferZoomStep = 0;
  int m_unwrap = 0, m_groupDelay = 0;
  int m_phaseMax = 0, m_phaseMin = 0;
  int m_showPiano = 0, m_showNcCurves = 0, m_clearRefComment = 0, m_narrowbandRta = 0, m_snapCursor = 0;
  int m_cohQuarter = 0, m_forceLiveCoherence = 0;
};
