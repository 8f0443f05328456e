// External-device mode and the commands that choose, flatten and show the
// device's filters on the graphs.
#include <CTqeqHost.h>
#include <KaAppServices.h>
#include <afx/CCmdUI.h>
#include <plugins/eq_device.h>
#include <tqlog.h>
#include <win32/window_text.h>

#include <cstdio>

#include "FrameLayout.h"
#include "Graphs.h"
#include "ProgramChangeDlg.h"
#include "SpecialOptionsDlg.h"
#include "SystemInfoDlg.h"
#include "KaView.h"
#include "ViewAppPeers.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The current device type when plug-in operations are allowed (not with the
// linear-transfer option), else null.
DeviceType* OperableType() {
  KaAppServices* app = App();
  return app->m_bLinearTransfer ? nullptr : app->EqHost()->m_pCurrentType;
}

// No selection is -1. SetSelection stores it as the word 65535, and the cast to short here turns
// it back into -1, so callers can test for a value below zero.
short Selection() { return static_cast<short>(App()->EqHost()->m_selectedFilter); }
void SetSelection(int handle) { App()->EqHost()->m_selectedFilter = static_cast<WORD>(handle); }

// With no current device but configured ones, the first configured device
// on its first active channel becomes current.
void SelectFirstDevice() {
  CTqeqHost& host = *App()->EqHost();
  if (host.m_pCurrentDevice || host.m_devices.empty()) return;
  ExternalDevice& first = host.m_devices.front();
  const int active = first.GetFirstActive();
  // GetFirstActive returns a negative value when no channel is active; the device is then chosen
  // with an empty channel name instead of indexing entries with -1.
  host.SetDevice(first.GetName(), active >= 0 ? first.entries[active].name : "");
}

bool GraphCarriesOverlay(Graphs* g) { return g && g->IsBuilt() && (g->IsMagnitude() || g->IsDeviceControl()); }

}  // namespace

void ViewAppPeers::UpdateDeviceFilters() {
  if (CKaView* view = CKaView::GetView()) view->updateDeviceFilters(1);
}

// Hands the current device's filters to both graphs that can draw them. Without an operable type
// it returns at once, so callers need not check first.
void CKaView::updateDeviceFilters(int redraw) {
  DeviceType* type = OperableType();
  if (!type) return;
  bool carried = false;
  for (Graphs* g : {GetGraph1(), GetGraph2()})
    if (GraphCarriesOverlay(g)) {
      g->updateFilters(type->device.get(), type->crossover.get(), type->device2.get(), 1, redraw);
      carried = true;
    }
  // A graph that draws the filters brings the device's EQ window up to date with them; without one (the
  // RTA, the history displays) the window still shows what the device reported.
  if (!carried)
    if (KaFrameServices* frame = App()->MainFrame()) frame->SetEqStatus();
}

// Switches the mode on or off, with the side effects in a fixed order. Switching on without a
// device is refused before any state changes. The wish is stored apart from the mode, so a caller
// can change one without claiming the other, and withPanel decides whether the panel and the frame
// layout follow.
void CKaView::setDeviceMode(int on, int wish, int withPanel) {
  KaAppServices* app = App();
  SelectFirstDevice();
  if (on && !app->EqHost()->m_pCurrentDevice) {
    app->AppMessageBox("No external devices are configured.");
    return;
  }
  app->m_bEqMode = on;
  ViewState().eqModeWish = wish;
  DeviceType* type = OperableType();
  if (on) {
    if (withPanel) app->ShowDevicePanel(1);
    if (type) type->device->RequestId();
    updateDeviceFilters(0);
  } else {
    // Outstanding requests are cancelled before the panel is hidden. The graphs are then called
    // directly with 0 as the fourth argument, because updateDeviceFilters passes 1 there.
    if (type) type->device->CancelRequests();
    if (withPanel) app->ShowDevicePanel(0);
    if (type)
      for (Graphs* g : {GetGraph1(), GetGraph2()})
        if (GraphCarriesOverlay(g)) g->updateFilters(type->device.get(), type->crossover.get(), type->device2.get(), 0, 1);
  }
  // This marks the preset as modified even when a preset is what changed the mode, which is why
  // loadPreset clears the mark as its last step.
  setPresetModified();
  if (withPanel) LayOutFrameForMode(app);  // room for the panel
  app->m_pPeers->RefreshBarControls();
}

