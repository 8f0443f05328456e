// The RAMSA plug-in's configuration dialog: the device's name, its serial
// port, speed and unit id, the names of its six channels with the flags that
// show them in the host's drop-down list, and the unit's configuration and
// output routing, which change the unit at once.
#pragma once

#include <named_config_dlg.h>

#include "ramsa_image.h"

class CMyeq;

namespace ramsa {

class CConfigDlg : public plugin::CNamedConfigDlg {
public:
  static constexpr int kSpeeds[3] = {9600, 19200, 38400};

  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;

  int m_sameTypeCount = 0;
  int m_portNumber = 1;  // 1 to 4
  int m_speed = 38400;
  int m_unitId = 1;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  void ShowRouting();
  void OnPortRadio(UINT id);
  void OnSpeedRadio(UINT id);
  void OnConfigurationChange();
  void OnRoutingChange();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

}  // namespace ramsa
