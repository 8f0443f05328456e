// The TC 1128's configuration dialog: the device's name and its MIDI
// device number 1..99. A new device gets the first free name "tc<n>".
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_host.h>

class CMyeq;

namespace tc {

class CConfigDlg : public CDialog {
public:
  CConfigDlg(CMyeq& device, CWnd* parent);
  BOOL OnInitDialog() override;

  CString m_deviceName;
  int m_midiDevice = 1;  // as shown: 1..99
  int m_nameNumber = 0;
  EqDeviceHandle m_deviceRecord = 0;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;

private:
  bool NameInUse(const char* name) const;
  CMyeq& m_device;
};

}  // namespace tc
