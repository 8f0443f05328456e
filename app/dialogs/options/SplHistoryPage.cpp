/*
 * Edits the level range, frame count and plot style of the SPL history. The range and frames pass
 * through members: loaded in OnInitDialog, checked when the page is left, and stored by OnApply if
 * they differ or m_changed is set. The plot style goes into the settings at the click. The
 * read-out lines are only shown here, written from the settings by ShowSummary.
 */
#include "SplHistoryPage.h"

#include "HistoryFrames.h"
#include "OptionsSheet.h"
#include "RangeOrder.h"

#include <afx/DDX.h>
#include <whole_number.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdio>

BEGIN_MESSAGE_MAP(CTabLiveSPL, CPropertyPage)
  ON_BN_CLICKED(kAdjust, OnAdjust)
  ON_BN_CLICKED(kLine, OnLine)
  ON_BN_CLICKED(kSolid, OnSolid)
END_MESSAGE_MAP()

void CTabLiveSPL::ShowSummary() {
  static const char* const weights[] = {"A Weight", "C Weight", "Flat"};
  static const char* const speeds[] = {"Fast", "Slow", "Inst"};
  // A value outside 0..2 would index past the table, so a weight of 3 shows as "Flat" and a speed
  // of 3 as "Fast".
  const int weight = S().m_splType >= 0 && S().m_splType <= 2 ? S().m_splType : 2;
  const int speed = S().m_splAveraged >= 0 && S().m_splAveraged <= 2 ? S().m_splAveraged : 0;
  char text[64];
  std::snprintf(text, sizeof text, "Weight:  %s", weights[weight]);
  ::SetDlgItemTextA(m_hWnd, kWeight, text);
  std::snprintf(text, sizeof text, "Integration Speed:  %s", speeds[speed]);
  ::SetDlgItemTextA(m_hWnd, kSpeed, text);
  std::snprintf(text, sizeof text, "Alarm 1 Level:  %d", S().m_alarmShortLevel);
  ::SetDlgItemTextA(m_hWnd, kAlarm1, text);
  std::snprintf(text, sizeof text, "Alarm 2 Level:  %d", S().m_alarmLongLevel);
  ::SetDlgItemTextA(m_hWnd, kAlarm2, text);
  ::CheckRadioButton(m_hWnd, kLine, kSolid, S().m_bSolidSplHistory ? kSolid : kLine);
}

BOOL CTabLiveSPL::OnInitDialog() {
  m_changed = 0;
  m_max = RoundToWhole(S().m_splHistoryMaxDb);
  m_min = RoundToWhole(S().m_splHistoryMinDb);
  m_frames = S().m_splHistoryFrames;
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  ShowSummary();
  return result;
}

void CTabLiveSPL::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, kMax, m_max);
  DDX_Text(dx, kMin, m_min);
  DDX_Text(dx, kFrames, m_frames);
  DDV_MinMaxInt(dx, m_frames, 1, 65535);
}

BOOL CTabLiveSPL::OnSetActive() {
  S().m_lastTab = kOptionsSplHistory;
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

bool CTabLiveSPL::RangeValid() {
  return RangeInOrder(m_host, m_fields, m_hWnd, {kMin, kMax, static_cast<double>(m_min), static_cast<double>(m_max)},
                      "Max must be greater than Min in Y Range");
}

BOOL CTabLiveSPL::OnKillActive() {
  return m_fields.Take(*this, [this] {
    return RangeValid() && HistoryFramesFit(m_host, m_fields, m_hWnd, kFrames, m_frames);
  });
}

void CTabLiveSPL::OnAdjust() {
  m_host.AdjustSplParameters();
  // The adjustment can change the read-out settings, so their lines are written afresh.
  ShowSummary();
}

void CTabLiveSPL::OnLine() {
  // Compared before the write, so a click on the style already chosen does not count as a change.
  if (S().m_bSolidSplHistory) m_changed = 1;
  S().m_bSolidSplHistory = 0;
}

void CTabLiveSPL::OnSolid() {
  if (!S().m_bSolidSplHistory) m_changed = 1;
  S().m_bSolidSplHistory = 1;
}

BOOL CTabLiveSPL::OnApply() {
  // The order is checked again here, so that OnApply does not depend on OnKillActive having run.
  if (!m_fields.Take(*this, [this] { return RangeValid(); })) return FALSE;
  // Rounded as in OnInitDialog, so a fraction the page cannot show is no difference by itself; it
  // is lost only when another change stores the pair.
  const bool differs = m_max != RoundToWhole(S().m_splHistoryMaxDb) ||
                       m_min != RoundToWhole(S().m_splHistoryMinDb) || m_frames != S().m_splHistoryFrames;
  if (differs || m_changed) {
    m_changed = 1;
    S().m_splHistoryMaxDb = static_cast<float>(m_max);
    S().m_splHistoryMinDb = static_cast<float>(m_min);
    S().m_splHistoryFrames = m_frames;
  }
  return CPropertyPage::OnApply();
}
