/*
 * Edits the spectrograph settings through members that are loaded in OnInitDialog, exchanged with
 * the controls by DoDataExchange and stored by OnApply when something differs. The averaging
 * choice and the two colours go another way: their buttons write the settings at the click. The
 * colour count is read from and written to its list directly, outside the data exchange. m_changed
 * is cleared in OnInitDialog and set by a colour click or a stored difference.
 */
#include "SpectrographPage.h"

#include "OptionsSheet.h"
#include "ColorSwatch.h"
#include "HistoryFrames.h"
#include "RangeOrder.h"

#include <afx/DDX.h>
#include <win32/controls.h>
#include <win32/gdi.h>
#include <win32/user.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// OnApply looks the list's selected index up in this table, so the combo must keep the entries in
// this order and not sort them.
const char* const kColorCounts[] = {"8", "16", "32", "48", "64", "96", "128", "192", "236"};
// Taken when the list has no selection: a stored count of 100 matches no entry, so OnApply would
// store 64.
constexpr int kNoSelectionColors = 64;
}  // namespace

BEGIN_MESSAGE_MAP(CTabLiveSpec, CPropertyPage)
  ON_BN_CLICKED(kPowerAveraged, OnPowerAveraged)
  ON_BN_CLICKED(kMaximumValue, OnMaximumValue)
  ON_BN_CLICKED(kMinColorButton, OnMinColor)
  ON_BN_CLICKED(kMaxColorButton, OnMaxColor)
  ON_BN_CLICKED(kDefaultColors, OnDefaultColors)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

