// What the view and the document ask of the main frame: its window, the
// readouts and controls of its bars, the level meter and the reference
// lights, the delay locator's status, the generator level, the popups it
// builds and its timer. The main frame implements it; the view and the
// document reach it through KaApp()->Frame() or KaApp()->MainFrame() and never
// see the frame's class.
#pragma once

#include <win32/types.h>

class CFrameWnd;
class CBarButton;
class CTextureDialogBar;
class CTqlamp;
class SwitcherDevice;

class KaFrameServices {
public:
  virtual ~KaFrameServices() = default;

  // The frame's own window.
  virtual CFrameWnd& Window() = 0;
  // The screen is exactly 640 by 480 pixels (the graphs use smaller fonts).
  virtual BOOL IsSmallScreen() const = 0;

  // Bars: a bar, the control of a bar (null when its template has no such
  // control), a control's text (written only when it changed, unless forced);
  // the update handlers of every bar control and menu item.
  virtual CTextureDialogBar& Bar(int bar) = 0;
  virtual CBarButton* Control(int bar, UINT id) const = 0;
  virtual void SetBarText(int bar, UINT id, LPCTSTR text, BOOL force) = 0;
  virtual int UpdateAllControls() = 0;
  // The bars of the current mode, of transfer mode, the input bar; the
  // colour scheme on the bars.
  virtual void ShowModeBars() = 0;
  // The read-outs of the bars stretched to the view's new width.
  virtual void RecalcBarLayout(int viewWidth, int viewHeight) = 0;
  virtual void ShowTransferBars() = 0;
  virtual void ShowInputBar(BOOL show) = 0;
  virtual void ApplyColorScheme() = 0;

  // Readouts: the reference label and comment, the weighting label, the
  // external device's status, the reference lights of a group.
  virtual void SetRefLabel(LPCTSTR comment) = 0;
  virtual void SetWeightingLabel(LPCTSTR name) = 0;
  virtual void SetEqStatus() = 0;
  virtual void UpdateRefLights(int group) = 0;
  virtual CTqlamp& RefLight(int index) = 0;

  // The delay locator: the delay readout, status text, progress and start
  // button; the locator again for a new rate or FFT size of its parameter set.
  virtual void UpdateDelayReadout() = 0;
  virtual void SetDelayStatusText(LPCTSTR text) = 0;
  virtual void SetDelayProgress(int percent, BOOL show) = 0;
  virtual void SetLocatorButtonText(BOOL idle) = 0;
  virtual void RestartDelayLocator() = 0;

  // The generator level: its text; 3 dB up or down; applied (restarting the
  // generator or rebuilding the playing signal).
  virtual void UpdateGeneratorLevelText() = 0;
  virtual void StepGeneratorLevel(int up) = 0;
  virtual void ApplyGeneratorLevel(int restart) = 0;

  // The level meter (dB relative to full scale; at its floor) and its settings.
  virtual void SetLevelMeters(double level0, double level1) = 0;
  virtual void ClearLevelMeters() = 0;
  virtual void SetMeterPeak() = 0;
  virtual void SetMeterShowValue() = 0;
  virtual void SetMeterBevels(short first, short second) = 0;
  virtual void SetMeterThresholds(const short* thresholds, short yellow, short red) = 0;

  // Popups at a screen point: the system presets, the devices.
  virtual void TrackPresetPopup(int x, int y, UINT flags) = 0;
  virtual void TrackDevicesPopup(int x, int y, UINT flags) = 0;
  // The switcher's panel over the frame (nothing without plug-in hosts).
  virtual void ShowSwitcherPanel(SwitcherDevice* switcher) = 0;

  // Timer 1: its period anew; a waiting tick taken off the queue (TRUE when
  // there was one); one tick now.
  virtual void SetRefreshTimer() = 0;
  virtual BOOL RemoveTimerMessage() = 0;
  virtual void DoTimerTick() = 0;
};
