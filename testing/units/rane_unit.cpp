/*
 * Answers as the device on an RPE serial link, from a working image for each channel and the
 * numbered memories beside it. Handle feeds raw bytes to m_parser, answers wake-ups and passes
 * requests meant for this unit to Answer, which reads or changes an image and returns a bare reply
 * for EncodeReply to wrap. A request counts only after a wake-up. RaneSerialUnit's Pump moves the
 * bytes to and from a pseudo-terminal.
 */
#include <kaunits/rane_unit.h>

#include <string>

namespace kaunits {

using namespace rpe;

namespace {
// Every value of a channel's image as the EQ window shows it.
std::vector<std::string> ImageLines(const Image& image, const std::string& name) {
  // Band gains are stored as indices and go through GainOfIndex first, while the two levels are
  // shown as stored.
  std::vector<std::string> lines;
  for (int band = 0; band < kBands; ++band)
    lines.push_back(name + "band " + std::to_string(band + 1) + " (" + Hz(BandFrequency(band)) + ") " +
                    IndexText("gain", SignedAt(image, band), Db(GainOfIndex(SignedAt(image, band)))));
  lines.push_back(name + "input level " + Db(SignedAt(image, kInputLevel)) + ", output level " +
                  Db(SignedAt(image, kOutputLevel)));
  lines.push_back(name + "low cut " + (LowCutOn(image) ? Hz(LowCutFrequency(image[kLowCut])) : "off") + ", high cut " +
                  (HighCutOn(image) ? Hz(HighCutFrequency(image[kHighCut])) : "off"));
  lines.push_back(name + (image[kMute] ? "muted" : "not muted") + ", EQ " + (image[kBypass] ? "bypassed" : "in"));
  return lines;
}
}  // namespace

RaneUnit::RaneUnit(int address, int hardware, int firmware)
    : m_address(static_cast<uint8_t>(address)),
      m_hardware(static_cast<uint8_t>(hardware)),
      m_firmware(static_cast<uint8_t>(firmware)) {}

// The changes belong to the received requests, so both are cleared together. The parser and
// m_awake are left alone, so a request that is half in at this moment can still complete.
void RaneUnit::ClearReceived() {
  m_received.clear();
  m_changes.Clear();
  m_line.clear();
}

std::vector<uint8_t> RaneUnit::Handle(const uint8_t* bytes, size_t count) {
  m_line.insert(m_line.end(), bytes, bytes + count);
  std::vector<uint8_t> woken;
  std::vector<RequestParser::Frame> frames;
  m_parser.Take(bytes, count, &woken, &frames);
  std::vector<uint8_t> out;
  // A wake-up and the request after it arrive one after the other: the wake-up is answered first.
  for (uint8_t address : woken) {
    // A wake-up for another address puts this unit back to sleep, so the last one in the batch
    // decides.
    m_awake = address == m_address;
    if (m_awake && !m_silent) out.insert(out.end(), std::begin(kWakeReply), std::end(kWakeReply));
  }
  for (const RequestParser::Frame& frame : frames) {
    if (!m_awake || frame.address != m_address) continue;
    // One wake-up serves one request; the next needs its own.
    m_awake = false;
    m_received.push_back(frame.request);
    if (!frame.checksumOk) ++m_badChecksums;
    // A request with a wrong checksum is listed and counted but does not reach Answer. m_refusing
    // and m_silent act on the reply alone: by then the request has been carried out.
    std::vector<uint8_t> reply = frame.checksumOk ? Answer(frame) : std::vector<uint8_t>{0x01};
    if (m_refusing) reply = {0x01};
    if (m_silent) continue;
    const std::vector<uint8_t> line = EncodeReply(reply);
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// Each reply ends in a status byte: 0x00 for done, 0x02 for a malformed or unknown request, 0x03
// for a program number that does not fit. Data comes before it, followed by its checksum. Size
// tests go from the shortest request to the longest, so a byte of r is read only once it is known
// to be there.
std::vector<uint8_t> RaneUnit::Answer(const RequestParser::Frame& frame) {
  const std::vector<uint8_t>& r = frame.request;
  if (r.size() < 3) return {0x02};
  const uint8_t type = r[2];
  if (type == kQuery) {
    const uint8_t revisions[2] = {m_hardware, m_firmware};
    return {m_hardware, m_firmware, Checksum(revisions, 2), 0x00};
  }
  if (r.size() < 4 || r[3] < 1 || r[3] > 2) return {0x02};
  const int channel = r[3] - 1;
  const std::string name = "channel " + std::to_string(channel + 1) + ": ";
  if (type == kMuteOn || type == kMuteOff) {
    // The mute is part of the working image, so a later read carries it and a recall replaces it.
    Working(channel)[kMute] = type == kMuteOn ? 1 : 0;
    m_changes.Add(m_received, name + (type == kMuteOn ? "muted" : "not muted"));
    return {0x00};
  }
  if (r.size() < 5) return {0x02};
  const int program = r[4];
  if (program > kMemories) return {0x03};
  // Program 0 is the working image, 1 to kMemories the stored ones. As target is a reference, a
  // write lands in the unit itself.
  Image& target = program == 0 ? Working(channel) : Memory(channel, program);
  switch (type) {
    case kRead: {
      std::vector<uint8_t> reply(target.begin(), target.end());
      reply.push_back(Checksum(target.data(), target.size()));
      reply.push_back(0x00);
      return reply;
    }
    case kWrite:
      // Seven bytes come before the image. The size must match exactly, because the copy puts
      // everything after them into target.
      if (r.size() != 7 + kImageSize) return {0x02};
      std::copy(r.begin() + 7, r.end(), target.begin());
      m_changes.Add(m_received, program == 0 ? name + "settings taken:" : name + "stored as " + MemoryText(program) + ":");
      for (std::string& line : ImageLines(target, name)) m_changes.Add(m_received, std::move(line));
      return {0x00};
    case kRecall:
      if (program == 0) return {0x03};
      Working(channel) = target;
      m_changes.Add(m_received, name + MemoryText(program) + " recalled");
      return {0x00};
    default: return {0x02};
  }
}

int RaneSerialUnit::Pump(int waitMs) {
  int answers = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    const std::vector<uint8_t> out = m_unit.Handle(bytes.data(), bytes.size());
    if (out.empty()) continue;
    m_pty.Send(out);
    ++answers;
  }
  return answers;
}

}  // namespace kaunits