BOOL CTabLiveSpec::OnInitDialog() {
  m_changed = 0;
  m_maxFrequency = static_cast<int>(S().m_spectroMaxY);
  m_minFrequency = static_cast<int>(S().m_spectroMinY);
  // The settings keep the limits without the calibration: a stored -90 with a calibration of 100
  // shows as 10, and OnApply takes the 100 off again.
  m_colorMax = S().m_dynamicMax + m_calibration;
  m_colorMin = S().m_dynamicMin + m_calibration;
  m_frames = S().m_spectroFrames;
  m_gray = S().m_bGrayScale ? 1 : 0;
  m_instantaneous = S().m_bInstantaneousSpectrograph ? 1 : 0;
  for (const char* text : kColorCounts)
    ::SendDlgItemMessageA(m_hWnd, kColorCount, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  char current[16];
  std::snprintf(current, sizeof current, "%d", S().m_numColors);
  // The count's own entry (a prefix would take 4 for "48"); a count the list
  // does not hold selects nothing.
  const LRESULT entry =
      ::SendDlgItemMessageA(m_hWnd, kColorCount, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
  ::SendDlgItemMessageA(m_hWnd, kColorCount, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  const BOOL result = CPropertyPage::OnInitDialog();  // fills the controls
  ::CheckRadioButton(m_hWnd, kPowerAveraged, kMaximumValue, S().m_bPowerAverage ? kPowerAveraged : kMaximumValue);
  return result;
}

void CTabLiveSpec::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Text(dx, kMaxFrequency, m_maxFrequency);
  DDX_Text(dx, kMinFrequency, m_minFrequency);
  DDX_Text(dx, kColorMax, m_colorMax);
  DDX_Text(dx, kColorMin, m_colorMin);
  DDX_Text(dx, kFrames, m_frames);
  // A DDV check reports on the control exchanged last, so it must directly follow the DDX_Text of
  // the frames.
  DDV_MinMaxInt(dx, m_frames, 1, 65535);
  DDX_Check(dx, kGray, m_gray);
  DDX_Check(dx, kInstantaneous, m_instantaneous);
}

BOOL CTabLiveSpec::OnSetActive() {
  S().m_lastTab = kOptionsSpectrograph;
  const BOOL active = CPropertyPage::OnSetActive();
  // After the base call, so that the texts remembered are those the page shows once active.
  m_fields.Remember(m_hWnd);
  return active;
}

bool CTabLiveSpec::FrequenciesValid() {
  const RangeFields range{kMinFrequency, kMaxFrequency, static_cast<double>(m_minFrequency),
                          static_cast<double>(m_maxFrequency)};
  return RangeInOrder(m_host, m_fields, m_hWnd, range, "Max Frequency must be greater than Min Frequency");
}

BOOL CTabLiveSpec::OnKillActive() {
  return m_fields.Take(*this, [this] {
    // The frames are checked only when the frequencies are in order, so one refusal is reported at
    // a time.
    return FrequenciesValid() && HistoryFramesFit(m_host, m_fields, m_hWnd, kFrames, m_frames);
  });
}

void CTabLiveSpec::OnPowerAveraged() { S().m_bPowerAverage = 1; }
void CTabLiveSpec::OnMaximumValue() { S().m_bPowerAverage = 0; }

// colour refers to the settings field itself, so a picked colour is in the settings at once; when
// PickColor returns false, both it and m_changed stay as they were.
void CTabLiveSpec::PickInto(LONG& colour, int button) {
  COLORREF chosen = static_cast<COLORREF>(colour);
  if (!m_host.PickColor(chosen)) return;
  colour = static_cast<LONG>(chosen);
  m_changed = 1;
  ::InvalidateRect(::GetDlgItem(m_hWnd, button), nullptr, TRUE);
}

void CTabLiveSpec::OnMinColor() { PickInto(S().m_minColor, kMinColorButton); }
void CTabLiveSpec::OnMaxColor() { PickInto(S().m_maxColor, kMaxColorButton); }

void CTabLiveSpec::OnDefaultColors() {
  S().m_maxColor = static_cast<LONG>(kDefaultMaxColor);
  S().m_minColor = static_cast<LONG>(kDefaultMinColor);
  m_changed = 1;
  ::InvalidateRect(::GetDlgItem(m_hWnd, kMaxColorButton), nullptr, TRUE);
  ::InvalidateRect(::GetDlgItem(m_hWnd, kMinColorButton), nullptr, TRUE);
}

void CTabLiveSpec::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
  if (id != kMinColorButton && id != kMaxColorButton) {
    CPropertyPage::OnDrawItem(id, item);
    return;
  }
  // The colours are read from the settings at each paint, which is why a change only has to
  // invalidate its button.
  DrawColorSwatch(item, static_cast<COLORREF>(id == kMinColorButton ? S().m_minColor : S().m_maxColor));
}

BOOL CTabLiveSpec::OnApply() {
  if (!m_fields.Take(*this, [this] { return FrequenciesValid(); })) return FALSE;
  // The maximum stops at -179 and so leaves room for a minimum one below it. A minimum of 50 over
  // a maximum of 20 becomes 19.
  m_colorMax = std::clamp(m_colorMax, -179.0f, 180.0f);
  m_colorMin = std::clamp(m_colorMin, -180.0f, 179.0f);
  if (m_colorMin > m_colorMax) m_colorMin = m_colorMax - 1.0f;
  int colors = kNoSelectionColors;
  const LRESULT selected = ::SendDlgItemMessageA(m_hWnd, kColorCount, CB_GETCURSEL, 0, 0);
  if (selected >= 0 && selected < static_cast<LRESULT>(std::size(kColorCounts)))
    colors = std::atoi(kColorCounts[selected]);
  // The frequencies are compared as whole numbers, as they were loaded: a stored 1000.7 shows as
  // 1000 and is no difference by itself.
  const bool differs = colors != S().m_numColors || m_frames != S().m_spectroFrames ||
                       m_colorMin != S().m_dynamicMin + m_calibration ||
                       m_colorMax != S().m_dynamicMax + m_calibration ||
                       m_maxFrequency != static_cast<int>(S().m_spectroMaxY) ||
                       m_minFrequency != static_cast<int>(S().m_spectroMinY) || m_gray != (S().m_bGrayScale != 0) ||
                       m_instantaneous != (S().m_bInstantaneousSpectrograph != 0);
  if (differs || m_changed) {
    m_changed = 1;
    S().m_numColors = colors;
    S().m_spectroFrames = m_frames;
    S().m_dynamicMin = m_colorMin - m_calibration;
    S().m_dynamicMax = m_colorMax - m_calibration;
    S().m_bGrayScale = m_gray;
    S().m_bInstantaneousSpectrograph = m_instantaneous;
    S().m_spectroMaxY = static_cast<float>(m_maxFrequency);
    S().m_spectroMinY = static_cast<float>(m_minFrequency);
  }
  return CPropertyPage::OnApply();
}
