/*
 * Edits four zoom presets, held by index k in m_min, m_maxText and the two id tables. A maximum
 * stays text until ReadAndValidate turns it into a number, half the sample rate for a Nyquist
 * text. OnKillActive uses that as a check only, while OnApply also stores the result. The two link
 * boxes do not wait for OnApply: their handlers copy a range and the switch into the settings at
 * the click and then call the program's hook.
 */
#include "ZoomPage.h"

#include "OptionsSheet.h"

#include <afx/DDX.h>
#include <tqlog.h>
#include <win32/user.h>

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <cstdlib>

namespace {
// The ids are not consecutive, so both tables must list the presets in the same order.
constexpr int kMaxIds[4] = {118, 117, 120, 122};
constexpr int kMinIds[4] = {108, 113, 119, 121};
}  // namespace

BEGIN_MESSAGE_MAP(CTabZoomLt, CPropertyPage)
  ON_BN_CLICKED(kPhaseTracks, OnPhaseTracks)
  ON_BN_CLICKED(kSpectrographTracks, OnSpectrographTracks)
END_MESSAGE_MAP()

bool CTabZoomLt::IsNyquistText(const char* text) { return text && !strncasecmp(text, "Ny", 2); }

BOOL CTabZoomLt::OnInitDialog() {
  for (int k = 0; k < 4; ++k) {
    m_min[k] = m_settings.m_zoomMin[k];
    if (m_settings.m_bZoomNyquist[k])
      m_maxText[k] = "Nyquist";
    else
      m_maxText[k].Format("%ld", static_cast<long>(m_settings.m_zoomMax[k]));
  }
  m_phaseTracks = m_settings.m_bPhaseFollowsTransfer;
  m_spectrographTracks = m_settings.m_bSpecFollowsRta;
  return CPropertyPage::OnInitDialog();  // fills the controls
}

void CTabZoomLt::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  for (int k = 0; k < 4; ++k) {
    DDX_Text(dx, kMaxIds[k], m_maxText[k]);
    DDX_Text(dx, kMinIds[k], m_min[k]);
    DDV_MinMaxFloat(dx, m_min[k], 0.0f, 32767.0f);
  }
  DDX_Check(dx, kPhaseTracks, m_phaseTracks);
  DDX_Check(dx, kSpectrographTracks, m_spectrographTracks);
}

BOOL CTabZoomLt::OnSetActive() {
  m_settings.m_lastTab = kOptionsZoom;
  const BOOL active = CPropertyPage::OnSetActive();
  m_fields.Remember(m_hWnd);
  return active;
}

// maxima is filled inside the check, so a caller may read it only after a true return.
bool CTabZoomLt::ReadAndValidate(float maxima[4]) {
  return m_fields.Take(*this, [&] {
    const float nyquist = static_cast<float>(m_sampleRate) * 0.5f;
    bool valid[4];
    for (int k = 0; k < 4; ++k) {
      // Text without a number gives 0, which no minimum of 0 or more is below, so it is refused.
      // At a rate of 48000 a Nyquist text gives 24000.
      maxima[k] = IsNyquistText(m_maxText[k]) ? nyquist : static_cast<float>(std::atof(m_maxText[k]));
      valid[k] = m_min[k] < maxima[k];
    }
    // All four are tested first, so one message answers for every refused preset, and only those
    // get their fields back.
    if (std::all_of(std::begin(valid), std::end(valid), [](bool v) { return v; })) return true;
    if (CWnd* first = GetDlgItem(kMinIds[0])) first->SetFocus();
    if (m_program.message) m_program.message(
        "Minimum must be less than maximum (or current Nyquist if \"Nyquist\" is chosen for maximum).", MB_OK);
    for (int k = 0; k < 4; ++k)
      if (!valid[k]) m_fields.GiveBack(m_hWnd, {kMinIds[k], kMaxIds[k]});
    return false;
  });
}

BOOL CTabZoomLt::OnKillActive() {
  float maxima[4];
  return ReadAndValidate(maxima) ? TRUE : FALSE;
}

BOOL CTabZoomLt::OnApply() {
  float maxima[4];
  if (!ReadAndValidate(maxima)) return FALSE;
  bool changed[4];
  for (int k = 0; k < 4; ++k) {
    const bool nyquist = IsNyquistText(m_maxText[k]);
    // Under Nyquist the number is not compared: a preset that stays on Nyquist with the same
    // minimum is unchanged, even if m_zoomMax differs from half the current rate.
    changed[k] = m_min[k] != m_settings.m_zoomMin[k] || nyquist != (m_settings.m_bZoomNyquist[k] != 0) ||
                 (!nyquist && maxima[k] != m_settings.m_zoomMax[k]);
  }
  _log(128, "CTabZoomLt::OnOK, b1=%d,b2=%d,b3=%d,b4=%d\n", changed[0], changed[1], changed[2], changed[3]);
  m_modified = changed[0] || changed[1] || changed[2] || changed[3];
  if (m_modified)
    for (int k = 0; k < 4; ++k) {
      m_settings.m_zoomMin[k] = m_min[k];
      if (IsNyquistText(m_maxText[k])) {
        m_settings.m_bZoomNyquist[k] = 1;  // the next Nyquist update sets the maximum
      } else {
        m_settings.m_bZoomNyquist[k] = 0;
        m_settings.m_zoomMax[k] = maxima[k];
      }
    }
  return CPropertyPage::OnApply();
}

void CTabZoomLt::OnPhaseTracks() {
  m_fields.Read(*this);
  // The range is copied whether the box is being set or cleared, and before the hook, so that the
  // hook finds the new range.
  m_settings.m_phaseZoomMin = m_settings.m_transferZoomMin;
  m_settings.m_phaseZoomMax = m_settings.m_transferZoomMax;
  m_settings.m_bPhaseFollowsTransfer = m_phaseTracks;
  if (m_program.phaseLinked) m_program.phaseLinked();
}

void CTabZoomLt::OnSpectrographTracks() {
  m_fields.Read(*this);
  m_settings.m_spectroMinY = m_settings.m_xZoomMin;
  m_settings.m_spectroMaxY = m_settings.m_xZoomMax;
  m_settings.m_bSpecFollowsRta = m_spectrographTracks;
  if (m_program.spectrographLinked) m_program.spectrographLinked();
}
