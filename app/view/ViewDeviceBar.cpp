// The device bar and its ten buttons, the control bar's "Ext. Device" and
// "Bar" buttons, the device list and the device's About box.
#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <KaApp.h>
#include <MainFrame.h>
#include <MainFrameBarIds.h>
#include <MainFrameHosts.h>
#include <afx/CCmdUI.h>
#include <plugins/eq_device.h>
#include <tqlog.h>
#include <win32/user.h>

#include "AssignDeviceBarDlg.h"
#include "DeviceInfoDlg.h"
#include "KaView.h"
#include "ViewAppPeers.h"

namespace {

CKaApp* App() { return static_cast<CKaApp*>(AfxGetApp()); }

}  // namespace

void ViewAppPeers::ShowDeviceList() {
  if (CKaView* view = CKaView::GetView()) view->showDeviceInfo();
}

void ViewAppPeers::AssignToDeviceBar(const char* name, int button) {
  CAssignDeviceBarDlg dialog(*App(), CKaView::GetView());
  dialog.m_button = button;
  dialog.m_presetDevice = name ? name : "";
  dialog.DoModal();
}

void CKaView::runDeviceInfo(int addOnOpen) {
  CDeviceInfoDlg dialog(*App(), this);
  dialog.m_addOnOpen = addOnOpen;
  dialog.DoModal();
}

void CKaView::showDeviceInfo() {
  CKaApp* app = App();
  app->m_bBusy = 1;
  if (!app->eqHost->m_types.empty()) {
    runDeviceInfo(0);
    app->eqHost->PushChannelList();
  } else {
    app->AppMessageBox("No valid external device DLLs were found.");
  }
  app->m_bBusy = 0;
}

void CKaView::OnExternalDeviceInfo() { showDeviceInfo(); }

void CKaView::OnExtDeviceButton() {
  CKaApp* app = App();
  if (!app->eqHost->m_devices.empty() && app->m_pMainFrame) {
    POINT at{};
    ::GetCursorPos(&at);
    app->m_pMainFrame->TrackDevicesPopup(at.x, at.y, 2);
  } else {
    showDeviceInfo();
  }
}

void CKaView::OnAboutExternalDevice() {
  CKaApp* app = App();
  app->m_bBusy = 1;
  if (app->eqHost->m_pCurrentType && !app->m_bLinearTransfer) app->eqHost->m_pCurrentType->device->About();
  app->m_bBusy = 0;
}

void CKaView::OnDeviceBarButton(UINT id) {
  CKaApp* app = App();
  const int index = static_cast<int>(id - kCmdFirstDeviceBarButton);
  if (index < 0 || index >= kDeviceBarButtons) return;
  if (app->eqHost->m_devices.empty() && app->SwitchHost->m_switchers.empty()) {
    app->AppMessageBox("No external devices or switchers are configured.");
    return;
  }
  DeviceBarButton& button = app->m_deviceButtons[index];
  if (button.name.IsEmpty()) {
    _log(256, "CKaView::OnDeviceBarButton: button %d has no assignment\n", index);
    app->m_bBusy = 1;
    app->AssignToDeviceBar("");
    app->m_bBusy = 0;
  } else if (button.isExternalDevice) {
    app->eqHost->SetDevice(button.name, button.channel);
    if (!app->m_bEqMode) PostMessage(WM_COMMAND, kCmdExternalDeviceMode, 0);
  } else if (SwitcherDevice* switcher = app->SwitchHost->FindSwitcher(button.name)) {
    if (app->m_pMainFrame && app->m_pMainFrame->Hosts())
      app->m_pMainFrame->Hosts()->ShowSwitcherPanel(switcher, app->m_pMainFrame->GetSafeHwnd());
  } else {
    app->ValidateDeviceButtons();
  }
}

void CKaView::OnShowDeviceBar() {
  CKaApp* app = App();
  app->m_bShowDeviceBar = !app->m_bShowDeviceBar;
  app->m_pPeers->ShowDeviceBar(app->m_bShowDeviceBar);
}

void CKaView::OnUpdateShowDeviceBar(CCmdUI* ui) { ui->SetCheck(App()->m_bShowDeviceBar != 0); }

// The device and switcher lists are not offered while the automatic delay
// measurement's window is open, nor without a plug-in type to configure.
void CKaView::OnUpdateExternalDeviceInfo(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(!app->m_pAutoDelayDlg && !app->eqHost->m_types.empty());
}

void CKaView::OnUpdateSwitcherInfo(CCmdUI* ui) {
  CKaApp* app = App();
  ui->Enable(!app->m_pAutoDelayDlg && app->SwitchHost && !app->SwitchHost->m_types.empty());
}

void CKaView::OnUpdateAboutExternalDevice(CCmdUI* ui) {
  CKaApp* app = App();
  DeviceType* type = app->eqHost->m_pCurrentType;
  ui->Enable(app->m_bEqMode && type && !app->m_bLinearTransfer && type->device->IsActive() >= 0);
}
