#include <kaunits/mackie_unit.h>

#include <mackie_tables.h>

using namespace mackie;

namespace kaunits {

MackieUnit::MackieUnit(int unitId) : m_unitId(unitId) {
  m_image.Reset();
  // A mixer in use: the outputs open, input 1 at unity into both.
  m_image.SetFlag(RecordOffset(kOutputA, field::kMute), false);
  m_image.SetFlag(RecordOffset(kOutputA + 1, field::kMute), false);
  m_image.At(FaderOffset(0, 0)) = kLevelUnity;
  m_image.At(FaderOffset(0, 1)) = kLevelUnity;
  for (int n = 1; n <= kMemories; ++n) {
    Preset(n).name = "Preset " + std::to_string(n);
    Preset(n).image = m_image;
  }
}

std::vector<std::vector<uint8_t>> MackieUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> replies;
  std::vector<uint8_t> frame;
  for (size_t i = 0; i < count; ++i) {
    if (!m_assembler.Take(bytes[i], &frame)) continue;
    size_t unitLength = 0;
    const auto id = DecodeUnitId(frame.data() + 1, frame.size() - 1, &unitLength);
    if (!id || *id != m_unitId) continue;
    m_received.push_back(frame);
    std::vector<uint8_t> reply = Answer(frame, unitLength);
    if (!m_silent && !reply.empty()) replies.push_back(std::move(reply));
  }
  return replies;
}

std::vector<std::array<uint8_t, 4>> MackieUnit::Edits() const {
  std::vector<std::array<uint8_t, 4>> edits;
  for (const auto& frame : m_received) {
    size_t unitLength = 0;
    DecodeUnitId(frame.data() + 1, frame.size() - 1, &unitLength);
    const uint8_t* d = frame.data() + 1 + unitLength;
    if (d[0] == kParmEdit) edits.push_back({d[1], d[2], d[3], d[4]});
  }
  return edits;
}

std::vector<uint8_t> MackieUnit::Answer(const std::vector<uint8_t>& frame, size_t unitLength) {
  const uint8_t id = frame[1 + unitLength];
  const uint8_t* d = frame.data() + 2 + unitLength;
  switch (id) {
    case kDataRequest:
      if (d[0] == kParmEdit) {
        const auto field = AddressOf(d[1], d[2], d[3]);
        if (!field) return {};
        return BuildFrame(m_unitId, kParmEdit, {d[1], d[2], d[3], m_image.Get(*field)});
      }
      if (d[0] == kReceiveString && d[2] == kPresetNameType && d[3] >= 1 && d[3] <= kMemories) {
        const std::string& name = Preset(d[3]).name;
        std::vector<uint8_t> data;
        data.reserve(2 + name.size());  // the type, the memory and the name
        data = {kPresetNameType, d[3]};
        data.insert(data.end(), name.begin(), name.end());
        return BuildFrame(m_unitId, kReceiveString, data);
      }
      return {};
    case kParmEdit:
      if (const auto field = AddressOf(d[0], d[1], d[2])) m_image.Set(*field, d[3]);
      return {};
    case kPresetRecall:
      if (d[3] >= 1 && d[3] <= kMemories) m_image = Preset(d[3]).image;
      return {};
    case kSaveToPreset:
      if (d[3] >= 1 && d[3] <= kMemories) Preset(d[3]).image = m_image;
      return {};
    case kReceiveString: {
      // Length byte, string type, string number, characters.
      const size_t length = d[0];
      if (length >= 2 && d[1] == kPresetNameType && d[2] >= 1 && d[2] <= kMemories)
        Preset(d[2]).name.assign(reinterpret_cast<const char*>(d + 3), length - 2);
      return {};
    }
    default: return {};
  }
}

int MackieSerialUnit::Pump(int waitMs) {
  int replies = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (const std::vector<uint8_t>& reply : m_unit.Handle(bytes.data(), bytes.size())) {
      m_pty.Send(reply);
      ++replies;
    }
  }
  return replies;
}

}  // namespace kaunits
