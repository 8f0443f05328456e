// The analysis parameters on the bars: the sample-rate, FFT-size,
// time-constant and averaging popups and their commands, the number dialogs
// and arrows of the delay locator's parameters, the FFT parameters dialog and
// the texts of the parameter readouts.
#include "MainFrame.h"

#include "AnalysisParameters.h"
#include "KaApp.h"

#include <CBarButton.h>
#include <FftParamsDlg.h>
#include <Graphs.h>
#include <KaDoc.h>
#include <KaView.h>
#include <NumberDlg.h>
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <mm_input.h>
#include <tqlog.h>

#include <cstdio>

namespace {
// Lets the user choose sample rate, FFT size, averaging and overlap, and shows the current choices
// on the bars. The popups give each entry an id by position, and the command handlers work the
// value out again from that id, so both sides must use the same lists in the same order. In the
// impulse display, rate and size go to the delay locator's selected set and restart the locator;
// elsewhere they are stored for the mode, mark the preset as modified and make the view restart
// its analysis. The OnUpdate methods write the readouts and enable the controls.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
using namespace analysis_params;

// Ten ids, which is also the most rates the popup can offer.
constexpr UINT kFirstRateCommand = 36221, kLastRateCommand = 36230;
constexpr UINT kFppoCommand = 36231, kFirstFftCommand = 36232;  // the sizes run to 36250
// An id's distance from the first is a power of two: 36201 stands for 1, 36208 for 128 and 36209
// for 256, which is "Inf".
constexpr UINT kFirstAverageCommand = 36201, kLastAverageCommand = 36213;
constexpr UINT kFppoText = 62135;  // "FPPO"

// m_pPeers must be set whenever the automatic delay window is closed, since it is then used
// without a test.
bool DelayMeasurementRunning(CKaApp& app) { return app.m_pAutoDelayDlg || app.m_pPeers->IsDelayFinderRunning(); }

// The delay locator's parameter set in use (1 large, 2 small, 3 impulse).
struct LocatorSet {
  // The members refer to the application's own fields, so an assignment through the set changes
  // the settings directly.
  LONG& rate;
  LONG& fft;
  float& overlap;
  short& frames;
};
LocatorSet SelectedSet(CKaApp& app) {
  switch (app.m_locateSet) {
    case 2: return {app.m_smallSR, app.m_smallFFT, app.m_smallOverlap, app.m_smallFrames};
    case 3: return {app.m_srImpulse, app.m_fftImpulse, app.m_impulseOverlap, app.m_impulseFrames};
    // Any number other than 2 or 3 selects the large set.
    default: return {app.m_largeSR, app.m_largeFFT, app.m_largeOverlap, app.m_largeFrames};
  }
}

// The rates of the sample-rate popup, in its order.
std::vector<LONG> PopupRates(const CKaApp& app) {
  // Used both to fill the popup and to interpret its commands, so an index means the same rate in
  // both as long as mode and FFT size stay the same.
  return OfferedRates(app, 1, !app.m_bImpulse && app.m_fftsize0 == kFppo);
}

CString FftText(LONG size) {
  // kFppo is a marker and not a length, so it must be caught before the size is formatted.
  if (size == kFppo) return CKaApp::ProgramString(kFppoText);
  CString text;
  CKaApp::FormatSizeK(static_cast<unsigned long>(size), text);
  return text;
}

CString AverageText(int code) {
  // Codes from 256 on stand for kinds of averaging; smaller ones are the number of averages and
  // are shown as they are.
  switch (code) {
    case 256: return "Inf";
    case 512: return "Fast";
    case 1024: return "Slow";
    case 2048: return "Exp";
    default: {
      CString text;
      text.Format("%d", code);
      return text;
    }
  }
}

CKaView* View() { return CKaView::GetView(); }
}  // namespace

// --- Popups -----------------------------------------------------------------

