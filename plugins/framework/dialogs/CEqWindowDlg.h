// The EQ window: the EQ panel in a resizable window of the plug-in's own
// (template 367), shown while the device is current in the host's
// external-device mode. Enter applies the field being typed, Escape leaves
// the mode (the main window's "External Device Mode" command).
#pragma once

#include "CEqPanelDlg.h"
#include "CScrollingDlg.h"

class CEqWindowDlg : public CScrollingDlg {
public:

  explicit CEqWindowDlg(plugin::PanelDevice& device, UINT templateId = 367);

  // IEqPanel's slots: CreatePanel, ShowPanel, UpdatePanel (0 or -1).
  HRESULT CreatePanel(HWND parent);
  HRESULT ShowPanel(LONG show);
  HRESULT UpdatePanel();
  // IEqDevice::PreTranslateMessage: the window's dialog keys; 0 when taken.
  HRESULT PreTranslate(MSG* message);

  CEqPanelDlg& Commands() { return m_commands; }
  BOOL OnInitDialog() override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

protected:
  void PlaceFirstTime() override;
  IEqHost2* PopupHost() const override { return m_device.PanelHost2(); }
  void OnOK() override;
  void OnCancel() override;

  plugin::PanelDevice& m_device;
  CEqPanelDlg m_commands;
  UINT m_templateId;
};
