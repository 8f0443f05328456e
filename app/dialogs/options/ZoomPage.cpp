#include "ZoomPage.h"

#include "OptionsSheet.h"

#include <Graphs.h>
#include <KaApp.h>
#include <KaView.h>
#include <Page1.h>
#include <afx/DDX.h>
#include <tqlog.h>
#include <win32/user.h>

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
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
    m_min[k] = m_app.m_zoomMin[k];
    if (m_app.m_bZoomNyquist[k])
      m_maxText[k] = "Nyquist";
    else
      m_maxText[k].Format("%ld", static_cast<long>(m_app.m_zoomMax[k]));
  }
  m_phaseTracks = m_app.m_bPhaseFollowsTransfer;
  m_spectrographTracks = m_app.m_bSpecFollowsRta;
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
  m_app.m_lastTab = kOptionsZoom;
  return CPropertyPage::OnSetActive();
}

bool CTabZoomLt::ReadAndValidate(float maxima[4]) {
  if (!UpdateData(TRUE)) return false;
  const float nyquist = static_cast<float>(m_app.m_samplerate0) * 0.5f;
  bool valid = true;
  for (int k = 0; k < 4; ++k) {
    maxima[k] = IsNyquistText(m_maxText[k]) ? nyquist : static_cast<float>(std::atof(m_maxText[k]));
    if (!(m_min[k] < maxima[k])) valid = false;
  }
  if (!valid) {
    if (CWnd* first = GetDlgItem(kMinIds[0])) first->SetFocus();
    m_app.AppMessageBox(
        "Minimum must be less than maximum (or current Nyquist if \"Nyquist\" is chosen for maximum).");
  }
  return valid;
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
    changed[k] = m_min[k] != m_app.m_zoomMin[k] || nyquist != (m_app.m_bZoomNyquist[k] != 0) ||
                 (!nyquist && maxima[k] != m_app.m_zoomMax[k]);
  }
  _log(128, "CTabZoomLt::OnOK, b1=%d,b2=%d,b3=%d,b4=%d\n", changed[0], changed[1], changed[2], changed[3]);
  m_modified = changed[0] || changed[1] || changed[2] || changed[3];
  if (m_modified)
    for (int k = 0; k < 4; ++k) {
      m_app.m_zoomMin[k] = m_min[k];
      if (IsNyquistText(m_maxText[k])) {
        m_app.m_bZoomNyquist[k] = 1;  // the next Nyquist update sets the maximum
      } else {
        m_app.m_bZoomNyquist[k] = 0;
        m_app.m_zoomMax[k] = maxima[k];
      }
    }
  return CPropertyPage::OnApply();
}

void CTabZoomLt::OnPhaseTracks() {
  UpdateData(TRUE);
  m_app.m_phaseZoomMin = m_app.m_transferZoomMin;
  m_app.m_phaseZoomMax = m_app.m_transferZoomMax;
  m_app.m_bPhaseFollowsTransfer = m_phaseTracks;
  CKaView* view = CKaView::GetView();
  Graphs* phase = view && view->GetPage1() ? view->GetPage1()->GetPhaseGraph() : nullptr;
  if (!m_app.IsTransferMode() || !phase) return;
  phase->SetXAxis(m_app.m_phaseZoomMin, m_app.m_phaseZoomMax, m_app.m_xScaleT);
  view->redrawGraphObjects(1, 0);
  view->Update(1);
}

void CTabZoomLt::OnSpectrographTracks() {
  UpdateData(TRUE);
  m_app.m_spectroMinY = m_app.m_xZoomMin;
  m_app.m_spectroMaxY = m_app.m_xZoomMax;
  m_app.m_bSpecFollowsRta = m_spectrographTracks;
  CKaView* view = CKaView::GetView();
  Graphs* spectrograph = view && view->GetPage1() ? view->GetPage1()->GetSpectroGraph() : nullptr;
  if (!m_app.IsSpectrumMode() || !spectrograph) return;
  spectrograph->SetYAxis();
  view->redrawGraphObjects(0, 1);
  view->Update(1);
}
