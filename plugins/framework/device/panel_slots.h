// The panel slots of a device object as its EQ panel serves them (the
// dialog bar's form and the EQ window, PanelSlot of panel_slot.h). A panel
// attaches itself to its device object for its life, and the device object
// forwards those slots to it.
#pragma once

#include <plugins/eq_device.h>

namespace plugin {

class PanelSlots {
public:
  virtual HRESULT GetPanelTemplate(DWORD* templateId, HMODULE* module) = 0;
  virtual HRESULT SetDialogBar(HWND bar) = 0;
  virtual HRESULT OnCmdMsg(HWND bar, UINT id, int code, void* extra, void* handlerInfo, DWORD* handled) = 0;
  virtual HRESULT CreatePanel(HWND parent) = 0;
  virtual HRESULT ShowPanel(LONG show) = 0;
  virtual HRESULT UpdatePanel() = 0;
  // The EQ window's dialog keys; true when taken.
  virtual bool TakeDialogKey(MSG* message) = 0;
  // The EQ window takes the device's title again (a new current channel).
  virtual void Retitle() {}
  // The EQ window goes, from the device object's destructor.
  virtual void Destroy() {}

protected:
  ~PanelSlots() = default;
};

// The System Control slots of a device object with a System Control window
// of its own (SystemControlSlot of system_control_slot.h), attached the same way.
class SystemControlSlots {
public:
  virtual HRESULT OpenSystemControl() = 0;
  virtual HRESULT CloseSystemControl() = 0;
  virtual HRESULT IsSystemControlOpen() = 0;
  // The window's dialog keys; true when taken.
  virtual bool TakeDialogKey(MSG* message) = 0;

protected:
  ~SystemControlSlots() = default;
};

}  // namespace plugin
