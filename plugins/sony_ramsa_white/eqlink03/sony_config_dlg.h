// The Sony plug-in's configuration dialog: the device's name, its serial
// port and unit id, and the names of its eight channels with the flags that
// show them in the host's drop-down list. The device object fills the
// members and reads them after OK.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

#include "sony_image.h"

class CMyeq;

namespace sony {

class CConfigDlg : public CDialog {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_nameNumber = 1;
  EqDeviceHandle m_deviceRecord = 0;
  int m_portNumber = 1;
  CString m_deviceName;
  CString m_channelNames[kChannels];
  int m_show[kChannels] = {};
  int m_unitId = 1;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  bool NameInUse() const;
  void OnPortRadio(UINT id);
  void OnNameFocusLost();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

}  // namespace sony
