// The EQ window of a plug-in family with a panel of its own (its handlers a
// command target over the window's controls): the panel in a resizable
// window, shown while the device is current in the host's external-device
// mode. Enter applies the field being typed, Escape leaves the mode.
// Device offers EqWindowPlace, UpdatePanel, DialogHost2 and HostWindow;
// PanelCommands is made from (device, false) and offers SetPanelWindow and RouteCommand
// (the command target of panel_slot.h).
#pragma once

#include "CScrollingDlg.h"

namespace plugin {

template <class PanelCommands, class Device>
class CPanelWindowDlg : public CScrollingDlg {
public:
  CPanelWindowDlg(Device& device, UINT templateId)
      : CScrollingDlg(templateId, device.EqWindowPlace()), m_device(device), m_panel(device, false) {}

  PanelCommands& Commands() { return m_panel; }
  BOOL OnInitDialog() override {
    CScrollingDlg::OnInitDialog();
    m_panel.SetPanelWindow(m_hWnd);
    InitScrolling();
    m_device.UpdatePanel();
    return TRUE;
  }
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override {
    if (m_panel.RouteCommand(id, code, extra, handlerInfo)) return TRUE;
    return CScrollingDlg::OnCmdMsg(id, code, extra, handlerInfo);
  }

protected:
  void PlaceFirstTime() override { PlaceAtWorkAreaCorner(); }
  IEqHost2* PopupHost() const override { return m_device.DialogHost2(); }
  // The field being typed loses the focus and applies its value.
  void OnOK() override { KeepFocusOnWindow(); }
  void OnCancel() override { LeaveExternalDeviceMode(m_device.HostWindow()); }

  Device& m_device;
  PanelCommands m_panel;
};

// The EQ window over the one template a plug-in gives it; the plug-in names it by an alias.
template <class PanelCommands, class Device, UINT kTemplate>
class CPanelWindowOf : public CPanelWindowDlg<PanelCommands, Device> {
public:
  explicit CPanelWindowOf(Device& device) : CPanelWindowDlg<PanelCommands, Device>(device, kTemplate) {}
};

}  // namespace plugin
