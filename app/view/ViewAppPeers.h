// What the application asks of the view, answered by the view; every other
// question goes on to the answers installed before it.
#pragma once

#include <KaAppPeers.h>

class ViewAppPeers : public CKaAppPeers {
public:
  void SetNext(CKaAppPeers* next) { m_next = next; }
  CKaAppPeers* Next() const { return m_next; }

  // The view's own answers.
  BOOL HasView() override;
  void SwapGraphContents() override;
  void ResetCursors() override;

  // Everything else: the peers before the view.
  void DestroyModelessWindows() override { m_next->DestroyModelessWindows(); }
  void SetDocumentTitle(const char* name) override { m_next->SetDocumentTitle(name); }
  void GetViewJumpState(JumpState& state) override { m_next->GetViewJumpState(state); }
  BOOL IsTraceInMagnitudeGraph(int index) override { return m_next->IsTraceInMagnitudeGraph(index); }
  void ApplyZoomAxes(int which, BOOL redraw) override { m_next->ApplyZoomAxes(which, redraw); }
  void UpdateTitle() override { m_next->UpdateTitle(); }
  void UpdateDeviceFilters() override { m_next->UpdateDeviceFilters(); }
  void RtaDrawingStatus(int upper, int lower, int transfer) override { m_next->RtaDrawingStatus(upper, lower, transfer); }
  BOOL GetScreenMetrics(int& bits, int& width) override { return m_next->GetScreenMetrics(bits, width); }
  int ShowColorDepthWarning() override { return m_next->ShowColorDepthWarning(); }
  BOOL IsTraceUsable(int index) override { return m_next->IsTraceUsable(index); }
  BOOL IsTraceFlaggedAndBound(int index) override { return m_next->IsTraceFlaggedAndBound(index); }
  BOOL IsTimedSpectrumLogPending() override { return m_next->IsTimedSpectrumLogPending(); }
  void ResolveMidiDevices() override { m_next->ResolveMidiDevices(); }
  void GetCurrentDeviceNames(CString& device, CString& channel) override {
    m_next->GetCurrentDeviceNames(device, channel);
  }
  CString AppliedWeightingName(int transfer) override { return m_next->AppliedWeightingName(transfer); }
  void UpdateActiveRefColor(COLORREF color) override { m_next->UpdateActiveRefColor(color); }

private:
  CKaAppPeers m_none;
  CKaAppPeers* m_next = &m_none;
};
