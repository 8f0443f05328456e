// A device's tabbed System Control window: its title "<name> System Control
// Options", centred the first time; the host's reduced accelerator table while
// the window is active; the device's notices held back during the writes of an
// apply or a spin and given once after them; the configuration button; the
// device told when the window is gone. The plug-in adds its pages and states
// what differs: what an apply writes, what follows the writes (a read-back of
// the unit), what the configuration button runs.
//
// Device offers ControlPlace, SetNotifyEnabled, NotifyHostIfEnabled, EqHost
// and SystemControlClosed, and RequestConfiguration unless Configure is
// overridden.
#pragma once

#include <afx/afxmsg_ids.h>

#include <string>

#include "CTabbedControlDlg.h"

namespace plugin {

struct DeviceControlForm {
  UINT templateId = 0;
  int tabControlId = 0;
  int configButton = 0;  // the button that runs the configuration dialog; 0 none
  const char* name = "";  // the title's first word(s)
};

template <class Device>
class CDeviceControlDlg : public CTabbedControlDlg {
public:
  CDeviceControlDlg(Device& device, const DeviceControlForm& form)
      : CTabbedControlDlg(form.templateId, device.ControlPlace(), form.tabControlId), m_device(device), m_form(form) {}

  BOOL OnInitDialog() override {
    CTabbedControlDlg::OnInitDialog();
    SetWindowText((std::string(m_form.name) + " System Control Options").c_str());
    return TRUE;
  }

protected:
  void BeginWrites() override { m_device.SetNotifyEnabled(false); }
  void EndWrites() override {
    m_device.SetNotifyEnabled(true);
    m_device.NotifyHostIfEnabled(0);
    AfterWrites();
  }
  // After the writes and the host's notice.
  virtual void AfterWrites() {}
  virtual void Configure() {
    if constexpr (requires { m_device.RequestConfiguration(); }) m_device.RequestConfiguration();
  }
  void PlaceFirstTime() override { CenterWindow(); }
  void Closed() override { m_device.SystemControlClosed(); }
  IEqHost* ActivationHost() const override { return m_device.EqHost(); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (m_form.configButton && LOWORD(wParam) == m_form.configButton && HIWORD(wParam) == BN_CLICKED) {
      Configure();
      return TRUE;
    }
    return CTabbedControlDlg::OnCommand(wParam, lParam);
  }

  Device& m_device;

private:
  DeviceControlForm m_form;
};

}  // namespace plugin
