// What every device's EQ panel handlers share: the one window that holds the
// controls (the host's device bar or the plug-in's EQ window), the edit in
// progress with the host's accelerator table that goes with it, and the
// maker's logo button. A plug-in's panel derives from it, adds its message
// map and handlers, and keeps no value of its own.
#pragma once

#include <afx/CBitmapButton.h>
#include <afx/CCmdTarget.h>

#include <functional>
#include <string>

namespace plugin {

class DeviceObject;

class PanelCommands : public CCmdTarget {
public:
  // logoId: the logo button's control; logoName: its caption, which names its bitmaps.
  PanelCommands(DeviceObject& device, bool bar, int logoId, const char* logoName);

  void SetPanelWindow(HWND window) { m_window = window; }
  HWND PanelWindow() const { return m_window; }
  bool EditInProgress() const { return m_editing; }
  // The command offered to this panel's message map.
  BOOL RouteCommand(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
    return CCmdTarget::OnCmdMsg(id, code, extra, handlerInfo);
  }
  // The logo button takes its name and bitmap, once per window.
  void LoadLogo();

protected:
  // A control's text; "0" when there is no window or no such control.
  std::string Text(int id) const;
  // An edit took the focus: the host's reduced accelerator table (0 or 1).
  void BeginEdit(DWORD table);
  // The edit left: the normal table again; false when the host refused it,
  // and then the typed value is not applied.
  bool EndEdit();
  // Runs a modal action (a program file dialog) with the host's busy flag set, then restores the flag.
  void WhileBusy(const std::function<void()>& action);
  // The name chosen in the panel's device list (listId) becomes the host's current device.
  void SelectChosenDevice(int listId);
  // Runs refresh as if no edit were in progress: a stepped value shows even
  // in the field being typed.
  template <class Refresh>
  void RefreshOverEdit(Refresh refresh) {
    const bool editing = m_editing;
    m_editing = false;
    refresh();
    m_editing = editing;
  }

  const bool m_bar;
  HWND m_window = nullptr;

private:
  DeviceObject& m_deviceObject;
  const int m_logoId;
  const char* const m_logoName;
  bool m_editing = false;
  CBitmapButton m_logo;
};

}  // namespace plugin
