// The White plug-in's configuration dialog: the device's name, its serial
// port, the unit picked from those discovery found on that port (which also
// gives the unit's number of outputs), and the names of the two inputs and
// six outputs with the flags that show them in the host's drop-down list;
// the rows of outputs the unit does not have are disabled. The device object
// fills the members and reads them after OK.
#pragma once

#include <discovery_config_dlg.h>

#include <vector>

#include "white_model.h"

class CMyeq;

namespace white {

class CConfigDlg : public plugin::CDiscoveryConfigDlg {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;

  int m_nameNumber = 0;

protected:
  // Only the inputs and the outputs the unit has take part.
  std::vector<plugin::ConfigChannel> CheckedChannels() const override;
  // The rows of outputs the unit does not have are disabled.
  void ShowFields() override;

private:
  void EnableChannelControls();
};

}  // namespace white
