// The answers of the shared dialogs' device side that most plug-ins take as
// they are: the framework's configuration template and names, the memories'
// status line, the About box's unit name.
#include "dialog_device.h"

#include <afx/ModuleState.h>
#include <dialog_module_state.h>
#include <device_object.h>

#include <cstdio>

#include "CConfigDlg.h"
#include "dialog_ids.h"
#include "eqp_file_dialogs.h"

namespace plugin {

const ConfigForm& ConfigForm::Standard() {
  static const ConfigForm form = {
      IDD_CONFIG_DEVICE, IDC_CFG_DEVICE_NAME, IDC_CFG_MIDI_CHANNEL, IDC_CFG_CONFIGURATION,
      IDC_CFG_MIDI,      IDC_CFG_SERIAL,      IDC_CFG_COM1,
      // Input A, Input B, then Output 1 to 6 after a gap of one id.
      {1210, 1211, 1213, 1214, 1215, 1216, 1217, 1218, 0},
      {1220, 1221, 1223, 1224, 1225, 1226, 1227, 1228, 0},
      2};
  return form;
}

const char* DialogDevice::DefaultChannelName(int channel) const {
  return CConfigDlg::DefaultName(ConfigurationIndex(), channel);
}

bool DialogDevice::DefaultChannelShown(int channel) const {
  return CConfigDlg::DefaultShown(ConfigurationIndex(), channel);
}

std::string DialogDevice::DeviceNamePrefix() const { return Names().shortName; }

std::vector<const char*> DialogDevice::ConfigurationChoices() const { return CConfigDlg::StandardChoices(); }

std::string DialogDevice::MemoryStatus(const MemorySummary& summary, bool store) const {
  const char* lock = summary.locked ? "Locked" : "Unlocked";
  if (store) return lock;
  char text[160];
  std::snprintf(text, sizeof text, "%s, %s, %s, %d EQ", lock, ConfigurationNameOf(summary.configuration),
                summary.linked ? "Linked" : "Not Linked", summary.filters);
  return text;
}

std::string DialogDevice::DetectedUnitName() const { return Names().shortName; }

EqpDialogStyle DialogDevice::FileDialogStyle() const { return {}; }

int DialogDevice::StoreToDisk() {
  AFX_MANAGE_STATE(ModuleStateOf(*this));
  std::string path, comment;
  if (!AskEqpSavePath(LastFolder(), MainWindow(), &path, &comment, FileDialogStyle())) return 0;
  return StoreToFile(path, comment);
}

int DialogDevice::RecallFromDisk() {
  AFX_MANAGE_STATE(ModuleStateOf(*this));
  std::string path;
  if (!AskEqpOpenPath(LastFolder(), MainWindow(), &path, FileDialogStyle())) return 0;
  return RecallFromFile(path);
}

}  // namespace plugin
