// The input delay from the view: steps of the increment (F3, F4), clear and
// the presets F6 to F10, the locked cursor or the impulse peak as the delay
// or as a preset, a typed delay, the delay stored in the current system
// preset (F2), and the Compare Delays window.
#include <afx/CCmdUI.h>
#include <tqlog.h>

#include <cstdio>

#include "Graphs.h"
#include "KaView.h"
#include "LocatorSteps.h"
#include "ViewState.h"

#include <CompareDelaysDlg.h>
#include <DelayUnits.h>
#include <KaAppServices.h>
#include <Presets.h>
#include <KaDoc.h>
#include <KaFrameServices.h>
#include <NumberDlg.h>

namespace {
// Keeps the input delay, in milliseconds, in the application's m_delayTime and changes it by
// steps, presets, the locked cursor or a typed number. The step, preset and typed paths write the
// new time, mark the system preset modified and then call delayChanged. The two locked-cursor
// paths also choose the delayed channel and end in OnDelayDone or OnOptionsDelay instead. The run
// state from ViewState and the impulse mode decide which commands are enabled and what a preset
// key does. The Compare Delays window works on the same presets through pointers, so a changed
// preset flag needs only a refresh there.
KaAppServices* App() { return KaApp(); }

// Inclusive upper limit for steps, cursor delays and typed values; the lower limit is 0.
constexpr int kLongestDelayMs = 750;

bool RecordingWithoutContinuous() {
  const ViewRunState& s = ViewState();
  return s.locatorRecording && !s.continuousActive;
}

// What Compare Delays reads of the view and the application.
class ViewCompareDelaysHost : public ICompareDelaysHost {
public:
  bool ImpulseMode() override { return App()->m_bImpulse != 0; }
  // With no view, no first graph or no locked cursor shown, the result is false and *ms stays
  // untouched.
  bool LockedTime(double* ms) override {
    CKaView* view = CKaView::GetView();
    Graphs* g1 = view ? view->GetGraph1() : nullptr;
    if (!g1 || !ViewState().lockedShown) return false;
    *ms = g1->LockedX();
    return true;
  }
  double SpeedOfSound() override { return App()->m_speedOfSound; }
  bool UnitsInFeet() override { return App()->m_bUnitsInFeet != 0; }
  void SetModalBusy(int busy) override { App()->m_bBusy = busy; }
  // Clearing the view's pointer makes the next OnCompareDelays build a new window instead of
  // focusing one that has closed.
  void Closed() override {
    if (CKaView* view = CKaView::GetView()) view->m_compareDelays = nullptr;
  }
} s_compareHost;

// The delayed channel follows the locator's inputs: the right one unless flipped.
int LocatorChannel() {
  // Without a document the channel is 1, the same as unflipped.
  CKaDoc* doc = App()->m_pDoc;
  return doc && doc->m_bFlipImpulse ? 0 : 1;
}
}  // namespace

// Callers store the new m_delayTime first. In impulse mode only the frame's readout is refreshed;
// otherwise newSrFft takes up the change.
void CKaView::delayChanged() {
  KaAppServices* app = App();
  if (app->m_bImpulse) {
    if (KaFrameServices* frame = locator::Frame()) frame->UpdateDelayReadout();
  } else {
    newSrFft();
  }
}

void CKaView::OnViewPrevdelay() {
  _log(128, "View::OnViewPrevdelay\n");
  KaAppServices* app = App();
  // A step that would pass below zero is refused whole, not cut short: at 0.5 ms with an increment
  // of 1 the delay stays 0.5.
  if (app->m_delayTime < app->m_delayIncrement) return;
  app->m_delayTime = RoundDelay(app->m_delayTime - app->m_delayIncrement);
  setPresetModified();
  _log(256, app->m_bImpulse ? "CKaView::OnViewPrevdelay - SetInputDelay\n" : "CKaView::OnViewPrevdelay - newSrFft\n");
  delayChanged();
}

