// Frequency scales: octave banding 1/1 to 1/24, narrow band on a linear or
// logarithmic axis, the scale buttons and the scale pop-up of the bar.
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <tqlog.h>
#include <win32/user.h>

#include <cmath>

#include "Graphs.h"
#include "KaView.h"
#include "Page1.h"

#include <CoherenceThresholdDlg.h>
#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <ka_trace.h>

namespace {

KaAppServices* App() { return KaApp(); }

CKaTrace* Trace(int slot) { return App()->m_pTraces[slot]; }

bool IsBound(const CKaTrace* t) { return t && t->flags && t->type != CKaTrace::kTypeUnbound; }

// Tick types of a frequency axis.
constexpr int kTicksLog = 2, kTicksLinear = 8;

// What the user's scale commands change: the current mode's frequency scale,
// the coherence threshold (the transfer mode's scale spinner) and the impulse
// display style (the impulse mode's). A command that changes one of them marks
// the loaded preset modified when it ends.
class ScaleChangeMark {
public:
  explicit ScaleChangeMark(CKaView& view) : m_view(view), m_before(Current()) {}
  ~ScaleChangeMark() {
    if (Current() != m_before) m_view.setPresetModified();
  }
  ScaleChangeMark(const ScaleChangeMark&) = delete;
  ScaleChangeMark& operator=(const ScaleChangeMark&) = delete;

private:
  struct Setting {
    int code;
    double threshold;
    int style;
    bool operator!=(const Setting& other) const {
      return code != other.code || threshold != other.threshold || style != other.style;
    }
  };
  static Setting Current() {
    KaAppServices* app = App();
    return {app->IsTransferMode() ? app->m_xScaleT : app->m_xScale, app->m_cohThreshold, app->m_yStyle};
  }
  CKaView& m_view;
  Setting m_before;
};

}  // namespace

bool CKaView::timedLogOrAveragePending() const {
  KaAppServices* app = App();
  return app->IsTimedActive(3) || app->IsTimedActive(1);
}

// The traces take the new band table (or the bins) as their X axis; each
// graph that draws curves gets its frequency range and axis scale again.
void CKaView::applyFrequencyScale(bool resetPeaks, int code, int scale, int tickType) {
  KaAppServices* app = App();
  if (resetPeaks)
    for (int slot : {8, 9})
      if (CKaTrace* t = Trace(slot)) t->ResetAverage();
  for (int slot = 0; slot <= 9; ++slot) {
    CKaTrace* t = Trace(slot);
    if (!IsBound(t)) continue;
    t->NewOctave();
    showTrace(slot);
  }
  const int graphs = app->GetNumGraphs();
  for (Graphs* g : {GetGraph1(), GetGraph2()}) {
    if (!g || (g == GetGraph2() && graphs < 2) || g->IsSpectrograph() || g->IsSplHistory()) continue;
    if (g->IsRta()) g->SetXAxis(app->m_xZoomMin, app->m_xZoomMax, code);
    else if (g->IsDeviceControl()) g->SetXAxis(app->m_controlMin, app->m_controlMax, code);
    else if (app->IsTransferMode()) {
      if (g->IsMagnitude()) g->SetXAxis(app->m_transferZoomMin, app->m_transferZoomMax, code);
      else g->SetXAxis(app->m_phaseZoomMin, app->m_phaseZoomMax, code);
    }
    g->SetXScale(scale, tickType);
    g->RedrawAxisLabels(1, 0);
  }
  newCoherenceTrace();
}

