#include <kaunits/kt_unit.h>

#include <cstring>

#include "kt_tables.h"

namespace kaunits {

using namespace kt;

KtUnit::KtUnit(uint8_t address) : m_address(address) {
  m_image = DefaultImage();
  m_image[BlockOf(0) + kOutputGain] = m_image[BlockOf(1) + kOutputGain] = 37;  // 0 dB
  std::memcpy(m_image.data() + kUnitText1, "GRAPHIC ", 8);
  std::memcpy(m_image.data() + kUnitText2, "V1.00  ", 7);
  for (kt::Image& memory : m_memories) memory = m_image;
}

std::vector<std::vector<uint8_t>> KtUnit::Handle(const uint8_t* bytes, size_t count) {
  m_received.emplace_back(bytes, bytes + count);
  std::vector<std::vector<uint8_t>> answers;
  if (count < 8 || bytes[0] != 0xF0 || !HasKtHeader(bytes, count) || bytes[count - 1] != 0xF7) return answers;
  const uint8_t address = bytes[4], function = bytes[6];
  if (address == kAllUnits) {
    if (function == kRenumber && !m_silent) answers.push_back(BuildMessage(0, kReplyRenumber, {0}));
    return answers;
  }
  if (address != m_address) return answers;
  switch (function) {
    case kSelect:
      ++m_selections;
      if (!m_silent) answers.push_back(EncodeDump(kReplyFullDump, m_image));
      break;
    case kSetParameter:
      if (count >= 10 && bytes[7] < 2 * kBlockSize) m_image[bytes[7]] = bytes[8];
      break;
    case kFaderBlock:
      if (count >= 39 && (bytes[7] == 0 || bytes[7] == kBlockSize))
        std::memcpy(m_image.data() + bytes[7], bytes + 8, kFaders);
      break;
    case kBypassBits:
      if (count >= 9) m_image[kBypass] = bytes[7] & 0x03;
      break;
    case kSaveMemory:
      if (count >= 17 && bytes[7] >= 1 && bytes[7] <= kMemories) {
        m_memories[bytes[7] - 1] = m_image;
        m_names[bytes[7] - 1].assign(reinterpret_cast<const char*>(bytes + 8), 8);
      }
      break;
    case kRecallMemory:
      if (count >= 9 && bytes[7] >= 1 && bytes[7] <= kMemories) {
        std::memcpy(m_image.data(), m_memories[bytes[7] - 1].data(), kSettingsSize);
        if (!m_silent) answers.push_back(EncodeDump(kReplyMemoryDump, m_image));
      }
      break;
    default: break;
  }
  return answers;
}

}  // namespace kaunits
