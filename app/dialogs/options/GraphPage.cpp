/*
 * Loads the graph settings into page members and copies them back in OnApply if something differs.
 * The same fields stand for different settings: the level pair for the transfer or the RTA range,
 * by the host's mode, and the phase pair for one of three stored pairs, by m_groupDelay and
 * m_unwrap. Those two flags must therefore be current before a phase setting is looked up. Both
 * leaving the tab and OK go through TakeFields, which adds a check of the two ranges to the limits
 * in DoDataExchange.
 */
#include "GraphPage.h"

#include "OptionsSheet.h"
#include "RangeOrder.h"

#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/user.h>
#include <win32/window_text.h>

#include <cstring>

BEGIN_MESSAGE_MAP(CTabGraphLt, CPropertyPage)
  ON_BN_CLICKED(kUnwrap, OnPhaseDisplayChanged)
  ON_BN_CLICKED(kGroupDelay, OnPhaseDisplayChanged)
END_MESSAGE_MAP()

float* CTabGraphLt::PhaseMaxSetting() {
  // Group delay takes precedence, so with both flags set the unwrapped pair is not touched. The
  // result points into the settings and serves for reading and for writing.
  return m_groupDelay ? &S().m_yMaxGD : m_unwrap ? &S().m_yMaxU : &S().m_yMaxW;
}
float* CTabGraphLt::PhaseMinSetting() {
  return m_groupDelay ? &S().m_yMinGD : m_unwrap ? &S().m_yMinU : &S().m_yMinW;
}

void CTabGraphLt::LoadPhasePair() {
  // The stored limits are floats and the fields whole numbers, so the cast drops a fraction: 179.5
  // shows as 179.
  m_phaseMax = static_cast<int>(*PhaseMaxSetting());
  m_phaseMin = static_cast<int>(*PhaseMinSetting());
}

void CTabGraphLt::ShowPhaseUnits() {
  const char* unit = m_groupDelay ? "ms" : "Degrees";
  ::SetDlgItemTextA(m_hWnd, kPhaseMaxUnit, unit);
  ::SetDlgItemTextA(m_hWnd, kPhaseMinUnit, unit);
}

void CTabGraphLt::UpdateEnables() {
  // The wrapped range is shown but cannot be edited. Unwrap is disabled during group delay, where
  // it would have no effect on the pair shown.
  const BOOL phaseEditable = m_unwrap || m_groupDelay;
  ::EnableWindow(::GetDlgItem(m_hWnd, kPhaseMax), phaseEditable);
  ::EnableWindow(::GetDlgItem(m_hWnd, kPhaseMin), phaseEditable);
  ::EnableWindow(::GetDlgItem(m_hWnd, kUnwrap), !m_groupDelay);
}

BOOL CTabGraphLt::OnInitDialog() {
  m_title = S().m_projectName;
  const bool transfer = m_host.IsTransferMode() != 0;
  m_levelMax = transfer ? S().m_yTransferMax : S().m_yNormalMax;
  m_levelMin = transfer ? S().m_yTransferMin : S().m_yNormalMin;
  m_shiftStep = S().m_shiftIncrement;
  m_rtaZoomStep = S().m_normalIncrement;
  m_transferZoomStep = S().m_transferIncrement;
  // The switches are brought to 0 or 1 here and below, because OnApply compares them with a bool.
  m_unwrap = S().m_bUnwrap ? 1 : 0;
  m_groupDelay = S().m_bGroupDelay ? 1 : 0;
  // Must follow the two flags above, which choose the pair to load.
  LoadPhasePair();
  m_showPiano = S().m_bShowPiano ? 1 : 0;
  m_showNcCurves = S().m_bShowNcCurves ? 1 : 0;
  m_clearRefComment = S().m_bClearRefComment ? 1 : 0;
  m_narrowbandRta = S().m_bNarrowbandRta ? 1 : 0;
  m_snapCursor = S().m_bSnapCursor ? 1 : 0;
  m_cohQuarter = S().m_bCohQuarter ? 1 : 0;
  m_forceLiveCoherence = S().m_bForceLiveCoherence ? 1 : 0;
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  ::SetDlgItemTextA(m_hWnd, kLevelMaxLabel, transfer ? "Transfer M&ax:" : "RTA M&ax:");
  ::SetDlgItemTextA(m_hWnd, kLevelMinLabel, transfer ? "Transfer M&in:" : "RTA M&in:");
  // A stored value other than 1 or 2 selects the third style, which OnApply stores as 3.
  // CheckRadioButton clears the whole id range it is given, so the three button ids must stay
  // consecutive.
  const int bars = S().m_octaveBarType == 1 ? kBarsVudodev : S().m_octaveBarType == 2 ? kBarsSolid : kBars3d;
  ::CheckRadioButton(m_hWnd, kBarsVudodev, kBars3d, bars);
  ShowPhaseUnits();
  UpdateEnables();
  return result;
}

