// The readouts of the bars: texts and colours of the reference, weighting,
// delay, locator, scale, threshold and generator labels.
#include "MainFrame.h"

#include "DelayUnits.h"
#include "KaApp.h"
#include "MainFrameHosts.h"
#include "SchemeSlots.h"

#include <CBarButton.h>
#include <CBarLabel.h>
#include <CBarLevel.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstring>

namespace {
// Fills the bar labels with text and colour taken from the application object's state. Text goes
// through SetBarText, which leaves a control alone when it already shows the wanted text, so the
// frequent command updates cause no needless painting. The reference and weighting labels share
// the colour from ActiveGroupColor, and the scale and average labels share the one from
// LiveModeColor. Status and progress of the delay search go to its dialog while that has a window,
// and to the right bar otherwise. AddCommentToList stands apart and works only on the list it is
// given.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
using namespace scheme_slot;

constexpr UINT kAutoDelayStatus = 1499;
constexpr UINT kAutoDelayProgress = 1501;

// The dialog of the automatic delay search while it is open (null otherwise).
HWND AutoDelayDialog() {
  CKaApp* app = App();
  CWnd* dialog = app ? reinterpret_cast<CWnd*>(app->m_pAutoDelayDlg) : nullptr;
  // A dialog object whose window does not exist counts as closed, so the callers then write to the
  // right bar.
  return dialog && ::IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : nullptr;
}

// Whether a control shows exactly `text`. The update of the commands asks this for every readout
// several times a second: the current text is read with one WM_GETTEXT into a buffer one character
// longer than `text`, so a longer text shows as a difference without being read whole.
bool ShowsText(CWnd* control, const char* text) {
  const size_t length = std::strlen(text);
  char shown[256];
  // The two extra places hold the one character more and the terminating null. Texts of up to 254
  // characters take the fast path; a longer one is compared through a CString.
  if (length + 2 > sizeof shown) {
    CString current;
    control->GetWindowText(current);
    return std::strcmp(current, text) == 0;
  }
  // For "Off" the count is 5, so at most 4 characters arrive. A control showing "Offset" returns
  // 4, which differs from 3, and the texts count as different.
  const int copied = ::GetWindowTextA(control->m_hWnd, shown, static_cast<int>(length + 2));
  return static_cast<size_t>(copied) == length && std::memcmp(shown, text, length) == 0;
}
}  // namespace

