// The panel slots of a device object, served by the framework's EQ panel:
// the dialog-bar form (IEqDevice::GetPanelTemplate, SetDialogBar, OnCmdMsg)
// and the EQ window (IEqPanel::CreatePanel, ShowPanel, UpdatePanel, and
// IEqDevice::PreTranslateMessage for its keys). A device object keeps one
// and forwards those slots to it.
#pragma once

#include "CEqPanelDlg.h"
#include "CEqWindowDlg.h"

namespace plugin {

class EqPanelSlots {
public:
  explicit EqPanelSlots(PanelDevice& device, UINT barTemplate = 358, UINT windowTemplate = 367);
  ~EqPanelSlots();
  EqPanelSlots(const EqPanelSlots&) = delete;
  EqPanelSlots& operator=(const EqPanelSlots&) = delete;

  HRESULT GetPanelTemplate(DWORD* templateId, HMODULE* module);
  HRESULT SetDialogBar(HWND bar);
  HRESULT OnCmdMsg(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled);
  HRESULT CreatePanel(HWND parent) { return m_window.CreatePanel(parent); }
  HRESULT ShowPanel(LONG show) { return m_window.ShowPanel(show); }
  // The bar (when a host handed one) and the EQ window, each unless a field is being typed in it.
  HRESULT UpdatePanel();
  HRESULT PreTranslateMessage(MSG* message) { return m_window.PreTranslate(message); }
  // The EQ window goes (with the device object).
  void Destroy();

  CEqWindowDlg& Window() { return m_window; }
  CEqPanelDlg& Bar() { return m_bar; }

private:
  PanelDevice& m_device;
  UINT m_barTemplate;
  CEqPanelDlg m_bar;
  CEqWindowDlg m_window;
};

}  // namespace plugin