void CKaView::OnViewNextdelay() {
  _log(128, "View::OnViewNextdelay\n");
  KaAppServices* app = App();
  // The limit itself can be reached: with an increment of 1, 749 steps to 750, while 749.5 stays
  // where it is.
  if (static_cast<float>(kLongestDelayMs) - app->m_delayIncrement < app->m_delayTime) return;
  app->m_delayTime = RoundDelay(app->m_delayTime + app->m_delayIncrement);
  setPresetModified();
  _log(256, app->m_bImpulse ? "CKaView::OnViewNextdelay - SetInputDelay\n" : "CKaView::OnViewNextdelay - newSrFft\n");
  delayChanged();
}

void CKaView::OnUpdateDelayStep(CCmdUI* ui) { ui->Enable(!RecordingWithoutContinuous()); }

// F5 clears (0), F6 to F8 are presets 1 to 3, F9 and F10 presets 4 and 5.
void CKaView::OnDelayPreset(UINT id) {
  // The plain >= relies on the F9 and F10 ids lying above those of clear and F6 to F8, and on
  // consecutive ids within each group.
  newDelayPreset(id >= kCmdDelayPresetF9 ? static_cast<int>(id - kCmdDelayPresetF9) + 4
                                         : static_cast<int>(id - kCmdClearDelay));
}

void CKaView::newDelayPreset(int n) {
  KaAppServices* app = App();
  _log(128, "View::newDelayPreset, bLocating=%d\n", ViewState().locatorRecording);
  if (n < 0 || n > 5 || RecordingWithoutContinuous()) return;
  // In impulse mode a preset key toggles whether that preset is shown and leaves the delay alone;
  // n = 0 still falls through and clears the delay.
  if (app->m_bImpulse && n >= 1) {
    CDelayPreset& preset = app->DelayPresets()[n - 1];
    preset.m_bShown = !preset.m_bShown;
    Update(1);
    refreshCompareDelays();
    if (KaFrameServices* frame = locator::Frame()) frame->UpdateAllControls();
    return;
  }
  const float time = n == 0 ? 0.0f : app->DelayPresets()[n - 1].m_time;
  // Choosing the delay already in force returns here, so the system preset is not marked modified
  // for nothing.
  if (time == app->m_delayTime) return;
  app->m_delayTime = time;
  setPresetModified();
  delayChanged();
}

void CKaView::OnLockedToDelayPreset(UINT id) { lockedToDelayPreset(static_cast<int>(id - kCmdLockedToF6)); }

// Here k counts from 0, so F6 is 0, whereas newDelayPreset takes 1 for the same preset.
void CKaView::lockedToDelayPreset(int k) {
  KaAppServices* app = App();
  Graphs* g1 = GetGraph1();
  if (k < 0 || k > 4 || !g1 || !app->m_bImpulse || !ViewState().lockedShown) return;
  const float t = static_cast<float>(g1->LockedX());
  if (t < 0.0f || t > static_cast<float>(kLongestDelayMs)) {
    char text[96];
    std::snprintf(text, sizeof text, "The delay time must be at least 0 ms, and at most %d ms.", kLongestDelayMs);
    app->AppMessageBox(text);
    return;
  }
  // The range is tested on the unrounded time; the one rounded value then goes to both the current
  // delay and preset k, so the two agree exactly.
  const float rounded = RoundDelay(t);
  app->m_delayTime = rounded;
  app->m_delayChannel = LocatorChannel();
  app->DelayPresets()[k].m_time = rounded;
  if (ViewState().impulseContinuous) OnContinuousImpulse();
  OnDelayDone();
}

void CKaView::OnUpdateLockedToDelayPreset(CCmdUI* ui) {
  ui->Enable(App()->m_bImpulse && ViewState().lockedShown && !RecordingWithoutContinuous());
}

void CKaView::setPeakDelay(double t) {
  KaAppServices* app = App();
  if (t < 0.0 || t > kLongestDelayMs) {
    char text[160];
    std::snprintf(text, sizeof text, "The delay time (%f) is out of range.  The valid delay range is 0 to %d ms.", t,
                  kLongestDelayMs);
    app->AppMessageBox(text);
    return;
  }
  app->m_delayChannel = LocatorChannel();
  app->m_delayTime = RoundDelay(t);
  if (KaFrameServices* frame = locator::Frame()) frame->UpdateDelayReadout();
  OnOptionsDelay();
}

