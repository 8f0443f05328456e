/*
 * Hands the shared discovery dialog its control ids and the calls into the device, and leaves the
 * general handling to that base class. What is added here is the set of defaults for a device that
 * has no name yet.
 */
#include "sabine_config_dlg.h"

#include <config_names.h>
#include <win32/controls.h>

#include <algorithm>
#include <string>

#include "CMyeq.h"
#include "sabine_dialog_ids.h"

namespace sabine {

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent)
    : CDiscoveryConfigDlg({.templateId = IDD_SABINE_CONFIG,
                           .longName = kIdentity.longName,
                           .deviceNameId = IDC_SABINE_DEVICE_NAME,
                           .systemControlId = IDC_SABINE_SYSTEM_CONTROL,
                           .firstShowId = IDC_SABINE_SHOW_A,
                           .firstNameId = IDC_SABINE_NAME_A,
                           .channels = kChannels},
                          plugin::ConfigActionsOf(device),
                          {IDC_SABINE_COM1, IDC_SABINE_DISCOVER, IDC_SABINE_UNIT_LIST, IDC_SABINE_PROGRESS,
                           IDC_SABINE_PROGRESS_TEXT, 1},
                          plugin::DiscoveryCallsOf(device), parent) {
  m_channelCount = 1;
}

BOOL CConfigDlg::OnInitDialog() {
  CDiscoveryConfigDlg::OnInitDialog();
  // An empty name is the sign of a new device; one that already has a name keeps the names and
  // show flags it came with.
  if (m_deviceName.IsEmpty()) {
    // A device being added: both channels shown under their default names, the first free device name.
    std::fill(m_show, m_show + kChannels, 1);
    m_channelNames[0] = "Channel A";
    m_channelNames[1] = "Channel B";
    m_deviceName =
        plugin::FreeDeviceName("GRAPHI-Q", m_deviceCount, [this](const std::string& name) { return NameInUse(name); })
            .c_str();
  }
  // Runs after the defaults are set, so that the controls show them.
  ShowFields();
  return TRUE;
}

}  // namespace sabine
