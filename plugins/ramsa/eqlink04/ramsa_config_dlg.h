// The RAMSA plug-in's configuration dialog: the device's name, its serial
// port, speed and unit id, the names of its six channels with the flags that
// show them in the host's drop-down list, and the unit's configuration and
// output routing, which change the unit at once.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

#include "ramsa_image.h"

class CMyeq;

namespace ramsa {

class CConfigDlg : public CDialog {
public:
  static constexpr int kSpeeds[3] = {9600, 19200, 38400};

  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_sameTypeCount = 0;
  EqDeviceHandle m_deviceRecord = 0;
  int m_portNumber = 1;  // 1 to 4
  int m_speed = 38400;
  int m_unitId = 1;
  CString m_deviceName;
  CString m_channelNames[kChannels];
  int m_show[kChannels] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  bool NameInUse(const char* name) const;
  bool AcceptOk();
  void ShowRouting();
  void OnPortRadio(UINT id);
  void OnSpeedRadio(UINT id);
  void OnNameFocusLost();
  void OnConfigurationChange();
  void OnRoutingChange();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

}  // namespace ramsa
