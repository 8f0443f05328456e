/*
 * Splits a raw MIDI byte stream into messages and runs a unit on a pseudo-terminal with them.
 * MidiLine::Pump gives each message to the handler and sends its answers back; when m_thru is
 * open, it also passes the raw bytes on to the next unit and returns that unit's answers. Each
 * direction has its own splitter, since a message may be spread over several reads.
 */
#include <kaunits/midi_line.h>

#include <unistd.h>

#include <algorithm>

namespace kaunits {

namespace {

// The length of a message with this status byte (0 for system exclusive).
size_t MessageLength(uint8_t status) {
  switch (status & 0xF0) {
    case 0xC0:
    case 0xD0: return 2;
    case 0xF0: break;
    default: return 3;
  }
  switch (status) {
    case 0xF0: return 0;
    case 0xF1:
    case 0xF3: return 2;
    case 0xF2: return 3;
    default: return 1;
  }
}

}  // namespace

std::vector<std::vector<uint8_t>> MidiStreamSplitter::Feed(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> messages;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b >= 0xF8) {  // real time, also inside another message
      messages.push_back({b});
      continue;
    }
    if (b == 0xF7) {
      if (m_status == 0xF0) {
        m_pending.push_back(b);
        messages.push_back(std::move(m_pending));
      }
      m_pending.clear();
      m_status = 0;
      continue;
    }
    // A status byte drops whatever message was unfinished.
    if (b & 0x80) {
      m_status = b;
      m_needed = MessageLength(b);
      m_pending.assign(1, b);
    } else if (m_status == 0) {
      continue;
    } else if (m_pending.empty()) {
      // 90 3C 40 3E 40 gives two messages, the second with 0x90 put back in front.
      m_pending.assign({m_status, b});  // running status
    } else {
      m_pending.push_back(b);
    }
    // A needed length of 0 is system exclusive, which only 0xF7 completes.
    if (m_needed != 0 && m_pending.size() == m_needed) {
      messages.push_back(std::move(m_pending));
      // An empty m_pending is what marks running status above, and a moved-from vector need not be
      // empty.
      m_pending.clear();
      if (m_status >= 0xF0) m_status = 0;  // system common messages keep no running status
    }
  }
  return messages;
}

int MidiLine::Pump(int waitMs) {
  int answers = 0;
  // With a unit behind this one its answers are looked for often.
  const int wait = m_thru >= 0 ? std::min(waitMs, 10) : waitMs;
  for (bool first = true;; first = false) {
    const std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? wait : 0);
    if (bytes.empty()) break;
    // write may take only part of the bytes, so it is repeated until all are passed on or it
    // fails.
    for (size_t done = 0; m_thru >= 0 && done < bytes.size();) {
      const ssize_t n = ::write(m_thru, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    for (const std::vector<uint8_t>& message : m_splitter.Feed(bytes.data(), bytes.size()))
      for (const std::vector<uint8_t>& answer : m_handler(message.data(), message.size())) {
        m_pty.Send(answer);
        ++answers;
      }
  }
  uint8_t bytes[512];
  for (ssize_t n; m_thru >= 0 && (n = ::read(m_thru, bytes, sizeof bytes)) > 0;)
    for (const std::vector<uint8_t>& answer : m_thruSplitter.Feed(bytes, static_cast<size_t>(n))) {
      m_pty.Send(answer);
      ++answers;
    }
  return answers;
}

}  // namespace kaunits
