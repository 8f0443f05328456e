// The panel slots of a device object, served by the framework's EQ panel:
// the dialog-bar form (IEqDevice::GetPanelTemplate, SetDialogBar, OnCmdMsg)
// and the EQ window (IEqPanel::CreatePanel, ShowPanel, UpdatePanel, and
// IEqDevice::PreTranslateMessage for its keys). A device object keeps one,
// which attaches itself so that the device object's slots reach it.
#pragma once

#include <device_object.h>

#include <string>

#include "CEqPanelDlg.h"
#include "CEqWindowDlg.h"

namespace plugin {

class EqPanelSlots final : public PanelSlots {
public:
  // Device: a DeviceObject that is the panel's PanelDevice.
  template <class Device>
  explicit EqPanelSlots(Device& device, UINT barTemplate = 358, UINT windowTemplate = 367)
      : EqPanelSlots(static_cast<DeviceObject&>(device), static_cast<PanelDevice&>(device), barTemplate,
                     windowTemplate) {}
  ~EqPanelSlots();
  EqPanelSlots(const EqPanelSlots&) = delete;
  EqPanelSlots& operator=(const EqPanelSlots&) = delete;

  HRESULT GetPanelTemplate(DWORD* templateId, HMODULE* module) override;
  HRESULT SetDialogBar(HWND bar) override;
  HRESULT OnCmdMsg(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) override;
  // The EQ window, made once; it takes the title given so far.
  HRESULT CreatePanel(HWND parent) override;
  HRESULT ShowPanel(LONG show) override { return m_window.ShowPanel(show); }
  // The bar (when a host handed one) and the EQ window, each unless a field is being typed in it;
  // -1 when there is no EQ window.
  HRESULT UpdatePanel() override;
  bool TakeDialogKey(MSG* message) override { return m_window.PreTranslate(message) == S_OK; }
  // The EQ window goes (with the device object).
  void Destroy();
  // The EQ window's caption, the device's PanelTitle (the current channel's name): set now when
  // the window exists, else when it is made.
  void Retitle() override;

  CEqWindowDlg& Window() { return m_window; }
  CEqPanelDlg& Bar() { return m_bar; }

private:
  EqPanelSlots(DeviceObject& object, PanelDevice& device, UINT barTemplate, UINT windowTemplate);
  // The title taken last, on the window when it exists.
  void ShowTitle();
  DeviceObject& m_object;
  PanelDevice& m_device;
  UINT m_barTemplate;
  CEqPanelDlg m_bar;
  CEqWindowDlg m_window;
  std::string m_title;
};

}  // namespace plugin
