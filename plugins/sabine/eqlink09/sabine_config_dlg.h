// The Sabine plug-in's configuration dialog: the device's name, its serial
// port, the unit picked from those discovery found on that port (which also
// gives the unit's channel count), and the names of channels A and B with the
// flags that show them in the host's drop-down list. The device object fills
// the members and reads them after OK.
#pragma once

#include <named_config_dlg.h>

#include "sabine_channel.h"

class CMyeq;

namespace sabine {

class CConfigDlg : public plugin::CNamedConfigDlg {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;

  int m_deviceCount = 0;
  int m_portNumber = 1;
  int m_unitId = 0;
  int m_channelCount = 1;

private:
  // The units discovered on the dialog's port, one chosen.
  void FillUnitList();
  void TakeUnit(int index);
  void OnPortRadio(UINT id);
  void OnDiscover();
  void OnUnitChosen();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  int m_savedShow[kChannels] = {};
};

}  // namespace sabine
