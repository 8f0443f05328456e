/*
 * Turns a measured ratio and a shunt resistance into an impedance, and a known impedance back into
 * the shunt, for two circuit topologies. The free functions hold the arithmetic, and the dialog
 * shows their results and writes straight into the caller's settings through a reference. The
 * impedance edit is read only after the lock button has released it, the range edits whenever they
 * lose the focus. OnOK repeats both reads, so that the last edits are included.
 */
#include "ZCalibrateDlg.h"

#include <win32/user.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kUncalibrated[] = "Uncalibrated";
const char kUnavailable[] = "Unavailable";
constexpr double kSmallestImpedance = 0.001;
constexpr int kStep = 10;
constexpr int kWidest = 250;

// The ratio gives an impedance in the topology (no division by zero, no
// negative ohms).
bool UsableRatio(double ratio, bool differential) {
  // A NaN ratio fails the first comparison and is refused too.
  return ratio > 0 && (differential || ratio < 1);
}

// Integer division truncates toward zero, so negative values need their own branch: FloorTo(-5) is
// -10 and CeilTo(-5) is 0.
int FloorTo(int v) { return v >= 0 ? v / kStep * kStep : -((-v + kStep - 1) / kStep * kStep); }
int CeilTo(int v) { return v >= 0 ? (v + kStep - 1) / kStep * kStep : -(-v / kStep * kStep); }

}  // namespace

CString ImpedanceText(bool haveData, double ratio, const ImpedanceSettings& s) {
  if (!haveData || !UsableRatio(ratio, s.differential != 0)) return kUnavailable;
  if (s.shunt < 0) return kUncalibrated;
  const double r = s.shunt;
  // With a ratio of 0.2 and a shunt of 100 ohms this gives 20 ohms differential and 100 * 0.2 /
  // 0.8 = 25 ohms single-ended.
  const double ohms = s.differential ? ratio * r : r * ratio / (1 - ratio);
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", ohms);
  return text;
}

// Solves the formulas of ImpedanceText for the shunt: 25 ohms single-ended at a ratio of 0.2 gives
// 25 * 0.8 / 0.2 = 100.
bool ShuntForImpedance(double ohms, double ratio, ImpedanceSettings& s) {
  if (!UsableRatio(ratio, s.differential != 0)) return false;
  if (ohms < kSmallestImpedance) s.shunt = -1.0f;
  else s.shunt = static_cast<float>(s.differential ? ohms / ratio : ohms * (1 - ratio) / ratio);
  return true;
}

void RoundImpedanceRange(int* lower, int* upper) {
  *lower = FloorTo(*lower);
  *upper = CeilTo(*upper);
  // The lower limit is settled first and the upper one then follows it: 37 and 400 become 30 and
  // 400, then 30 and 280.
  if (*lower < 0) *lower = 0;
  if (*upper < *lower + kStep) *upper = *lower + kStep;
  if (*upper > *lower + kWidest) *upper = *lower + kWidest;
}

BEGIN_MESSAGE_MAP(CZCalibrateDlg, CDialog)
  ON_BN_CLICKED(kLockValue, OnLockValue)
  ON_CONTROL_RANGE(BN_CLICKED, kDifferential, kSingleEnded, OnTopology)
  ON_EN_KILLFOCUS(kImpedanceEdit, OnImpedanceKillFocus)
  ON_EN_KILLFOCUS(kUpperEdit, OnRangeKillFocus)
  ON_EN_KILLFOCUS(kLowerEdit, OnRangeKillFocus)
  ON_BN_CLICKED(kExitLinear, OnExitLinear)
END_MESSAGE_MAP()

BOOL CZCalibrateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CheckDlgButton(kDifferential, m_settings.differential ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSingleEnded, m_settings.differential ? BST_UNCHECKED : BST_CHECKED);
  ::SendDlgItemMessage(m_hWnd, kImpedanceEdit, EM_SETREADONLY, TRUE, 0);
  ::SendDlgItemMessage(m_hWnd, kLockValue, BM_SETSTATE, TRUE, 0);
  ShowFields();
  return TRUE;
}

void CZCalibrateDlg::ShowFields() {
  SetDlgItemText(kImpedanceEdit, ImpedanceText(m_haveData, m_ratio, m_settings));
  SetDlgItemInt(kUpperEdit, static_cast<UINT>(m_settings.upper), TRUE);
  SetDlgItemInt(kLowerEdit, static_cast<UINT>(m_settings.lower), TRUE);
}

void CZCalibrateDlg::OnLockValue() {
  m_unlocked = 1;
  ::SendDlgItemMessage(m_hWnd, kImpedanceEdit, EM_SETREADONLY, FALSE, 0);
  ::SendDlgItemMessage(m_hWnd, kLockValue, BM_SETSTATE, FALSE, 0);
  if (CWnd* button = GetDlgItem(kLockValue)) button->EnableWindow(FALSE);
}

void CZCalibrateDlg::OnTopology(UINT id) {
  const int differential = id == kDifferential ? 1 : 0;
  // A shunt found for one topology does not hold for the other, so a change while locked drops the
  // calibration. Clicking the current topology again keeps it.
  if (differential != m_settings.differential && !m_unlocked) {
    m_settings.shunt = -1.0f;
    SetDlgItemText(kImpedanceEdit, kUncalibrated);
  }
  m_settings.differential = differential;
  ShowFields();
  ReadImpedance();
}

void CZCalibrateDlg::ReadImpedance() {
  if (!m_unlocked) return;
  CString text;
  GetDlgItemText(kImpedanceEdit, text);
  const std::string typed = static_cast<LPCTSTR>(text);
  // These words are not numbers: atof would read them as 0, and that would clear the shunt.
  if (typed == kUncalibrated || typed == kUnavailable) return;
  // A ratio that gives no impedance leaves the calibration as it is.
  ShuntForImpedance(std::atof(typed.c_str()), m_ratio, m_settings);
  // Shows the accepted value again in the two-decimal form.
  ShowFields();
}

void CZCalibrateDlg::ReadRange() {
  BOOL ok = FALSE;
  int lower = static_cast<int>(GetDlgItemInt(kLowerEdit, &ok, TRUE));
  // An edit that does not read as a number keeps the limit already in the settings.
  if (!ok) lower = m_settings.lower;
  int upper = static_cast<int>(GetDlgItemInt(kUpperEdit, &ok, TRUE));
  if (!ok) upper = m_settings.upper;
  RoundImpedanceRange(&lower, &upper);
  m_settings.lower = lower;
  m_settings.upper = upper;
  SetDlgItemInt(kUpperEdit, static_cast<UINT>(upper), TRUE);
  SetDlgItemInt(kLowerEdit, static_cast<UINT>(lower), TRUE);
}

void CZCalibrateDlg::OnImpedanceKillFocus() { ReadImpedance(); }
void CZCalibrateDlg::OnRangeKillFocus() { ReadRange(); }

void CZCalibrateDlg::OnOK() {
  ReadImpedance();
  ReadRange();
  CDialog::OnOK();
}

void CZCalibrateDlg::OnExitLinear() {
  m_settings.linearMode = 0;
  OnOK();
}
