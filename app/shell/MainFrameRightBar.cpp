// The right bar's step groups: when their controls are enabled and what their
// value labels show (smoothing, weighting, scale, shift, threshold, time
// window, spectrograph range, delay, channel labels, delay presets), the
// magnitude-threshold commands, the delay presets of the impulse bar and the
// device-bar context commands.
#include "MainFrame.h"

#include "DelayUnits.h"
#include "KaApp.h"
#include "MainFrameHosts.h"
#include "SchemeSlots.h"

#include <CBarButton.h>
#include <DeviceBarButton.h>
#include <KaView.h>
#include <StringDlg.h>
#include <afx/CCmdUI.h>
#include <afx/CMenu.h>
#include <ka_trace.h>
#include <kainput.h>
#include <readout_number.h>
#include <tqlog.h>

#include <cstdio>
#include <cstdlib>

namespace {
// Enables the right bar's controls according to the measuring mode, fills their value labels, and
// carries out the threshold, delay-preset and device-button commands. An update handler serves a
// whole group of controls and tells the value label from its neighbours by the command id.
// Commands store the new value in the application object first, then refresh the view or the
// controls, whose update handlers read it back. Threshold changes meet in SetMagnitudeThreshold,
// which keeps the range. The device-button commands for a single button act on m_contextButton.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
using namespace scheme_slot;

// The assign and label commands are a base plus the preset's index. The menu adds the index and
// the handlers subtract it again, so each base needs five consecutive ids: 36216 assigns preset 2.
constexpr UINT kFirstAssignPreset = 36214, kFirstLabelPreset = 36301, kDelayOptions = 32860;
constexpr int kDelayPresets = 5;

// Either sign is enough: the pointer of the search dialog or a running delay finder.
bool DelayMeasurementRunning(CKaApp& app) { return app.m_pAutoDelayDlg || app.m_pPeers->IsDelayFinderRunning(); }

CKaView* View() { return CKaView::GetView(); }

bool ThresholdApplies(const CKaApp& app) { return (app.ShowsRta() || app.IsTransferMode()) && !app.m_bImpulse; }
}  // namespace

// --- Update handlers ---------------------------------------------------------

void CMainFrame::OnUpdateSmoothing(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  // Only 1555 is the value label; the group's other controls stay enabled in every mode.
  if (ui->m_nID != 1555) {
    ui->Enable(TRUE);
    return;
  }
  CKaInput* live = app->m_pInputs[0];
  // The value needs a valid first input and a transfer measurement that is neither paused nor in
  // impulse mode. Its text is set even while it is disabled.
  ui->Enable(live && live->IsValid() && app->IsTransferMode() && !app->m_bImpulse && !app->m_bPaused);
  static const char* const kNames[] = {"None", "3 Pt", "5 Pt", "7 Pt", "9 Pt"};
  const int type = app->m_smoothingType;
  // Type 2 reads "5 Pt"; a type outside 0 to 4 leaves the label empty.
  SetControlText(ui, type >= 0 && type <= 4 ? kNames[type] : "");
}

void CMainFrame::OnUpdateWeighting(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  const bool spectrumLog = app->IsTimedActive(3);
  if (ui->m_nID != 1622) {
    ui->Enable(!spectrumLog);
    return;
  }
  // While timed measurement 3 is active the label reads "None" whatever weighting is chosen, and
  // the group's other controls are disabled.
  CString name = spectrumLog ? CString() : app->AppliedWeightingName(app->IsTransferMode());
  SetControlText(ui, name.IsEmpty() ? "None" : static_cast<LPCTSTR>(name));
}

// Impulse is tested first, so it wins when transfer mode is set as well. An index outside its
// table gives an empty text.
CString CMainFrame::ScaleText() const {
  CKaApp* app = App();
  if (!app) return CString();
  CString text;
  if (app->m_bImpulse) {
    static const char* const kStyles[] = {"Lin", "Abs", "Log", "ETC"};
    // m_yStyle counts from one, so 1 is "Lin" and 4 is "ETC". m_xScale below counts from zero.
    if (app->m_yStyle >= 1 && app->m_yStyle <= 4) text = kStyles[app->m_yStyle - 1];
  } else if (app->IsTransferMode()) {
    // Adding 0.5 rounds to the nearest percent. A threshold of 0.29 times 100 comes out slightly
    // below 29 in binary and would read "28 %" if it were merely cut off.
    if (app->m_cohThreshold > 0)
      text.Format("%d %%", static_cast<int>(app->m_cohThreshold * 100.0 + 0.5));
    else
      text = "Off";
  } else {
    static const char* const kScales[] = {"Log", "Lin", "Oct", "1/3", "1/6", "1/12", "1/24"};
    if (app->m_xScale >= 0 && app->m_xScale <= 6) text = kScales[app->m_xScale];
  }
  return text;
}