void CKaView::OnSetPeakDelay() {
  Graphs* g1 = GetGraph1();
  if (!g1 || !ViewState().lockedShown) return;
  // Must be set before the call, because setPeakDelay itself goes on to OnOptionsDelay.
  m_placeOptionsAtCursor = 1;
  setPeakDelay(g1->LockedX());
}

void CKaView::OnUpdateSetPeakDelay(CCmdUI* ui) {
  const ViewRunState& s = ViewState();
  // Stricter than the update handler for the locked-to-preset commands: continuous mode disables
  // this one even while the locator records.
  ui->Enable(App()->m_bImpulse && s.lockedShown && !s.locatorRecording && !s.continuousActive);
}

void CKaView::OnSetdelay() {
  KaAppServices* app = App();
  // The index counts from 0 and may lie outside the table, meaning no current preset; the log
  // shows it plus one.
  const int n = app->m_currentPreset;
  if (n < 0 || n >= kPresetCount) {
    _log(256, "CKaView::OnSetdelay. No Preset\n");
    return;
  }
  _log(128, "CKaView::OnSetdelay Preset=%d\n", n + 1);
  SystemPreset& preset = app->Presets()[n];
  if (preset.delayKeep == 1) _log(128, "CKaView::OnSetdelay (Preset=%d) DelayDontChange=FALSE\n", n + 1);
  preset.delayKeep = 0;
  _log(128, "CKaView::OnSetdelay OLD DelayTime=%.2f\n", static_cast<double>(preset.delayTime));
  preset.delayTime = app->m_delayTime;
  _log(128, "CKaView::OnSetdelay NEW DelayTime=%.2f\n", static_cast<double>(preset.delayTime));
  app->m_bPresetModified = 0;
  updateTitle();
  _log(128, "CKaView::OnSetdelay, re-set title\n");
  _log(128, app->m_bImpulse ? "CKaView::OnSetdelay SetInputDelay\n" : "CKaView::OnSetdelay newSrFft\n");
  delayChanged();
}

void CKaView::OnUpdateSetDelay(CCmdUI* ui) {
  const int n = App()->m_currentPreset;
  ui->Enable(n >= 0 && n < kPresetCount);
}

void CKaView::OnCompareDelays() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  if (m_compareDelays) {
    m_compareDelays->SetFocus();
  } else {
    ComparedPreset presets[CCompareDelaysDlg::kPresets];
    // Each entry carries the addresses of the preset's time, shown flag and label, so the window
    // reaches the application's own values.
    for (int i = 0; i < CCompareDelaysDlg::kPresets; ++i) {
      CDelayPreset& p = app->DelayPresets()[i];
      presets[i] = {&p.m_time, &p.m_bShown, &p.m_label, p.m_keyName};
    }
    auto* dialog = new CCompareDelaysDlg(s_compareHost, presets);
    m_compareDelays = dialog;
    // When the window cannot be created, the pointer is reset and the dialog deleted here, leaving
    // the next command free to try again.
    if (!dialog->Create(CCompareDelaysDlg::IDD, nullptr)) {
      m_compareDelays = nullptr;
      delete dialog;
    }
  }
  app->m_bBusy = 0;
}

void CKaView::OnUpdateCompareDelays(CCmdUI* ui) {
  const ViewRunState& s = ViewState();
  ui->Enable(App()->IsImpulseDisplay() && !s.locatorRecording && !s.continuousActive);
}

void CKaView::refreshCompareDelays() {
  if (m_compareDelays) m_compareDelays->Update();
}

void CKaView::OnDelayLabel() {
  m_placeOptionsAtCursor = 1;
  OnOptionsDelay();
}

void CKaView::OnDelayValue() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  CNumberDlg dialog(this);
  dialog.m_caption = "Delay";
  dialog.m_value = app->m_delayTime;
  const bool ok = dialog.DoModal() == IDOK;
  // Cleared before the result is examined, so that a cancelled or rejected entry does not leave
  // the program marked busy.
  app->m_bBusy = 0;
  // Both limits are accepted: 750 is taken, 750.5 leaves the old delay. A typed value is stored as
  // entered, without RoundDelay.
  if (!ok || dialog.m_value < 0.0f || dialog.m_value > static_cast<float>(kLongestDelayMs)) return;
  app->m_delayTime = dialog.m_value;
  setPresetModified();
  delayChanged();
}
