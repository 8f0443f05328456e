// Assign To Device Bar (dialog 433): binds a configured device, one of its
// channels or a switcher to one of the ten device-bar buttons, with a label.
// The edits go straight into the hosts' button table: each button is stored
// when the user turns to another button and on OK.
#pragma once

#include <afx/CDialog.h>
#include <afx/SettledChoices.h>
#include <afx/CString.h>

class CHostServices;
class CSwitchHost;
class CTqeqHost;

class CAssignDeviceBarDlg : public WithSettledChoices<CDialog> {
public:
  enum {
    IDD = 433,
    kButtonId = 1477,
    kDeviceId = 1475,
    kChannelId = 1476,
    kDeviceLabelId = 1586,
    kChannelLabelId = 1587,
    kLabelId = 1605,
  };
  static constexpr const char* kNone = "< None >";

  CAssignDeviceBarDlg(CTqeqHost& devices, CSwitchHost& switchers, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int m_button = -1;        // the button to edit first; -1: the first free one
  CString m_presetDevice;   // the device or switcher shown first ("": the button's own)

protected:
  void OnButtonChanged();
  void OnDeviceChanged();
  void OnChannelChanged();
  DECLARE_MESSAGE_MAP()

private:
  // The choices on screen written into button index.
  void StoreButton(int index);

  CTqeqHost& m_devices;
  CSwitchHost& m_switchers;
  CHostServices& m_services;
  int m_editing = 0;  // set from the first button change on: m_button holds the button shown
};
