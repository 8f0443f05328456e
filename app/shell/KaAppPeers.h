// What the application object asks of the parts of the program built on top
// of it (the view, the document, the frame, the plot library, the plug-in
// hosts, the engine's traces). Each part installs its answers with
// CKaApp::SetPeers when it exists; until then these defaults stand for "that
// part does not exist yet": no view, no document, no display, no traces.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

struct JumpState;
class ExternalDevice;
class SwitcherDevice;
struct WizardFolder;

class CKaAppPeers {
public:
  virtual ~CKaAppPeers() = default;

  // View and document.
  virtual void DestroyModelessWindows() {}
  virtual void SetDocumentTitle(const char* /*name*/) {}
  virtual BOOL HasView() { return FALSE; }
  virtual void SwapGraphContents() {}
  // Fills the fields of the jump state that the view owns (device mode and
  // curve, swap, coherence, subtraction, harmonic cursor, delay file, locked cursor).
  virtual void GetViewJumpState(JumpState& /*state*/) {}
  // Whether the magnitude graph shows display trace index.
  virtual BOOL IsTraceInMagnitudeGraph(int /*index*/) { return FALSE; }
  // Axes of the follow-zoom links: which = 0 spectrograph, 1 RTA, 2 control,
  // 3 transfer and phase; redraw the graph objects when redraw is set.
  virtual void ApplyZoomAxes(int /*which*/, BOOL /*redraw*/) {}
  // The view's mouse tracking and cursors back to their start (after a free cursor).
  virtual void ResetCursors() {}
  // The window title, and the external device's filter curves, from the device's state.
  virtual void UpdateTitle() {}
  virtual void UpdateDeviceFilters() {}

  // Plot library: the display types of the two panes (transfer 0 or 1).
  virtual void RtaDrawingStatus(int /*upper*/, int /*lower*/, int /*transfer*/) {}

  // Display: FALSE when no screen is known (then nothing counts as low colour).
  virtual BOOL GetScreenMetrics(int& /*bitsPerPixel*/, int& /*width*/) { return FALSE; }
  // The colour-depth warning; returns 1 when "Do Not Show This Warning Again" was set.
  virtual int ShowColorDepthWarning() { return 0; }

  // Engine: a trace is usable when its flag byte is set, it is in a graph
  // and bound to an input; bound when it has an input.
  virtual BOOL IsTraceUsable(int /*index*/) { return FALSE; }
  virtual BOOL IsTraceFlaggedAndBound(int /*index*/) { return FALSE; }
  // A timed spectrum log is set and not yet past its stop time.
  virtual BOOL IsTimedSpectrumLogPending() { return FALSE; }

  // Hosts: resolve the configured MIDI devices; the device host's current names.
  virtual void ResolveMidiDevices() {}
  virtual void GetCurrentDeviceNames(CString& /*device*/, CString& /*channel*/) {}

  // Frame: the active reference colour for the bars.
  virtual void UpdateActiveRefColor(COLORREF /*color*/) {}

  // Frame, at start-up: after the frame exists (bars refreshed, meter colours
  // and settings, no-signal levels, generator text, repaint); the delay readout
  // and the layout of window, bars and graphs; the bars of the current mode
  // once the window is shown.
  virtual void FrameCreated() {}
  virtual void LayOutFrame() {}
  virtual void ShowModeBars() {}
  // View, at start-up after a jump in impulse mode: both impulse envelopes again.
  virtual void RebuildImpulseEnvelopes() {}

  // Frame: the update handlers of every bar control and menu item.
  virtual void RefreshBarControls() {}
  // Frame: the run-time menus built from the hosts' lists, the Devices pop-up
  // at a screen point, the device bar (shown per the setting), the device
  // type's panel, the text of device-bar button index.
  virtual void BuildDevicesMenu(ExternalDevice* /*devices*/) {}
  virtual void BuildSwitchersMenu(SwitcherDevice* /*switchers*/) {}
  virtual void BuildWizardsMenu(WizardFolder* /*root*/) {}
  virtual void ShowDevicePopup(int /*x*/, int /*y*/) {}
  virtual void ShowDeviceBar(BOOL /*show*/) {}
  virtual void ShowDevicePanel(int /*show*/) {}
  virtual void SetDeviceButtonText(int /*index*/, const char* /*label*/) {}
  // Frame: the reduced accelerator table (129 for flag 1, 341 for 0) and the
  // full one back; 0 done, -1 (restore) when no reduced table was in force.
  // Without a frame there is no table to swap.
  virtual int UseAccelTable(int /*flag*/) { return -1; }
  virtual int RestoreAccelTable() { return -1; }
  // Frame: the level meters (dB relative to full scale); a menu is open.
  virtual void UpdateLevelMeters(double /*level0*/, double /*level1*/) {}
  virtual BOOL IsInMenu() { return FALSE; }
  // Frame: no bin of the last frame was above the input threshold.
  virtual void SetNoDataAboveThreshold(bool /*none*/) {}

  // View: the External Device Information dialog, the recall of system preset
  // index, subtract mode, the flip of the inputs, the delay finder, the
  // analyzer's stop, the disabled bars, the impedance calibration's ratio.
  virtual void ShowDeviceList() {}
  virtual void RecallPreset(int /*index*/) {}
  virtual BOOL IsSubtractMode() { return FALSE; }
  virtual void LeaveSubtractMode() {}
  virtual BOOL IsFlipped() { return FALSE; }
  virtual BOOL IsDelayFinderRunning() { return FALSE; }
  virtual void StopAnalyzer() {}
  virtual void SetDisabledBars(int /*flag*/) {}
  virtual void StoreImpedanceRatio(double /*ratio*/) {}

  // Timed measurements: the live input's calibrated power for a timed reference
  // average (nothing is accumulated while no timed measurement exists).
  virtual void AccumulateTimedRefAverage(const double* /*power*/, int /*n*/) {}
};