void CTabGraphLt::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, kTitle, m_title);
  DDV_MaxLetters(dx, m_title, kTitleChars);
  // The two level fields have no limits of their own; only their order is checked, in TakeFields.
  DDX_Text(dx, kLevelMax, m_levelMax);
  DDX_Text(dx, kLevelMin, m_levelMin);
  DDX_Text(dx, kShiftStep, m_shiftStep);
  DDV_MinMaxFloat(dx, m_shiftStep, 0.0f, 32766.0f);
  DDX_Text(dx, kRtaZoomStep, m_rtaZoomStep);
  DDV_MinMaxInt(dx, m_rtaZoomStep, 1, 32766);
  DDX_Text(dx, kTransferZoomStep, m_transferZoomStep);
  DDV_MinMaxInt(dx, m_transferZoomStep, 1, 32766);
  DDX_Check(dx, kUnwrap, m_unwrap);
  DDX_Check(dx, kGroupDelay, m_groupDelay);
  DDX_Text(dx, kPhaseMax, m_phaseMax);
  DDV_MinMaxInt(dx, m_phaseMax, -18000, 18000);
  DDX_Text(dx, kPhaseMin, m_phaseMin);
  DDV_MinMaxInt(dx, m_phaseMin, -18000, 18000);
  DDX_Check(dx, kShowPiano, m_showPiano);
  DDX_Check(dx, kShowNcCurves, m_showNcCurves);
  DDX_Check(dx, kClearRefComment, m_clearRefComment);
  DDX_Check(dx, kNarrowbandRta, m_narrowbandRta);
  DDX_Check(dx, kSnapCursor, m_snapCursor);
  DDX_Check(dx, kCohQuarter, m_cohQuarter);
  DDX_Check(dx, kForceLiveCoherence, m_forceLiveCoherence);
}

