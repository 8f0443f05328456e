// The application's plug-in hosts as the frame uses them, and the frame's
// answers to the application.
#include "MainFrameAppHosts.h"

#include "KaApp.h"

#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <CWizards.h>
#include "MainFrame.h"

#include <CBarButton.h>

// --- The hosts ---------------------------------------------------------------

void CAppFrameHosts::TickDevice(WORD periodMs) { m_app.eqHost->TickDevice(periodMs); }
void CAppFrameHosts::TickSwitchers(WORD periodMs) { m_app.SwitchHost->Tick(periodMs); }
void CAppFrameHosts::NotifyWizard(WORD periodMs) { m_app.wizardHost->NotifyRunning(periodMs); }

void CAppFrameHosts::ProcessShort(BYTE status, BYTE data1, BYTE data2) {
  m_app.eqHost->ProcessShort(status, data1, data2);
}
void CAppFrameHosts::ProcessExclusive(MIDIHDR* header) { m_app.eqHost->ProcessExclusive(header); }

// Runs over the registered device types, not the devices; a type without a panel is skipped, so
// having no panel is a normal state.
void CAppFrameHosts::CreatePanels(HWND frame) {
  for (DeviceType& type : m_app.eqHost->m_types)
    if (type.panel) type.panel->CreatePanel(frame);
}

// Acts on the current type only. FALSE means that no type is current or that it has no panel, so
// nothing was shown or hidden; TRUE means the request was passed on, whichever way `show` points.
BOOL CAppFrameHosts::ShowPanel(BOOL show) {
  DeviceType* type = m_app.eqHost->m_pCurrentType;
  if (!type || !type->panel) return FALSE;
  type->panel->ShowPanel(show);
  return TRUE;
}

BOOL CAppFrameHosts::UpdatePanel() {
  DeviceType* type = m_app.eqHost->m_pCurrentType;
  if (!type || !type->panel) return FALSE;
  type->panel->UpdatePanel();
  return TRUE;
}

void CAppFrameHosts::CloseHosts() {
  m_app.eqHost->Close();
  m_app.SwitchHost->Close();
}

// Hands out the host's own list, not a copy: the caller doesn't own it and sees later changes to
// it.
const std::list<ExternalDevice>* CAppFrameHosts::Devices() { return &m_app.eqHost->m_devices; }
BOOL CAppFrameHosts::HasDeviceTypes() { return !m_app.eqHost->m_types.empty(); }
void CAppFrameHosts::SelectDevice(const char* device, const char* channel) {
  m_app.eqHost->SetDevice(device, channel);
}
std::list<SwitcherDevice>* CAppFrameHosts::Switchers() { return &m_app.SwitchHost->m_switchers; }
BOOL CAppFrameHosts::HasSwitcherTypes() { return !m_app.SwitchHost->m_types.empty(); }

void CAppFrameHosts::ShowSwitcherPanel(SwitcherDevice* switcher, HWND frame) {
  // The handle is the address of the SwitcherDevice itself, so it identifies the switcher only as
  // long as that object exists.
  if (switcher && switcher->type && switcher->type->switcher)
    switcher->type->switcher->ShowPanel(frame, switcher->config, switcher->name,
                                        reinterpret_cast<SwitcherHandle>(switcher));
}

void CAppFrameHosts::ConfigureSwitchers(HWND frame) { m_app.SwitchHost->ShowSwitcherInfo(CWnd::FromHandle(frame)); }

void CAppFrameHosts::RunWizard(int number) { m_app.wizardHost->OnWizardCommand(number); }
DeviceBarButton* CAppFrameHosts::DeviceButtons() { return m_app.m_deviceButtons; }
void CAppFrameHosts::ValidateDeviceButtons() { m_app.ValidateDeviceButtons(); }

// A button stores names, not a pointer, so its device is looked up anew on each call. An index
// outside 0..kDeviceBarButtons - 1 is ignored.
void CAppFrameHosts::ConfigureButtonDevice(int index, HWND) {
  if (index < 0 || index >= kDeviceBarButtons) return;
  DeviceBarButton& button = m_app.m_deviceButtons[index];
  if (button.isExternalDevice) {
    if (!m_app.eqHost) return;
    // Stays null unless the lookup fills it in, so a name that matches no device ends here without
    // a dialog. The menu is rebuilt only when Configure reports success.
    ExternalDevice* device = nullptr;
    BYTE id = 0;
    m_app.eqHost->nameToDevice(button.name, button.channel, &device, &id);
    if (device && device->Configure(*m_app.eqHost)) m_app.eqHost->RebuildDeviceMenu();
    return;
  }
  if (!m_app.SwitchHost) return;
  SwitcherDevice* switcher = m_app.SwitchHost->FindSwitcher(button.name);
  if (switcher && switcher->Configure(*m_app.SwitchHost)) {
    // Configuring may have renamed the switcher. FindSwitcher goes by the button's name, so with
    // the old name kept, the next call would search for a switcher that no longer has it. The name
    // is therefore copied before the menu is rebuilt.
    button.name = switcher->name;
    m_app.SwitchHost->RebuildSwitcherMenu();
  }
}

