// What the application object asks of the parts of the program built on top
// of it (the view, the document, the frame, the plot library, the plug-in
// hosts, the engine's traces). Each part installs its answers with
// CKaApp::SetPeers when it exists; until then these defaults stand for "that
// part does not exist yet": no view, no document, no display, no traces.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

struct JumpState;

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
  // Weighting curves: display name of the curve applied in transfer (1) or spectrum (0) mode, "" for none.
  virtual CString AppliedWeightingName(int /*transfer*/) { return CString(); }

  // Frame: the active reference colour for the bars.
  virtual void UpdateActiveRefColor(COLORREF /*color*/) {}
};
