// What the application object asks of the parts of the program built on top
// of it (the view, the document, the frame, the plot library, the plug-in
// hosts, the engine's traces). The application answers what it can itself
// (CKaAppAnswers, the end of the chain); the frame and the view install their
// answers in front of it with CKaApp::SetPeers when they exist. Every question
// has its answer in one of them; the defaults here pass it on down the chain,
// and answer "nothing done" (0, empty) only while the part that answers it
// does not exist, before the frame and view are made or after they are gone.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

#include <list>

struct JumpState;
class ExternalDevice;
class SwitcherDevice;
struct WizardFolder;
class CRefRegister;

class CKaAppPeers {
public:
  virtual ~CKaAppPeers() = default;

  // Answers are chained: a part that installs its answers keeps the ones
  // installed before it as its next, and every question it does not answer
  // itself goes on to them.
  void SetNext(CKaAppPeers* next) { m_next = next != this ? next : nullptr; }
  CKaAppPeers* Next() const { return m_next; }

  // View and document.
  virtual void DestroyModelessWindows() { if (m_next) m_next->DestroyModelessWindows(); }
  virtual void SetDocumentTitle(const char* name) { if (m_next) m_next->SetDocumentTitle(name); }
  virtual BOOL HasView() { return m_next ? m_next->HasView() : FALSE; }
  virtual void SwapGraphContents() { if (m_next) m_next->SwapGraphContents(); }
  // Fills the fields of the jump state that the view owns (device mode and
  // curve, swap, coherence, subtraction, harmonic cursor, delay file, locked cursor).
  virtual void GetViewJumpState(JumpState& state) { if (m_next) m_next->GetViewJumpState(state); }
  // Whether the magnitude graph shows display trace index.
  virtual BOOL IsTraceInMagnitudeGraph(int index) { return m_next ? m_next->IsTraceInMagnitudeGraph(index) : FALSE; }
  // Axes of the follow-zoom links: which = 0 spectrograph, 1 RTA, 2 control,
  // 3 transfer and phase; redraw the graph objects when redraw is set.
  virtual void ApplyZoomAxes(int which, BOOL redraw) { if (m_next) m_next->ApplyZoomAxes(which, redraw); }
  // The view's mouse tracking and cursors back to their start (after a free cursor).
  virtual void ResetCursors() { if (m_next) m_next->ResetCursors(); }
  // The window title, and the external device's filter curves, from the device's state.
  virtual void UpdateTitle() { if (m_next) m_next->UpdateTitle(); }
  virtual void UpdateDeviceFilters() { if (m_next) m_next->UpdateDeviceFilters(); }

  // Plot library: the display types of the two panes (transfer 0 or 1).
  virtual void RtaDrawingStatus(int upper, int lower, int transfer) { if (m_next) m_next->RtaDrawingStatus(upper, lower, transfer); }

  // Display: FALSE when no screen is known (then nothing counts as low colour).
  virtual BOOL GetScreenMetrics(int& bitsPerPixel, int& width) { return m_next ? m_next->GetScreenMetrics(bitsPerPixel, width) : FALSE; }
  // The colour-depth warning; returns 1 when "Do Not Show This Warning Again" was set.
  virtual int ShowColorDepthWarning() { return m_next ? m_next->ShowColorDepthWarning() : 0; }

  // Engine: a trace is usable when its flag byte is set, it is in a graph
  // and bound to an input; bound when it has an input.
  virtual BOOL IsTraceUsable(int index) { return m_next ? m_next->IsTraceUsable(index) : FALSE; }
  virtual BOOL IsTraceFlaggedAndBound(int index) { return m_next ? m_next->IsTraceFlaggedAndBound(index) : FALSE; }
  // A timed spectrum log is set and not yet past its stop time.
  virtual BOOL IsTimedSpectrumLogPending() { return m_next ? m_next->IsTimedSpectrumLogPending() : FALSE; }

  // Hosts: resolve the configured MIDI devices; the device host's current names.
  virtual void ResolveMidiDevices() { if (m_next) m_next->ResolveMidiDevices(); }
  virtual void GetCurrentDeviceNames(CString& device, CString& channel) { if (m_next) m_next->GetCurrentDeviceNames(device, channel); }

  // Frame: the active reference colour for the bars.
  virtual void UpdateActiveRefColor(COLORREF color) { if (m_next) m_next->UpdateActiveRefColor(color); }

  // Frame, at start-up: after the frame exists (bars refreshed, meter colours
  // and settings, no-signal levels, generator text, repaint); the delay readout
  // and the layout of window, bars and graphs; the bars of the current mode
  // once the window is shown.
  virtual void FrameCreated() { if (m_next) m_next->FrameCreated(); }
  virtual void LayOutFrame() { if (m_next) m_next->LayOutFrame(); }
  virtual void ShowModeBars() { if (m_next) m_next->ShowModeBars(); }
  // View, at start-up after a jump in impulse mode: both impulse envelopes again.
  virtual void RebuildImpulseEnvelopes() { if (m_next) m_next->RebuildImpulseEnvelopes(); }
  // View, from the document: the delay locator's capture has ended (finished:
  // complete), for the automatic delay alignment or for the locator itself;
  // the traces updated and redrawn.
  virtual void AlignRecordDone(int finished) { if (m_next) m_next->AlignRecordDone(finished); }
  virtual void DelayRecordDone(int finished) { if (m_next) m_next->DelayRecordDone(finished); }
  virtual void UpdateView() { if (m_next) m_next->UpdateView(); }

