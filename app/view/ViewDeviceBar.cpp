// The device bar and its ten buttons, the control bar's "Ext. Device" and
// "Bar" buttons, the device list and the device's About box.
#include <CSwitchHost.h>
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <DeviceBarButton.h>
#include <KaFrameServices.h>
#include <FrameBarIds.h>
#include <afx/CCmdUI.h>
#include <plugins/eq_device.h>
#include <tqlog.h>
#include <win32/user.h>

#include "AssignDeviceBarDlg.h"
#include "DeviceInfoDlg.h"
#include "KaView.h"
#include "ViewAppPeers.h"

namespace {

KaAppServices* App() { return KaApp(); }

}  // namespace

// Does nothing when no view exists; otherwise takes the same path as the view's own menu command,
// including the busy flag and the check for plug-in types.
void ViewAppPeers::ShowDeviceList() {
  if (CKaView* view = CKaView::GetView()) view->showDeviceInfo();
}

// Runs the assignment dialog modally for one button, so the call returns only after the dialog
// closes. A null name is passed on as an empty one, and OnDeviceBarButton passes an empty name for
// a button without an assignment.
void ViewAppPeers::AssignToDeviceBar(const char* name, int button) {
  CAssignDeviceBarDlg dialog(*App()->EqHost(), *App()->Switchers(), CKaView::GetView());
  dialog.m_button = button;
  dialog.m_presetDevice = name ? name : "";
  dialog.DoModal();
}

void CKaView::runDeviceInfo(int addOnOpen) {
  CDeviceInfoDlg dialog(*App()->EqHost(), *App()->Switchers(), this);
  dialog.m_addOnOpen = addOnOpen;
  dialog.DoModal();
}

void CKaView::showDeviceInfo() {
  KaAppServices* app = App();
  // The busy flag stays set while a modal window is up and is cleared after both branches. It is a
  // plain flag, not a counter, so an early return added in between would leave it set.
  app->m_bBusy = 1;
  if (!app->EqHost()->m_types.empty()) {
    runDeviceInfo(0);
    app->EqHost()->PushChannelList();
  } else {
    app->AppMessageBox("No valid external device DLLs were found.");
  }
  app->m_bBusy = 0;
}

void CKaView::OnExternalDeviceInfo() { showDeviceInfo(); }

void CKaView::OnExtDeviceButton() {
  KaAppServices* app = App();
  // The popup needs a configured device and a frame to show it; without either, the click leads to
  // the device list, where devices can be added.
  if (!app->EqHost()->m_devices.empty() && app->Frame()) {
    POINT at{};
    ::GetCursorPos(&at);
    app->Frame()->TrackDevicesPopup(at.x, at.y, 2);
  } else {
    showDeviceInfo();
  }
}

void CKaView::OnAboutExternalDevice() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  if (app->EqHost()->m_pCurrentType && !app->m_bLinearTransfer) app->EqHost()->m_pCurrentType->device->About();
  app->m_bBusy = 0;
}

void CKaView::OnDeviceBarButton(UINT id) {
  KaAppServices* app = App();
  // An id below the first button wraps in the unsigned subtraction and turns negative in the cast,
  // so both ends are checked before the array is indexed: first id + 3 gives index 3, first id +
  // kDeviceBarButtons is rejected.
  const int index = static_cast<int>(id - kCmdFirstDeviceBarButton);
  if (index < 0 || index >= kDeviceBarButtons) return;
  if (app->EqHost()->m_devices.empty() && app->Switchers()->m_switchers.empty()) {
    app->AppMessageBox("No external devices or switchers are configured.");
    return;
  }
  DeviceBarButton& button = app->DeviceButtons()[index];
  if (button.name.IsEmpty()) {
    _log(256, "CKaView::OnDeviceBarButton: button %d has no assignment\n", index);
    app->m_bBusy = 1;
    app->m_pPeers->AssignToDeviceBar("", index);
    app->m_bBusy = 0;
  } else if (button.isExternalDevice) {
    app->EqHost()->SetDevice(button.name, button.channel);
    // The mode command is a toggle, so it is posted only while the mode is off. Posting lets this
    // handler finish first, and by then SetDevice has already been called for the button's device.
    if (!app->m_bEqMode) PostMessage(WM_COMMAND, kCmdExternalDeviceMode, 0);
  } else if (SwitcherDevice* switcher = app->Switchers()->FindSwitcher(button.name)) {
    if (KaFrameServices* frame = app->Frame()) frame->ShowSwitcherPanel(switcher);
  } else {
    // The assigned name matches no configured switcher, so the whole set of buttons is checked
    // again instead of acting on this one.
    app->ValidateDeviceButtons();
  }
}

void CKaView::OnShowDeviceBar() {
  KaAppServices* app = App();
  app->m_bShowDeviceBar = !app->m_bShowDeviceBar;
  app->m_pPeers->ShowDeviceBar(app->m_bShowDeviceBar);
}

void CKaView::OnUpdateShowDeviceBar(CCmdUI* ui) { ui->SetCheck(App()->m_bShowDeviceBar != 0); }

// The device list is not offered while the automatic delay
// measurement's window is open, nor without a plug-in type to configure.
void CKaView::OnUpdateExternalDeviceInfo(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->m_pAutoDelayDlg && !app->EqHost()->m_types.empty());
}

void CKaView::OnUpdateAboutExternalDevice(CCmdUI* ui) {
  KaAppServices* app = App();
  DeviceType* type = app->EqHost()->m_pCurrentType;
  // The type is tested before its device is used, and a negative IsActive() disables the command.
  ui->Enable(app->m_bEqMode && type && !app->m_bLinearTransfer && type->device->IsActive() >= 0);
}
