// The device's side of its dialogs: the configuration.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "sony_config_dlg.h"

using namespace sony;

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int port = m_portNumber, unit = m_unitId;
  auto restore = [&] {
    m_portNumber = port;
    m_unitId = unit;
    m_configFromPanel = false;
  };
  if (!ParsePortDescription(config)) {
    restore();
    return -1;
  }
  CConfigDlg dialog(*this, CWnd::FromHandle(parent));
  dialog.m_nameNumber = static_cast<int>(sameTypeCount) + 1;
  dialog.m_deviceRecord = device;
  dialog.m_portNumber = m_portNumber;
  dialog.m_unitId = m_unitId;
  for (WORD i = 0; count && entries && *entries && i < *count; ++i) {
    const MinorDevice& entry = (*entries)[i];
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    if (entry.id == kMinorDeviceWhole) {
      dialog.m_deviceName = name.c_str();
    } else if (entry.id < kChannels) {
      dialog.m_channelNames[entry.id] = name.c_str();
      dialog.m_show[entry.id] = (entry.flags & kMinorDeviceActive) ? 1 : 0;
    }
  }
  HRESULT result = -1;
  if (dialog.DoModal() == IDOK) {
    m_portNumber = dialog.m_portNumber;
    m_unitId = dialog.m_unitId;
    if (!config || GetPortDescription(config, length) != S_OK) {
      _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
      ShowMessage("The configuration could not be passed to the program.", MB_ICONEXCLAMATION);
    } else if (count && entries) {
      m_configuredChannels.clear();
      m_configuredChannels.push_back(MakeMinorDevice(kMinorDeviceWhole, 0, dialog.m_deviceName));
      for (int c = 0; c < kChannels; ++c) {
        if (dialog.m_channelNames[c].IsEmpty()) continue;
        m_configuredChannels.push_back(
            MakeMinorDevice(static_cast<BYTE>(c), dialog.m_show[c] ? kMinorDeviceActive : 0, dialog.m_channelNames[c]));
      }
      *count = static_cast<WORD>(m_configuredChannels.size());
      *entries = m_configuredChannels.data();
      result = S_OK;
    }
  }
  restore();
  return result;
}