// --- The frame's answers -----------------------------------------------------

void CFrameAppPeers::RefreshBarControls() { m_frame.UpdateAllControls(); }
void CFrameAppPeers::BuildDevicesMenu(const std::list<ExternalDevice>& devices) { m_frame.BuildDevicesMenu(&devices); }
// The list passed in is not used: the frame's method takes no argument and gets its switchers by
// itself.
void CFrameAppPeers::BuildSwitchersMenu(const std::list<SwitcherDevice>&) { m_frame.BuildSwitchersMenu(); }
void CFrameAppPeers::BuildWizardsMenu(WizardFolder* root) { m_frame.BuildWizardsMenu(root); }
void CFrameAppPeers::ShowDevicePopup(int x, int y) { m_frame.TrackDevicesPopup(x, y, TPM_RIGHTBUTTON); }
void CFrameAppPeers::ShowDeviceBar(BOOL show) { m_frame.ShowDeviceBar(show); }
void CFrameAppPeers::ShowDevicePanel(int show) { m_frame.ShowDevicePanel(show); }

// The index is an offset from the first button's control id: index 3 asks for kFirstDeviceButton +
// 3. IsWindowVisible also needs visible parents, so a button on a hidden bar counts as not shown.
BOOL CFrameAppPeers::IsDeviceButtonShown(int index) {
  if (index < 0 || index >= kDeviceButtons) return FALSE;
  CBarButton* button = m_frame.Control(kDeviceBar, kFirstDeviceButton + index);
  return button && button->IsWindowVisible();
}

void CFrameAppPeers::SetDeviceButtonText(int index, const char* label) {
  if (index < 0 || index >= kDeviceButtons) return;
  m_frame.SetBarText(kDeviceBar, kFirstDeviceButton + index, label, FALSE);
}

// A nonzero flag picks the table without digits, zero the one without letters. The result is 0
// even when the frame kept its table because it isn't created yet or the load failed.
int CFrameAppPeers::UseAccelTable(int flag) {
  m_frame.UseReducedAccelerators(flag);
  return 0;
}

// The swap is a mark, not a count: after two UseAccelTable calls, one successful restore brings
// the full table back and a second returns -1.
int CFrameAppPeers::RestoreAccelTable() {
  if (!m_frame.AcceleratorsSwapped()) return -1;
  m_frame.RestoreAccelerators();
  return 0;
}

void CFrameAppPeers::UpdateLevelMeters(double level0, double level1) { m_frame.UpdateLevelMeters(level0, level1); }
BOOL CFrameAppPeers::IsInMenu() { return m_frame.InMenu(); }
void CFrameAppPeers::SetNoDataAboveThreshold(bool none) { m_noDataAboveThreshold = none; }

// The alarm flag is passed as SetBarText's force argument, here and for the value below.
void CFrameAppPeers::ShowSplLabel(const char* text, BOOL alarm) {
  m_frame.SetBarText(kRightBar, bar_id::kSplType, text, alarm);
}
void CFrameAppPeers::ShowSplValue(const char* text, BOOL alarm) {
  m_frame.SetBarText(kRightBar, bar_id::kSplText, text, alarm);
}

// The active reference's colour is kept for the view; the bottom bar's
// register label and comment are coloured again, in their group's colour.
void CFrameAppPeers::UpdateActiveRefColor(COLORREF color) {
  m_activeRefColor = color;
  m_frame.ColorActiveReference();
}

void CFrameAppPeers::FrameCreated() {
  // Start-up's set-up of the frame: bars refreshed twice, the meter's first two
  // scheme colours, the meter's options, the no-signal levels, the generator text, a repaint.
  m_frame.UpdateAllControls();
  m_frame.UpdateAllControls();
  if (CKaApp* app = static_cast<CKaApp*>(AfxGetApp()); app && app->m_pCurrentScheme)
    m_frame.SetMeterColors(app->m_pCurrentScheme->m_colors[0], app->m_pCurrentScheme->m_colors[1]);
  if (CKaApp* app = static_cast<CKaApp*>(AfxGetApp())) app->ApplyMeterSettings();
  m_frame.SetLevelMeters(m_frame.MeterFloor(), m_frame.MeterFloor());
  m_frame.UpdateGeneratorLevelText();
  // The clock and the title show their real texts from the first paint on,
  // not the samples of the bar's template until start-up has finished.
  if (CKaApp* app = static_cast<CKaApp*>(AfxGetApp())) {
    app->UpdateClock();
    app->m_pPeers->UpdateTitle();
  }
  // RDW_UPDATENOW paints the frame and its child windows before the call returns, so the texts and
  // levels must be set above, and the base class step below starts with the window already drawn.
  m_frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  CKaAppPeers::FrameCreated();
}

// The frame's own part comes first and the base class step last, as in FrameCreated and
// ShowModeBars.
void CFrameAppPeers::LayOutFrame() {
  m_frame.UpdateDelayReadout();
  m_frame.OnGraphSetup();
  CKaAppPeers::LayOutFrame();
}

void CFrameAppPeers::ShowModeBars() {
  m_frame.ShowModeBars();
  CKaAppPeers::ShowModeBars();
}
