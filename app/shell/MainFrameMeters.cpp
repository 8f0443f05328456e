// The display controls on the bars: the level meter of the right bar with the
// level readout, and the lights of the reference registers on the bottom bar.
#include "MainFrame.h"

#include "KaApp.h"
#include "SchemeSlots.h"

#include <CBarButton.h>
#include <afx/COleDispatchException.h>
#include <kainput.h>
#include <readout_number.h>
#include <safe_log.h>
#include <spl_meter.h>
#include <tqlog.h>
#include <win32/crt.h>

#include <cmath>
#include <cstdio>

namespace {
// Drives the level meter and its readout on the right bar and the reference lamps on the bottom
// bar. BindDisplayControls attaches the controls to their bars; until then the setters do nothing.
// UpdateLevelMeters takes the levels of both channels, passes them to the meter, has
// ColorLevelReadout colour the labels and then writes the text for the live channel. A level equal
// to MeterFloor means that there is nothing to show, which is how ClearLevelMeters empties the
// meter through the same path.
CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }
using namespace scheme_slot;
// Also the number of thresholds that callers of SetMeterThresholds must supply.
constexpr int kMeterLights = 13;
}  // namespace

// Controls that already have a window are skipped, so the call may be repeated for the same bar.
void CMainFrame::BindDisplayControls(int bar) {
  if (bar == kRightBar && !m_meter.m_hWnd) m_meter.AttachControlSite(&m_bars[bar], kLevelMeter);
  if (bar == kBottomBar)
    for (int i = 0; i < kRefLights; ++i)
      if (!m_lights[i].m_hWnd) m_lights[i].AttachControlSite(&m_bars[bar], kFirstRefLight + i);
}

void CMainFrame::DetachDisplayControls() {
  if (m_meter.m_hWnd) m_meter.Detach();
  for (CTqlamp& light : m_lights)
    if (light.m_hWnd) light.Detach();
}

void CMainFrame::SetMeterTexture(HBITMAP texture, COLORREF solid) {
  if (!m_meter.m_hWnd) return;
  // A null texture is passed on as well, to take away an earlier one; the solid colour is needed
  // only then.
  m_meter.SetBitmap(texture);
  if (!texture) m_meter.SetBackColor(solid);
}

void CMainFrame::ApplyMeterScheme(COLORREF back, COLORREF fore, COLORREF meterBack, COLORREF highlight,
                                  COLORREF shadow) {
  if (!m_meter.m_hWnd) return;
  m_meter.SetBackColor(back);
  m_meter.SetForeColor(fore);
  m_meter.SetMeterBackColor(meterBack);
  m_meter.SetHighlightColor(highlight);
  m_meter.SetShadowColor(shadow);
}

