// The EAW plug-in's configuration dialog: the name the host lists the
// processor by, its unit ID, MIDI through the host or a serial port COM 1 to
// COM 4, and the ten channel names with the flags that show them in the
// host's drop-down list. The device object fills the members and reads them
// after OK.
#pragma once

#include <named_config_dlg.h>

#include "eaw_model.h"

class CMyeq;

namespace eaw {

class CConfigDlg : public plugin::CNamedConfigDlg {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;

  int m_sameTypeCount = 0;
  int m_portNumber = 1;
  int m_serial = 0;
  int m_unitId = 1;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  void EnablePorts();
  void OnMidi();
  void OnSerial();
  void OnPortRadio(UINT id);
  DECLARE_MESSAGE_MAP()
};

}  // namespace eaw