// Toggles the mode. With no device configured it first offers the device list, opened with the add
// option set, and goes on only if a device is current afterwards.
void CKaView::OnExternalDeviceMode() {
  KaAppServices* app = App();
  CTqeqHost& host = *app->EqHost();
  SelectFirstDevice();
  if (!app->m_bEqMode && !host.m_pCurrentDevice) {
    if (app->AppMessageBox("No external devices are configured.  Would you like to add an external device?",
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
      return;
    app->m_bBusy = 1;
    runDeviceInfo(1);
    host.PushChannelList();
    app->m_bBusy = 0;
    // The user may close the list without adding anything; the mode then stays off without a
    // second message.
    if (!host.m_pCurrentDevice) return;
  }
  const int on = !app->m_bEqMode;
  setDeviceMode(on, on, 1);
}

void CKaView::OnFlattenFilter() {
  if (DeviceType* type = OperableType()) type->device->FlattenFilter(Selection());
  // The selection is dropped after the filter is flattened, since FlattenFilter needs the handle,
  // and before the redraw.
  SetSelection(-1);
  updateDeviceFilters(1);
}

void CKaView::OnNextFilter() {
  if (DeviceType* type = OperableType()) {
    // Starts as the present selection, so the selection stays where it is if the device writes no
    // other handle. The new handle is stored here and also given to the device, which keeps both
    // in step.
    EqFilterHandle next = Selection();
    type->device->GetNextFilter(Selection(), &next);
    SetSelection(next);
    type->device->SelectFilter(next);
  }
  updateDeviceFilters(1);
}

void CKaView::OnPrevFilter() {
  if (DeviceType* type = OperableType()) {
    EqFilterHandle previous = Selection();
    type->device->GetPrevFilter(Selection(), &previous);
    SetSelection(previous);
    type->device->SelectFilter(previous);
  }
  updateDeviceFilters(1);
}

void CKaView::OnCalculatedEqCurve() {
  KaAppServices* app = App();
  app->m_bShowEqCurve = !app->m_bShowEqCurve;
  // The run mode is restarted only outside impulse mode; the bar and the filters are refreshed
  // either way.
  if (!app->m_bImpulse) newRunMode();
  app->m_pPeers->RefreshBarControls();
  updateDeviceFilters(1);
}

void CKaView::OnMidiProgramChange() {
  KaAppServices* app = App();
  app->m_bBusy = 1;
  CProgramChangeDlg dialog(*app->EqHost(), this);
  // The dialog works on copies: the last channel and program go in before it runs and are taken
  // back afterwards. The program is text and is copied with the size of its buffer as the limit.
  dialog.m_channel = app->m_midiPcChannel;
  dialog.m_program = app->m_sProgram;
  dialog.DoModal();
  app->m_midiPcChannel = dialog.m_channel;
  W32CopyText(app->m_sProgram, sizeof app->m_sProgram, dialog.m_program);
  app->m_bBusy = 0;
}

void CKaView::OnSystemInfo() {
  MediaDeviceInUse devices[kMediaDeviceSlots];
  App()->MediaDevicesInUse(devices);
  CSystemInfoDlg dialog(devices, this);
  dialog.DoModal();
}

void CKaView::OnSpecial() {
  // The first three calls only count. The fourth makes the counter 4, resets it to 0 and opens the
  // dialog, so the next opening takes four calls again.
  if (++m_specialCount <= 3) return;
  m_specialCount = 0;
  KaAppServices* app = App();
  app->m_bBusy = 1;
  CSpecialOptionsDlg dialog(*app, this);
  // Only OK restarts the run mode.
  if (dialog.DoModal() == IDOK) newRunMode();
  app->m_bBusy = 0;
}

void CKaView::OnUpdateExternalDeviceMode(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(!app->EqHost()->m_types.empty());
  ui->SetCheck(app->m_bEqMode != 0);
}

// A handle of 0 is a valid selection; only negative values mean none.
void CKaView::OnUpdateFlattenFilter(CCmdUI* ui) { ui->Enable(App()->IsEqCurveShown() && Selection() >= 0); }

void CKaView::OnUpdateSelectFilter(CCmdUI* ui) {
  DeviceType* type = OperableType();
  // Stepping through filters needs no selection, but the curve must be shown and the device must
  // report itself both active and detected, with values of 0 or more.
  ui->Enable(App()->IsEqCurveShown() && type && type->device->IsActive() >= 0 && type->device->IsDetected() >= 0);
}

void CKaView::OnUpdateCalculatedEqCurve(CCmdUI* ui) {
  KaAppServices* app = App();
  ui->Enable(app->IsTransferMode() && !app->m_bImpulse);
  ui->SetCheck(app->m_bShowEqCurve != 0);
}
