/*
 * Simulates a system of blocks whose controls are read and set by short text commands ending in a
 * full stop. AddBlock fills m_values and m_places under the same keys; Handle gathers commands,
 * and Answer looks them up, changes values and forms replies. m_mutex guards this state; Answer
 * and ControlText do not lock it, because Handle already holds it when they run.
 * MediaMatrixSerialUnit carries the bytes over a pseudo-terminal, from the caller's thread or its
 * own.
 */
#include <kaunits/mm_unit.h>

#include <mm_model.h>
#include <mm_wire.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kaunits {

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
}  // namespace

// Only the unit ID is folded to lower case, so A and a name the same block while type and control
// stay case-sensitive.
std::string MediaMatrixUnit::Key(char typeByte, char unit, char control) {
  return std::string{typeByte, Lower(unit), control};
}

void MediaMatrixUnit::AddBlock(const mm::BlockType& type, char unit) {
  mm::ModelImage model;
  mm::ResetModel(model, type);
  std::vector<mm::Control> controls = mm::ReadAllOrder(type);
  controls.push_back(mm::DelayBypassControl(type));
  std::lock_guard<std::mutex> lock(m_mutex);
  // Controls that are absent or have the ID '?' get no entry here, so commands for them are
  // answered with "?". Adding the same block again puts its starting values back.
  for (const mm::Control& c : controls)
    if (c.present && c.id != '?') {
      m_values[Key(c.type, unit, c.id)] = c.In(model);
      m_places.insert_or_assign(Key(c.type, unit, c.id), Place{type, c, unit});
    }
}

std::string MediaMatrixUnit::ControlText(const std::string& key, uint16_t value) const {
  const auto at = m_places.find(key);
  if (at == m_places.end()) return "control " + key + " = " + std::to_string(value);
  const auto& [type, c, unit] = at->second;
  const std::string block = "block " + type.name + " " + unit + ": ";
  const char* onOff = value ? "on" : "off";
  // The member pointer in c.code tells which control it is; what matches none of these is worded
  // as a filter control, told apart by c.part.
  if (c.code == &mm::ModelImage::gain) return block + "gain = " + Db(mm::CodeToGain(value, type));
  if (c.code == &mm::ModelImage::delay) return block + "delay = " + Ms(mm::CodeToDelay(value, type));
  if (c.code == &mm::ModelImage::mute) return block + (value ? "muted" : "not muted");
  if (c.code == &mm::ModelImage::invert) return block + "polarity " + (value ? "inverted" : "normal");
  if (c.code == &mm::ModelImage::eqBypass) return block + "EQ bypass " + onOff;
  if (c.code == &mm::ModelImage::delayBypass) return block + "delay bypass " + onOff;
  if (c.code == &mm::ModelImage::symmetric) return block + "symmetric " + onOff;
  const std::string filter = block + "filter " + std::to_string(c.filter + 1) + " ";
  switch (c.part) {
    case mm::kFrequency: return filter + IndexText("frequency", value, Hz(mm::CodeToFreq(value)));
    case mm::kWidth: return filter + IndexText("width", value, Octaves(mm::CodeToWidth(value)));
    case mm::kLevel: return filter + IndexText("level", value, Db(mm::CodeToLevel(value, type)));
    default: return filter + "bypass " + onOff;
  }
}

int MediaMatrixUnit::Value(char typeByte, char unit, char control) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto at = m_values.find(Key(typeByte, unit, control));
  return at == m_values.end() ? -1 : at->second;
}

// Creates the control when it is missing, and makes no entry in m_changes.
void MediaMatrixUnit::SetValue(char typeByte, char unit, char control, uint16_t value) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_values[Key(typeByte, unit, control)] = value;
}

std::vector<std::string> MediaMatrixUnit::Received() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_received;
}

void MediaMatrixUnit::ClearReceived() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_received.clear();
  m_changes.Clear();
}

void MediaMatrixUnit::SetSilent(bool silent) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_silent = silent;
}

std::string MediaMatrixUnit::Handle(const uint8_t* bytes, size_t count) {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::string replies;
  for (size_t i = 0; i < count; ++i) {
    const char c = static_cast<char>(bytes[i]);
    if (m_pending.empty() && c != 'I' && c != 'Z') continue;
    m_pending.push_back(c);
    if (c != '.') {
      if (m_pending.size() > mm::kSetLength) m_pending.clear();
      continue;
    }
    std::string command;
    command.swap(m_pending);
    // Recorded even when silent or malformed, and before Answer, since changes are logged against
    // m_received.
    m_received.push_back(command);
    if (!m_silent) replies += Answer(command);
  }
  return replies;
}

std::string MediaMatrixUnit::Answer(const std::string& command) {
  const bool query = command.size() == mm::kQueryLength && command[0] == 'I';
  const bool set = command.size() == mm::kSetLength && command[0] == 'Z';
  if ((!query && !set) || command[1] != '#') return "?";
  const auto at = m_values.find(Key(command[2], command[3], command[4]));
  if (at == m_values.end()) return "?";
  if (set) {
    const std::string digits = command.substr(5, 4);
    char* end = nullptr;
    const unsigned long value = std::strtoul(digits.c_str(), &end, 16);
    // All four characters must be used up as hexadecimal: "01ff" is 511, while "01g0" stops at the
    // g and leaves the old value.
    if (end != digits.c_str() + 4 || value > mm::kFullScale) return "?";
    at->second = static_cast<uint16_t>(value);
    m_changes.Add(m_received, ControlText(at->first, at->second));
  }
  char reply[16];
  std::snprintf(reply, sizeof reply, "J#%c%c%c%.4x.", command[2], command[3], command[4],
                static_cast<unsigned>(at->second));
  return reply;
}

void MediaMatrixSerialUnit::RepeatReplyFromNextCommand(const std::string& reply, int limitMs) {
  std::lock_guard<std::mutex> hold(m_repeatLock);
  m_repeatReply = reply;
  m_repeatLimitMs = limitMs;
}

int MediaMatrixSerialUnit::Pump(int waitMs) {
  int answered = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    const std::string replies = m_unit.Handle(bytes.data(), bytes.size());
    {
      // The reply handed over is used once, at the first bytes handled after it was set; an empty
      // string means none is waiting.
      std::lock_guard<std::mutex> hold(m_repeatLock);
      if (!m_repeatReply.empty()) {
        m_pty.StartRepeating(std::vector<uint8_t>(m_repeatReply.begin(), m_repeatReply.end()), m_repeatLimitMs);
        m_repeatReply.clear();
      }
    }
    // The unit has already dealt with the commands; only their replies are withheld.
    if (m_pty.Repeating()) continue;  // nothing but the earlier answer
    if (!replies.empty()) {
      m_pty.Send(std::vector<uint8_t>(replies.begin(), replies.end()));
      ++answered;
    }
  }
  return answered;
}

void MediaMatrixSerialUnit::Start() {
  if (m_thread.joinable()) return;
  // Cleared before the thread starts, or a restart after Stop would end at once.
  m_stop = false;
  m_thread = std::thread([this] {
    while (!m_stop) Pump(10);
  });
}

void MediaMatrixSerialUnit::Stop() {
  m_stop = true;
  // joinable is false before Start and after an earlier join, so Stop can be called at either
  // time.
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace kaunits
