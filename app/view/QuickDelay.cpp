// The quick ("auto") delay measurement: one locator recording behind the
// Measuring Delay window, the largest impulse sample as the delay, and the
// Delay Found dialog that can insert it.
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>

#include "KaView.h"
#include "LocatorSteps.h"
#include "ViewState.h"

#include <DelayFoundDlg.h>
#include <DelayUnits.h>
#include <KaAppServices.h>
#include <ColorScheme.h>
#include <KaDoc.h>
#include <KaFrameServices.h>
#include <MeasuringDelayDlg.h>
#include <SchemeSlots.h>

namespace {
KaAppServices* App() { return KaApp(); }
constexpr int kLongestDelayMs = 750;

// The result's labels: grey bevels on a display of few colours or with the
// scheme's flat buttons, else the scheme's button colours; the value in the
// delay channel's colour on the data background, the caption in the label
// colours of the bars' captions.
CDelayFoundDlg::Look FoundLook(const KaAppServices& app) {
  CDelayFoundDlg::Look look;
  const CColorScheme* scheme = app.m_pCurrentScheme;
  if (!scheme) return look;
  const COLORREF* c = scheme->m_colors;
  if (!app.m_bLowColorDisplay && scheme->m_buttonType == 1) {
    look.shadow = c[scheme_slot::kButtonShadow];
    look.highlight = c[scheme_slot::kButtonLight];
  }
  look.valueBack = c[scheme_slot::kDataBkgd];
  look.valueText = c[app.m_delayChannel != 0 ? scheme_slot::kTrace1 : scheme_slot::kTrace0];
  look.captionBack = c[scheme_slot::kLabelBkgd];
  look.captionText = c[scheme_slot::kLabelText];
  return look;
}
}  // namespace

void CKaView::OnAutoDelay() { doQuickFinder(); }

void CKaView::OnAutoDelaySmall() {
  // The set must be chosen before the measurement starts; OnAutoDelay runs with whichever set is
  // already stored.
  App()->m_locateSet = 2;
  doQuickFinder();
}

void CKaView::OnAutoDelayLarge() {
  App()->m_locateSet = 1;
  doQuickFinder();
}

void CKaView::OnUpdateAutoDelay(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_bImpulse && app->m_bRunning);
}

// Starts one measurement: puts up the window, frees the old impulse, opens the locator and begins
// the capture. The result is handled later in OnAlignRecordDone.
void CKaView::doQuickFinder() {
  _log(128, "View::doQuickFinder\n");
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  // The confirmation comes last in the test, so the user is not asked when there is no document or
  // a measurement window is already up.
  if (!doc || app->m_pAutoDelayDlg || !confirmImpulseMode()) return;
  app->m_bBusy = 1;
  // The callback ends the recording with finished = 0, which leads to the failure path without a
  // result dialog.
  auto* dialog = new CMeasuringDelayDlg(&busy, [this] { OnAlignRecordDone(0); });
  if (!dialog->Create(CMeasuringDelayDlg::IDD, nullptr)) {
    _log(1, "View::doQuickFinder: couldn't create dialog\n");
    delete dialog;
    app->m_bBusy = 0;
    return;
  }
  // From here the application object holds the window; OnAlignDone clears the pointer, destroys
  // the window and deletes it.
  app->m_pAutoDelayDlg = dialog;
  doc->freeImpulse();
  const bool generatorStopped = locator::StopGeneratorForLocator(*this);
  locator::ReleaseLiveInput();
  ViewRunState& state = ViewState();
  state.quickActive = 1;
  state.continuousActive = 0;
  const int opened = doc->InitDelayLocator();
  app->m_bImpulse = 1;
  if (!opened) {
    app->m_bBusy = 0;
    OnDelayDone();
    return;
  }
  // The generator is started again only if it was stopped above, and only once the locator is
  // open.
  if (generatorStopped) generate(1);
  KaFrameServices* frame = locator::Frame();
  if (frame) {
    frame->SetDelayStatusText("Starting...");
    frame->SetDelayProgress(0, TRUE);
  }
  app->m_delayTime = 0.0f;
  if (frame) frame->UpdateDelayReadout();
  app->m_bBusy = 0;
  locator::StartCapture(*this, false);
}