void CKaView::newOctave(int index) {
  KaAppServices* app = App();
  _log(128, "view::newOctave, index=%d\n", index);
  if (app->m_bPowerComparatorMode) index = 4;
  if (index < 0 || index > 4) return;
  if (!timedLogOrAveragePending()) {
    if (app->IsTransferMode()) {
      app->m_xScaleT = 2;
    } else {
      app->m_xScale = 2 + index;
      app->m_pPeers->RefreshBarControls();
    }
  }
  if (app->ShowsSpectrograph()) {
    for (int slot : {0, 1})
      if (CKaTrace* t = Trace(slot)) t->NewOctave();
    if (Graphs* g = page1 ? page1->GetSpectroGraph() : nullptr) {
      g->SetYScale(1, kTicksLog);
      redrawGraphObjects(0, 1);
    }
  }
  applyFrequencyScale(true, app->IsTransferMode() ? app->m_xScaleT : app->m_xScale, 1, kTicksLog);
  app->CheckBandWindow();
  Update(1);
}

void CKaView::setNarrowband(bool linear) {
  KaAppServices* app = App();
  if (app->m_bImpulse || timedLogOrAveragePending() || app->m_bPowerComparatorMode) return;
  // The band table follows the scale code: without narrow band in spectrum
  // mode the logarithmic command leaves both as they are.
  if (app->IsSpectrumMode() && !linear && !app->m_bNarrowbandRta) return;
  const int code = linear ? 1 : 0;
  if (app->IsTransferMode()) app->m_xScaleT = code;
  else app->m_xScale = code;
  const int scale = linear ? 0 : 1, ticks = linear ? kTicksLinear : kTicksLog;
  if (app->ShowsSpectrograph()) {
    app->m_pPeers->RefreshBarControls();
    for (int slot : {0, 1})
      if (CKaTrace* t = Trace(slot)) t->NewOctave();
    if (Graphs* g = page1 ? page1->GetSpectroGraph() : nullptr) {
      g->SetYScale(scale, ticks);
      redrawGraphObjects(0, 1);
    }
  }
  app->m_pPeers->RefreshBarControls();
  applyFrequencyScale(false, code, scale, ticks);
  Update(1);
}

void CKaView::OnLinearNarrowband() {
  ScaleChangeMark mark(*this);
  setNarrowband(true);
}

void CKaView::OnLogNarrowband() {
  ScaleChangeMark mark(*this);
  setNarrowband(false);
}

void CKaView::applyScaleCode(int code) {
  switch (code) {
    case 0: setNarrowband(false); break;
    case 1: setNarrowband(true); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: newOctave(code - 2); break;
    default: break;  // an unknown code keeps the scale
  }
}

void CKaView::OnOctave(UINT id) {
  ScaleChangeMark mark(*this);
  switch (id) {
    case kCmdOctave1: newOctave(0); break;
    case kCmdOctave3: newOctave(1); break;
    case kCmdOctave6: newOctave(2); break;
    case kCmdOctave12: newOctave(3); break;
    case kCmdOctave24: newOctave(4); break;
    default: break;
  }
}

double CKaView::StepThreshold(double value, bool up) {
  // A grid of 0.05; the small allowance keeps a value on the grid where it is.
  if (up) return value >= 0.95 - 1e-9 ? 1.0 : std::floor(value * 20 + 1e-6) / 20 + 0.05;
  return value <= 0.05 + 1e-9 ? 0.0 : std::ceil(value * 20 - 1e-6) / 20 - 0.05;
}

void CKaView::stepScale(bool up) {
  KaAppServices* app = App();
  if (app->m_bImpulse) {
    // The impulse display styles 1 to 4, through their own commands.
    static const UINT kUp[4] = {32830, 32829, 32831, 32828};
    static const UINT kDown[4] = {32831, 32829, 32828, 32830};
    const int style = app->m_yStyle;
    if (style >= 1 && style <= 4 && app->MainWnd())
      app->MainWnd()->SendMessage(WM_COMMAND, up ? kUp[style - 1] : kDown[style - 1], 0);
    return;
  }
  if (app->IsTransferMode()) {
    app->m_cohThreshold = StepThreshold(app->m_cohThreshold, up);
    Update(1);
    app->m_pPeers->RefreshBarControls();
    return;
  }
  const int code = app->m_xScale;
  const bool narrow = app->m_bNarrowbandRta != 0;
  if (up) {
    if (code >= 2 && code < 6) newOctave(code - 1);
    else if (code == 6) narrow ? setNarrowband(false) : newOctave(0);
    else if (code == 0) setNarrowband(true);
    else newOctave(0);
  } else {
    if (code > 2 && code <= 6) newOctave(code - 3);
    else if (code == 2) narrow ? setNarrowband(true) : newOctave(4);
    else if (code == 1) setNarrowband(false);
    else newOctave(4);
  }
}

