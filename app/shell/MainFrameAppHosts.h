// The frame's view of the application's three plug-in hosts, and the frame's
// answers to the application (its CKaAppPeers entries for the frame), which
// the frame chains in front of the answers installed before it.
#pragma once

#include "KaAppPeers.h"
#include "MainFrameHosts.h"

class CKaApp;
class CMainFrame;

class CAppFrameHosts : public CFrameHosts {
public:
  explicit CAppFrameHosts(CKaApp& app) : m_app(app) {}
  void TickDevice(WORD periodMs) override;
  void TickSwitchers(WORD periodMs) override;
  void NotifyWizard(WORD periodMs) override;
  void ProcessShort(BYTE status, BYTE data1, BYTE data2) override;
  void ProcessExclusive(MIDIHDR* header) override;
  void CreatePanels(HWND frame) override;
  BOOL ShowPanel(BOOL show) override;
  BOOL UpdatePanel() override;
  void CloseHosts() override;
  ExternalDevice* Devices() override;
  BOOL HasDeviceTypes() override;
  void SelectDevice(const char* device, const char* channel) override;
  SwitcherDevice* Switchers() override;
  BOOL HasSwitcherTypes() override;
  void ShowSwitcherPanel(SwitcherDevice* switcher, HWND frame) override;
  void RunWizard(int number) override;
  DeviceBarButton* DeviceButtons() override;
  void ValidateDeviceButtons() override;

private:
  CKaApp& m_app;
};

// The frame's entries of the application's peers; every other question goes
// on to the peers installed before the frame.
class CFrameAppPeers : public CKaAppPeers {
public:
  CFrameAppPeers(CMainFrame& frame, CKaAppPeers* next) : m_frame(frame), m_next(next) {}
  CKaAppPeers* Next() const { return m_next; }

  void RefreshBarControls() override;
  void BuildDevicesMenu(ExternalDevice* devices) override;
  void BuildSwitchersMenu(SwitcherDevice* switchers) override;
  void BuildWizardsMenu(WizardFolder* root) override;
  void ShowDevicePopup(int x, int y) override;
  void ShowDeviceBar(BOOL show) override;
  void ShowDevicePanel(int show) override;
  void SetDeviceButtonText(int index, const char* label) override;
  int UseAccelTable(int flag) override;
  int RestoreAccelTable() override;
  void UpdateLevelMeters(double level0, double level1) override;
  BOOL IsInMenu() override;
  void SetNoDataAboveThreshold(bool none) override;
  void UpdateActiveRefColor(COLORREF color) override;
  void FrameCreated() override;
  void LayOutFrame() override;
  void ShowModeBars() override;

  // Everything else: the peers before the frame.
  void DestroyModelessWindows() override { m_next->DestroyModelessWindows(); }
  void SetDocumentTitle(const char* name) override { m_next->SetDocumentTitle(name); }
  BOOL HasView() override { return m_next->HasView(); }
  void SwapGraphContents() override { m_next->SwapGraphContents(); }
  void GetViewJumpState(JumpState& state) override { m_next->GetViewJumpState(state); }
  BOOL IsTraceInMagnitudeGraph(int index) override { return m_next->IsTraceInMagnitudeGraph(index); }
  void ApplyZoomAxes(int which, BOOL redraw) override { m_next->ApplyZoomAxes(which, redraw); }
  void ResetCursors() override { m_next->ResetCursors(); }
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
  void RebuildImpulseEnvelopes() override { m_next->RebuildImpulseEnvelopes(); }
  void ShowDeviceList() override { m_next->ShowDeviceList(); }
  void RecallPreset(int index) override { m_next->RecallPreset(index); }
  BOOL IsSubtractMode() override { return m_next->IsSubtractMode(); }
  void LeaveSubtractMode() override { m_next->LeaveSubtractMode(); }
  BOOL IsFlipped() override { return m_next->IsFlipped(); }
  BOOL IsDelayFinderRunning() override { return m_next->IsDelayFinderRunning(); }
  void StopAnalyzer() override { m_next->StopAnalyzer(); }
  void SetDisabledBars(int flag) override { m_next->SetDisabledBars(flag); }
  void StoreImpedanceRatio(double ratio) override { m_next->StoreImpedanceRatio(ratio); }
  void AccumulateTimedRefAverage(const double* power, int n) override { m_next->AccumulateTimedRefAverage(power, n); }

  BOOL NoDataAboveThreshold() const { return m_noDataAboveThreshold; }

private:
  CMainFrame& m_frame;
  CKaAppPeers* m_next;
  BOOL m_noDataAboveThreshold = FALSE;
};
