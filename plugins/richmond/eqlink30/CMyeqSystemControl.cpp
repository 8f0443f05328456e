// The System Control window of the device: its refresh from the model, the
// host's channel names on its rows and the writes of its channel rows.
#include <algorithm>
#include <cstring>

#include "CMyeq.h"

using namespace richmond;

void CMyeq::RefreshSystemControl() {
  // Get gives null while there is no window, and the refresh is then skipped.
  if (CSystemControlDlg* window = m_systemControl.Get()) window->RefreshPages();
}

// Each control is compared with the model and only a difference is queued, so applying an
// unchanged page sends nothing. The flags are brought to 0 or 1 first, since any nonzero value in
// the model means on.
void CMyeq::ApplyChannelControls(int minor, const ChannelControls& shown) {
  if (minor < 0 || minor >= kChannels) return;
  RichmondChannel& c = m_model.channels[minor];
  const bool input = minor < kSideChannels;
  const int number = minor % kSideChannels;
  // The delay goes through the setter because of the shared budget, so the value stored can be
  // smaller than the one shown.
  if (shown.delayMs != TimeCodeToMs(c.delay)) SetChannelDelayMs(minor, shown.delayMs);
  if (shown.delayEnabled != (c.delayEnabled ? 1 : 0)) {
    c.delayEnabled = shown.delayEnabled ? 1 : 0;
    QueueMessage(kSetDelayEnable, number, 0, input);
  }
  if (shown.mute != (c.mute ? 1 : 0)) {
    c.mute = shown.mute ? 1 : 0;
    QueueMessage(input ? kSetInputMute : kSetOutputMute, number, 0, input);
  }
  if (shown.solo != (c.solo ? 1 : 0)) {
    c.solo = shown.solo ? 1 : 0;
    QueueMessage(input ? kSetInputSolo : kSetOutputSolo, number, 0, input);
  }
  if (shown.level != c.level) SetChannelLevel(minor, shown.level);
  UpdateModified();
}

void CMyeq::SetChannelLevel(int minor, int level) {
  if (minor < 0 || minor >= kChannels) return;
  const bool input = minor < kSideChannels;
  // Clamped before it is queued, as the message is built from the model.
  m_model.channels[minor].level = std::clamp(level, 0, 127);
  QueueMessage(input ? kSetInputLevel : kSetOutputLevel, minor % kSideChannels, 0, input);
  UpdateModified();
}
