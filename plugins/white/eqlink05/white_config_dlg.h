// The White plug-in's configuration dialog: the device's name, its serial
// port, the unit picked from those discovery found on that port (which also
// gives the unit's number of outputs), and the names of the two inputs and
// six outputs with the flags that show them in the host's drop-down list;
// the rows of outputs the unit does not have are disabled. The device object
// fills the members and reads them after OK.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

#include "white_model.h"

class CMyeq;

namespace white {

class CConfigDlg : public CDialog {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nameNumber = 0;
  EqDeviceHandle m_deviceRecord = 0;
  int m_portNumber = 1;
  int m_unitId = 0;
  int m_channelCount = 6;
  CString m_deviceName;
  CString m_channelNames[kChannels];
  int m_show[kChannels] = {};

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  bool NameInUse(const CString& name) const;
  void FillUnitList();
  void TakeUnit(int index);
  void EnableChannelControls();
  void Show();
  void OnPortRadio(UINT id);
  void OnDiscover();
  void OnUnitChosen();
  void OnNameFocusLost();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
  int m_savedShow[kChannels] = {};
};

}  // namespace white
