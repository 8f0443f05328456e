#include <kaunits/change_log.h>

#include <cmath>
#include <cstdio>

namespace kaunits {

void ChangeLog::AddAt(size_t message, std::string line) {
  if (m_lines.size() <= message) m_lines.resize(message + 1);
  m_lines[message].push_back(std::move(line));
}

const std::vector<std::string>& ChangeLog::Of(size_t message) const {
  static const std::vector<std::string> kNone;
  return message < m_lines.size() ? m_lines[message] : kNone;
}

std::string Fixed(double value, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // A value that rounds to zero is shown as the windows show it, without a sign.
  const std::string shown = text;
  if (shown[0] == '-' && shown.find_first_not_of("0.", 1) == std::string::npos) return shown.substr(1);
  return shown;
}

std::string Hz(double hz) {
  // Whole hertz from 100 Hz up and where the value is whole; one decimal below (31.5 Hz).
  const bool whole = std::fabs(hz) >= 100 || std::fabs(hz - std::round(hz)) < 0.05;
  return Fixed(hz, whole ? 0 : 1) + " Hz";
}

std::string Db(double db) { return Fixed(db, 1) + " dB"; }
std::string Octaves(double octaves) { return Fixed(octaves, 2) + " oct"; }
std::string QText(double q) { return "Q " + Fixed(q, 2); }
std::string Ms(double ms) { return Fixed(ms, 2) + " ms"; }
const char* OnOff(bool on) { return on ? "on" : "off"; }

std::string HexByte(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", code & 0xFF);
  return text;
}

std::string MemoryText(int number, const std::string& name) {
  std::string text = "memory " + std::to_string(number);
  const size_t end = name.find_last_not_of(std::string(" \0", 2));  // a fixed-width name's padding left out
  if (end != std::string::npos) text += " \"" + name.substr(0, end + 1) + "\"";
  return text;
}

std::string IndexText(const std::string& what, int index, const std::string& shown) {
  return what + " = " + std::to_string(index) + " (" + shown + ")";
}

}  // namespace kaunits
