// Bringing back the state a jump handed over: the program restarted by one of
// its external tools comes up in the saved mode, with the saved panes and
// device, running when the last one was running.
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <Presets.h>
#include <tqlog.h>

#include <cmath>

#include "Graphs.h"
#include "KaView.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The pane type of one spectrum graph: the highest of 1..4 whose flag is set, 0 for none.
BYTE SpectrumPaneType(const BOOL (&flags)[4]) {
  BYTE type = 0;
  for (int i = 0; i < 4; ++i)
    if (flags[i]) type = static_cast<BYTE>(i + 1);
  return type;
}

// A level or frequency the jump state may hold: finite, not the no-data value.
bool UsableValue(double v) { return std::isfinite(v) && std::fabs(v) < TQ_NO_DATA; }

}  // namespace

// The locked cursor on both graphs where it was (at the level of the mode the
// copy comes up in).
void CKaView::restoreJumpCursors(const JumpState& j) {
  KaAppServices* app = App();
  const double y = app->IsTransferMode() ? j.lockedTransferY : j.lockedNormalY;
  if (!j.locked || app->m_bImpulse || !UsableValue(j.lockedX) || j.lockedX <= 0 || !UsableValue(y)) return;
  _log(128, "CKaView::restoreJumpCursors x=%g y=%g\n", j.lockedX, y);
  // The harmonic markers of the saved state are not put back.
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (g) g->SetLockedCursor(j.lockedX, y);
}

void CKaView::applyJumpState() {
  KaAppServices* app = App();
  const JumpState& j = app->Jump();
  _log(128, "CKaView::applyJumpState capturing=%d transfer=%d impulse=%d\n", j.capturing, j.transfer, j.impulse);
  ++busy;

  app->m_bPaused = j.paused;
  ViewState().flipTransferInputs = j.swapped ? 1 : 0;
  // External-device mode as the last run left it: the run mode below turns it on (with the device's
  // panel) or off as asked, on only with a device to show.
  ViewState().eqModeWish = j.eqMode ? 1 : 0;
  app->m_eqInverted = j.eqInverted;

  app->EqHost()->SetDevice(j.eqDev, j.eqChannel);

  // The upper pane is never empty: without one (a jump state never saved,
  // or a damaged one) the lower pane's type moves up, or the RTA shows.
  BYTE upper = SpectrumPaneType(j.upper), lower = SpectrumPaneType(j.lower);
  if (!upper) {
    upper = lower ? lower : 1;
    lower = 0;
  }
  app->m_specPane[0] = upper;
  app->m_specPane[1] = lower;
  app->m_xferPane[0] = 5;
  app->m_xferPane[1] = j.phase ? 6 : 0;

  // A jump saved in impulse mode comes back to the delay locator at the end.
  if (!j.impulse) {
    if (j.transfer)
      OnControlTransfer();
    else
      OnControlRta();
  } else {
    app->m_bImpulseChosen = 1;
  }

  // The pane types were set directly: the live phase follows the phase pane.
  if (app->IsTransferMode() && !app->m_bImpulse) bindLivePhase();

  app->CheckBandWindow();
  newSrFft();
  newRunMode();
  restoreJumpCursors(j);

  if (j.capturing && !app->m_bRunning) OnAnalyzerOnOff();

  --busy;
  if (j.impulse && !app->m_bImpulse) doFinder(1);
}