int CKaView::OnAlignRecordDone(int finished) {
  _log(128, "View::OnAlignRecordDone\n");
  KaAppServices* app = App();
  CKaDoc* doc = app->m_pDoc;
  ViewRunState& state = ViewState();
  // Clearing locatorRecording lets only the first call for a recording through; a later one
  // returns 0 here.
  if (!state.locatorRecording || !doc) return 0;
  state.locatorRecording = 0;
  doc->m_bCapturing = FALSE;
  doc->stopRecording();
  double peakMs = 0, peakValue = 0;
  // Each step runs only if the one before it succeeded, and the first failure is the one logged.
  // All failures share the same clean-up and return 0.
  const char* failure = nullptr;
  if (!finished)
    failure = "View::OnAlignRecordDone, not finished\n";
  else if (!doc->ProcessDelayFile())
    failure = "View::OnAlignRecordDone, ProcessDelayFile Failed\n";
  else if (!doc->findImpulsePeak(&peakMs, &peakValue))
    failure = "View::OnAlignRecordDone, GetMaxDelayY Failed\n";
  if (failure) {
    _log(1, "%s", failure);
    OnDelayDone();
    return 0;
  }
  // Read before the clean-up because OnAlignDone sets m_locateSet to 3, while a redo must know
  // whether the small set (2) was used.
  const int set = app->m_locateSet;
  OnDelayDone();  // back to the display the measurement started from

  CDelayFoundDlg found(this);
  found.m_delay = RoundDelay(peakMs);
  found.m_channel = doc->m_bFlipImpulse ? 0 : 1;
  found.m_speedOfSound = app->m_speedOfSound;
  found.m_feet = app->m_bUnitsInFeet != 0;
  found.m_look = FoundLook(*app);
  found.m_onOptions = [this] { SendMessage(WM_COMMAND, kCmdOptionsLocator, 0); };
  app->m_bBusy = 1;
  const INT_PTR answer = found.DoModal();
  app->m_bBusy = 0;
  if (answer == IDOK) {
    // The value is checked after the dialog because it may differ from the measured one. Exactly
    // 750 ms is accepted; anything above leaves the stored channel and delay unchanged.
    if (found.m_delay < 0.0f || found.m_delay > static_cast<float>(kLongestDelayMs)) {
      // The live input's buffers are sized for delays up to the limit.
      char text[160];
      std::snprintf(text, sizeof text, "The delay time (%f) is out of range.  The valid delay range is 0 to %d ms.",
                    static_cast<double>(found.m_delay), kLongestDelayMs);
      app->AppMessageBox(text);
      return 1;
    }
    app->m_delayChannel = found.m_channel;
    app->m_delayTime = found.m_delay;
    if (KaFrameServices* frame = locator::Frame()) frame->UpdateDelayReadout();
    // Runs after the channel and delay are stored, so that the restart can work with the new
    // values.
    newSrFft();
  } else if (found.m_redo) {
    // Posted, not called, so this handler and its dialog are finished before the next measurement
    // begins.
    PostMessage(WM_COMMAND, set == 2 ? kCmdAutoDelaySmall : kCmdAutoDelayLarge, 0);
  }
  return 1;
}

void CKaView::OnAlignDone() {
  _log(128, "View::OnAlignDone");
  KaAppServices* app = App();
  app->m_bBusy = 1;
  if (auto* dialog = app->m_pAutoDelayDlg) {
    // The pointer is cleared before the window is destroyed, so code running during the
    // destruction finds no measurement window.
    app->m_pAutoDelayDlg = nullptr;
    dialog->DestroyWindow();
    delete dialog;
  }
  const bool generatorStopped = locator::StopGeneratorForLocator(*this);
  if (CKaDoc* doc = app->m_pDoc) doc->closeDelayLocator();
  if (KaFrameServices* frame = locator::Frame()) frame->ClearLevelMeters();
  app->m_locateSet = 3;
  app->m_bImpulse = 0;
  ViewState().quickActive = 0;
  app->CheckBandWindow();
  newRunMode();
  // The generator comes back only after the locator is closed and the run mode is set up again.
  if (generatorStopped) generate(1);
  app->m_bBusy = 0;
  Update(1);
  _log(128, "View::OnAlignDone,exit\n");
}
