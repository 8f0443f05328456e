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
  const std::list<ExternalDevice>* Devices() override;
  BOOL HasDeviceTypes() override;
  void SelectDevice(const char* device, const char* channel) override;
  std::list<SwitcherDevice>* Switchers() override;
  BOOL HasSwitcherTypes() override;
  void ShowSwitcherPanel(SwitcherDevice* switcher, HWND frame) override;
  void ConfigureSwitchers(HWND frame) override;
  void RunWizard(int number) override;
  DeviceBarButton* DeviceButtons() override;
  void ValidateDeviceButtons() override;
  void ConfigureButtonDevice(int index, HWND frame) override;

private:
  CKaApp& m_app;
};

// The frame's entries of the application's peers; every other question goes
// on to the peers installed before the frame.
class CFrameAppPeers : public CKaAppPeers {
public:
  CFrameAppPeers(CMainFrame& frame, CKaAppPeers* next) : m_frame(frame) { SetNext(next); }

  void RefreshBarControls() override;
  void BuildDevicesMenu(const std::list<ExternalDevice>& devices) override;
  void BuildSwitchersMenu(const std::list<SwitcherDevice>& switchers) override;
  void BuildWizardsMenu(WizardFolder* root) override;
  void ShowDevicePopup(int x, int y) override;
  void ShowDeviceBar(BOOL show) override;
  void ShowDevicePanel(int show) override;
  void SetDeviceButtonText(int index, const char* label) override;
  BOOL IsDeviceButtonShown(int index) override;
  int UseAccelTable(int flag) override;
  int RestoreAccelTable() override;
  void UpdateLevelMeters(double level0, double level1) override;
  BOOL IsInMenu() override;
  void SetNoDataAboveThreshold(bool none) override;
  void ShowSplLabel(const char* text, BOOL alarm) override;
  void ShowSplValue(const char* text, BOOL alarm) override;
  void UpdateActiveRefColor(COLORREF color) override;
  void FrameCreated() override;
  void LayOutFrame() override;
  void ShowModeBars() override;

  BOOL NoDataAboveThreshold() const { return m_noDataAboveThreshold; }
  COLORREF ActiveRefColor() const { return m_activeRefColor; }

private:
  CMainFrame& m_frame;
  BOOL m_noDataAboveThreshold = FALSE;
  COLORREF m_activeRefColor = 0;
};
