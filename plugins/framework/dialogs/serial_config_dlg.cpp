/*
 * Runs a modal dialog that edits a serial device's names, unit ID, port and speed, and hands the
 * result back to the host. RunSerialConfig seeds the dialog from the caller's values and the
 * host's records, and reads it back only after IDOK. Text fields and check boxes travel through
 * DoDataExchange, while port and speed go straight into m_values as their radio buttons are
 * clicked. An empty device name at opening marks a new device, so the records must be taken before
 * DoModal.
 */
#include "serial_config_dlg.h"

#include "config_names.h"

#include <afx/DDX.h>
#include <afx/FieldChecks.h>
#include <tqlog.h>
#include <win32/controls.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
constexpr int kMaxName = 19;
constexpr int kNameRounds = 1000;
}  // namespace

// The form is kept by reference and must outlive the dialog; the actions are moved in.
CSerialConfigDlg::CSerialConfigDlg(const plugin::SerialConfigForm& form, plugin::SerialConfigActions actions,
                                   CWnd* parent)
    : CDialog(form.templateId, parent), m_form(form), m_actions(std::move(actions)) {}

void CSerialConfigDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, m_form.deviceName, m_deviceName);
  DDV_MaxChars(dx, m_deviceName, kMaxName);
  DDX_Text(dx, m_form.unitId, m_values.unitId);
  DDV_MinMaxInt(dx, m_values.unitId, m_form.unitMin, m_form.unitMax);
  for (int c = 0; c < m_form.channels; ++c) {
    DDX_Check(dx, m_form.shows[c], m_show[c]);
    DDX_Text(dx, m_form.names[c], m_channelNames[c]);
    DDV_MaxChars(dx, m_channelNames[c], kMaxName);
  }
}

void CSerialConfigDlg::TakeRecords(const MinorDevice* entries, WORD count) {
  for (WORD i = 0; entries && i < count; ++i) {
    const MinorDevice& entry = entries[i];
    // The name may fill its array with no terminator, so the length is bounded by the array size.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id < m_form.channels) {
      m_channelNames[entry.id] = name.c_str();
      m_show[entry.id] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
    } else {
      // An id at or past the channel count names the device itself.
      m_deviceName = name.c_str();
    }
  }
}

std::vector<MinorDevice> CSerialConfigDlg::Records() const {
  std::vector<MinorDevice> records = {MakeMinorDevice(kMinorDeviceWhole, 0, m_deviceName)};
  for (int c = 0; c < m_form.channels; ++c) {
    // A channel without a name gives no record, so its check box state is dropped too.
    if (m_channelNames[c].IsEmpty()) continue;
    records.push_back(MakeMinorDevice(static_cast<BYTE>(c), m_show[c] ? kMinorDeviceActive : 0, m_channelNames[c]));
  }
  return records;
}

bool CSerialConfigDlg::NameInUse() const {
  // Without a host no name counts as taken.
  return m_actions.host2 && m_actions.host2->IsDeviceNameInUse(m_deviceName, m_deviceRecord) != 0;
}

BOOL CSerialConfigDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_actions.fromPanel) ::ShowWindow(::GetDlgItem(m_hWnd, m_form.systemControl), SW_HIDE);
  SetWindowText((std::string(m_form.longName) + " Configuration").c_str());
  // Port 3 checks firstComPort + 2, so the four ids must be consecutive; a port outside 1 to 4
  // checks none.
  if (m_values.port >= 1 && m_values.port <= 4)
    CheckRadioButton(m_form.firstComPort, m_form.firstComPort + 3, m_form.firstComPort + m_values.port - 1);
  for (int i = 0; i < 2; ++i)
    if (m_form.speedRadios[i] && m_values.speed == m_form.speeds[i])
      CheckRadioButton(m_form.speedRadios[0], m_form.speedRadios[1], m_form.speedRadios[i]);
  if (m_deviceName.IsEmpty()) {
    // A device being added: the default channels shown, the first free default name.
    for (int c = 0; c < m_form.channels; ++c) {
      // A mask of 5 shows channels 0 and 2 only.
      m_show[c] = (m_form.defaultShown >> c) & 1u;
      m_channelNames[c] = m_form.defaultNames[c];
    }
    // Starting at 3 it tries the prefix with 3, then 4 and so on; after 1000 taken names the last
    // one stays, and OnOK asks the host again.
    for (int n = m_nameNumber, round = 0; round < kNameRounds; ++n, ++round) {
      char name[32];
      std::snprintf(name, sizeof name, "%s%d", m_form.namePrefix, n);
      m_deviceName = name;
      if (!NameInUse()) break;
    }
  }
  UpdateData(FALSE);
  return TRUE;
}

