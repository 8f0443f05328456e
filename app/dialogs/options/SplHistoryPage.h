// The SPL-history option page (459): level range, plot style and number of
// frames, with a summary of the SPL read-out settings.
#pragma once

#include "OptionsHost.h"

#include "PageFields.h"

#include <afx/CPropertyPage.h>

class CTabLiveSPL : public CPropertyPage {
public:
  enum {
    IDD = 459, kMax = 1989, kMin = 1990, kSolid = 1872, kLine = 1871, kFrames = 1881, kWeight = 1883,
    kSpeed = 1884, kAlarm1 = 1885, kAlarm2 = 1886, kAdjust = 1882
  };
  explicit CTabLiveSPL(COptionsHost& host) : CPropertyPage(IDD), m_host(host) {}

  int m_changed = 0;  // OK stored a change, or the plot style changed at a click

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnAdjust();
  void OnLine();
  void OnSolid();
  DECLARE_MESSAGE_MAP()

private:
  PageFields m_fields;  // the fields as last taken: a refused slip shows its last good value
  KaSettings& S() { return m_host.Settings(); }
  void ShowSummary();
  bool RangeValid();  // Min below Max, else reported and given back

  COptionsHost& m_host;
  int m_max = 0, m_min = 0;
  int m_frames = 0;
};

