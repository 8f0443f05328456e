/*
 * Simulates a unit that is set and queried with framed messages over MIDI or a serial medium.
 * Handle parses and records a frame, then passes settings to Take, which changes the current
 * program, and requests to Answer, which reads the same state back. Both find the channel through
 * ChannelOf, and stored memories hold copies of the program. Dp2xxSerialUnit runs a thread that
 * reads a pseudo-terminal, gathers bytes into frames and calls Handle under a lock.
 */
#include <kaunits/dp2xx_unit.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace dp2xx;

namespace kaunits {

namespace {
// "input A" or "output 3" for channel index c (0 and 1 inputs, 2 to 7 outputs).
std::string ChannelName(int c) {
  return IsInputChannel(c) ? std::string("input ") + static_cast<char>('A' + c)
                           : "output " + std::to_string(c - kMaxInputs + 1);
}
std::string DelayText(const ChannelRecord& channel) {
  // Form 1 counts 48 steps per millisecond and the other forms 384, so 384 shows as 1 ms there.
  // The maximum keeps a form 1 delay of 0 from showing as negative.
  return Ms(channel.delayForm == 1 ? std::max(0.0, (channel.delay - 0.05) / 48.0) : channel.delay / 384.0);
}
std::string FilterText(const FilterRecord& f) {
  // Two values of q stand for shelves, so they are tested before q is turned into a bandwidth.
  const std::string width = f.q == kLowShelfQ ? "low shelf" : f.q == kHighShelfQ ? "high shelf" : Octaves(IndexToBandwidth(f.q));
  return Hz(IndexToFreq(f.freq, f.form)) + ", " + Db(IndexToGain(f.gain)) + ", " + width;
}
}  // namespace

// Fills all channels whatever the type has, so every index that ChannelOf returns finds a usable
// record. Outputs can always be muted, inputs only on the large types.
Dp2xxUnit::Dp2xxUnit(int type_, int id_, int codeFormat_)
    : type(type_), id(id_), codeFormat(codeFormat_), inputs(TypeOf(type_).inputs), outputs(TypeOf(type_).outputs) {
  for (int c = 0; c < kChannels; ++c) {
    ChannelRecord& channel = program.channel[c];
    channel = DefaultChannel(c);
    channel.hasMute = IsInputChannel(c) ? (IsLargeType(type) ? 1 : 0) : 1;
    // This count limits which filters can be read or set later, although records are prepared for
    // all kFilters.
    channel.filterCount = IsInputChannel(c) ? 5 : 10;
    for (int f = 0; f < kFilters; ++f) {
      FilterRecord& filter = program.filters[c].filter[f];
      filter.number = f + 1;
      // Each filter gets its own frequency index, 60, 90, 120 and so on, so that a mix-up of
      // filters shows in the values.
      filter.freq = static_cast<uint16_t>(60 + 30 * f);
      filter.q = 84;
    }
  }
  // The bank sizes are reported in the hello reply and are the upper limit for recalling, storing
  // and naming memories.
  inputMemories.resize(40);
  outputMemories.resize(9);
}

// Bit 0x40 marks an input, and the low six bits are a number counted from 1. 0x41 gives channel 0,
// 0x03 the third output, and a number of 0 or one too high gives -1.
int Dp2xxUnit::ChannelOf(uint8_t byte) const {
  const int number = byte & 0x3F;
  if (byte & 0x40) return number >= 1 && number <= kMaxInputs ? number - 1 : -1;
  return number >= 1 && number <= kMaxOutputs ? kMaxInputs + number - 1 : -1;
}

std::vector<uint8_t> Dp2xxUnit::Handle(int medium, const uint8_t* bytes, size_t size) {
  ParsedFrame frame;
  if (!ParseFrame(medium, bytes, size, &frame)) return {};
  // Recorded before the silent test, so a silent unit still shows what was sent to it.
  received.push_back(frame);
  if (silent) return {};
  if (frame.code < kRequestHello) {
    Take(frame);
    // Outside MIDI a setting is acknowledged with 0x06, even when Take ignored it; on MIDI it gets
    // no reply.
    return medium == kMidi ? std::vector<uint8_t>{} : std::vector<uint8_t>{0x06};
  }
  // Hello is matched by ID alone, so it can be asked before the type is known; other requests must
  // carry both the ID and the type.
  const bool hello = frame.code == kRequestHello;
  if (frame.id != id || (!hello && frame.type != type)) return {};
  return Answer(medium, frame);
}

std::vector<uint8_t> Dp2xxUnit::Answer(int medium, const ParsedFrame& frame) {
  if (frame.payload.size() < 2) return {};
  const uint8_t byte = frame.payload[0], section = frame.payload[1];
  std::vector<uint8_t> p = {byte, section};
  // Takes p by reference, so it must be called only after the last byte of the reply has been
  // added.
  const auto reply = [&] { return BuildReply(medium, static_cast<uint8_t>(type), static_cast<uint8_t>(id), frame.code, p); };
  if (frame.code == kRequestHello) {
    p.push_back(static_cast<uint8_t>(codeFormat));
    for (int i = 0; i < 16; ++i) p.push_back(static_cast<uint8_t>(i < static_cast<int>(name.size()) ? name[i] : 0));
    p.insert(p.end(), {static_cast<uint8_t>(inputs), static_cast<uint8_t>(outputs),
                       static_cast<uint8_t>(inputMemories.size()), static_cast<uint8_t>(outputMemories.size())});
    return reply();
  }
  if (frame.code == kRequestConfig) {
    // A byte of 0 asks for the current configuration, any other for that number, counted from 1.
    const int number = byte == 0 ? configuration : byte;
    if (number < 1 || number > static_cast<int>(configurations.size())) return {};
    // When namedConfiguration is set, it replaces the number in the reply about the current
    // configuration, while the text is still that of the real one.
    const int named = byte == 0 && namedConfiguration >= 0 ? namedConfiguration : number;
    p = {static_cast<uint8_t>(named), static_cast<uint8_t>(configurations.size())};
    const std::string& text = configurations[number - 1];
    for (int i = 0; i < 33; ++i) p.push_back(static_cast<uint8_t>(i < static_cast<int>(text.size()) ? text[i] : 0));
    return reply();
  }
  const int c = ChannelOf(byte);
  if (c < 0) return {};
  const ChannelRecord& channel = program.channel[c];
  // Keeps the low seven bits, so a form of -1 goes out as 127.
  auto form = [](int value) { return static_cast<uint8_t>(value & 0x7F); };
  switch (frame.code) {
    case kRequestForm:
      p.push_back(static_cast<uint8_t>(channel.hasDelay | channel.hasGain << 1 | channel.hasMute << 2 |
                                       channel.hasHighPass << 3 | channel.hasLowPass << 4));
      p.push_back(static_cast<uint8_t>(channel.filterCount));
      p.push_back(static_cast<uint8_t>(channel.filterType));
      return reply();
    case kRequestDelay:
      // The delay goes out as three groups of seven bits, highest first: 480 becomes 0, 3, 96,
      // because 3 * 128 + 96 = 480.
      p.insert(p.end(), {form(channel.delayForm), static_cast<uint8_t>((channel.delay >> 14) & 0x7F),
                         static_cast<uint8_t>((channel.delay >> 7) & 0x7F), static_cast<uint8_t>(channel.delay & 0x7F)});
      return reply();
    case kRequestGain:
      p.insert(p.end(), {form(channel.gainForm), static_cast<uint8_t>((channel.gain >> 7) & 0x7F),
                         static_cast<uint8_t>(channel.gain & 0x7F)});
      return reply();
    case kRequestHighPass:
    case kRequestLowPass: {
      const Edge& edge = frame.code == kRequestHighPass ? channel.highPass : channel.lowPass;
      uint8_t a = 0, b = 0;
      EncodeEdge(codeFormat, edge.freq, edge.shape, &a, &b);
      p.insert(p.end(), {form(edge.form), a, b});
      return reply();
    }
    case kRequestFilter: {
      if (section < 1 || section > channel.filterCount) return {};
      const FilterRecord& filter = program.filters[c].filter[section - 1];
      uint8_t values[4];
      EncodeFilter(codeFormat, filter, values);
      p.push_back(form(filter.form));
      p.insert(p.end(), values, values + 4);
      return reply();
    }
    case kRequestMute:
      p.push_back(static_cast<uint8_t>(channel.muted ? 1 : 0));
      return reply();
    case kRequestPhase:
      p.push_back(static_cast<uint8_t>(channel.phase ? 1 : 0));
      return reply();
    case kRequestMemoryName: {
      // The channel only chooses between the input and output banks; the section is the memory's
      // number, counted from 1.
      std::vector<Memory>& bank = IsInputChannel(c) ? inputMemories : outputMemories;
      if (section < 1 || section > bank.size()) return {};
      const Memory& memory = bank[section - 1];
      // The first flag is inverted: 1 means not locked. The name is padded with spaces to 16
      // characters, unlike the unit's own name, which is padded with zeros.
      p.push_back(memory.locked ? 0 : 1);
      p.push_back(memory.valid ? 1 : 0);
      for (int i = 0; i < 16; ++i)
        p.push_back(static_cast<uint8_t>(i < static_cast<int>(memory.name.size()) ? memory.name[i] : ' '));
      p.push_back(0);
      return reply();
    }
    default:
      return {};
  }
}

// A payload that is too short or names something out of range changes nothing and logs nothing.
void Dp2xxUnit::Take(const ParsedFrame& frame) {
  const std::vector<uint8_t>& p = frame.payload;
  const auto said = [&](const std::string& line) { changes.Add(received, line); };
  // Handled before the channel lookup, because here the first byte is a configuration number and
  // not a channel.
  if (frame.code == kSendConfig) {
    if (!p.empty() && p[0] >= 1 && p[0] <= configurations.size()) {
      configuration = p[0];
      said("configuration " + std::to_string(configuration) + " \"" + configurations[configuration - 1] + "\"");
    }
    return;
  }
  if (p.empty()) return;
  const int c = ChannelOf(p[0]);
  if (c < 0) return;
  ChannelRecord& channel = program.channel[c];
  auto bank = [&]() -> std::vector<Memory>& { return IsInputChannel(c) ? inputMemories : outputMemories; };
  const bool inputSection = IsInputChannel(c);
  const std::string name = ChannelName(c) + ": ";
  switch (frame.code) {
    case kSendDelay:
      if (p.size() >= 4) {
        // Reverses the split made in Answer: 0, 3, 96 gives 480. The form stays as it was and
        // decides how the value is shown.
        channel.delay = (p[1] << 14) | (p[2] << 7) | p[3];
        said(name + "delay = " + DelayText(channel));
      }
      return;
    case kSendGain:
      if (p.size() >= 3) {
        channel.gain = static_cast<int16_t>((p[1] << 7) | p[2]);
        said(name + IndexText("gain", channel.gain,
                              channel.gain >= kChannelMuteGain ? "Mute" : Db(IndexToOutputGain(channel.gain))));
      }
      return;
    case kSendMute:
      if (p.size() >= 2) {
        channel.muted = p[1] != 0;
        said(name + (channel.muted ? "muted" : "not muted"));
      }
      return;
    case kSendPhase:
      if (p.size() >= 2) {
        channel.phase = p[1] != 0;
        said(name + "polarity " + (channel.phase ? "inverted" : "normal"));
      }
      return;
    case kSendHighPass:
    case kSendLowPass:
      if (p.size() >= 3) {
        Edge& edge = frame.code == kSendHighPass ? channel.highPass : channel.lowPass;
        int index = 0, shape = 0;
        DecodeEdge(codeFormat, p[1], p[2], &index, &shape);
        edge.freq = static_cast<int16_t>(index);
        edge.shape = static_cast<int16_t>(shape);
        said(name + (frame.code == kSendHighPass ? "high-pass " : "low-pass ") + Hz(IndexToFreq(edge.freq, edge.form)) +
             ", " + ShapeName(edge.shape));
      }
      return;
    case kSendRecall:
      if (p.size() >= 2 && p[1] >= 1 && p[1] <= bank().size()) {
        const Program& stored = bank()[p[1] - 1].program;
        // Copies only the channels on the addressed side, so recalling an input memory leaves the
        // outputs as they are, and the other way round.
        for (int k = 0; k < kChannels; ++k)
          if (IsInputChannel(k) == inputSection) {
            program.channel[k] = stored.channel[k];
            program.filters[k] = stored.filters[k];
          }
        said(std::string(inputSection ? "input " : "output ") + MemoryText(p[1], bank()[p[1] - 1].name) + " recalled");
      }
      return;
    case kSendStore:
      // The 19 bytes are the channel, the memory number, the valid flag and 16 name characters.
      if (p.size() >= 19 && p[1] >= 1 && p[1] <= bank().size()) {
        Memory& memory = bank()[p[1] - 1];
        memory.valid = p[2] != 0;
        memory.name.assign(p.begin() + 3, p.begin() + 19);
        // The whole program is kept, inputs and outputs alike, though a recall takes back only one
        // side.
        memory.program = program;
        said(std::string("stored as ") + (inputSection ? "input " : "output ") + MemoryText(p[1], memory.name));
      }
      return;
    default:
      break;
  }
  // A parametric filter: code 0x08 + n on the channel the number falls on.
  if (frame.code > kSendFilterBase && frame.code <= kSendFilterBase + 16 && p.size() >= 5) {
    const int number = frame.code - kSendFilterBase;
    // The code range allows numbers up to 16, but the channel may have fewer: an input with 5
    // filters ignores number 6.
    if (number > channel.filterCount) return;
    FilterRecord& filter = program.filters[c].filter[number - 1];
    DecodeFilter(codeFormat, &p[1], &filter);
    said(name + "filter " + std::to_string(number) + ": " + FilterText(filter));
  }
}

// The thread may enter Run at once, so the members Run uses must be declared before m_thread;
// members are initialized in the order of their declaration.
Dp2xxSerialUnit::Dp2xxSerialUnit(Dp2xxUnit& unit, int medium)
    : m_unit(unit), m_medium(medium), m_thread([this] { Run(); }) {}

// The flag must be set before the join, or Run would never end. The join is required, since
// destroying a std::thread that is still joinable ends the program.
Dp2xxSerialUnit::~Dp2xxSerialUnit() {
  m_stop = true;
  m_thread.join();
}

void Dp2xxSerialUnit::Run() {
  while (!m_stop) {
    // The short wait lets the loop look at m_stop regularly even when no bytes arrive.
    for (uint8_t byte : m_pty.ReceiveAvailable(20)) Feed(byte);
  }
}

// Frames are cut by their length byte, not by an end byte. Bytes before an F0 or F1 are skipped,
// which finds the start of a frame again after stray data.
void Dp2xxSerialUnit::Feed(uint8_t byte) {
  if (m_frame.empty() && byte != 0xF0 && byte != 0xF1) return;
  m_frame.push_back(byte);
  if (m_frame.size() < 3) return;
  // The third byte gives the length without one byte, and RS-485 adds one more: a value of 9 means
  // 10 bytes in all, or 11 on RS-485.
  const size_t whole = m_frame[2] + 1u + (m_medium == kRs485 ? 1u : 0u);
  if (m_frame.size() < whole) return;
  std::vector<uint8_t> answer;
  {
    // The lock covers only the work on the unit and is released before sending, so a slow terminal
    // does not hold up others that need it.
    std::lock_guard<std::mutex> hold(m_lock);
    answer = m_unit.Handle(m_medium, m_frame.data(), m_frame.size());
  }
  m_frame.clear();
  if (!answer.empty()) m_pty.Send(answer);
  // Counts every whole frame, with or without an answer, and only after the answer was handed to
  // the terminal.
  ++m_answered;
}

}  // namespace kaunits
