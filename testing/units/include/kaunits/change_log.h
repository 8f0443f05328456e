// What each message a simulated unit received changed, as the device would
// show it: lines kept by the message's place in the unit's list of received
// messages, so that the unit's program prints them below the message. The
// values are written in the units the EQ window shows (Hz, dB, octaves or Q,
// ms, on/off), so that the two can be compared by eye.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kaunits {

class ChangeLog {
public:
  // A line for the last message of received (the unit's list, the message already in it).
  template <class Received>
  void Add(const Received& received, std::string line) {
    if (!received.empty()) AddAt(received.size() - 1, std::move(line));
  }
  void AddAt(size_t message, std::string line);
  // The lines of message n of the list (none when it changed nothing).
  const std::vector<std::string>& Of(size_t message) const;
  void Clear() { m_lines.clear(); }

private:
  std::vector<std::vector<std::string>> m_lines;
};

// Values as the EQ window shows them.
std::string Fixed(double value, int decimals);
std::string Hz(double hz);            // "1000 Hz", "31.5 Hz"
std::string Db(double db);            // "-6.0 dB"
std::string Octaves(double octaves);  // "0.33 oct"
std::string QText(double q);          // "Q 4.32"
std::string Ms(double ms);            // "1.25 ms"
const char* OnOff(bool on);
std::string HexByte(int code);        // "6F"
// "memory 3 \"Club\"" (no name: "memory 3").
std::string MemoryText(int number, const std::string& name = {});
// "<what> = <index> (<shown>)": a wire value and what the window shows for it.
std::string IndexText(const std::string& what, int index, const std::string& shown);

}  // namespace kaunits
