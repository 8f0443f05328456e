/*
 * Edits copies of the delay settings and writes them back only in OnApply, so leaving without
 * applying keeps the old delay and presets. OnInitDialog loads the copies before the base call
 * moves them into the controls, and m_fields.Take reads the controls back before a handler uses
 * the copies. The Left and Right buttons stand outside this exchange and are read straight from
 * the window.
 */
#include "DelayPage.h"

#include "OptionsSheet.h"

#include <KaSettings.h>
#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/user.h>

namespace {
// The preset time fields F6..F10 and their "assign" buttons.
constexpr int kPresetFields[5] = {299, 300, 301, 313, 314};
constexpr UINT kAssignFirst = 303, kAssignLast = 311;
}  // namespace

BEGIN_MESSAGE_MAP(CTabDelayLt, CPropertyPage)
  ON_CONTROL_RANGE(BN_CLICKED, kAssignFirst, kAssignLast, OnAssignPreset)
  ON_BN_CLICKED(kClear, OnClearDelay)
END_MESSAGE_MAP()

BOOL CTabDelayLt::OnInitDialog() {
  m_delay = m_settings.m_delayTime;
  m_increment = m_settings.m_delayIncrement;
  for (int i = 0; i < 5; ++i) m_presets[i] = m_presetTimes[i];
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  ::CheckDlgButton(m_hWnd, kLeft, m_settings.m_delayChannel == 0 ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(m_hWnd, kRight, m_settings.m_delayChannel == 1 ? BST_CHECKED : BST_UNCHECKED);
  return result;
}

void CTabDelayLt::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, kDelay, m_delay);
  DDV_MinMaxFloat(dx, m_delay, 0.0f, 750.0f);
  for (int i = 0; i < 5; ++i) {
    DDX_Text(dx, kPresetFields[i], m_presets[i]);
    DDV_MinMaxFloat(dx, m_presets[i], 0.0f, 500.0f);
  }
  DDX_Text(dx, kIncrement, m_increment);
  DDV_MinMaxFloat(dx, m_increment, 0.01f, 100.0f);
}

BOOL CTabDelayLt::OnSetActive() {
  m_settings.m_lastTab = kOptionsDelay;
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

BOOL CTabDelayLt::OnKillActive() { return m_fields.Take(*this); }

void CTabDelayLt::OnAssignPreset(UINT id) {
  // The message map sends every id from 303 to 311 here, so an odd offset such as 304 - 303 = 1 is
  // no button and is dropped.
  if ((id - kAssignFirst) % 2 != 0) return;  // the buttons are 303, 305 ... 311
  // The assigned delay is the one on screen, so it is taken first; a refused field stops the
  // assignment.
  if (!m_fields.Take(*this)) return;
  // Id 307 gives (307 - 303) / 2 = 2, the third preset, F8.
  m_presets[(id - kAssignFirst) / 2] = m_delay;
  m_fields.Show(*this);
}

void CTabDelayLt::OnClearDelay() {
  m_delay = 0;
  ::SetDlgItemTextA(m_hWnd, kDelay, "0");
  m_fields.Keep(m_hWnd, {kDelay});  // a slip typed after the Clear gives way to it
}

BOOL CTabDelayLt::OnApply() {
  if (!m_fields.Take(*this)) return FALSE;
  // Unless Left is checked, the delay belongs to channel 1.
  const int channel = ::IsDlgButtonChecked(m_hWnd, kLeft) == BST_CHECKED ? 0 : 1;
  m_changed = m_delay != m_settings.m_delayTime || m_increment != m_settings.m_delayIncrement || channel != m_settings.m_delayChannel;
  for (int i = 0; i < 5; ++i) m_changed = m_changed || m_presets[i] != m_presetTimes[i];
  if (m_changed) {
    m_settings.m_delayTime = m_delay;
    m_settings.m_delayIncrement = m_increment;
    m_settings.m_delayChannel = channel;
    for (int i = 0; i < 5; ++i) m_presetTimes[i] = m_presets[i];
  }
  return CPropertyPage::OnApply();
}
