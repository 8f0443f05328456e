// The device object's dialogs: About, configuration, the memory dialogs and
// the System Control window of the unit's type.
#include <CAboutDlg.h>
#include <afx/ModuleState.h>
#include <modeless_window.h>
#include <dialog_ids.h>

#include <cstdio>
#include <cstring>

#include "CMyeq.h"
#include "dp2xx_config_dlg.h"
#include "dp2xx_memory_dlg.h"
#include "dp2xx_system_control.h"

using namespace dp2xx;

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  plugin::AboutContents contents{IDD_ABOUT_DEVICE, IDC_DP2XX_LOGO, "EQLINK06LOGO", m_identity.longName,
                                 CAboutDlg::VersionText(m_identity.version), m_unit.name};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

// The dialog works on a copy: ParsePort loads the host's port text into the device's own members,
// the dialog starts from them, and restore puts the old values back on each way out past the
// m_configuring check. The choice therefore reaches the host only through HandOverConfiguration,
// and a cancelled dialog returns -1.
HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // DoModal runs a message loop, so the host can call in again while the dialog is open. A nested
  // call has to leave before saving, or it would take the half-edited port values for the real
  // ones.
  if (m_configuring) return -1;
  m_configuring = true;
  const int savedPort = m_port, savedMode = m_portMode, savedId = m_unitId, savedType = m_unitType;
  auto restore = [&] {
    m_port = savedPort;
    m_portMode = savedMode;
    m_unitId = savedId;
    m_unitType = savedType;
    m_configureFromUnit = false;
    m_configuring = false;
  };
  if (!ParsePort(config)) {
    restore();
    return -1;
  }
  CConfigDlg dialog(*this, CWnd::FromHandle(parent ? parent : m_mainWindow));
  dialog.nameNumber = static_cast<int>(sameTypeCount);
  dialog.hostDevice = device;
  dialog.unitId = m_unitId;
  dialog.unitType = m_unitType;
  // MIDI has no port number, so 0 stands for it here and again when the choice is taken back after
  // IDOK.
  dialog.port = m_portMode == kMidi ? 0 : m_port;
  dialog.protocol = m_portMode;
  dialog.inputs = m_configureFromUnit ? m_unit.inputs : TypeOf(m_unitType).inputs;
  dialog.outputs = m_configureFromUnit ? m_unit.outputs : TypeOf(m_unitType).outputs;
  // A null count, entries or array just skips the loop, and the dialog opens without names from
  // the host.
  for (WORD i = 0; count && entries && *entries && i < *count; ++i) {
    const MinorDevice& entry = (*entries)[i];
    // strnlen bounds the read because a name may fill its whole field without a terminating zero.
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id == kMinorDeviceWhole) {
      dialog.deviceName = name.c_str();
    } else if (entry.id < dp2xx::kChannels) {
      dialog.names[entry.id] = name.c_str();
      dialog.shows[entry.id] = entry.flags & 1;
    }
  }
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    m_unitId = dialog.unitId;
    m_unitType = dialog.unitType;
    m_portMode = dialog.protocol;
    m_port = dialog.protocol == kMidi ? 0 : dialog.port;
    std::vector<MinorDevice> records;
    records.push_back(MakeMinorDevice(kMinorDeviceWhole, 0, dialog.deviceName));
    for (int r = 0; r < CConfigDlg::kRows; ++r) {
      // An emptied name leaves that channel out of the configuration. The record of the whole unit
      // goes in first and is added even when its name is empty.
      if (dialog.names[r].IsEmpty()) continue;
      records.push_back(MakeMinorDevice(static_cast<BYTE>(r), dialog.shows[r] ? 1 : 0, dialog.names[r]));
    }
    result = HandOverConfiguration(config, length, count, entries, std::move(records));
  }
  restore();
  return result;
}

int CMyeq::DoStoreDialog() {
  plugin::RunMemoryDialog(*this, true, m_mainWindow);
  return 0;
}

int CMyeq::DoRecallDialog() {
  plugin::RunMemoryDialog(*this, false, m_mainWindow);
  return 0;
}

HRESULT CMyeq::OpenSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int type = m_unitType;
  // The configured type decides here, not the one read from the unit. A type without a control
  // page answers S_OK and opens nothing.
  if (!m_systemControl && TypeOf(type).controlTemplate == 0) return S_OK;
  const int pageType = type == kTypeDP202 ? kTypeDP202 : type == kTypeDP226 ? kTypeDP226 : kTypeDP200;
  // A page that cannot be made is no failure of the slot.
  plugin::OpenModelessWindow(
      m_systemControl, [this, pageType] { return new SystemControl(*this, pageType); },
      [this, pageType](SystemControl& page) {
        if (!page.Create(SystemControl::TemplateOf(pageType), CWnd::FromHandle(m_mainWindow))) return false;
        page.ShowWindow(SW_SHOW);
        return true;
      });
  return S_OK;
}

HRESULT CMyeq::CloseSystemControl() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return plugin::CloseModelessWindow(m_systemControl);
}

HRESULT CMyeq::IsSystemControlOpen() { return m_systemControl ? S_OK : -1; }

void CMyeq::SystemControlGone(SystemControl* page) {
  // The comparison keeps a late call from an earlier page from dropping the pointer to a newer
  // one.
  if (m_systemControl == page) m_systemControl = nullptr;
}

void CMyeq::RefreshSystemControl() {
  if (m_systemControl) m_systemControl->Refresh();
}

HRESULT CMyeq::PreTranslateMessage(MSG* message) {
  if (DeviceObject::PreTranslateMessage(message) == S_OK) return S_OK;
  if (!message || !m_systemControl || !m_systemControl->m_hWnd) return -1;
  HWND page = m_systemControl->m_hWnd;
  if (message->hwnd != page && !::IsChild(page, message->hwnd)) return -1;
  // A modeless dialog gets its Tab, arrow and Enter handling only through IsDialogMessage. S_OK
  // tells the caller that the message was consumed; messages for windows outside the page are left
  // alone with -1.
  return ::IsDialogMessageA(page, message) ? S_OK : -1;
}
