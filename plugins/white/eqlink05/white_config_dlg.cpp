/*
 * Prepares the naming page for a White unit and keeps its output rows in step with the unit's
 * size. When the dialog opens without a device name, it takes default channel names and a free
 * device name, and ShowFields then copies the members to the controls. After that, the rows past
 * m_channelCount are disabled and emptied. The same count limits what CheckedChannels returns, so
 * both agree on which outputs take part.
 */
#include "white_config_dlg.h"

#include <config_names.h>
#include <win32/controls.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CMyeq.h"
#include "white_dialog_ids.h"

namespace white {
namespace {
const char* const kDefaultNames[kChannels] = {"Input 1",  "Input 2",  "Output A", "Output B",
                                              "Output C", "Output D", "Output E", "Output F"};
}  // namespace

CConfigDlg::CConfigDlg(CMyeq& device, CWnd* parent)
    : CDiscoveryConfigDlg({.templateId = IDD_WHITE_CONFIG,
                           .longName = kIdentity.longName,
                           .deviceNameId = IDC_WHITE_DEVICE_NAME,
                           .systemControlId = IDC_WHITE_SYSTEM_CONTROL,
                           .firstShowId = IDC_WHITE_SHOW1,
                           .firstNameId = IDC_WHITE_NAME1,
                           .channels = kChannels},
                          plugin::ConfigActionsOf(device),
                          {IDC_WHITE_COM1, IDC_WHITE_DISCOVER, IDC_WHITE_UNIT_LIST, IDC_WHITE_PROGRESS,
                           IDC_WHITE_PROGRESS_TEXT, kOutputs, kOutputs},
                          plugin::DiscoveryCallsOf(device), parent) {
  m_channelCount = kOutputs;
}

std::vector<plugin::ConfigChannel> CConfigDlg::CheckedChannels() const {
  // Both inputs are counted whatever the unit is: 4 outputs give 2 + 4 = 6 channels. The clamp
  // keeps a count out of range from reaching past the eight rows.
  return plugin::ConfigChannels(m_channelNames, m_show, kInputs + std::clamp(m_channelCount, 0, kOutputs));
}

BOOL CConfigDlg::OnInitDialog() {
  CDiscoveryConfigDlg::OnInitDialog();
  // An empty name marks a new device; with a name present, the names and flags already in the
  // members are kept.
  if (m_deviceName.IsEmpty()) {
    // A device being added: every row shown, default names, the first free device name.
    std::fill(m_show, m_show + kChannels, 1);
    for (int r = 0; r < kChannels; ++r) m_channelNames[r] = kDefaultNames[r];
    m_deviceName = plugin::FreeDeviceName("eqlink05", m_nameNumber,
                                          [&](const std::string& name) { return NameInUse(name); })
                       .c_str();
  }
  // The base class has already run, so the defaults set above reach the controls only through this
  // call.
  ShowFields();
  return TRUE;
}

void CConfigDlg::ShowFields() {
  // The transfer has to come first: EnableChannelControls then changes controls and members
  // together, and a later transfer from the members does not bring cleared values back.
  UpdateData(FALSE);
  EnableChannelControls();
}

void CConfigDlg::EnableChannelControls() {
  for (int i = 0; i < kOutputs; ++i) {
    const bool enable = i < m_channelCount;
    HWND check = ::GetDlgItem(m_hWnd, IDC_WHITE_SHOW1 + kInputs + i);
    HWND name = ::GetDlgItem(m_hWnd, IDC_WHITE_NAME1 + kInputs + i);
    // Only a row whose state must change is touched. A row enabled again stays unchecked with a
    // blank name, since its former contents are not kept.
    if (check && (::IsWindowEnabled(check) != FALSE) != enable) {
      if (!enable && ::SendMessageA(check, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        ::SendMessageA(check, BM_SETCHECK, BST_UNCHECKED, 0);
        m_show[kInputs + i] = 0;
      }
      ::EnableWindow(check, enable);
    }
    if (name && (::IsWindowEnabled(name) != FALSE) != enable) {
      char text[32] = "";
      ::GetWindowTextA(name, text, sizeof text);
      if (!enable && std::strcmp(text, " ") != 0) {
        ::SetWindowTextA(name, " ");
        m_channelNames[kInputs + i] = " ";
      }
      ::EnableWindow(name, enable);
    }
  }
}

}  // namespace white