int CMainFrame::FillSampleRateMenu(CMenu* menu) {
  CKaApp* app = App();
  if (!app || !menu) return 0;
  std::vector<LONG> rates = PopupRates(*app);
  // Stops when the ids run out, so that no rate item takes kFppoCommand, the next id.
  for (size_t k = 0; k < rates.size() && k <= kLastRateCommand - kFirstRateCommand; ++k) {
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(rates[k]));
    menu->AppendMenu(MF_STRING, kFirstRateCommand + static_cast<UINT>(k), text);
  }
  return static_cast<int>(rates.size());
}

// The time-constant popup offers the same sizes under the same ids and differs only in its texts,
// so OnFftCommand serves both.
int CMainFrame::FillFftMenu(CMenu* menu, BOOL timeConstant) {
  CKaApp* app = App();
  if (!app || !menu) return 0;
  const bool impulse = app->IsImpulseDisplay();
  if (app->IsTransferMode() && !app->m_bImpulse && TransferOffersFppo(*app))
    menu->AppendMenu(MF_STRING, kFppoCommand, timeConstant ? "24 PPO" : "FPPO");
  const LONG rate = impulse ? app->GetLocateSR() : app->m_samplerate0;
  // Ids follow the order of FftSizes. OnFftCommand halves the largest size once per step, so the
  // list must begin with that size and fall by a factor of two each time.
  UINT id = kFirstFftCommand;
  for (LONG size : FftSizes(impulse)) {
    CString text = timeConstant ? TimeConstantText(size, rate) : FftText(size);
    menu->AppendMenu(MF_STRING, id++, text);
  }
  return static_cast<int>(menu->GetMenuItemCount());
}

int CMainFrame::FillAverageMenu(CMenu* menu) {
  CKaApp* app = App();
  if (!app || !menu) return 0;
  UINT id = kFirstAverageCommand;
  // Doubling gives eight items from 1 to 128, matching the powers of two that OnAverageMenuItem
  // computes from the ids.
  for (int frames = 1; frames <= 128; frames *= 2) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", frames);
    menu->AppendMenu(MF_STRING, id++, text);
  }
  // The ids simply continue here, so these four must stay in this order directly after 128: "Inf"
  // is 256 and "Exp" is 2048.
  if (app->IsSpectrumMode() || app->IsTransferMode())
    for (const char* text : {"Inf", "Fast", "Slow", "Exp"}) menu->AppendMenu(MF_STRING, id++, text);
  return static_cast<int>(menu->GetMenuItemCount());
}

// The popup is filled before the cursor position is read. If fill adds nothing, TrackPopup shows
// nothing.
void CMainFrame::TrackAtCursor(const std::function<void(CMenu*)>& fill) {
  CMenu popup;
  if (!popup.CreatePopupMenu()) return;
  fill(&popup);
  POINT at;
  ::GetCursorPos(&at);
  TrackPopup(popup, at.x, at.y, TPM_RIGHTBUTTON);
}

void CMainFrame::OnSampleRatePopup() {
  TrackAtCursor([this](CMenu* menu) { FillSampleRateMenu(menu); });
}

void CMainFrame::OnFftPopup() {
  TrackAtCursor([this](CMenu* menu) { FillFftMenu(menu, FALSE); });
}

void CMainFrame::OnTimeConstantPopup() {
  TrackAtCursor([this](CMenu* menu) { FillFftMenu(menu, TRUE); });
}

void CMainFrame::OnAveragePopup() {
  TrackAtCursor([this](CMenu* menu) { FillAverageMenu(menu); });
}

void CMainFrame::OnAverageKindPopup() {
  CKaApp* app = App();
  if (!app || !app->IsTransferMode()) return;
  TrackAtCursor([](CMenu* menu) {
    menu->AppendMenu(MF_STRING, CKaView::kCmdRmsAveraging, "RMS Averaging");
    menu->AppendMenu(MF_STRING, CKaView::kCmdVectorAveraging, "Vector Averaging");
  });
}