// A missing control, or one without a window yet, is passed over. Null text is treated as empty.
// With force the text is set and repainted even when it is unchanged.
void CMainFrame::SetBarText(int bar, UINT id, LPCTSTR text, BOOL force) {
  CBarButton* control = Control(bar, id);
  if (!control || !control->m_hWnd) return;
  if (!force && ShowsText(control, text ? text : "")) return;
  if (control->m_transparent && dynamic_cast<CBarLabel*>(control)) {
    // A transparent label shows the bar through it: clear the old text first.
    control->SetWindowText("");
    // The label's rectangle is converted from screen to bar coordinates, and UpdateWindow makes
    // the bar paint there at once. This has to come before the new text is set, or the old
    // characters would stay visible behind it.
    RECT r;
    ::GetWindowRect(control->m_hWnd, &r);
    ::MapWindowPoints(nullptr, m_bars[bar].m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    ::InvalidateRect(m_bars[bar].m_hWnd, &r, TRUE);
    ::UpdateWindow(m_bars[bar].m_hWnd);
  }
  control->SetWindowText(text ? text : "");
  control->Invalidate(FALSE);
}

// True guarantees both an application object and a group from 0 to 4. ActiveGroupColor and
// SetRefLabel rely on that when they use m_refGroup without a check of their own.
bool CMainFrame::NamesActiveGroup() {
  CKaApp* app = App();
  return app && !app->ShowsOnlyHistory() && app->m_refGroup >= 0 && app->m_refGroup <= 4;
}

COLORREF CMainFrame::ActiveGroupColor() {
  return NamesActiveGroup() ? SchemeColor(kRefA + App()->m_refGroup) : SchemeColor(kGrid);
}

// The label joins the group letter and the register counted from one: group 1 with register 2
// selected reads "B3". When no group is named, the label is emptied and both controls take the
// grid colour.
void CMainFrame::SetRefLabel(LPCTSTR comment) {
  CKaApp* app = App();
  if (!app) return;
  char label[16] = "";
  if (NamesActiveGroup())
    std::snprintf(label, sizeof label, "%c%d", 'A' + app->m_refGroup, CurrentRefRegister(app->m_refGroup) + 1);
  SetBarText(kBottomBar, bar_id::kRefComment, comment, FALSE);
  SetBarText(kBottomBar, bar_id::kRefLabel, label, FALSE);
  const COLORREF color = ActiveGroupColor();
  for (UINT id : {bar_id::kRefComment, bar_id::kRefLabel}) {
    CBarButton* control = Control(kBottomBar, id);
    SetButtonSchemeColor(control, color);
    if (control && control->m_hWnd) control->UpdateWindow();
  }
}

// Recolours the two reference labels without touching their texts. Unlike SetRefLabel it only
// invalidates them, so they are painted with the next paint message.
void CMainFrame::ColorActiveReference() {
  const COLORREF color = ActiveGroupColor();
  for (UINT id : {bar_id::kRefComment, bar_id::kRefLabel}) {
    CBarButton* control = Control(kBottomBar, id);
    SetButtonSchemeColor(control, color);
    if (control && control->m_hWnd) control->Invalidate();
  }
}

void CMainFrame::SetWeightingLabel(LPCTSTR name) {
  if (!App()) return;
  CString text;
  text.Format("Wt: %s", name ? name : "");
  SetBarText(kBottomBar, bar_id::kWeightLabel, text, FALSE);
  ColorWeightingLabel();
}

void CMainFrame::ColorWeightingLabel() {
  if (!App()) return;
  SetButtonSchemeColor(Control(kBottomBar, bar_id::kWeightLabel), ActiveGroupColor());
}

void CMainFrame::UpdateDelayReadout() {
  CKaApp* app = App();
  if (!app) return;
  // Channel 0 gives the first trace colour, and another value gives the second.
  SetButtonSchemeColor(Control(kRightBar, bar_id::kDelayValue),
                       SchemeColor(app->m_delayChannel != 0 ? kTrace1 : kTrace0));
  const std::string text = DelayDistanceText(app->m_delayTime, app->m_speedOfSound, app->m_bUnitsInFeet != 0);
  SetBarText(kRightBar, bar_id::kDelayValue, text.c_str(), FALSE);
}

void CMainFrame::ShowDevicePanel(BOOL show) {
  CKaApp* app = App();
  // In linear transfer mode the panel is neither shown nor hidden here. While zoomed it is hidden
  // even when show is TRUE.
  if (m_pHosts && app && !app->m_bLinearTransfer) m_pHosts->ShowPanel(show && !app->m_bZoomed);
}

void CMainFrame::SetEqStatus() {
  CKaApp* app = App();
  if (m_bAccelSwapped || !m_pHosts || !app || app->m_bLinearTransfer) return;
  _log(128, "frame::SetEqStatus\n");
  m_pHosts->UpdatePanel();
}

void CMainFrame::SetDelayStatusText(LPCTSTR text) {
  // An open dialog takes the text alone: the bar stays unchanged even if the dialog lacks the
  // status item.
  if (HWND dialog = AutoDelayDialog()) {
    if (HWND item = ::GetDlgItem(dialog, kAutoDelayStatus)) ::SetWindowTextA(item, text);
    return;
  }
  SetBarText(kRightBar, bar_id::kLocatorText, text, FALSE);
  // Null or empty text hides the label, so clearing the status also removes it from the bar.
  if (CBarButton* label = Control(kRightBar, bar_id::kLocatorText))
    label->ShowWindow(text && text[0] ? SW_SHOW : SW_HIDE);
}

void CMainFrame::SetDelayProgress(int percent, BOOL show) {
  if (HWND dialog = AutoDelayDialog()) {
    if (HWND item = ::GetDlgItem(dialog, kAutoDelayProgress)) {
      ::SendMessageA(item, PBM_SETPOS, static_cast<WPARAM>(percent), 0);
      ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
    }
    return;
  }
  if (auto* level = dynamic_cast<CBarLevel*>(Control(kRightBar, bar_id::kProgress))) {
    level->SetLevel(percent);
    level->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void CMainFrame::SetLocatorButtonText(BOOL idle) {
  CBarButton* start = Control(kRightBar, bar_id::kLocatorStart);
  if (!start) return;
  SetBarText(kRightBar, bar_id::kLocatorStart, idle ? "Start" : "Stop", FALSE);
  start->SetLit(!idle);
}

// Transfer mode outside impulse has one colour for both channels. The scale labels get their own
// there because they show the coherence threshold in that mode. Otherwise the colour follows the
// live channel.
COLORREF CMainFrame::LiveModeColor(BOOL forScale) const {
  CKaApp* app = App();
  if (!app) return 0;
  if (app->IsTransferMode() && !app->m_bImpulse) return SchemeColor(forScale ? kLowCoherence : kTransfer);
  return SchemeColor(app->m_liveChannel ? kTrace1 : kTrace0);
}

void CMainFrame::UpdateScaleLabelColors() {
  COLORREF color = LiveModeColor(TRUE);
  for (UINT id : {bar_id::kScaleValue, bar_id::kImpulseScaleValue}) {
    CBarButton* label = Control(kRightBar, id);
    SetButtonSchemeColor(label, color);
    if (label && label->m_hWnd) label->UpdateWindow();
  }
}

void CMainFrame::SetSelectedChannel(int channel) {
  CKaApp* app = App();
  if (!app) return;
  // Stored before the colouring below, since LiveModeColor reads m_liveChannel. A nonzero channel
  // becomes 1.
  app->m_liveChannel = static_cast<short>(channel ? 1 : 0);
  CBarButton* average = Control(kRightBar, bar_id::kAverageValue);
  SetButtonSchemeColor(average, LiveModeColor(FALSE));
  if (average && average->m_hWnd) average->UpdateWindow();
  UpdateScaleLabelColors();
}

void CMainFrame::UpdateLiveTraceColor() {
  CKaApp* app = App();
  if (!app) return;
  COLORREF live = SchemeColor(TransferInputsSwapped() ? kTrace0 : kTrace1);
  COLORREF plot = SchemeColor(kPlot);
  CBarButton* label = Control(kRightBar, bar_id::kThresholdValue);
  if (label) {
    // The label is inverted, plot colour on live colour, only while measuring with a threshold
    // above 0 and a last frame that stayed below it.
    bool belowThreshold = app->m_bRunning && app->m_atPercent > 0 && LastFrameBelowThreshold();
    COLORREF text = belowThreshold ? plot : live;
    COLORREF background = belowThreshold ? live : plot;
    // OnUpdateThreshold calls this repeatedly, so the label is redrawn only when its text colour
    // changes. Otherwise just the background fields are brought up to date.
    if (label->m_textColor != text) {
      SetButtonColors(label, m_shadow, m_highlight, background, background, text);
      InvalidateControl(label, TRUE);
    } else {
      label->m_background = label->m_shadeTop = label->m_shadeBottom = background;
    }
  }
  ChangeLiveMarkerColor(live);
}

void CMainFrame::UpdateGeneratorLevelText() {
  CKaApp* app = App();
  if (!app) return;
  double level;
  switch (app->m_genType) {
    case 0: level = app->m_pinkLevel; break;
    case 4: level = app->m_pinkSyncLevel; break;
    case 5: level = app->m_pinkSweepLevel; break;
    case 6: level = app->m_redSyncLevel; break;
    case 7: level = app->m_redSweepLevel; break;
    // Types without a case of their own, such as 1 to 3, show the tone level.
    default: level = app->m_toneLevel; break;
  }
  char text[32];
  // A level of -12.7 reads "-12 dB".
  std::snprintf(text, sizeof text, "%d dB", static_cast<int>(level));  // towards zero
  SetBarText(kRightBar, bar_id::kGeneratorLevel, text, FALSE);
}

// Keeps the list with the newest comment first and without a second copy of a known one. Empty
// text and the three placeholder texts are refused with 0; otherwise the result is 1. The list
// needs at least one entry, because its front is written on each accepted call.
int AddCommentToList(CString* list, int size, const char* text) {
  if (!text || !text[0] || std::strcmp(text, "<No Comment>") == 0 ||
      std::strcmp(text, "< No reference register selected >") == 0 ||
      std::strcmp(text, "< No reference trace stored >") == 0)
    return 0;
  int found = -1;
  for (int i = 0; i < size && found < 0; ++i)
    if (list[i] == text) found = i;
  if (found < 0) {
    // The first empty entry goes, else the last one.
    found = size - 1;
    // The entry at found is overwritten by the shift, so an empty one is used up before a comment
    // is lost. Adding D to A, empty, C gives D, A, C; adding D to a full A, B, C gives D, A, B.
    for (int i = 0; i < size; ++i)
      if (list[i].IsEmpty()) {
        found = i;
        break;
      }
  }
  // Only the entries in front of found move back by one. Adding C again to A, B, C therefore gives
  // C, A, B, and text already at the front moves nothing.
  for (int i = found; i > 0; --i) list[i] = list[i - 1];
  list[0] = text;
  return 1;
}
