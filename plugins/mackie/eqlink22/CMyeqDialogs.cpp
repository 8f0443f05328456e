// The device's side of its dialogs: the memory dialogs, EQ program file
// dialogs, About, the configuration dialog, and the values the System
// Control window applies.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>
#include <configure_scope.h>
#include <eqp_file_dialogs.h>
#include <serial_config_dlg.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>

#include "CMyeq.h"
#include "mackie_dialog_ids.h"
#include "mackie_memory_dlg.h"
#include "mackie_system_control.h"

using namespace mackie;

// Stores first and queues second, because a queued message holds only the address and takes its
// value from the image when it goes out. An unknown address or an unchanged value queues nothing,
// so applying the same value twice sends it once.
void CMyeq::ApplyValue(uint8_t dataType, uint8_t channel, uint8_t parameter, uint8_t value) {
  const auto field = mackie::AddressOf(dataType, channel, parameter);
  if (!field || m_image.Get(*field) == value) return;
  m_image.Set(*field, value);
  QueueParmEdit(dataType, channel, parameter);
}

// The flag chooses the dialog's purpose: false recalls a memory, true stores one.
void CMyeq::DoRecallDialog() { plugin::RunMemoryDialogBusy(*this, false, m_mainWindow); }

void CMyeq::DoStoreDialog() { plugin::RunMemoryDialogBusy(*this, true, m_mainWindow); }

HRESULT CMyeq::About() {
  // Makes this library's module state current, so that the dialog template and logo are looked up
  // in its own resources and not in the host program's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  BusyScope busy(m_host, 1);
  const plugin::AboutContents contents =
      plugin::NamedAboutContents(IDD_MACKIE_ABOUT, IDC_MACKIE_LOGO, "MACKIELOGO", kIdentity.longName);
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The two set bits, 8 and 9, are the positions of Output A and Output B in the list of channel
  // names, counted from 0.
  static const plugin::SerialConfigForm kForm = {
      IDD_MACKIE_CONFIG, kIdentity.longName, IDC_MACKIE_DEVICE_NAME, IDC_MACKIE_UNIT_ID, IDC_MACKIE_COM1,
      IDC_MACKIE_SYSTEM_CONTROL, 0, 0xFFFF, kChannels,
      {1045, 1046, 1047, 1048, 1049, 1050, 1053, 1054, 1051, 1052},
      {1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014},
      {"Input 1", "Input 2", "Input 3", "Input 4", "Input 5", "Input 6", "Input 7", "Input 8", "Output A", "Output B"},
      "DX8", {0, 0}, {0, 0},
      (1u << 8) | (1u << 9), true};
  // The new port and unit take effect when the host connects again.
  const plugin::ConfigureScope scope(m_configFromPanel, m_portNumber, m_unitId);
  HRESULT result = -1;
  // Parsing writes m_portNumber and m_unitId themselves, which is why the scope above is set up
  // first. "COM 2, ID 7" gives port 2 and unit 7; a text that does not parse changes neither,
  // shows no dialog and returns -1.
  if (ParsePortDescription(config)) {
    plugin::SerialConfigValues values{m_portNumber, m_unitId, 0};
    result = plugin::RunSerialConfig(
        kForm, plugin::ConfigActionsOf(*this), &values, plugin::ComPortUnitText, config, length, count, entries, sameTypeCount, device, parent, &m_configuredChannels);
  }
  return result;
}
