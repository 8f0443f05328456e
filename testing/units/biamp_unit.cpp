/*
 * Simulates a two-channel audio processor that is controlled by text commands made of hex digits.
 * Handle gathers characters until a terminator and passes the text to Answer, which checks the
 * address, records the command and lets Take change m_state. The reply is built after that, as an
 * echo of the command followed by any data that was asked for, so it reflects the new state. Take
 * also describes each change in m_changes, and the serial class at the end connects all this to a
 * terminal.
 */
#include <kaunits/biamp_unit.h>

#include <biamp_tables.h>
#include <biamp_wire.h>

#include <string>

using namespace biamp;

namespace kaunits {
namespace {

// The trailer behind every command's payload: channel, id (two bytes), zero, marker, unit id, '!'.
constexpr size_t kTrailer = 13;

// Reads six hex digits as a 24-bit number, high byte first: "01F00A" gives 0x01F00A. The position
// counts characters, not bytes, and six characters must be there.
uint32_t Word(const std::string& text, size_t at) {
  return (uint32_t{GetHex(text.data() + at)} << 16) | (uint32_t{GetHex(text.data() + at + 2)} << 8) |
         GetHex(text.data() + at + 4);
}

// A filter record as the EQ window shows it.
std::string FilterText(const FilterRecord& f) {
  static const char* const kTypes[] = {"parametric", "graphic band", "high-pass", "low-pass", "crossover high",
                                       "crossover low", "low shelf", "high shelf", "CD horn"};
  // Types count from 1 while the table counts from 0; a type outside 1 to 9 is shown by its
  // number.
  const std::string type = f.type >= 1 && f.type <= 9 ? kTypes[f.type - 1] : "type " + std::to_string(f.type);
  // For a graphic band the freq field holds a band index instead of a frequency code, so 0 reads
  // "graphic band 1".
  if (f.type == kGraphicBand)
    return type + " " + std::to_string(f.freq + 1) + " (" + Hz(GraphicBandCentre(f.freq)) + "), " + Db(GainOfCode(f.gain));
  std::string text = type + ", " + Hz(FrequencyOfCode(f.freq));
  if (f.type == kParametric || f.type == kLowShelf || f.type == kHighShelf || f.type == kCdHornFilter)
    text += ", " + Db(GainOfCode(f.gain));
  if (f.type == kParametric) text += ", " + Octaves(BandwidthOfCode(f.bandwidth));
  // The range test takes in high-pass, low-pass and both crossover types, which are neighbours in
  // the numbering. Each order adds 6 dB/oct, so order 4 reads "24 dB/oct"; order 0 reads
  // "bypassed".
  if (f.type >= kHighPassFilter && f.type <= kCrossoverLow)
    text += ", " + (f.order ? std::to_string(6 * f.order) + " dB/oct " + (f.shape == kLinkwitzRiley ? "L-R" : "Butterworth")
                            : std::string("bypassed"));
  return text;
}

}  // namespace

BiampUnit::BiampUnit(int unitType, int unitId) : m_reportedType(unitType), m_unitId(unitId) {
  m_state.Reset(unitType);
  // Every memory starts as the reset state, so a recall before any store has something valid to
  // load.
  for (Model& memory : m_memories) memory = m_state;
}

std::vector<int> BiampUnit::ReceivedIds() const {
  std::vector<int> ids;
  for (const BiampCommand& c : m_received) ids.push_back(c.id);
  return ids;
}

std::vector<std::string> BiampUnit::Handle(const char* bytes, size_t count) {
  std::vector<std::string> replies;
  for (size_t i = 0; i < count; ++i) {
    // m_pending outlives the call, so a command may arrive in pieces over several reads.
    m_pending += bytes[i];
    const char last = bytes[i];
    if (last != '!' && last != '/') continue;
    std::string command = std::move(m_pending);
    // A string that was moved from has no guaranteed content, so it is emptied explicitly before
    // the next command.
    m_pending.clear();
    std::string reply = Answer(command);
    if (!reply.empty() && !m_silent) replies.push_back(std::move(reply));
  }
  return replies;
}

std::string BiampUnit::Answer(const std::string& text) {
  // The text holds at least its terminator, as Handle calls this only after adding one, so back()
  // is valid. A '/' ends a version request, whose last five characters are 80, the unit id and the
  // slash.
  if (text.back() == '/') {
    if (text.size() < 5) return {};
    const std::string command = text.substr(text.size() - 5);
    if (GetHex(command.data()) != 0x80 || GetHex(command.data() + 2) != m_unitId) return {};
    m_received.push_back({kVersionRequest, 0, command});
    std::string reply = command;
    PutHex(reply, UnitCodeOf(m_reportedType));
    for (int i = 0; i < 3; ++i) PutHex(reply, 0);
    return reply + '0';
  }
  if (text.size() < kTrailer) return {};
  // The trailer is found from the end, since payload lengths differ and noise may come first. The
  // id is read from the second of its two bytes, and channels 1 and 2 become 0 and 1.
  const char* trailer = text.data() + text.size() - kTrailer;
  const int id = GetHex(trailer + 4);
  const int channel = GetHex(trailer) - 1;
  const CommandShape shape = ShapeOf(id);
  // An echo length of 0 stands for an id that is not answered. A command that fails any of these
  // checks is neither recorded nor applied.
  if (shape.echo == 0 || text.size() < shape.echo || GetHex(trailer + 10) != m_unitId || GetHex(trailer + 8) != 0x80 ||
      channel < 0 || channel > 1)
    return {};
  // Whatever came before the command (line noise) is not part of it.
  const std::string command = text.substr(text.size() - shape.echo);
  const std::string payload = command.substr(0, shape.echo - kTrailer);
  // Recorded before the silence check, so commands show up in ReceivedIds even while the unit is
  // silent.
  m_received.push_back({id, channel, command});
  if (m_silent) return {};  // a cable pulled: the unit takes nothing
  // Applied first, because the data below is read from the updated state. Take has no cases for
  // the read commands, so they change nothing.
  Take(id, channel, payload);

  ChannelRecord& r = m_state.channel[channel];
  std::string reply = command;
  const auto put = [&](uint8_t b) { PutHex(reply, b); };
  switch (id) {
    case kReadThresholds:
      for (uint8_t b : {r.leveler, r.compressor, r.limiter, uint8_t{0}, uint8_t{0}, uint8_t{0}}) put(b);
      break;
    case kReadDynamics: put(r.DynamicsFlagsFromFields()); break;
    case kReadGains:
      put(r.inputGain);
      // Gain takes the low seven bits and mute the top one: gain 0x20 while muted is sent as 0xA0.
      put(static_cast<uint8_t>((r.outputGain & 0x7F) | (r.mute ? 0x80 : 0)));
      break;
    case kReadMatrix: {
      // Payload "1" selects entries 2 and 3, anything else entries 0 and 1. The odd entry is sent
      // first, at bytes 6 and 7 for the first channel or 2 and 3 for the second; the other bytes
      // stay zero.
      const int m = payload == "1" ? 1 : 0;
      uint8_t data[8] = {};
      const size_t at = channel == 0 ? 6 : 2;
      data[at] = static_cast<uint8_t>(r.matrixGain[2 * m + 1] | (r.matrixInvert[2 * m + 1] ? 0x80 : 0));
      data[at + 1] = static_cast<uint8_t>(r.matrixGain[2 * m] | (r.matrixInvert[2 * m] ? 0x80 : 0));
      for (uint8_t b : data) put(b);
      break;
    }
    case kReadDelay:
      put(r.delayBypass ? 1 : 0);
      put(static_cast<uint8_t>(r.delay >> 8));
      put(static_cast<uint8_t>(r.delay));
      break;
    case kReadFilterCount: put(static_cast<uint8_t>((r.filterCount & 0x7F) | (r.eqBypass ? 0x80 : 0))); break;
    case kReadFilter: {
      // The record number follows four other payload characters and counts from 1. A number out of
      // range gets no reply, not even the echo.
      const int index = GetHex(payload.data() + 4) - 1;
      if (index < 0 || index >= kRecords) return {};
      uint32_t w[3];
      PackFilter(r, index, w);
      // Each word goes out as three bytes, high byte first, the order in which Word reads them
      // back.
      for (uint32_t word : w) {
        put(static_cast<uint8_t>(word >> 16));
        put(static_cast<uint8_t>(word >> 8));
        put(static_cast<uint8_t>(word));
      }
      break;
    }
    default: break;
  }
  // Replies that carry data close with a '0'; the others are the bare echo.
  if (shape.reply > 0) reply += '0';
  return reply;
}

void BiampUnit::Take(int id, int channel, const std::string& p) {
  ChannelRecord& r = m_state.channel[channel];
  // Counts in bytes of two digits, so byte(1) starts at character 2.
  const auto byte = [&](size_t i) { return GetHex(p.data() + 2 * i); };
  const std::string name = "channel " + std::to_string(channel + 1) + ": ";
  const auto said = [&](const std::string& line) { m_changes.Add(m_received, name + line); };
  switch (id) {
    case kSetLimiter:
      r.limiter = byte(0);
      said("limiter threshold = " + Fixed(ThresholdOfCode(r.limiter), 1) + " dBu");
      break;
    case kSetCompressor:
      r.compressor = byte(0);
      said("compressor threshold = " + Fixed(ThresholdOfCode(r.compressor), 1) + " dBu");
      break;
    case kSetLeveler:
      r.leveler = byte(0);
      said("leveler threshold = " + Fixed(ThresholdOfCode(r.leveler), 1) + " dBu");
      break;
    case kSetDynamics:
      r.TakeDynamicsFlags(byte(0));
      said("dynamics: limiter " + std::string(r.limiterBypass ? "bypassed" : "on") + ", compressor " +
           (r.compressorBypass ? "bypassed" : "on") + ", leveler " + (r.levelerBypass ? "bypassed" : "on"));
      break;
    case kMuteOn:
    case kMuteOff:
      r.mute = id == kMuteOn;
      said(r.mute ? "muted" : "not muted");
      break;
    case kSetInputGain:
      r.inputGain = byte(0);
      said(IndexText("input gain", r.inputGain, Db(InputGainOfCode(r.inputGain))));
      break;
    case kSetOutputGain:
      r.outputGain = byte(0);
      said(IndexText("output gain", r.outputGain, Db(OutputGainOfCode(r.outputGain))));
      break;
    case kInvertOn:
    case kInvertOff:
    case kSetMatrixGain: {
      // The gain command puts its two-digit value before the two entry digits; the invert commands
      // start with the digits.
      const size_t at = id == kSetMatrixGain ? 2 : 0;
      // The second digit chooses the pair and the lowest bit of the first the entry in it: "01"
      // gives 2 * 1 + 0 = 2, logged as "matrix 3". A second digit of 2 gives at least 4 and is
      // dropped.
      const int entry = 2 * (p[at + 1] - '0') + ((p[at] - '0') & 1);
      if (entry < 0 || entry > 3) break;
      if (id == kSetMatrixGain) r.matrixGain[entry] = byte(0);
      else r.matrixInvert[entry] = id == kInvertOn;
      const int code = r.matrixGain[entry];
      said("matrix " + std::to_string(entry + 1) + ": " +
           (id == kSetMatrixGain ? IndexText("gain", code, code == kMatrixOff ? "off" : Db(MatrixGainOfCode(code)))
                                 : std::string(r.matrixInvert[entry] ? "inverted" : "not inverted")));
      break;
    }
    case kDelayBypassOn:
    case kDelayBypassOff:
      r.delayBypass = id == kDelayBypassOn;
      said(r.delayBypass ? "delay bypassed" : "delay on");
      break;
    case kSetDelay:
      // High byte first: "0102" is 258.
      r.delay = (uint32_t{byte(0)} << 8) | byte(1);
      said("delay = " + Ms(DelayOfCode(static_cast<int>(r.delay))));
      break;
    case kCrossoverBypassOn:
    case kCrossoverBypassOff:
      r.filters[kCrossover].bypass = id == kCrossoverBypassOn;
      said(r.filters[kCrossover].bypass ? "crossover bypassed" : "crossover on");
      break;
    case kEqBypassOn:
    case kEqBypassOff:
      r.eqBypass = id == kEqBypassOn;
      said(r.eqBypass ? "EQ bypassed" : "EQ on");
      break;
    case kSetFilterCount:
      r.filterCount = byte(0);
      said(std::to_string(r.filterCount) + " filters");
      break;
    case kWriteFilter: {
      // Thirty characters of coefficients come first, then three words of six digits. The low byte
      // of the first word is the record number, counted from 1.
      const uint32_t w1 = Word(p, 30), w2 = Word(p, 36), w3 = Word(p, 42);
      const int index = static_cast<int>(w1 & 0xFF) - 1;
      if (index < 0 || index >= kRecords) break;
      // Kept as received, and before the test below, so second sections have their coefficients
      // stored too.
      m_coefficients[channel][index] = p.substr(0, 30);
      // A second section describes the record below it.
      if (index == kLowPass + 1 || index == kHighPass + 1 || index == kCrossover + 1) {
        // The record at this index is left as it was; only the coefficients above were taken.
        said("filter " + std::to_string(index + 1) + ": second section of filter " + std::to_string(index));
        break;
      }
      r.filters[index] = FilterFromWords(w1, w2, w3);
      said("filter " + std::to_string(index + 1) + ": " + FilterText(r.filters[index]));
      break;
    }
    case kStoreMemory:
    case kRecallMemory: {
      const int n = byte(0);
      if (n < 1 || n > 16) break;
      // Store and recall copy one channel's record, so the other channel of the same memory is not
      // touched.
      if (id == kStoreMemory) m_memories[n - 1].channel[channel] = r;
      else r = m_memories[n - 1].channel[channel];
      said(id == kStoreMemory ? "stored as " + MemoryText(n) : MemoryText(n) + " recalled");
      break;
    }
    default: break;
  }
}

int BiampSerialUnit::Pump(int waitMs) {
  int replies = 0;
  for (bool first = true;; first = false) {
    // Only the first read waits; later ones just collect what has already arrived, and the loop
    // ends at the first empty read.
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (const std::string& reply : m_unit.Handle(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
      m_pty.Send(std::vector<uint8_t>(reply.begin(), reply.end()));
      ++replies;
    }
  }
  return replies;
}

}  // namespace kaunits
