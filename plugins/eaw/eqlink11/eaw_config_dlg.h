// The EAW plug-in's configuration dialog: the name the host lists the
// processor by, its unit ID, MIDI through the host or a serial port COM 1 to
// COM 4, and the ten channel names with the flags that show them in the
// host's drop-down list. The device object fills the members and reads them
// after OK.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

#include "eaw_model.h"

class CMyeq;

namespace eaw {

class CConfigDlg : public CDialog {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int m_sameTypeCount = 0;
  EqDeviceHandle m_deviceRecord = 0;
  int m_portNumber = 1;
  int m_serial = 0;
  CString m_deviceName;
  CString m_channelNames[kChannels];
  int m_show[kChannels] = {};
  int m_unitId = 1;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  bool NameInUse(const std::string& name) const;
  void EnablePorts();
  void OnMidi();
  void OnSerial();
  void OnPortRadio(UINT id);
  void OnNameFocusLost();
  void OnSystemControl();
  bool Accept();
  DECLARE_MESSAGE_MAP()

  CMyeq& m_device;
};

}  // namespace eaw
