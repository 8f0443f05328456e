// The device's side of the EQ panel: types and shapes by name, the current
// channel as the mode text shows it, mutes and stereo link, the
// configuration opened from the panel.
#include "CMyeq.h"

using namespace dms;

bool CMyeq::TakeChannelListChanged() {
  const bool changed = m_refillChannels;
  m_refillChannels = false;
  return changed;
}

const std::vector<const char*>& CMyeq::FilterTypeNames() const {
  static const std::vector<const char*> kNames = {"Low 6", "Low 12", "Bell", "High 6", "High 12"};
  return kNames;
}

const std::vector<const char*>& CMyeq::EdgeShapeNames() const {
  static const std::vector<const char*> kNames = {"But 12", "L-R 12", "But 18", "But 24", "L-R 24", "But 48", "L-R 48"};
  return kNames;
}

int CMyeq::TypeIndex(int h) const {
  if (h >= 0 && h < m_model.filterCount) return m_model.Filter(h)[kFilterType];
  const int out = CurrentOutput();
  if (out < 0 || !IsEdgeOfThisChannel(h)) return static_cast<int>(EdgeShapeNames().size());
  return m_model.Output(out)[(h & 1) ? kOutUpperShape : kOutLowerShape];
}

void CMyeq::SetTypeIndex(int h, int index) {
  if (IsLocked(h)) return;
  if (h >= 0 && h < m_model.filterCount) {
    if (index < 0 || index >= static_cast<int>(FilterTypeNames().size())) return;
    uint8_t* rec = m_model.Filter(h);
    rec[kFilterType] = static_cast<uint8_t>(index);
    const int partner = m_model.PartnerFilter(h);
    if (m_model.LinkOn() && (rec[kFilterLinked] & 1) && partner != h) m_model.Filter(partner)[kFilterType] = rec[kFilterType];
  } else {
    const int out = CurrentOutput();
    if (out < 0 || !IsEdgeOfThisChannel(h) || index < 0 || index >= static_cast<int>(EdgeShapeNames().size())) return;
    *EdgeByte(out, h, true) = static_cast<uint8_t>(index);
    if (m_partner >= 0 && IsOutput(m_partner)) *EdgeByte(m_partner, h, true) = static_cast<uint8_t>(index);
  }
  SendType(h);
}

bool CMyeq::HasBandwidth(int h) const { return h >= 0 && h < m_model.filterCount && m_model.Filter(h)[kFilterType] == kBell; }

plugin::PanelChannel CMyeq::CurrentPanelChannel() const {
  plugin::PanelChannel channel;
  channel.output = IsOutput(m_minorDevice);
  auto indexOf = [](int minor) { return IsOutput(minor) ? minor : minor - kOutputs; };
  channel.index = indexOf(m_minorDevice);
  channel.partner = m_partner >= 0 ? indexOf(m_partner) : -1;
  return channel;
}

bool CMyeq::Muted(int output) const { return output >= 0 && output < kOutputs && m_model.Output(output)[kOutMute] != 0; }

void CMyeq::ToggleMute(int output) {
  if (output < 0 || output >= kOutputs) return;
  uint8_t& mute = m_model.Output(output)[kOutMute];
  mute = mute ? 0 : 1;
  SendParam(111, ChannelCodeOf(output), mute);
}

void CMyeq::ToggleStereoLink() {
  m_model.image[kLink] = m_model.LinkOn() ? 0 : 1;
  SelectChannel();
  SendParam(2, 1, m_model.image[kLink]);
}

void CMyeq::NotifyPanelChange() {
  if (m_notifyHost) NotifyHost(0);
}

void CMyeq::ConfigureFromPanel() {
  m_configureFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
  m_configureFromPanel = false;
}
