#include "panel_commands.h"

#include <device_object.h>

#include "control_state.h"

namespace plugin {

PanelCommands::PanelCommands(DeviceObject& device, bool bar, int logoId, const char* logoName)
    : m_bar(bar), m_deviceObject(device), m_logoId(logoId), m_logoName(logoName) {}

void PanelCommands::LoadLogo() {
  if (!m_window || m_logo.m_hWnd) return;
  ::SetDlgItemTextA(m_window, m_logoId, m_logoName);
  m_logo.AutoLoad(m_logoId, CWnd::FromHandle(m_window));
}

std::string PanelCommands::Text(int id) const {
  HWND control = m_window && ::IsWindow(m_window) ? ::GetDlgItem(m_window, id) : nullptr;
  return control ? ControlText(control) : "0";
}

void PanelCommands::BeginEdit(DWORD table) {
  m_editing = true;
  if (IEqHost* host = m_deviceObject.EqHost()) host->UseAccelTable(table);
}

bool PanelCommands::EndEdit() {
  m_editing = false;
  IEqHost* host = m_deviceObject.EqHost();
  return host && host->RestoreAccelTable() >= 0;
}

}  // namespace plugin