BOOL CSerialConfigDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (code == BN_CLICKED && id >= m_form.firstComPort && id < m_form.firstComPort + 4) {
    m_values.port = id - m_form.firstComPort + 1;
    return TRUE;
  }
  for (int i = 0; i < 2; ++i) {
    if (code == BN_CLICKED && m_form.speedRadios[i] && id == m_form.speedRadios[i]) {
      m_values.speed = m_form.speeds[i];
      return TRUE;
    }
  }
  if (code == EN_KILLFOCUS && id == m_form.deviceName) {
    // Reads and checks every exchanged field, not just the name.
    if (FieldLeftToCheck(m_hWnd)) UpdateData(TRUE);
    return TRUE;
  }
  if (code == BN_CLICKED && id == m_form.systemControl) {
    OnSystemControl();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSerialConfigDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  std::vector<plugin::ConfigChannel> channels;
  for (int c = 0; c < m_form.channels; ++c)
    channels.push_back({static_cast<const char*>(m_channelNames[c]), m_show[c] != 0});
  const std::string name = static_cast<const char*>(m_deviceName);
  // A refused name leaves the dialog open; the host is not asked about an empty one.
  if (!plugin::AcceptConfigNames(m_hWnd, m_form.deviceName, name, channels, !name.empty() && NameInUse(),
                                 m_actions.refuse))
    return;
  if (m_actions.closeSystemControl) m_actions.closeSystemControl();
  EndDialog(IDOK);
}

void CSerialConfigDlg::OnSystemControl() {
  OnOK();
  if (m_actions.openSystemControl) m_actions.openSystemControl();
}

namespace plugin {

HRESULT RunSerialConfig(const SerialConfigForm& form, SerialConfigActions actions, SerialConfigValues* values,
                        const std::function<std::string(const SerialConfigValues&)>& portText, char* config,
                        WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount, EqDeviceHandle device,
                        HWND parent, std::vector<MinorDevice>* kept) {
  // Copied before the move below, since a refusal may still have to be shown after the dialog
  // closes.
  auto refuse = actions.refuse;
  CSerialConfigDlg dialog(form, std::move(actions), CWnd::FromHandle(parent));
  dialog.m_nameNumber = form.numberFromUnitId ? values->unitId : static_cast<int>(sameTypeCount);
  dialog.m_deviceRecord = device;
  dialog.m_values = *values;
  if (count && entries && *entries) dialog.TakeRecords(*entries, *count);
  if (dialog.DoModal() != IDOK) return -1;
  const std::string text = portText(dialog.m_values);
  // With the text "COM 1, ID 1", 11 characters, length must be at least 12 for the terminator; a
  // failure here leaves *values untouched.
  if (!config || length < text.size() + 1) {
    _log(1, "%s: configuration text does not fit (%u bytes)\n", form.longName, static_cast<unsigned>(length));
    if (refuse) refuse("The configuration could not be passed to the program.");
    return -1;
  }
  std::memcpy(config, text.c_str(), text.size() + 1);
  *values = dialog.m_values;
  // *entries points into kept's storage, so the caller must leave that vector unchanged while the
  // records are in use.
  if (count && entries) {
    *kept = dialog.Records();
    *count = static_cast<WORD>(kept->size());
    *entries = kept->data();
  }
  return S_OK;
}

std::string ComPortUnitText(const SerialConfigValues& values) {
  return "COM " + std::to_string(values.port) + ", ID " + std::to_string(values.unitId);
}

}  // namespace plugin
