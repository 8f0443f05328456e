// The base of a plug-in's own configuration dialog: the caption
// "<long name> Configuration", the System Control button offered only when
// the configuration was asked for from the panel, the device name taken
// from its field when the field loses the focus, and OK that reads the
// fields and accepts the names only when they pass the host's rules (the
// first rule broken is said). The plug-in's dialog adds its own fields and
// says which channels count.
#pragma once

#include <afx/CDialog.h>
#include <afx/CString.h>
#include <plugins/eq_device.h>

#include <string>
#include <vector>

#include "config_names.h"
#include "serial_config_dlg.h"

namespace plugin {

struct NamedConfigForm {
  UINT templateId;
  const char* longName;
  int deviceNameId;
  int systemControlId;
  // OK closes the System Control window; otherwise it stays as it is.
  bool okClosesSystemControl = true;
  // The System Control button opens the window only once the names are accepted
  // (otherwise after the check whatever it found).
  bool systemControlOnlyWhenAccepted = false;
};

class CNamedConfigDlg : public CDialog {
public:
  // The device's record (its own name is no conflict) and the name the dialog edits.
  EqDeviceHandle m_deviceRecord = 0;
  CString m_deviceName;

protected:
  CNamedConfigDlg(const NamedConfigForm& form, SerialConfigActions actions, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override { Accept(); }

  // Whether the host answers that name belongs to another device.
  bool NameInUse(const std::string& name) const;
  // The channels the names rule counts, from the fields as read.
  virtual std::vector<ConfigChannel> CheckedChannels() const = 0;
  // Reads the fields and checks the names: true once the dialog has ended with IDOK.
  bool Accept();

private:
  void OnSystemControl();

  NamedConfigForm m_form;
  SerialConfigActions m_actions;
};

}  // namespace plugin