void CMainFrame::OnUpdateScale(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  // Timed measurements 1 and 3 lock the scale, except for the value labels in impulse mode.
  const bool timedLock = app->IsTimedActive(3) || app->IsTimedActive(1);
  const bool spectrumScale = app->IsSpectrumMode() && !app->m_bNcMode;
  const bool anyMode = spectrumScale || app->IsTransferMode() || app->m_bImpulse;
  switch (ui->m_nID) {
    case 1554:
      ui->Enable(TRUE);
      SetControlText(ui, app->IsTransferMode() && !app->m_bImpulse ? "Coh Th" : "Scale");
      return;
    case 1653:
      ui->Enable(TRUE);
      SetControlText(ui, "View");
      return;
    case 1551:
    case 1654:
      // Impulse mode depends on the delay search alone. In transfer mode without impulse neither
      // branch applies, so only the text is set.
      if (app->m_bImpulse)
        ui->Enable(!DelayMeasurementRunning(*app));
      else if (!app->IsTransferMode())
        ui->Enable(anyMode && !app->m_bPowerComparatorMode && !timedLock);
      SetControlText(ui, ScaleText());
      return;
    default:  // the arrows
      ui->Enable(anyMode && !app->m_bPowerComparatorMode && !timedLock);
  }
}

void CMainFrame::OnUpdateShift(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  const int active = app->GetActiveRef();
  // The index is checked against the 17 traces before use. An active reference without a trace
  // still enables the group but shows no shift.
  CKaTrace* trace = active >= 0 && active < 17 ? app->m_pTraces[active] : nullptr;
  ui->Enable(active >= 0);
  if (ui->m_nID != 1547) return;
  CString text;
  // The format writes a sign for positive shifts too, so 3 reads "+3.0".
  if (active >= 0 && trace) text = readout::Format("%+.1f", static_cast<double>(trace->offset)).c_str();
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateThreshold(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(ThresholdApplies(*app));
  if (ui->m_nID != bar_id::kThresholdValue) return;
  CString text;
  if (app->m_atPercent == 0)
    text = "Off";
  else
    text.Format("%d %%", app->m_atPercent);
  SetControlText(ui, text);
  // Done from the value label's update only, so the below-threshold colours follow the measurement
  // without a separate notification.
  UpdateLiveTraceColor();
}

void CMainFrame::OnUpdateTimeWindow(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  // 0xFFFF in m_fftsize0 stands for no fixed size. It turns the caption off, and outside impulse
  // mode the other controls as well.
  const bool fixedSize = app->m_fftsize0 != 0xFFFF;
  if (ui->m_nID == bar_id::kTimeWindowCaption) {
    const bool on =
        app->m_bRunning && app->IsTransferMode() && app->m_bTimeWindowing && fixedSize && !app->m_bImpulse;
    ui->Enable(on);
    const COLORREF color = on ? SchemeColor(kTimeWindow) : Dimmed(SchemeColor(kTimeWindow));
    CBarButton* caption = RightControl(bar_id::kTimeWindowCaption);
    CKaView* view = View();
    // While the view is busy the caption is left alone. Its stored colour then still differs, so a
    // later update finds the change again and draws it.
    if (caption && caption->m_textColor != color && !(view && view->busy)) {
      caption->m_textColor = color;
      InvalidateControl(caption, FALSE);
    }
    return;
  }
  ui->Enable((fixedSize && app->IsTransferMode()) || app->m_bImpulse);
  if (ui->m_nID != bar_id::kTimeWindowValue) return;
  CString text;
  text.Format("%.1f ms", app->m_timeWindow);
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateSpectrographRange(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(app->ShowsSpectrograph());
  if (ui->m_nID != 1440) return;
  CString text;
  // The calibration offset shifts both ends, the higher one first: 0 and -60 with an offset of 94
  // read "94 to 34 dB".
  text = (readout::Format("%.0f", static_cast<double>(app->m_dynamicMax + app->m_engDB)) + " to " +
          readout::Format("%.0f dB", static_cast<double>(app->m_dynamicMin + app->m_engDB)))
             .c_str();
  SetControlText(ui, text);
}

void CMainFrame::OnUpdateDelayGroup(CCmdUI* ui) {
  CKaApp* app = App();
  // Without an application object the group is disabled, whereas the other handlers return and
  // change nothing.
  ui->Enable(app && !DelayMeasurementRunning(*app) && !app->m_bPaused);
}

void CMainFrame::OnUpdateChannelLabel(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(app->m_bRunning && !app->m_bImpulse);
  // Both labels are enabled alike; only their colouring tells which input is active.
  ColorChannelLabel(ui->m_nID == bar_id::kActive1 ? 1 : 0);
}

// The box under the active input stands in its trace colour, its word in the plot colour; the other box
// (and both while the inputs are not measured) is all plot colour, so that "Active" reads under the active
// input only.
void CMainFrame::ColorChannelLabel(int channel) {
  CKaApp* app = App();
  CBarButton* label = RightControl(channel ? bar_id::kActive1 : bar_id::kActive0);
  if (!app || !label) return;
  const bool active = app->m_bRunning && !app->m_bImpulse && app->m_liveChannel == channel;
  const COLORREF plot = SchemeColor(kPlot);
  const COLORREF background = active ? SchemeColor(channel ? kTrace1 : kTrace0) : plot;
  // This runs on each update of the label, so it stops here when the colours already match and
  // saves a repaint.
  if (label->m_background == background && label->m_textColor == plot) return;
  SetButtonColors(label, m_shadow, m_highlight, background, background, plot);
  InvalidateControl(label, FALSE);
}

void CMainFrame::OnUpdateDelayPreset(CCmdUI* ui) {
  CKaApp* app = App();
  if (!app) return;
  ui->Enable(!DelayMeasurementRunning(*app));
  // The value ids must lie above the lamp ids for this test to separate them. The id is used as an
  // index without a further check, so the handler may be bound only to the ids of existing
  // presets.
  if (ui->m_nID >= bar_id::kFirstDelayPresetValue) {
    const CDelayPreset& preset = app->m_delayPresets[ui->m_nID - bar_id::kFirstDelayPresetValue];
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(preset.m_time));
    SetControlText(ui, text);
    return;
  }
  const CDelayPreset& preset = app->m_delayPresets[ui->m_nID - bar_id::kFirstDelayPresetLamp];
  if (CBarButton* lamp = Control(kImpulseBar, ui->m_nID)) lamp->SetLit(preset.m_bShown != 0);
}

// --- Magnitude threshold -------------------------------------------------------

void CMainFrame::SetMagnitudeThreshold(int percent) {
  CKaApp* app = App();
  if (!app) return;
  // Values are clamped, so 150 becomes 100 and -5 becomes 0. The steps below depend on the value
  // being stored first: calibration is recalculated, the controls are updated, and the view's
  // averages are reset last.
  app->m_atPercent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
  app->RecalcCalibration();
  UpdateAllControls();
  if (CKaView* view = View()) view->resetAverages();
}

void CMainFrame::OnThresholdUp() {
  CKaApp* app = App();
  // At the limit nothing is called. Clamping alone would keep the value at 100 but still reset the
  // averages.
  if (app && app->m_atPercent < 100) SetMagnitudeThreshold(app->m_atPercent + 1);
}

void CMainFrame::OnThresholdDown() {
  CKaApp* app = App();
  if (app && app->m_atPercent > 0) SetMagnitudeThreshold(app->m_atPercent - 1);
}

void CMainFrame::OnThresholdValue() {
  CKaApp* app = App();
  float value = app ? static_cast<float>(app->m_atPercent) : 0.0f;
  // The fraction is dropped, so 12.9 sets 12. When AskNumber returns false the threshold and the
  // averages stay as they are.
  if (app && AskNumber("Mag Th", &value)) SetMagnitudeThreshold(static_cast<int>(value));
}

// --- Delay presets -------------------------------------------------------------

void CMainFrame::OnDelayPresetLamp(UINT id) {
  CKaApp* app = App();
  if (!app) return;
  CDelayPreset& preset = app->m_delayPresets[id - bar_id::kFirstDelayPresetLamp];
  // Only the flag changes here; the lamp itself is lit from it in OnUpdateDelayPreset.
  preset.m_bShown = !preset.m_bShown;
  if (CKaView* view = View()) {
    view->Update(1);
    view->refreshCompareDelays();
  }
  UpdateAllControls();
}

// Returns the number of items in the menu, or 0 without a menu or for an index outside 0 to 4. An
// empty menu for preset 2 gets ids 36216, 36303 and 32860 with a locked cursor and returns 3;
// without one the first is left out and it returns 2.
int CMainFrame::FillDelayPresetMenu(CMenu* menu, int n, BOOL lockedCursor) {
  if (!menu || n < 0 || n >= kDelayPresets) return 0;
  if (lockedCursor) {
    char text[64];
    // Presets 0 to 4 belong to the keys F6 to F10.
    std::snprintf(text, sizeof text, "Assign Locked Cursor Time To F%d", 6 + n);
    menu->AppendMenu(MF_STRING, kFirstAssignPreset + static_cast<UINT>(n), text);
  }
  menu->AppendMenu(MF_STRING, kFirstLabelPreset + static_cast<UINT>(n), "Label This Delay...");
  menu->AppendMenu(MF_STRING, kDelayOptions, "Delay Options...");
  return static_cast<int>(menu->GetMenuItemCount());
}

void CMainFrame::OnDelayPresetValue(UINT id) {
  const int n = static_cast<int>(id - bar_id::kFirstDelayPresetValue);
  double locked = 0;
  const BOOL hasLocked = LockedCursorTime(&locked);
  // The time read here only decides whether the assign item is offered; OnAssignDelayPreset reads
  // it again. The lambda refers to local variables, so it must run before this method returns.
  TrackAtCursor([&](CMenu* menu) { FillDelayPresetMenu(menu, n, hasLocked); });
}

// Returns 1 when the time is stored. A bad index gives 0 silently, and a time out of range gives 0
// after a message, with the preset unchanged in both cases.
int CMainFrame::AssignDelayPreset(int n, double ms) {
  CKaApp* app = App();
  if (!app || n < 0 || n >= kDelayPresets) return 0;
  if (!CDelayPreset::InRange(ms)) {
    char text[96];
    std::snprintf(text, sizeof text, "The delay time must be at least 0 ms, and at most %d ms.",
                  static_cast<int>(CDelayPreset::kLongestMs));
    app->AppMessageBox(text);
    return 0;
  }
  // Two decimals, as the preset shows them.
  CDelayPreset& preset = app->m_delayPresets[n];
  preset.m_time = RoundDelay(ms);
  // Assigning also switches the preset on, so the new time shows without a click on its lamp.
  preset.m_bShown = 1;
  if (CKaView* view = View()) {
    view->Update(1);
    view->refreshCompareDelays();
  }
  UpdateAllControls();
  return 1;
}

void CMainFrame::OnAssignDelayPreset(UINT id) {
  double locked = 0;
  // If the cursor is no longer locked when the command arrives, nothing is assigned.
  if (LockedCursorTime(&locked)) AssignDelayPreset(static_cast<int>(id - kFirstAssignPreset), locked);
}

void CMainFrame::OnLabelDelayPreset(UINT id) {
  CKaApp* app = App();
  const int n = static_cast<int>(id - kFirstLabelPreset);
  if (!app || n < 0 || n >= kDelayPresets) return;
  CStringDlg dialog(this);
  dialog.m_caption = "Label";
  dialog.m_text = app->m_delayPresets[n].m_label;
  if (dialog.DoModal() != IDOK) return;
  app->m_delayPresets[n].m_label = dialog.m_text;
  // The time and the shown flag are unchanged, so the view's Update call used by the other preset
  // commands is not needed.
  if (CKaView* view = View()) view->refreshCompareDelays();
}

// --- Device-bar context commands ---------------------------------------------

void CMainFrame::OnConfigureButtonDevice() {
  // An index outside the device bar means that no button was chosen, and the command does nothing.
  if (m_contextButton < 0 || m_contextButton >= kDeviceButtons || !m_pHosts) return;
  m_pHosts->ConfigureButtonDevice(m_contextButton, m_hWnd);
}

void CMainFrame::OnEditDeviceButton() {
  CKaApp* app = App();
  if (!app || m_contextButton < 0 || m_contextButton >= kDeviceButtons) return;
  // The flag stays set for as long as the assign dialog runs.
  app->m_bBusy = 1;
  AssignDeviceButton(m_contextButton);
  app->m_bBusy = 0;
}

void CMainFrame::OnRemoveButtonDevice() {
  DeviceBarButton* buttons = m_pHosts ? m_pHosts->DeviceButtons() : nullptr;
  if (!buttons || m_contextButton < 0 || m_contextButton >= kDeviceButtons) return;
  buttons[m_contextButton].Clear();
  // The buttons are validated after the clearing, so that the check sees the emptied button.
  ValidateDeviceButtons();
}

void CMainFrame::OnClearDeviceButtons() {
  DeviceBarButton* buttons = m_pHosts ? m_pHosts->DeviceButtons() : nullptr;
  if (!buttons) return;
  // All buttons are cleared first and then validated once together.
  for (int i = 0; i < kDeviceButtons; ++i) buttons[i].Clear();
  ValidateDeviceButtons();
}