void CKaView::OnScaleUp() {
  ScaleChangeMark mark(*this);
  stepScale(true);
}

void CKaView::OnScaleDown() {
  ScaleChangeMark mark(*this);
  stepScale(false);
}

void CKaView::OnScalePopup() {
  KaAppServices* app = App();
  CWnd* owner = app->MainWnd();
  if (app->IsTransferMode() && !app->m_bImpulse) {
    showCoherenceThreshold();
    return;
  }
  CMenu popup;
  if (!owner || !popup.CreatePopupMenu()) return;
  if (app->m_bImpulse) {
    popup.AppendMenu(MF_STRING, 32828, "Lin");
    popup.AppendMenu(MF_STRING, 32830, "Log");
    popup.AppendMenu(MF_STRING, 32831, "ETC");
  } else {
    popup.AppendMenu(MF_STRING, kCmdOctave1, "Oct");
    popup.AppendMenu(MF_STRING, kCmdOctave3, "1/3");
    popup.AppendMenu(MF_STRING, kCmdOctave6, "1/6");
    popup.AppendMenu(MF_STRING, kCmdOctave12, "1/12");
    popup.AppendMenu(MF_STRING, kCmdOctave24, "1/24");
    if (app->m_bNarrowbandRta) {
      popup.AppendMenu(MF_STRING, kCmdLogNarrowband, "Log");
      popup.AppendMenu(MF_STRING, kCmdLinearNarrowband, "Lin");
    }
  }
  POINT at{};
  ::GetCursorPos(&at);
  popup.TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, owner);
  popup.DestroyMenu();
}

// The modeless Coherence Threshold window on the coherence setting: every new
// value shows at once. A second request only gives the open one the focus.
void CKaView::showCoherenceThreshold() {
  KaAppServices* app = App();
  const BOOL wasBusy = app->m_bBusy;
  app->m_bBusy = 1;
  CCoherenceThresholdDlg::Open(this, app->m_cohThreshold, [] {
    if (CKaView* view = CKaView::GetView()) view->Update(0);
  });
  app->m_bBusy = wasBusy;
}

void CKaView::OnUpdateOctave(CCmdUI* ui) {
  KaAppServices* app = App();
  const int code = app->IsTransferMode() ? app->m_xScaleT : app->m_xScale;
  const bool rta = app->ShowsRta() != 0, spectro = app->ShowsSpectrograph() != 0;
  int wanted = 2;
  switch (ui->m_nID) {
    case kCmdOctave1: wanted = 2; break;
    case kCmdOctave3: wanted = 3; break;
    case kCmdOctave6: wanted = 4; break;
    case kCmdOctave12: wanted = 5; break;
    default: wanted = 6; break;
  }
  if (wanted == 2) ui->Enable(rta || spectro);
  else ui->Enable((rta && !app->m_bNcMode) || spectro);
  ui->SetRadio(code == wanted);
}

void CKaView::OnUpdateNarrowband(CCmdUI* ui) {
  KaAppServices* app = App();
  const int code = app->IsTransferMode() ? app->m_xScaleT : app->m_xScale;
  ui->Enable(app->m_bNarrowbandRta &&
             ((app->ShowsRta() && !app->m_bNcMode) || app->ShowsSpectrograph() || app->ShowsMagnitude()));
  ui->SetRadio(code == (ui->m_nID == kCmdLinearNarrowband ? 1 : 0));
}
