// The device's side of its System Control window: opening, focusing and
// closing it, its dialog keys, and what its pages ask of the device.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <cstring>

#include "CMyeq.h"
#include "ramsa_system_control.h"

using namespace ramsa;

void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

void CMyeq::SetInputMode(int mode) {
  SetHeaderByte(kInputMode, mode ? 1 : 0);
  if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
  UpdatePanel();
  NotifyHostIfEnabled(0);
}

std::string CMyeq::ChannelName(int channel) const {
  WORD count = 0;
  MinorDevice* records = nullptr;
  if (!m_host || m_host->GetMinorDevices(m_cookie, &count, &records) != S_OK || !records) return {};
  std::string names;
  for (WORD i = 0; i < count; ++i)
    if (records[i].id == channel) names += std::string(records[i].name, strnlen(records[i].name, sizeof records[i].name));
  return names;
}

void CMyeq::RequestConfiguration() {
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}