// --- Rate and FFT size --------------------------------------------------------

void CMainFrame::OnSampleRateCommand(UINT id) {
  CKaApp* app = App();
  if (!app) return;
  std::vector<LONG> rates = PopupRates(*app);
  const size_t k = id - kFirstRateCommand;
  // The command carries only an index: 36223 means the third rate. An index past the end falls
  // back to the first entry of the rate table.
  const LONG rate = k < rates.size() ? rates[k] : app->m_srTable[0].rate;
  // The locator's rate is changed without marking the preset as modified.
  if (app->IsImpulseDisplay()) {
    SelectedSet(*app).rate = rate;
    RestartDelayLocator();
    return;
  }
  // The new rate has to be stored before newSrFft is called, so that the restart finds it.
  StoreModeRate(*app, rate);
  MarkPresetModified();
  if (CKaView* view = View()) view->newSrFft();
}

void CMainFrame::OnFftCommand(UINT id) {
  CKaApp* app = App();
  if (!app) return;
  const bool impulse = app->IsImpulseDisplay();
  // The shift is the distance from the first size id: 36234 gives 131072 in the impulse display
  // and 8192 elsewhere.
  const LONG size = id == kFppoCommand ? kFppo : (impulse ? 524288L : 32768L) >> (id - kFirstFftCommand);
  if (impulse) {
    SelectedSet(*app).fft = size;
    RestartDelayLocator();
    return;
  }
  StoreModeFft(*app, size);
  MarkPresetModified();
  if (CKaView* view = View()) view->newSrFft();
}

void CMainFrame::OnUpdateNotPaused(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(app && !app->m_bPaused);
}

void CMainFrame::OnUpdateFftCommand(CCmdUI* ui) {
  CKaApp* app = App();
  // Size items are locked by the same timed average as the size list of the parameters dialog, and
  // also during a pause.
  ui->Enable(app && !app->m_bPaused && !app->IsTimedRunning(1));
}

