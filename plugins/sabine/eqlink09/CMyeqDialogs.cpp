// The configuration dialog as the host runs it: the configuration string and
// the host's channel records in, the new ones out.
#include <afx/ModuleState.h>
#include <plugins/minor_device.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "sabine_config_dlg.h"

using namespace sabine;

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int port = m_portNumber, unit = m_unitId;
  HRESULT result = -1;
  if (ParsePortDescription(config)) {
    CConfigDlg dialog(*this, CWnd::FromHandle(parent));
    dialog.m_deviceCount = static_cast<int>(sameTypeCount);
    dialog.m_deviceRecord = device;
    dialog.m_portNumber = m_portNumber;
    dialog.m_unitId = m_unitId;
    dialog.m_channelCount = m_channelCount;
    for (WORD i = 0; count && entries && *entries && i < *count; ++i) {
      const MinorDevice& entry = (*entries)[i];
      const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
      const int shown = (entry.flags & kMinorDeviceActive) ? 1 : 0;
      if (entry.id == kMinorDeviceWhole) dialog.m_deviceName = name.c_str();
      else if (entry.id == 0) dialog.m_nameA = name.c_str(), dialog.m_showA = shown;
      else if (entry.id == 1) dialog.m_nameB = name.c_str(), dialog.m_showB = shown;
    }
    if (dialog.DoModal() == IDOK) {
      m_unitId = dialog.m_unitId;
      m_channelCount = dialog.m_channelCount;
      m_portNumber = dialog.m_portNumber;
      if (!config || GetPortDescription(config, length) != S_OK) {
        _log(1, "CMyeq::Configure: configuration text does not fit (%u bytes)\n", static_cast<unsigned>(length));
        ShowMessage("The configuration could not be passed to the program.", MB_ICONEXCLAMATION);
      } else if (count && entries) {
        m_configuredChannels.clear();
        m_configuredChannels.push_back(MakeMinorDevice(kMinorDeviceWhole, 0, dialog.m_deviceName));
        if (!dialog.m_nameA.IsEmpty())
          m_configuredChannels.push_back(MakeMinorDevice(0, dialog.m_showA ? kMinorDeviceActive : 0, dialog.m_nameA));
        if (!dialog.m_nameB.IsEmpty())
          m_configuredChannels.push_back(MakeMinorDevice(1, dialog.m_showB ? kMinorDeviceActive : 0, dialog.m_nameB));
        *count = static_cast<WORD>(m_configuredChannels.size());
        *entries = m_configuredChannels.data();
        result = S_OK;
      }
    }
  }
  // The host applies the new configuration through Connect.
  m_portNumber = port;
  m_unitId = unit;
  m_configFromPanel = false;
  return result;
}
