// The base of a plug-in's own configuration dialog: the caption
// "<long name> Configuration", the System Control button offered only when
// the configuration was asked for from the panel, the device name and the
// channels' names and show flags with their fields, the device name taken
// from its field when the field loses the focus, and OK that reads the
// fields and accepts the names only when they pass the host's rules (the
// first rule broken is said). The plug-in's dialog adds its own fields.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <afx/SettledChoices.h>
#include <plugins/eq_device.h>

#include <string>
#include <vector>

#include "config_names.h"
#include "serial_config_dlg.h"

namespace plugin {

struct NamedConfigForm {
  static constexpr int kMaxChannels = SerialConfigForm::kMaxChannels;
  UINT templateId;
  const char* longName;
  int deviceNameId;
  int systemControlId;
  // Channel c's show check box and name edit are firstShowId + c and firstNameId + c (c below channels).
  int firstShowId = 0, firstNameId = 0;
  int channels = 0;
  int maxName = 19;  // the most characters of a device or channel name
  // OK closes the System Control window; otherwise it stays as it is.
  bool okClosesSystemControl = true;
  // The System Control button opens the window only once the names are accepted
  // (otherwise after the check whatever it found).
  bool systemControlOnlyWhenAccepted = false;
};

class CNamedConfigDlg : public CDialog {
public:
  // The device's record (its own name is no conflict) and the names and flags the dialog edits.
  EqDeviceHandle m_deviceRecord = 0;
  CString m_deviceName;
  CString m_channelNames[NamedConfigForm::kMaxChannels];
  int m_show[NamedConfigForm::kMaxChannels] = {};

protected:
  CNamedConfigDlg(const NamedConfigForm& form, SerialConfigActions actions, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override { Accept(); }
  // The device name, then the channels; a dialog with fields of its own exchanges them in its order.
  void DoDataExchange(CDataExchange* dx) override;
  void ExchangeDeviceName(CDataExchange* dx);
  void ExchangeChannels(CDataExchange* dx);

  const NamedConfigForm& Form() const { return m_form; }
  // Whether the host answers that name belongs to another device.
  bool NameInUse(const std::string& name) const;
  // The channels the names rule counts, from the fields as read: all of the form's.
  virtual std::vector<ConfigChannel> CheckedChannels() const;
  // Reads the fields and checks the names: true once the dialog has ended with IDOK.
  bool Accept();

  // The dialog's lists of choices act on the item each settles on; a dialog that takes its commands before
  // this base does holds them here first.
  SettledChoices m_choices;

private:
  void OnSystemControl();

  NamedConfigForm m_form;
  SerialConfigActions m_actions;
};

}  // namespace plugin
