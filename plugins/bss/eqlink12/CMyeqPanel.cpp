// The device's side of the EQ panel: types and shapes by name, the current
// channel as the mode text shows it, mutes and stereo link, the
// configuration opened from the panel.
#include "CMyeq.h"

using namespace dms;

// Turns filter handles into the type, shape and channel values the panel shows, and writes its
// edits back. A handle from 0 to below filterCount names a filter record, and another handle
// counts only if it is an edge of the current output. Edits go into the model first, then to a
// linked partner, and then to the processor. A type's position in the name list is the value
// stored in the filter record.
const std::vector<const char*>& CMyeq::FilterTypeNames() const {
  static const std::vector<const char*> kNames = {"Low 6", "Low 12", "Bell", "High 6", "High 12"};
  return kNames;
}

const std::vector<const char*>& CMyeq::EdgeShapeNames() const {
  static const std::vector<const char*> kNames = [] {
    std::vector<const char*> names;
    for (int i = 0; i < L().shapes; ++i) names.push_back(L().shape[i].label);
    return names;
  }();
  return kNames;
}

// One past the last shape means that the handle has no type here: with 4 shapes the result is 4,
// which SetTypeIndex refuses.
int CMyeq::TypeIndex(int h) const {
  if (h >= 0 && h < m_model.filterCount) return m_model.Filter(h)[L().filter.type];
  const int out = CurrentOutput();
  if (out < 0 || !IsEdgeOfThisChannel(h)) return static_cast<int>(EdgeShapeNames().size());
  return *EdgeByte(out, h, true);
}

void CMyeq::SetTypeIndex(int h, int index) {
  if (IsLocked(h)) return;
  if (h >= 0 && h < m_model.filterCount) {
    if (index < 0 || index >= static_cast<int>(FilterTypeNames().size())) return;
    uint8_t* rec = m_model.Filter(h);
    const auto& f = L().filter;
    rec[f.type] = static_cast<uint8_t>(index);
    const int partner = m_model.PartnerFilter(h);
    // The type is copied only when the program's link is on, this filter's low linked bit is set,
    // and the partner is another filter.
    if (m_model.LinkOn() && (rec[f.linked] & 1) && partner != h) m_model.Filter(partner)[f.type] = rec[f.type];
  } else {
    const int out = CurrentOutput();
    if (out < 0 || !IsEdgeOfThisChannel(h) || index < 0 || index >= static_cast<int>(EdgeShapeNames().size())) return;
    *EdgeByte(out, h, true) = static_cast<uint8_t>(index);
    if (PartnerOutput() >= 0) *EdgeByte(PartnerOutput(), h, true) = static_cast<uint8_t>(index);
  }
  SendType(h);
}

bool CMyeq::HasBandwidth(int h) const {
  return h >= 0 && h < m_model.filterCount && m_model.Filter(h)[L().filter.type] == kBell;
}

plugin::PanelChannel CMyeq::CurrentPanelChannel() const {
  plugin::PanelChannel channel;
  channel.output = CurrentOutput() >= 0;
  auto indexOf = [](int minor) {
    const int output = L().OutputIndex(minor);
    // Channels that are not outputs count from 0 after them: with a first minor of 1 and 4
    // outputs, minor 5 gives 0.
    return output >= 0 ? output : minor - L().firstMinor - L().outputs;
  };
  channel.index = indexOf(m_minorDevice);
  channel.partner = m_partner >= 0 ? indexOf(m_partner) : -1;
  return channel;
}

bool CMyeq::Muted(int output) const {
  return output >= 0 && output < L().outputs && m_model.Output(output)[L().out.mute] != 0;
}

void CMyeq::ToggleMute(int output) {
  if (output < 0 || output >= L().outputs) return;
  uint8_t& mute = m_model.Output(output)[L().out.mute];
  // Any nonzero byte counts as muted and becomes 0.
  mute = mute ? 0 : 1;
  SendParam(L().muteParameter, L().ChannelCode(L().firstMinor + output), mute);
}

void CMyeq::ToggleStereoLink() {
  m_model.image[L().link] = m_model.LinkOn() ? 0 : 1;
  SelectChannel();
  SendParam(2, 1, m_model.image[L().link]);
}

void CMyeq::NotifyPanelChange() {
  if (m_notifyHost) NotifyHost(0);
}

void CMyeq::ConfigureFromPanel() {
  // Set only for the duration of the host's call, so code run inside it can tell that the panel
  // asked.
  m_configureFromPanel = true;
  if (m_host) m_host->ConfigureDevice(m_cookie);
  m_configureFromPanel = false;
}
