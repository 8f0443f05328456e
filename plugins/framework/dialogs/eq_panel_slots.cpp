/*
 * Joins a device object to its dialog bar and its EQ window. The constructor attaches this object
 * to the device object, whose calls then arrive here, and the destructor takes the window down
 * before detaching. Calls that use the plug-in's resources first make its module state current.
 * The title is kept apart from the window, so it can be set before the window is made.
 */
#include "eq_panel_slots.h"

#include <afx/ModuleState.h>

#include "panel_slot.h"

namespace plugin {

EqPanelSlots::EqPanelSlots(DeviceObject& object, PanelDevice& device, UINT barTemplate, UINT windowTemplate)
    : m_object(object), m_device(device), m_barTemplate(barTemplate), m_bar(device, true),
      m_window(device, windowTemplate) {
  m_object.AttachPanels(this);
}

EqPanelSlots::~EqPanelSlots() {
  Destroy();
  m_object.AttachPanels(nullptr);
}

void EqPanelSlots::Destroy() {
  AFX_MANAGE_STATE(m_object.ModuleState());
  if (m_window.m_hWnd) m_window.DestroyWindow();
}

HRESULT EqPanelSlots::CreatePanel(HWND parent) {
  const HRESULT made = m_window.CreatePanel(parent);
  if (made == S_OK) ShowTitle();
  return made;
}

void EqPanelSlots::Retitle() {
  AFX_MANAGE_STATE(m_object.ModuleState());
  m_title = m_object.PanelTitle();
  ShowTitle();
}

void EqPanelSlots::ShowTitle() {
  if (m_window.m_hWnd && !m_title.empty()) m_window.SetWindowText(m_title.c_str());
}

HRESULT EqPanelSlots::GetPanelTemplate(DWORD* templateId, HMODULE* module) {
  AFX_MANAGE_STATE(m_object.ModuleState());
  if (templateId) *templateId = m_barTemplate;
  if (module) *module = AfxGetResourceHandle();
  return S_OK;
}

HRESULT EqPanelSlots::SetDialogBar(HWND bar) {
  AFX_MANAGE_STATE(m_object.ModuleState());
  // While a field is being edited nothing is touched, so a refresh does not overwrite the typing;
  // even a null bar returns S_OK then.
  if (m_bar.EditInProgress()) return S_OK;
  if (!bar) return -1;
  m_bar.SetPanelWindow(bar);
  if (FirstBarLogo()) m_bar.LoadLogo();
  RefreshEqPanel(bar, m_device);
  return S_OK;
}

HRESULT EqPanelSlots::OnCmdMsg(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) {
  AFX_MANAGE_STATE(m_object.ModuleState());
  // The command is routed for the bar it came from, so that window is set before routing.
  m_bar.SetPanelWindow(bar);
  const BOOL took = m_bar.RouteCommand(id, code, extra, static_cast<AFX_CMDHANDLERINFO*>(handlerInfo));
  if (handled) *handled = took ? 1 : 0;
  return S_OK;
}

// The bar is refreshed first and does not depend on the EQ window: -1 reports only that the window
// is absent.
HRESULT EqPanelSlots::UpdatePanel() {
  AFX_MANAGE_STATE(m_object.ModuleState());
  if (m_bar.PanelWindow()) SetDialogBar(m_bar.PanelWindow());
  if (!m_window.m_hWnd) return -1;
  m_window.UpdatePanel();
  return S_OK;
}

}  // namespace plugin
