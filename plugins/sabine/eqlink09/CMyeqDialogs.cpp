// The configuration dialog as the host runs it: the configuration string and
// the host's channel records in, the new ones out.
#include <afx/ModuleState.h>
#include <configure_scope.h>
#include <plugins/minor_device.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "sabine_config_dlg.h"

using namespace sabine;

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The host applies the new configuration through Connect.
  const plugin::ConfigureScope scope(m_configFromPanel, m_portNumber, m_unitId);
  HRESULT result = -1;
  if (ParsePortDescription(config)) {
    CConfigDlg dialog(*this, CWnd::FromHandle(parent));
    dialog.m_deviceCount = static_cast<int>(sameTypeCount);
    dialog.m_deviceRecord = device;
    dialog.m_portNumber = m_portNumber;
    dialog.m_unitId = m_unitId;
    dialog.m_channelCount = m_channelCount;
    if (count && entries && *entries)
      plugin::TakeChannelRecords(*entries, *count, kChannels, false, &dialog.m_deviceName, dialog.m_channelNames,
                                 dialog.m_show);
    if (dialog.DoModal() == IDOK) {
      m_unitId = dialog.m_unitId;
      m_channelCount = dialog.m_channelCount;
      m_portNumber = dialog.m_portNumber;
      result = HandOverConfiguration(
          config, length, count, entries,
          plugin::MakeChannelRecords(dialog.m_deviceName, dialog.m_channelNames, dialog.m_show, kChannels));
    }
  }
  return result;
}
