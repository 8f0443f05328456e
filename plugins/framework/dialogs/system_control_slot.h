// The System Control slots of a device object whose System Control window is
// its own: the window (made over the host's main window from the device
// object) is opened or given the focus, closed, asked for, and takes its
// dialog keys through IEqDevice::PreTranslateMessage. The device object keeps
// one as a member, which attaches itself so that the device object's slots
// reach it; the window object deletes itself when its window is gone.
#pragma once

#include <afx/ModuleState.h>

#include <concepts>
#include <functional>

#include "device_object.h"
#include "modeless_window.h"

namespace plugin {

template <class Window>
class SystemControlSlot final : public SystemControlSlots, public ModelessWindow<Window> {
public:
  // The window is made as Window(device) when opened.
  template <std::derived_from<DeviceObject> Device>
  explicit SystemControlSlot(Device& device)
      : m_device(device), m_make([&device] { return new Window(device); }) {
    m_device.AttachSystemControl(this);
  }
  ~SystemControlSlot() { m_device.AttachSystemControl(nullptr); }
  SystemControlSlot(const SystemControlSlot&) = delete;
  SystemControlSlot& operator=(const SystemControlSlot&) = delete;

  HRESULT OpenSystemControl() override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    return this->OpenOver(m_device.MainWindow(), m_make);
  }
  HRESULT CloseSystemControl() override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    return this->Close();
  }
  HRESULT IsSystemControlOpen() override { return this->IsOpen(); }
  bool TakeDialogKey(MSG* message) override {
    AFX_MANAGE_STATE(m_device.ModuleState());
    return this->PreTranslate(message) == S_OK;
  }

private:
  DeviceObject& m_device;
  std::function<Window*()> m_make;
};

}  // namespace plugin
