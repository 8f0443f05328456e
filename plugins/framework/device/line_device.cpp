#include "line_device.h"

namespace plugin {

HRESULT LineDevice::OpenDevice(const char* config, DWORD minorId) {
  ParsePortDescription(config);
  if (!TakeOpeningChannel(minorId)) return -1;
  if (!OpenLine()) return -1;
  RetitlePanels();
  Connect(config);
  m_active = true;
  // What the connection queued goes out now, not when the next timer runs out.
  SendWaiting();
  return S_OK;
}

void LineDevice::ReopenLink(const char* config) {
  CloseLink();
  ParsePortDescription(config);
  OpenLine();
}

}  // namespace plugin