BOOL CTabGraphLt::OnSetActive() {
  S().m_lastTab = kOptionsGraph;
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

// Reads the two boxes straight from the window rather than through Take, so a slip in some other
// field cannot hold up the switch.
void CTabGraphLt::OnPhaseDisplayChanged() {
  // The pair typed for the previous display is dropped: the new display's stored pair shows.
  m_unwrap = ::IsDlgButtonChecked(m_hWnd, kUnwrap) == BST_CHECKED;
  m_groupDelay = ::IsDlgButtonChecked(m_hWnd, kGroupDelay) == BST_CHECKED;
  // Follows the flags, which choose the new pair. Its limits can be negative, so the calls below
  // pass TRUE to have them written as signed numbers.
  LoadPhasePair();
  ::SetDlgItemInt(m_hWnd, kPhaseMax, static_cast<UINT>(m_phaseMax), TRUE);
  ::SetDlgItemInt(m_hWnd, kPhaseMin, static_cast<UINT>(m_phaseMin), TRUE);
  // Records the new pair as the last good values; otherwise a later slip would bring back numbers
  // belonging to the previous display.
  m_fields.Keep(m_hWnd, {kPhaseMax, kPhaseMin});
  ShowPhaseUnits();
  UpdateEnables();
}

bool CTabGraphLt::TakeFields() {
  return m_fields.Take(*this, [this] {
    const RangeFields level{kLevelMin, kLevelMax, m_levelMin, m_levelMax};
    // The phase limits are ints, and a braced initializer does not convert an int variable to
    // double by itself, hence the casts.
    const RangeFields phase{kPhaseMin, kPhaseMax, static_cast<double>(m_phaseMin), static_cast<double>(m_phaseMax)};
    // The phase range is looked at only once the level range has passed, so one attempt reports at
    // most one of the two.
    return RangeInOrder(m_host, m_fields, m_hWnd, level, "Max must be greater than Min in Y Range") &&
           RangeInOrder(m_host, m_fields, m_hWnd, phase, "Max must be greater than Min in Phase Y Range");
  });
}

BOOL CTabGraphLt::OnKillActive() { return TakeFields() ? TRUE : FALSE; }

BOOL CTabGraphLt::OnApply() {
  if (!TakeFields()) return FALSE;
  const bool transfer = m_host.IsTransferMode() != 0;
  // References to the current mode's pair, so that the comparison and the store below use the same
  // settings and the other mode's range stays as it is.
  float& levelMax = transfer ? S().m_yTransferMax : S().m_yNormalMax;
  float& levelMin = transfer ? S().m_yTransferMin : S().m_yNormalMin;
  const int bars = ::IsDlgButtonChecked(m_hWnd, kBarsVudodev) == BST_CHECKED ? 1
                   : ::IsDlgButtonChecked(m_hWnd, kBarsSolid) == BST_CHECKED ? 2
                                                                             : 3;
  const bool differs =
      std::strcmp(m_title, S().m_projectName) != 0 || m_levelMax != levelMax || m_levelMin != levelMin ||
      m_shiftStep != S().m_shiftIncrement || m_rtaZoomStep != S().m_normalIncrement ||
      m_transferZoomStep != S().m_transferIncrement || m_unwrap != (S().m_bUnwrap != 0) ||
      m_groupDelay != (S().m_bGroupDelay != 0) || static_cast<float>(m_phaseMax) != *PhaseMaxSetting() ||
      static_cast<float>(m_phaseMin) != *PhaseMinSetting() || bars != S().m_octaveBarType ||
      m_showPiano != (S().m_bShowPiano != 0) || m_showNcCurves != (S().m_bShowNcCurves != 0) ||
      m_clearRefComment != (S().m_bClearRefComment != 0) || m_narrowbandRta != (S().m_bNarrowbandRta != 0) ||
      m_snapCursor != (S().m_bSnapCursor != 0) || m_cohQuarter != (S().m_bCohQuarter != 0) ||
      m_forceLiveCoherence != (S().m_bForceLiveCoherence != 0);
  // Once a change has been stored, m_changed stays set and later applies write the values again,
  // even without a new difference.
  if (differs || m_changed) {
    m_changed = 1;
    W32CopyText(S().m_projectName, sizeof S().m_projectName, m_title);
    levelMax = m_levelMax;
    levelMin = m_levelMin;
    // The phase lines below choose their target by the page's flags, not by the stored ones. With
    // Unwrap on and group delay off they write m_yMaxU and m_yMinU.
    S().m_bUnwrap = m_unwrap;
    S().m_bGroupDelay = m_groupDelay;
    *PhaseMaxSetting() = static_cast<float>(m_phaseMax);
    *PhaseMinSetting() = static_cast<float>(m_phaseMin);
    S().m_shiftIncrement = m_shiftStep;
    S().m_normalIncrement = m_rtaZoomStep;
    S().m_transferIncrement = m_transferZoomStep;
    S().m_octaveBarType = bars;
    S().m_bShowPiano = m_showPiano;
    S().m_bShowNcCurves = m_showNcCurves;
    S().m_bClearRefComment = m_clearRefComment;
    S().m_bNarrowbandRta = m_narrowbandRta;
    S().m_bSnapCursor = m_snapCursor;
    S().m_bCohQuarter = m_cohQuarter;
    S().m_bForceLiveCoherence = m_forceLiveCoherence;
  }
  return CPropertyPage::OnApply();
}
