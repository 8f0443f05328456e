// The device's side of its dialogs: About, and the configuration with its
// device list, whose result reaches the host as the configuration string and
// the list of minor devices.
#include <CAboutDlg.h>
#include <afx/CString.h>
#include <afx/ModuleState.h>

#include <cstring>

#include "CMyeq.h"
#include "mm_dialogs.h"

using namespace mm;

HRESULT CMyeq::About() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const plugin::AboutContents contents{IDD_MM_ABOUT, IDC_MM_LOGO, "LOGO", kDeviceName,
                                       plugin::ModuleVersionText(), "", IDC_MM_VERSION, IDC_MM_PRODUCT};
  return plugin::ShowAboutBox(contents, m_mainWindow);
}

HRESULT CMyeq::Configure(char* config, WORD length, WORD* count, MinorDevice** entries, LONG sameTypeCount,
                         EqDeviceHandle device, HWND parent) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  const int port = m_portNumber;
  const long baud = m_baud;
  const std::vector<DeviceEntry> devices = m_devices;
  HRESULT result = -1;
  if (ParsePort(config)) {
    BusyScope busy(m_host, 1);
    CConfigDlg dialog(*this, CWnd::FromHandle(parent));
    dialog.m_port = m_portNumber;
    dialog.m_baud = m_baud;
    dialog.m_nameNumber = static_cast<int>(sameTypeCount);
    dialog.m_device = device;
    if (count && entries && *entries)
      for (WORD i = 0; i < *count; ++i)
        if ((*entries)[i].id == kMinorDeviceWhole)
          dialog.m_name = std::string((*entries)[i].name, strnlen((*entries)[i].name, sizeof(*entries)[i].name)).c_str();
    if (dialog.DoModal() == IDOK) {
      m_portNumber = dialog.m_port;
      m_baud = dialog.m_baud;
      std::vector<MinorDevice> records = {MakeMinorDevice(kMinorDeviceWhole, 0, dialog.m_name)};
      for (size_t i = 0; i < m_devices.size(); ++i)
        records.push_back(MakeMinorDevice(static_cast<BYTE>(i + 1), kMinorDeviceActive, m_devices[i].name.c_str()));
      result = HandOverConfiguration(config, length, count, entries, std::move(records));
    }
  }
  // The host opens the device again with the new text.
  m_portNumber = port;
  m_baud = baud;
  m_devices = devices;
  return result;
}
