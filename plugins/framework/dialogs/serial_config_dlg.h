// The configuration dialog of a device reached on a serial port by its unit
// ID: the name the host lists it by, the unit ID, the port (COM 1 to 4), an
// optional line speed, and the names of its channels with the flags that
// show them in the host's drop-down list. The device describes its template
// and controls in a form and answers the few questions the dialog asks.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>
#include <win32/controls.h>

#include <functional>
#include <string>
#include <vector>

namespace plugin {

struct SerialConfigForm {
  static constexpr int kMaxChannels = 10;
  UINT templateId;
  const char* longName;  // the caption is "<longName> Configuration"
  int deviceName, unitId, firstComPort, systemControl;
  int unitMin, unitMax;
  int channels;
  int shows[kMaxChannels], names[kMaxChannels];  // each channel's check box and name edit (ids 0 .. channels-1)
  const char* defaultNames[kMaxChannels];
  // A new device is called the prefix and a number: the first free one from the count of the
  // type's configured devices that the host passes (the new one counted).
  const char* namePrefix;
  int speedRadios[2] = {0, 0};  // none when 0
  int speeds[2] = {0, 0};
  unsigned defaultShown = ~0u;   // bit c: channel c is shown when a new device is configured
  bool numberFromUnitId = false; // a new device's number starts at its unit ID instead
};

// What the dialog asks of its device.
struct SerialConfigActions {
  IEqHost2* host2 = nullptr;
  std::function<void(const std::string&)> refuse;  // a message with the exclamation icon
  bool fromPanel = false;                           // offers "System Control..."
  std::function<void()> closeSystemControl, openSystemControl;
};

// The actions of a device that answers DialogHost2, ConfigFromPanel, Tell
// and the System Control slots: messages carry the exclamation icon.
template <class Device>
SerialConfigActions ConfigActionsOf(Device& device) {
  return {device.DialogHost2(), [&device](const std::string& text) { device.Tell(text, MB_ICONEXCLAMATION); },
          device.ConfigFromPanel(), [&device] { device.CloseSystemControl(); },
          [&device] { device.OpenSystemControl(); }};
}

// The values the dialog edits and the device takes after OK.
struct SerialConfigValues {
  int port = 1;
  int unitId = 1;
  int speed = 0;
};

}  // namespace plugin

class CSerialConfigDlg : public CDialog {
public:
  CSerialConfigDlg(const plugin::SerialConfigForm& form, plugin::SerialConfigActions actions, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The device's name (id 255) and each channel's name and flags from the host's records.
  void TakeRecords(const MinorDevice* entries, WORD count);
  // After OK: the device first, then each named channel.
  std::vector<MinorDevice> Records() const;

  int m_nameNumber = 1;
  EqDeviceHandle m_deviceRecord = 0;
  plugin::SerialConfigValues m_values;
  CString m_deviceName;
  CString m_channelNames[plugin::SerialConfigForm::kMaxChannels];
  int m_show[plugin::SerialConfigForm::kMaxChannels] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  bool NameInUse() const;
  void OnSystemControl();

  const plugin::SerialConfigForm& m_form;
  plugin::SerialConfigActions m_actions;
};

namespace plugin {
// The port text of a device reached by port and unit ID: "COM <port>, ID <unit>".
std::string ComPortUnitText(const SerialConfigValues& values);
// IEqDevice::Configure of a serial device: runs the dialog over the host's
// records from values, and after OK writes portText(values) into the host's
// buffer and hands back the records (kept until the next call); values then
// hold what the dialog chose. S_OK when accepted, -1 otherwise.
HRESULT RunSerialConfig(const SerialConfigForm& form, SerialConfigActions actions, SerialConfigValues* values,
                        const std::function<std::string(const SerialConfigValues&)>& portText, char* config,
                        WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount, EqDeviceHandle device,
                        HWND parent, std::vector<MinorDevice>* kept);
}  // namespace plugin