  // Frame: the update handlers of every bar control and menu item.
  virtual void RefreshBarControls() { if (m_next) m_next->RefreshBarControls(); }
  // Frame: the run-time menus built from the hosts' lists, the Devices pop-up
  // at a screen point, the device bar (shown per the setting), the device
  // type's panel, the text of device-bar button index.
  virtual void BuildDevicesMenu(const std::list<ExternalDevice>& devices) {
    if (m_next) m_next->BuildDevicesMenu(devices);
  }
  virtual void BuildSwitchersMenu(const std::list<SwitcherDevice>& switchers) {
    if (m_next) m_next->BuildSwitchersMenu(switchers);
  }
  virtual void BuildWizardsMenu(WizardFolder* root) { if (m_next) m_next->BuildWizardsMenu(root); }
  virtual void ShowDevicePopup(int x, int y) { if (m_next) m_next->ShowDevicePopup(x, y); }
  virtual void ShowDeviceBar(BOOL show) { if (m_next) m_next->ShowDeviceBar(show); }
  virtual void ShowDevicePanel(int show) { if (m_next) m_next->ShowDevicePanel(show); }
  virtual void SetDeviceButtonText(int index, const char* label) { if (m_next) m_next->SetDeviceButtonText(index, label); }
  // Frame: device-bar button index is shown (it fits the bar and the bar is shown).
  virtual BOOL IsDeviceButtonShown(int index) { return m_next ? m_next->IsDeviceButtonShown(index) : FALSE; }
  // Frame: the reduced accelerator table (129 for flag 1, 341 for 0) and the
  // full one back; 0 done, -1 (restore) when no reduced table was in force.
  // Without a frame there is no table to swap.
  virtual int UseAccelTable(int flag) { return m_next ? m_next->UseAccelTable(flag) : -1; }
  virtual int RestoreAccelTable() { return m_next ? m_next->RestoreAccelTable() : -1; }
  // Frame: the level meters (dB relative to full scale); a menu is open.
  virtual void UpdateLevelMeters(double level0, double level1) { if (m_next) m_next->UpdateLevelMeters(level0, level1); }
  virtual BOOL IsInMenu() { return m_next ? m_next->IsInMenu() : FALSE; }
  // Frame: no bin of the last frame was above the input threshold.
  virtual void SetNoDataAboveThreshold(bool none) { if (m_next) m_next->SetNoDataAboveThreshold(none); }
  // Frame: the SPL readout of the right bar, its type label and its value
  // (written anew while an alarm is on).
  virtual void ShowSplLabel(const char* text, BOOL alarm) { if (m_next) m_next->ShowSplLabel(text, alarm); }
  virtual void ShowSplValue(const char* text, BOOL alarm) { if (m_next) m_next->ShowSplValue(text, alarm); }

  // View: the External Device Information dialog, the recall of system preset
  // index, subtract mode, the flip of the inputs, the delay finder, the
  // analyzer's stop, the disabled bars, the impedance calibration's ratio.
  virtual void ShowDeviceList() { if (m_next) m_next->ShowDeviceList(); }
  // View: the Assign To Device Bar dialog on button index (-1: the first free
  // one) with the named device or switcher shown first ("" for none).
  virtual void AssignToDeviceBar(const char* name, int button) { if (m_next) m_next->AssignToDeviceBar(name, button); }
  virtual void RecallPreset(int index) { if (m_next) m_next->RecallPreset(index); }
  // View: the current system preset was changed by hand (the title's "*").
  virtual void MarkPresetModified() { if (m_next) m_next->MarkPresetModified(); }
  virtual BOOL IsSubtractMode() { return m_next ? m_next->IsSubtractMode() : FALSE; }
  virtual void LeaveSubtractMode() { if (m_next) m_next->LeaveSubtractMode(); }
  virtual BOOL IsFlipped() { return m_next ? m_next->IsFlipped() : FALSE; }
  virtual BOOL IsDelayFinderRunning() { return m_next ? m_next->IsDelayFinderRunning() : FALSE; }
  virtual void StopAnalyzer() { if (m_next) m_next->StopAnalyzer(); }
  virtual void SetDisabledBars(int flag) { if (m_next) m_next->SetDisabledBars(flag); }
  virtual void StoreImpedanceRatio(double ratio) { if (m_next) m_next->StoreImpedanceRatio(ratio); }

  // References of the current mode: bind register reg to reference n (1
  // done); hide reference n; show or hide it by its showing flag, making it
  // active when asked; show every showing reference again; the coherence trace anew.
  virtual int LoadRefRegister(int n, CRefRegister* reg) { return m_next ? m_next->LoadRefRegister(n, reg) : 0; }
  virtual void HideRef(int n) { if (m_next) m_next->HideRef(n); }
  virtual void NewRef(int n, int makeActive, int redraw) { if (m_next) m_next->NewRef(n, makeActive, redraw); }
  virtual void ReshowRefs() { if (m_next) m_next->ReshowRefs(); }
  virtual void NewCoherenceTrace() { if (m_next) m_next->NewCoherenceTrace(); }
  virtual void ApplyAxisRanges(int redraw) { if (m_next) m_next->ApplyAxisRanges(redraw); }

  // A timed LEQ log is set and now lies within its window.
  virtual BOOL IsTimedLeqRunning() { return m_next ? m_next->IsTimedLeqRunning() : FALSE; }

private:
  CKaAppPeers* m_next = nullptr;
};