namespace {
// The FFT parameters dialog's lists come from the application; a choice
// restarts the analysis at once.
class FrameFftParams : public IFftParamsHost {
public:
  // Keeps references only, so the object must not outlive the application or the frame;
  // OnFftParameters creates it for one dialog.
  FrameFftParams(CKaApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {}

  Choices CurrentChoices() override {
    Choices choices;
    choices.rate = m_app.m_samplerate0;
    choices.size = m_app.m_fftsize0;
    // Depends on choices.size, which therefore has to be set first.
    choices.rates = OfferedRates(m_app, 0, choices.size == kFppo);
    choices.fppoEntry = TransferOffersFppo(m_app);
    // No size change while a timed average goes into a reference register.
    choices.sizeLocked = m_app.IsTimedRunning(1) != 0;
    return choices;
  }

  void ChooseRate(LONG rate) override {
    StoreModeRate(m_app, rate);
    m_frame.MarkPresetModified();
    if (CKaView* view = CKaView::GetView()) view->newSrFft();
  }

  void ChooseSize(LONG size) override {
    StoreModeFft(m_app, size);
    m_frame.MarkPresetModified();
    CKaView* view = CKaView::GetView();
    if (view) view->newSrFft();
    if (size == kFppo && m_app.m_bTimeWindowing) {
      // Time windowing needs a fixed FFT size.
      m_app.m_bTimeWindowing = 0;
      // Outside impulse mode the run mode is applied again before the controls are refreshed; in
      // impulse mode the cursor is updated after the refresh instead.
      if (view && !m_app.m_bImpulse) view->newRunMode();
      m_frame.UpdateAllControls();
      if (view && m_app.m_bImpulse) view->cursorChanged(0, 0, 0, 1);
    }
  }

private:
  CKaApp& m_app;
  CMainFrame& m_frame;
};
}  // namespace

void CMainFrame::OnFftParameters() {
  CKaApp* app = App();
  if (!app) return;
  // A modal dialog keeps dispatching messages, so other handlers run while it is open; the flag
  // tells them so and must be reset once it closes.
  app->m_bBusy = 1;
  FrameFftParams host(*app, *this);
  CFftParamsDlg dialog(host, this);
  dialog.DoModal();
  app->m_bBusy = 0;
}

// --- The delay locator's parameters -----------------------------------------

BOOL CMainFrame::AskNumber(const char* caption, float* value) {
  CKaApp* app = App();
  if (!app) return FALSE;
  app->m_bBusy = 1;
  CNumberDlg dialog(this);
  dialog.m_caption = caption;
  dialog.m_value = *value;
  const bool ok = dialog.DoModal() == IDOK;
  app->m_bBusy = 0;
  if (ok) *value = dialog.m_value;
  return ok;
}

void CMainFrame::OnAveragesDialog() {
  CKaApp* app = App();
  float value = app ? static_cast<float>(app->GetLocateFrames()) : 0.0f;
  if (!app || !AskNumber("Averages", &value)) return;
  // Whole frames, at least one and at most a hundred.
  const int frames = static_cast<int>(value);
  // The fraction has already been cut off, so 4.8 gives 4; then 0 becomes 1 and 250 becomes 100.
  // The limits are applied before the value is narrowed to short.
  SelectedSet(*app).frames = static_cast<short>(frames < 1 ? 1 : frames > 100 ? 100 : frames);
}

void CMainFrame::OnOverlapDialog() {
  CKaApp* app = App();
  // Rounds to the nearest per cent for the dialog: a stored 0.7501 is offered as 75.
  float value = app ? static_cast<float>(static_cast<int>(app->GetLocateOverlap() * 100.0f + 0.5f)) : 0.0f;
  if (!app || !AskNumber("Overlap %", &value)) return;
  // Whole per cent from 0 to 99.
  int percent = static_cast<int>(value);
  percent = percent < 0 ? 0 : percent > 99 ? 99 : percent;
  // The extra hundredth of a per cent stores 75 as 0.7501. A value slightly below 0.75 would
  // become 74 if it were multiplied by 100 and cut to a whole number.
  SelectedSet(*app).overlap = (static_cast<float>(percent) + 0.01f) * 0.01f;
}

void CMainFrame::OnRateUp() { StepLocatorRate(true); }
void CMainFrame::OnRateDown() { StepLocatorRate(false); }

// Moves to the next supported rate in the table, in the given direction. At the end of the table
// the rate stays and the locator is not restarted.
void CMainFrame::StepLocatorRate(bool up) {
  CKaApp* app = App();
  if (!app) return;
  LocatorSet set = SelectedSet(*app);
  // Entry 10 is left out when it repeats another rate, or a step could land on the same rate
  // again. Entry 0 takes no part in the stepping.
  const int last = app->IsOtherSrDuplicate() ? 9 : 10;
  int current = -1;
  for (int i = 1; i <= last; ++i)
    if (app->m_srTable[i].supported && app->m_srTable[i].rate == set.rate) current = i;
  // A rate that is not among the supported entries has no neighbours, so nothing changes.
  if (current < 0) return;
  for (int i = current + (up ? 1 : -1); i >= 1 && i <= last; i += up ? 1 : -1)
    if (app->m_srTable[i].supported) {
      set.rate = app->m_srTable[i].rate;
      RestartDelayLocator();
      return;
    }
}

void CMainFrame::OnFftUp() {
  CKaApp* app = App();
  if (!app) return;
  LONG& fft = SelectedSet(*app).fft;
  // Doubling and halving keep the size between 128 and 524288. The locator is restarted in either
  // case, even when the limit leaves the size unchanged.
  if (fft < 524288) fft *= 2;
  RestartDelayLocator();
}

void CMainFrame::OnFftDown() {
  CKaApp* app = App();
  if (!app) return;
  LONG& fft = SelectedSet(*app).fft;
  if (fft > 128) fft /= 2;
  RestartDelayLocator();
}

void CMainFrame::OnFramesUp() {
  CKaApp* app = App();
  if (!app) return;
  short& frames = SelectedSet(*app).frames;
  // Frames stay between 1 and 100; unlike rate and size, a change here does not restart the
  // locator.
  if (frames < 100) ++frames;
}

void CMainFrame::OnFramesDown() {
  CKaApp* app = App();
  if (!app) return;
  short& frames = SelectedSet(*app).frames;
  if (frames > 1) --frames;
}

void CMainFrame::OnOverlapUp() {
  CKaApp* app = App();
  if (!app) return;
  float& overlap = SelectedSet(*app).overlap;
  // Rounds to the nearest per cent and adds one: 0.7501 gives 76.51, cut to 76 and stored as
  // 0.7601. The last step reaches 0.9901, where the test ends the climb.
  if (overlap < 0.99f) overlap = static_cast<float>(static_cast<int>(overlap * 100.0f + 1.5f)) * 0.01f + 0.0001f;
}

void CMainFrame::OnOverlapDown() {
  CKaApp* app = App();
  if (!app) return;
  float& overlap = SelectedSet(*app).overlap;
  // Rounds and takes one away: 0.7501 gives 74.51, cut to 74 and stored as 0.7401. The step from
  // 0.0101 ends at 0.0001, which the test keeps from going lower.
  if (overlap > 0.005f) overlap = static_cast<float>(static_cast<int>(overlap * 100.0f - 0.5f)) * 0.01f + 0.0001f;
}

void CMainFrame::OnUpdateLocatorParameter(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(app && !DelayMeasurementRunning(*app));
}

// Drops the current recording and its display, then starts the locator with the new parameters.
// View, document and graphs may each be absent; the steps that need them are then skipped.
void CMainFrame::RestartDelayLocator() {
  CKaApp* app = App();
  CKaView* view = View();
  auto* doc = dynamic_cast<CKaDoc*>(GetActiveDocument());
  if (!app) return;
  // The recorder is closed before the traces are cleared and the impulse data is freed.
  if (doc) doc->closeRecorder();
  Graphs* graphs[2] = {view ? view->GetGraph1() : nullptr, view ? view->GetGraph2() : nullptr};
  for (Graphs* g : graphs)
    if (g) g->ClearTrace(0);
  if (doc) doc->freeImpulse();
  RefreshControls();
  if (Graphs* first = graphs[0]) first->RemoveLockedCursor(0);
  // The axes are set again before the redraw below, because they have to match the new rate and
  // size.
  for (Graphs* g : graphs)
    if (g) g->SetImpulseXAxis();
  if (view) view->redrawGraphObjects(1, 1);
  if (CMMInput* live = app->LiveInput()) live->closeWav();
  // Remembers whether the generator was on before it is stopped. It pauses while the locator is
  // set up and is started again only if it was running.
  const BOOL generating = app->m_bGenerating;
  if (generating && view) view->generate(0);
  if (doc) doc->InitDelayLocator();
  if (generating && view) view->generate(1);
}

// --- Averaging ---------------------------------------------------------------

void CMainFrame::OnAverageMenuItem(UINT id) {
  CKaApp* app = App();
  if (!app || id < kFirstAverageCommand || id > kLastAverageCommand) return;
  _log(256, "CMainFrame::OnAverageMenuItem nID=%d\n", id);
  // Item 36204 gives 1 << 3 = 8 and item 36210 gives 512, "Fast". The range check above keeps the
  // shift between 0 and 12.
  const int code = 1 << (id - kFirstAverageCommand);
  MarkPresetModified();
  // The branches differ only in what they log; the average itself is set below.
  if (app->IsTransferMode())
    _log(256, "CMainFrame::OnAverageMenuItem SetAverage 1 average=%d\n", code);
  else if (app->m_liveChannel == 0)
    _log(256, "CMainFrame::OnAverageMenuItem SetAverage 2 average=%d\n", code);
  else
    _log(256, "CMainFrame::OnAverageMenuItem SetAverage 4 average=%d\n", code);
  // The view applies the average when there is one. Otherwise the application is told directly,
  // with 2 for transfer mode or else the live channel's number.
  if (CKaView* view = View())
    view->applyAverage(code);
  else if (app->IsTransferMode())
    app->SetAverage(2, code);
  else
    app->SetAverage(app->m_liveChannel, code);
  UpdateAllControls();
}

void CMainFrame::OnAverageKey(UINT id) {
  static constexpr UINT kItems[] = {36201, 36209, 36210, 36211};  // 1, infinite, fast, slow
  // Translates four consecutive key commands into menu items: 33156 becomes 36209, which is
  // infinite averaging.
  if (id >= 33155 && id <= 33158) OnAverageMenuItem(kItems[id - 33155]);
}

void CMainFrame::OnUpdateAlwaysEnabled(CCmdUI* ui) { ui->Enable(TRUE); }

// --- Readouts ----------------------------------------------------------------

void CMainFrame::SetControlText(CCmdUI* ui, LPCTSTR text) {
  for (int bar = 0; bar < kBarCount; ++bar) {
    CBarButton* control = Control(bar, ui->m_nID);
    // When the update names a particular control, only the bar holding it is written; otherwise
    // each bar that has the id gets the text.
    if (control && (!ui->m_pOther || ui->m_pOther == control)) SetBarText(bar, ui->m_nID, text, FALSE);
  }
}

CString CMainFrame::ParameterSummary(BOOL oneLine) const {
  CKaApp* app = App();
  if (!app) return CString();
  const LONG rate = app->m_samplerate0;
  const LONG fft = app->m_fftsize0;
  const bool fppo = fft == kFppo;
  CString sr, size, tc, fr, efr;
  sr.Format("%ld", static_cast<long>(rate));
  size = FftText(fft);
  // In FPPO mode there is no single FFT length, so no time constant is computed; the rate test
  // likewise keeps out a rate of zero.
  tc = fppo || rate <= 0 ? CString("N / A") : TimeConstantText(fft, rate);
  fr = fppo || fft <= 0 ? CString("24 PP0") : ResolutionText(fft, rate);
  // The effective resolution is added only in transfer mode with time windowing, a fixed FFT size
  // and a window above zero, which also rules out a division by zero below.
  const bool effective = app->IsTransferMode() && app->m_bTimeWindowing && !fppo && app->m_timeWindow > 0;
  CString text;
  if (effective) {
    // A time window of 10 gives "50.0 Hz".
    efr.Format("%.1f Hz", 500.0 / app->m_timeWindow);
    // OnUpdateParameterText counts the line breaks to set the label's height, so each parameter
    // needs exactly one in the multi-line form and none in the other.
    text.Format(oneLine ? "SR: %s     FFT: %s     TC: %s     FR: %s     \tEFR: %s"
                        : "SR: %s\nFFT: %s\nTC: %s\nFR: %s\n\tEFR: %s\n",
                static_cast<LPCTSTR>(sr), static_cast<LPCTSTR>(size), static_cast<LPCTSTR>(tc),
                static_cast<LPCTSTR>(fr), static_cast<LPCTSTR>(efr));
  } else {
    text.Format(oneLine ? "SR: %s     FFT: %s     TC: %s     FR: %s" : "SR: %s\nFFT: %s\nTC: %s\nFR: %s\n",
                static_cast<LPCTSTR>(sr), static_cast<LPCTSTR>(size), static_cast<LPCTSTR>(tc),
                static_cast<LPCTSTR>(fr));
  }
  return text;
}

void CMainFrame::OnUpdateParameterText(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(TRUE);
  if (!app || ui->m_nID != bar_id::kParameterText) return;
  // The parameter text lies on the input bar in the compact layout, on one line.
  const BOOL oneLine = !Control(kRightBar, bar_id::kParameterText) || app->m_b800Wide;
  const CString text = ParameterSummary(oneLine);
  // The label draws as many lines as it is told: one per parameter.
  int lines = 0;
  // The multi-line text has four breaks, or five with the effective resolution; the one-line text
  // has none and is raised to 1 below.
  for (int i = 0; i < text.GetLength(); ++i) lines += text[i] == '\n';
  if (lines < 1) lines = 1;
  for (int bar = 0; bar < kBarCount; ++bar)
    if (CBarButton* label = Control(bar, bar_id::kParameterText); label && label->m_lines != lines) {
      label->m_lines = lines;
      label->m_relayout = 1;
      InvalidateControl(label, TRUE);
    }
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateRateValue(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(!DelayMeasurementRunning(*app));
  CString text;
  // The impulse display shows the locator's rate, the other displays that of the analysis.
  text.Format("%ld", static_cast<long>(app->IsImpulseDisplay() ? app->GetLocateSR() : app->m_samplerate0));
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateFftValue(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(!DelayMeasurementRunning(*app));
  SetControlText(ui, FftText(app->IsImpulseDisplay() ? app->GetLocateFFT() : app->m_fftsize0));
}

void CMainFrame::OnUpdateTimeConstantValue(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(!DelayMeasurementRunning(*app));
  if (app->IsImpulseDisplay())
    SetControlText(ui, TimeConstantText(app->GetLocateFFT(), app->GetLocateSR()));
  else if (app->m_fftsize0 == kFppo)
    SetControlText(ui, "N / A");
  else
    SetControlText(ui, TimeConstantText(app->m_fftsize0, app->m_samplerate0));
}

void CMainFrame::OnUpdateFramesValue(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(!DelayMeasurementRunning(*app));
  CString text;
  text.Format("%hd", app->GetLocateFrames());
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateOverlapValue(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(!DelayMeasurementRunning(*app));
  CString text;
  // Adding half a per cent before the cut rounds the value: 0.7501 becomes 75.51 and shows "75 %".
  text.Format("%d %%", static_cast<int>((app->GetLocateOverlap() + 0.005f) * 100.0f));
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateAverageValue(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  const bool spectrum = app->IsSpectrumMode(), transfer = app->IsTransferMode();
  const bool spectrumLocked = !spectrum || app->m_bInstantaneous || app->IsTimedActive(3);
  const bool transferLocked = !transfer || app->m_bInstantaneousT;
  // Enabled when at least one of the two modes allows a change. The conditions for the mode not in
  // use count as locked, so only the current mode decides.
  ui->Enable(!app->m_bPaused && !(spectrumLocked && transferLocked));
  // Other controls sharing this handler are only enabled or disabled; just the value itself gets a
  // text.
  if (ui->m_nID != bar_id::kAverageValue) return;  // the arrows
  CString text;
  // Instantaneous display shows "1" whatever average is stored, and the stored value is left
  // alone.
  if ((spectrum && app->m_bInstantaneous) || (transfer && app->m_bInstantaneousT))
    text = "1";
  else
    text = AverageText(transfer ? app->m_averageT : app->m_liveChannel ? app->m_average1rta : app->m_average0rta);
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateAverageCaption(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  const bool spectrum = app->IsSpectrumMode(), transfer = app->IsTransferMode();
  ui->Enable(!app->m_bPaused && ((spectrum && !app->m_bInstantaneous) || (transfer && !app->m_bInstantaneousT)));
  // Outside spectrum mode the letter follows the transfer averaging type: "V" for type 3 and "R"
  // for the others.
  SetControlText(ui, spectrum ? "Avg" : app->m_averageTypeT == 3 ? "Avg (V)" : "Avg (R)");
}
