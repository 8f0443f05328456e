// What the application asks of the view, answered by the view; every other
// question goes on to the answers installed before it.
#pragma once

#include <KaAppPeers.h>

class ViewAppPeers : public CKaAppPeers {
public:
  BOOL HasView() override;
  void SwapGraphContents() override;
  void ResetCursors() override;
  void StopAnalyzer() override;
  void NewCoherenceTrace() override;
  void GetViewJumpState(JumpState& state) override;
  void ApplyZoomAxes(int which, BOOL redraw) override;
  void SetDisabledBars(int flag) override;
  // The panes' display types, for the chart library's RTA bar broadcast.
  void RtaDrawingStatus(int upper, int lower, int transfer) override;
  // Transfer mode with the measurement and reference channels swapped.
  BOOL IsFlipped() override;
  // The linear impedance measurement's ratio, kept for its calibration.
  void StoreImpedanceRatio(double ratio) override;
  // References.
  int LoadRefRegister(int n, CRefRegister* reg) override;
  void HideRef(int n) override;
  void NewRef(int n, int makeActive, int redraw) override;
  void ReshowRefs() override;
  void ApplyAxisRanges(int redraw) override;
  // Subtract mode: on or off; the engine leaves it when the FFT sizes part.
  BOOL IsSubtractMode() override;
  void LeaveSubtractMode() override;
  // The external device's filters on the graphs, redrawn.
  void UpdateDeviceFilters() override;
  // The title button; a preset recalled by a plug-in's program change.
  void UpdateTitle() override;
  void RecallPreset(int index) override;
  void MarkPresetModified() override;
  // The External Device Information and Assign To Device Bar dialogs.
  void ShowDeviceList() override;
  void AssignToDeviceBar(const char* name, int button) override;
  // The delay locator: the impulse envelopes again, and the view's modeless
  // windows (Compare Delays, Generate Options) closed.
  void RebuildImpulseEnvelopes() override;
  void DestroyModelessWindows() override;
  // The document's capture has ended; the document's data changed.
  void AlignRecordDone(int finished) override;
  void DelayRecordDone(int finished) override;
  void UpdateView() override;
};
