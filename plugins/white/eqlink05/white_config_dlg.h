// The White plug-in's configuration dialog: the device's name, its serial
// port, the unit picked from those discovery found on that port (which also
// gives the unit's number of outputs), and the names of the two inputs and
// six outputs with the flags that show them in the host's drop-down list;
// the rows of outputs the unit does not have are disabled. The device object
// fills the members and reads them after OK.
#pragma once

#include <named_config_dlg.h>

#include <vector>

#include "white_model.h"

class CMyeq;

namespace white {

class CConfigDlg : public plugin::CNamedConfigDlg {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;

  int m_nameNumber = 0;
  int m_portNumber = 1;
  int m_unitId = 0;
  int m_channelCount = 6;

protected:
  // Only the inputs and the outputs the unit has take part.
  std::vector<plugin::ConfigChannel> CheckedChannels() const override;

private:
  void FillUnitList();
  void TakeUnit(int index);
  void EnableChannelControls();
  void Show();
  void OnPortRadio(UINT id);
  void OnDiscover();
  void OnUnitChosen();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  int m_savedShow[kChannels] = {};
};

}  // namespace white