// Adds the meter's position in the bar to the bar's texture offset: 20 pixels in a bar with offset
// 600 gives 620. It has to run again whenever the bar's offset changes, as RecalcBarLayout does.
void CMainFrame::SetMeterBitmapOffsets() {
  if (!m_meter.m_hWnd || !m_bars[kRightBar].m_hWnd) return;
  RECT r;
  ::GetWindowRect(m_meter.m_hWnd, &r);
  ::MapWindowPoints(nullptr, m_bars[kRightBar].m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  m_meter.SetBitmapOffsets(static_cast<short>(r.left + m_bars[kRightBar].m_offsetX),
                           static_cast<short>(r.top + m_bars[kRightBar].m_offsetY));
}

void CMainFrame::SetMeterPeak() {
  CKaApp* app = App();
  if (!m_meter.m_hWnd || !app) return;
  m_meter.SetPeakDuration(app->m_meterPeakDuration);
  m_meter.SetShowPeak(TRUE);
}

void CMainFrame::SetMeterShowValue() {
  CKaApp* app = App();
  if (m_meter.m_hWnd && app) m_meter.SetShowText(app->m_bMeterShowValue);
}

void CMainFrame::SetMeterColors(COLORREF left, COLORREF right) {
  if (m_meter.m_hWnd) m_meter.SetMeterColor(left, right);
}

void CMainFrame::SetMeterBevels(short first, short second) {
  // The control receives the two values in reverse order: SetMeterBevels(1, 3) becomes
  // SetBevels(3, 1).
  if (m_meter.m_hWnd) m_meter.SetBevels(second, first);
}

void CMainFrame::SetMeterThresholds(const short* thresholds, short yellow, short red) {
  if (!m_meter.m_hWnd) return;
  short reversed[kMeterLights];
  // Turns the order round, so thresholds[12] becomes the first value for the control and
  // thresholds[0] the last. The yellow and red arguments are passed on unchanged.
  for (int i = 0; i < kMeterLights; ++i) reversed[i] = thresholds[kMeterLights - 1 - i];
  m_meter.SetNumAndThresholds(kMeterLights, reversed, yellow, red);
}

// One below the negated full scale: 90 gives -91. Other methods compare levels with this result by
// exact equality, so the floor must be obtained from here and not computed separately.
double CMainFrame::MeterFloor() const {
  CKaApp* app = App();
  return app ? -static_cast<double>(app->m_fullScaleDb) - 1.0 : -1.0;
}

void CMainFrame::ClearLevelMeters() {
  double floor = MeterFloor();
  UpdateLevelMeters(floor, floor);
}

void CMainFrame::SetLevelMeters(double level0, double level1) { UpdateLevelMeters(level0, level1); }

// Returns whether the labels show an alarm, which the caller passes on when it writes their texts.
bool CMainFrame::ColorLevelReadout() {
  CKaApp* app = App();
  if (!app) return false;
  // The alarm colours of the readout, blinking with the seconds when asked to.
  bool shortAlarm = false, longAlarm = false;
  SplAlarms(&shortAlarm, &longAlarm);
  // Alarms count only while the analysis is running; otherwise the labels take the live channel's
  // colour.
  const bool alarm = app->m_bRunning && (shortAlarm || longAlarm);
  CBarButton* text = Control(kRightBar, bar_id::kSplText);
  CBarButton* type = Control(kRightBar, bar_id::kSplType);
  if (alarm) {
    // When both alarms are on, the short one decides the colour.
    COLORREF plot = SchemeColor(kPlot), alarmColor = SchemeColor(shortAlarm ? kShortAlarm : kLongAlarm);
    // In odd seconds text and background change places. This applies to whichever alarm colour was
    // chosen.
    if (app->m_bAlarmShortBlink && (w32_time(nullptr) & 1)) std::swap(plot, alarmColor);
    // Colours are set only where they differ, so a steady alarm does not repaint the labels at
    // each level update.
    for (CBarButton* label : {text, type})
      if (label && (label->m_textColor != plot || label->m_background != alarmColor)) {
        SetButtonColors(label, m_shadow, m_highlight, alarmColor, alarmColor, plot);
        InvalidateControl(label, TRUE);
      }
  } else {
    COLORREF live = SchemeColor(app->m_liveChannel ? kTrace1 : kTrace0);
    SetButtonSchemeColor(text, live);
    SetButtonSchemeColor(type, live);
  }
  return alarm;
}

void CMainFrame::UpdateLevelMeters(double level0, double level1) {
  CKaApp* app = App();
  if (!app) return;
  const double floor = MeterFloor();

  if (m_meter.m_hWnd) {
    // The first level alone decides whether this is a clearing call.
    if (level0 != floor) {
      // The meter takes whole numbers and the conversion cuts toward zero: -12.7 becomes -12.
      m_meter.SetValues(static_cast<short>(level0), static_cast<short>(level1));
    } else {
      // One below the first meter level: with -60 there, both channels are set to -61. The held
      // peak is cleared as well, or it would stay visible.
      short bottom = static_cast<short>(app->m_meterLevel[0] - 1);
      m_meter.SetValues(bottom, bottom);
      m_meter.ClearPeak();
    }
    m_meter.UpdateWindow();
  }
  if (level0 == floor)
    if (CSplMeter* spl = app->SplMeter()) spl->ResetPeakHold();

  const bool alarm = ColorLevelReadout();

  const int channel = app->m_liveChannel ? 1 : 0;
  const double value = channel ? level1 : level0;
  // A clearing call goes on even when calibrated, so that the old text is removed.
  if (value != floor && app->IsEngCalibrated()) return;  // the view writes the calibrated readout

  // Stays empty for a clearing call, which empties both labels below.
  char readout[64] = "";
  if (value != floor) {
    CKaInput* live = app->m_pInputs[0];
    short peaks[2] = {0, 0};
    double ratio = 0;
    // The sources are tried in a fixed order: power ratio, clipping of the live input, held peak,
    // and finally the plain level. If no ratio can be had, the others still apply.
    if (app->m_bPowerComparatorMode && PowerRatio(channel, &ratio)) {
      // A ratio of 0.5 reads "-3.0 dB" or "50 %"; the percentage is cut to a whole number.
      if (app->m_powerDisplayType)
        std::snprintf(readout, sizeof readout, "%s", readout::Format("%.1f dB", 10.0 * safeLog10(ratio)).c_str());
      else
        std::snprintf(readout, sizeof readout, "%d %%", static_cast<int>(ratio * 100.0));
    } else if (live && live->clip[channel]) {
      std::snprintf(readout, sizeof readout, "Clip");
    } else if (app->m_bMeterPeakHold && m_meter.m_hWnd && m_meter.GetPeaks(&peaks[0], &peaks[1])) {
      // A held peak of 0 is full scale and is therefore reported as clipping.
      if (peaks[channel] == 0)
        std::snprintf(readout, sizeof readout, "Clip");
      else
        std::snprintf(readout, sizeof readout, "%d dB", peaks[channel]);
    } else {
      std::snprintf(readout, sizeof readout, "%s", readout::Format("%.1f dB", value).c_str());
    }
    // Stores the level itself, even when the text shows a ratio, a peak or "Clip".
    StoreShownLevel(value);
  }
  SetBarText(kRightBar, bar_id::kSplText, readout, alarm);
  const char* typeText = "";
  if (readout[0]) typeText = app->m_bPowerComparatorMode ? "Power Comparator" : "Full Scale";
  SetBarText(kRightBar, bar_id::kSplType, typeText, alarm);
}

void CMainFrame::UpdateRefLights(int group) {
  CKaApp* app = App();
  if (!app || group < 0 || group > 4) return;
  for (int reg = 0; reg < 4; ++reg) {
    // Each of the five groups has four consecutive lamps, so group 2, register 3 is lamp 11.
    CTqlamp& light = m_lights[group * 4 + reg];
    if (!light.m_hWnd) continue;
    // Every property set repaints the lamp, and this runs at every update of
    // the commands: only what differs is set.
    const OLE_COLOR color = RefRegisterColor(group, reg);
    // At most one lamp of a group is lit; a current register outside 0 to 3 leaves all four dark.
    const BOOL lit = CurrentRefRegister(group) == reg;
    if (light.GetType() != 0) light.SetType(0);
    if (light.GetForeColor() != color) light.SetForeColor(color);
    if (light.GetCheck() != lit) light.SetCheck(lit);
  }
}
