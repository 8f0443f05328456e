// The DP2xx configuration dialog (template 354): unit id, unit type,
// protocol and port, the unit's name and its eight channels' names with
// whether each shows in the host's list; with the live unit, its stored
// configurations to switch between and the way to System Control.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <afx/SettledChoices.h>
#include <plugins/eq_host.h>

class CMyeq;

namespace dp2xx {

class CConfigDlg : public CDialog {
public:
  static constexpr int kRows = 8;  // Input A, Input B, Output 1 to 6
  CConfigDlg(CMyeq& device, CWnd* parent);

  int nameNumber = 1;
  EqDeviceHandle hostDevice = 0;
  int port = 0;
  int protocol = 3;
  int unitType = 98;
  int inputs = 0, outputs = 0;
  CString deviceName;
  CString names[kRows];
  int shows[kRows] = {};
  int unitId = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The rows as the type and the channel counts allow them.
  void UpdateControlStates();

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
  bool Accept();
  void OnUnitType(int type);
  void OnProtocolChange();
  void OnConfigurationChange();
  int Say(const char* text, UINT flags);

  CMyeq& m_device;
  SettledChoices m_choices;
};

}  // namespace dp2xx
