// The Sabine plug-in's configuration dialog: the device's name, its serial
// port, the unit picked from those discovery found on that port (which also
// gives the unit's channel count), and the names of channels A and B with the
// flags that show them in the host's drop-down list. The device object fills
// the members and reads them after OK.
#pragma once

#include <discovery_config_dlg.h>

#include "sabine_channel.h"

class CMyeq;

namespace sabine {

class CConfigDlg : public plugin::CDiscoveryConfigDlg {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;

  int m_deviceCount = 0;
};

}  // namespace sabine
