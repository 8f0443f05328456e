// The dbx configuration dialog: serial port, unit ID (480), the device's
// name and, per logical channel, its name and whether the host lists it; the
// channel boxes say which physical connector the processor routes there.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

class CMyeq;

namespace dbx {

class CConfigDlg : public CDialog {
public:
  static constexpr int kChannels = 12;  // by minor id: inputs first, then outputs
  static constexpr int kNameMax = 19;

  CConfigDlg(CMyeq& device, CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The unit ID as the field shows it, and the field read back (480: "Mst" is 0, held to 0-99; 240: 1-99).
  static CString UnitIdText(bool is480, int id);
  static int UnitIdOf(bool is480, const char* text);
  // The check box label of an input (source: 0 sum, 1-4 a physical input) or an output (its physical output).
  static CString InputLabel(int logical, int source);
  static CString OutputLabel(int logical, int physical, int outputs);

  int m_sameTypeCount = 0;
  EqDeviceHandle m_deviceHandle = 0;
  int m_comPort = 1;  // 1 to 4
  CString m_deviceName;
  CString m_names[kChannels];
  int m_show[kChannels] = {};
  CString m_unitId;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnComPort(UINT id);
  void OnNameFocusLost();
  void OnSystemControl();
  DECLARE_MESSAGE_MAP()

private:
  int Inputs() const;
  int Outputs() const;
  int ShowId(int channel) const;
  int NameId(int channel) const;
  void ApplyDefaults();
  // False, after saying why, when the fields cannot be accepted.
  bool AcceptOk();

  CMyeq& m_device;
};

}  // namespace dbx
