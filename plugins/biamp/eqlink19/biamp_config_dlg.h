// The Biamp configuration dialog: the name the host lists the device by,
// the unit ID, the unit type (one or two outputs), the serial port and
// speed, and the names of the outputs with the flags that show them in the
// host's drop-down list.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

#include <functional>
#include <string>
#include <vector>

namespace biamp {

struct ConfigValues {
  int port = 1, speed = 38400, type = 2, unitId = 1;
};

class CConfigDlg : public CDialog {
public:
  // nameInUse: whether the host says the name belongs to another device;
  // tell: a message with the exclamation icon; closeSystemControl runs on OK,
  // openSystemControl after it from the "System Control..." button (shown when offered).
  CConfigDlg(CWnd* parent, bool offerSystemControl, std::function<bool(const std::string&)> nameInUse,
             std::function<void(const std::string&)> tell, std::function<void()> closeSystemControl,
             std::function<void()> openSystemControl);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The host's records: id 0 and 1 name the outputs, any other id the device.
  void TakeRecords(const MinorDevice* entries, WORD count);
  // After OK: the device, then each output with a name.
  std::vector<MinorDevice> Records() const;

  ConfigValues m_values;
  int m_nameNumber = 1;
  CString m_deviceName;
  CString m_names[2];
  int m_show[2] = {0, 0};

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  // The second output's controls only for a two-output type (a one-output type clears its flag).
  void EnableSecondOutput();

  bool m_offerSystemControl;
  std::function<bool(const std::string&)> m_nameInUse;
  std::function<void(const std::string&)> m_tell;
  std::function<void()> m_closeSystemControl, m_openSystemControl;
};

}  // namespace biamp
