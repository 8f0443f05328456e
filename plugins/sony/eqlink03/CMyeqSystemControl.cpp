// The device's side of its System Control window: opening, focusing and
// closing it, its dialog keys, and the writes its pages make.
#include <afx/ModuleState.h>
#include <tqlog.h>

#include <algorithm>
#include <cstring>

#include "CMyeq.h"
#include "sony_system_control.h"

using namespace sony;

void CMyeq::RefreshSystemControl() {
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

// The image changes before the command is queued, because the frame takes its value from the image
// when it is sent. Marking the byte keeps the answer to a setup read already under way from
// overwriting it. Values are clamped, so 300 is stored as 255, and an offset outside the image
// queues nothing.
void CMyeq::WriteByte(size_t offset, int value, int parameter, int channel, int index) {
  if (offset >= kImageSize) return;
  m_image[offset] = static_cast<uint8_t>(std::clamp(value, 0, 255));
  MarkEdited(offset, 1);
  QueueParameter(parameter, channel, index);
}

void CMyeq::SetEqMode(int mode) {
  WriteByte(kEqMode, mode ? 1 : 0, 10);
  if (m_host) m_host->SetSelectedFilter(static_cast<DWORD>(-1));
  UpdatePanel();
  NotifyHostIfEnabled(0);
}

void CMyeq::SetLinkGroups(const int masks[kOutputs]) {
  bool changed = false;
  // The masks are cut to six bits here just as they are when stored, so higher bits cannot pass
  // for a change and unchanged groups queue no command.
  for (int k = 0; k < kOutputs; ++k) changed = changed || m_image[OutputAt(k) + kLinkGroups] != (masks[k] & 63);
  if (!changed) return;
  for (int k = 0; k < kOutputs; ++k) {
    m_image[OutputAt(k) + kLinkGroups] = static_cast<uint8_t>(masks[k] & 63);
    MarkEdited(OutputAt(k) + kLinkGroups, 1);
  }
  QueueParameter(54);
}

void CMyeq::RequestConfiguration() {
  m_configFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
}
