#include "panel_commands.h"

#include <device_object.h>

#include "control_state.h"

#include <win32/controls.h>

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

void PanelCommands::WhileBusy(const std::function<void()>& action) {
  IEqHost* host = m_deviceObject.EqHost();
  short previous = 0;
  if (host) host->SetBusy(1, &previous);
  action();
  if (host) host->SetBusy(previous, &previous);
}

bool PanelCommands::EndEdit() {
  m_editing = false;
  IEqHost* host = m_deviceObject.EqHost();
  return host && host->RestoreAccelTable() >= 0;
}

void PanelCommands::SelectChosenDevice(int listId) {
  HWND list = m_window ? ::GetDlgItem(m_window, listId) : nullptr;
  const LRESULT index = list ? ::SendMessageA(list, CB_GETCURSEL, 0, 0) : CB_ERR;
  if (index < 0) return;
  const std::string name = ComboItem(list, static_cast<int>(index));
  if (IEqHost* host = m_deviceObject.EqHost()) host->SelectDevice(name.c_str());
}

}  // namespace plugin
