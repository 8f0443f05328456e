/*
 * Simulates a dbx 480 or 240 on a pseudo-terminal, with a program image, stored memories and a
 * list of names. Pump feeds received bytes to a framer; Handle checks, logs and acknowledges the
 * finished frames, and HandleCommand changes the image or answers through Reply. To report an
 * edit, the image before and after it is run through the device model, and the values that differ
 * are logged in the words a user would see. Pump must be called repeatedly with the elapsed time,
 * since it also sends the regular poll.
 */
#include <kaunits/dbx_unit.h>

#include <dbx_model.h>

#include <cstring>
#include <string>
#include <utility>

namespace kaunits {

using namespace dbx;

// The memories start as copies of the demo program, so recalling one before anything is stored
// brings that program back.
DbxUnit::DbxUnit(bool is480, uint8_t unitId) : m_is480(is480), m_unitId(unitId), m_names{"Club", "Arena", "Speech"} {
  m_image = MakeProgram(is480);
  for (auto& memory : m_memories) memory = m_image;
}

// The command number stands low byte first in bytes 4 and 5 of a frame; Handle logs no frame
// shorter than seven bytes, so both can be read.
std::vector<int> DbxUnit::ReceivedIds() const {
  std::vector<int> ids;
  for (const auto& f : m_received) ids.push_back(f[4] | (f[5] << 8));
  return ids;
}

namespace {

// Writes one block's header, with its sixth byte zero, and gives the block the stated number of
// zero words; MakeProgram then sets just the words that differ from zero.
void Block(ProgramImage& image, int index, uint8_t type, uint8_t in, uint8_t out, uint8_t previous, uint8_t next,
           int words) {
  const uint8_t header[6] = {type, in, out, previous, next, 0};
  image.SetHeader(index, header);
  std::vector<uint8_t> zero(static_cast<size_t>(words) * 2, 0);
  image.SetWords(index, zero.data(), words);
}

// The model wants somewhere to send commands, but here it is used for reading alone, so they are
// dropped.
class NoCommands : public CommandSink {
public:
  void QueueCommand(int, int, int) override {}
};

// Every value the EQ window and System Control show of a program, each as (what, value), in a fixed order:
// a model over the image names them, channel by channel and section by section.
std::vector<std::pair<std::string, std::string>> ShownValues(const ProgramImage& image, bool is480) {
  NoCommands sink;
  DeviceModel model(is480 ? k480 : k240, sink);
  model.Image() = image;
  model.Rebuild();
  std::vector<std::pair<std::string, std::string>> values;
  const auto filters = [&](const std::string& where) {
    for (int h = 0; h < model.FilterCount(); ++h) {
      float hz = 0, db = 0;
      std::string unit;
      std::string text = model.GetFreq(h, &hz) ? Hz(hz) : "off";
      if (model.GetGain(h, &db)) text += ", " + Db(db);
      const std::string width = model.BandwidthText(h, &unit);
      // A single blank is the model's text for a filter without a width.
      if (width != " ") text += ", " + width + " " + unit;
      values.emplace_back(where + model.FilterName(h), text);
    }
  };
  static const std::pair<int, const char*> k480Sections[] = {{2, "graphic"}, {3, "house"}, {4, "show"}, {5, "parametric"}, {7, "notch"}};
  static const std::pair<int, const char*> k240Sections[] = {{2, "graphic"}, {3, "parametric"}};
  for (int n = 0; n < model.Traits().inputs; ++n) {
    model.SetCurrentChannel(n);
    const std::string name = "input " + std::to_string(n + 1) + " ";
    // The filters lambda reads whichever section is current, so the section must be chosen before
    // each call.
    if (is480)
      for (const auto& [code, section] : k480Sections) model.ChooseSection(code), filters(name + section + " ");
    else
      for (const auto& [code, section] : k240Sections) model.ChooseSection(code), filters(name + section + " ");
    static const std::pair<DeviceModel::InputValue, const char*> kInputs[] = {
        {DeviceModel::InputValue::kLevel, "level"}, {DeviceModel::InputValue::kHighPass, "high-pass"},
        {DeviceModel::InputValue::kDelay, "delay"}};
    for (const auto& [what, label] : kInputs) {
      std::string text;
      if (model.GetInputText(n, what, &text)) values.emplace_back(name + label, text);
    }
  }
  for (int k = 0; k < model.Traits().outputs; ++k) {
    // Channels are numbered through, outputs after inputs: with two inputs, output 1 is channel 2.
    const int channel = model.Traits().inputs + k;
    model.SetCurrentChannel(channel);
    const std::string name = "output " + std::to_string(k + 1) + " ";
    filters(name);
    for (int edge : {kLowerEdge, kUpperEdge}) {
      std::string frequency, slope;
      if (model.GetEdgeFreqText(k, edge, &frequency))
        values.emplace_back(name + (edge == kLowerEdge ? "lower edge" : "upper edge"),
                            frequency + (model.GetEdgeSlopeText(k, edge, &slope) ? ", " + slope : ""));
    }
    static const std::pair<DeviceModel::OutputValue, const char*> kOutputs[] = {
        {DeviceModel::OutputValue::kLevel, "level"}, {DeviceModel::OutputValue::kDelay, "delay"},
        {DeviceModel::OutputValue::kThreshold, "threshold"}};
    for (const auto& [what, label] : kOutputs) {
      std::string text;
      if (model.GetOutputText(k, what, &text)) values.emplace_back(name + label, text);
    }
  }
  return values;
}

}  // namespace

// Logs the shown values that changed between the earlier image and the present one, so it must run
// after m_image is updated. Values are compared by position. If the two lists differ in length,
// positions no longer correspond and the whole new list is logged; the size test comes first so
// that before[i] is not read out of range.
void DbxUnit::AddDifferences(const ProgramImage& was, const std::string& what) {
  const auto before = ShownValues(was, m_is480), after = ShownValues(m_image, m_is480);
  bool any = false;
  for (size_t i = 0; i < after.size(); ++i)
    if (before.size() != after.size() || before[i] != after[i]) {
      m_changes.Add(m_received, after[i].first + ": " + after[i].second);
      any = true;
    }
  // An edit without visible effect still gets a line, so that the command does not pass unnoticed.
  if (!any) m_changes.Add(m_received, what + ": no value the EQ window shows changed");
}

ProgramImage DbxUnit::MakeProgram(bool is480) {
  ProgramImage image;
  if (is480) {
    // Input 1: input 0 -> graphic 1 -> parametric 2 -> delay 3 -> crossover 4 (two-way, type 38)
    // -> output 1: parametric 5 -> output block 6; output 2: parametric 7 -> output block 8.
    Block(image, 0, 0, 0, 0, 0, 1, 2);
    Block(image, 1, 4, 0, 0, 0, 2, 37);
    Block(image, 2, 8, 0, 0, 1, 3, 30);
    Block(image, 3, 33, 0, 0, 2, 4, 4);
    Block(image, 4, 38, 0, 0, 3, 5, 6);
    Block(image, 5, 72, 0, 0, 4, 6, 15);
    Block(image, 6, 115, 0, 0, 5, 6, 4);
    Block(image, 7, 72, 0, 1, 4, 8, 15);
    // The last block of a chain names itself as the next one. Both output chains name crossover 4
    // as their previous block, though its own header can point to block 5 alone.
    Block(image, 8, 116, 0, 1, 7, 8, 4);
    for (int w = 4; w <= 34; ++w) image.SetWord(1, w, 24);
    // Nine filters of three words each from word 3 on fill the block's 30 words exactly; their
    // first words run 8, 20, up to 104.
    for (int i = 0; i < 9; ++i) {
      image.SetWord(2, 3 * i + 3, static_cast<uint16_t>(12 * i + 8));
      image.SetWord(2, 3 * i + 4, 3);
      image.SetWord(2, 3 * i + 5, 24);
    }
    image.SetWord(4, 0, 60);  // low-pass of point 1 at 630 Hz
    image.SetWord(4, 2, 60);  // high-pass of point 1
    image.SetWord(4, 3, 1);   // Butterworth
    image.SetWord(4, 4, 3);
    image.SetWord(4, 5, 3);
    for (int b : {5, 7})
      for (int i = 0; i < 4; ++i) {
        image.SetWord(b, 3 * i + 3, static_cast<uint16_t>(24 * i + 8));
        image.SetWord(b, 3 * i + 4, 3);
        image.SetWord(b, 3 * i + 5, 24);
      }
    return image;
  }
  // 240, input 1: input 0 -> graphic 1 -> parametric 2 -> delay 3 -> crossover 4 (band-pass, type 137)
  // -> output 1: parametric 5 -> dynamics 6 -> delay 7 -> output block 8; output 2: parametric 9 -> block 10.
  Block(image, 0, 123, 0, 0, 0, 1, 3);
  Block(image, 1, 124, 0, 0, 0, 2, 34);
  Block(image, 2, 126, 0, 0, 1, 3, 29);
  Block(image, 3, 128, 0, 0, 2, 4, 3);
  Block(image, 4, 137, 0, 0, 3, 5, 7);
  Block(image, 5, 146, 0, 0, 4, 6, 15);
  Block(image, 6, 150, 0, 0, 5, 7, 7);
  Block(image, 7, 154, 0, 0, 6, 8, 3);
  Block(image, 8, 115, 0, 0, 7, 8, 4);
  Block(image, 9, 146, 0, 1, 4, 10, 15);
  Block(image, 10, 116, 0, 1, 9, 10, 4);
  for (int w = 3; w <= 33; ++w) image.SetWord(1, w, 24);
  // On the 240 the filters start at word 2, not 3, and the last two words of a filter are in the
  // opposite order to the 480: 24 before 3.
  for (int i = 0; i < 9; ++i) {
    image.SetWord(2, 3 * i + 2, static_cast<uint16_t>(12 * i + 8));
    image.SetWord(2, 3 * i + 3, 24);
    image.SetWord(2, 3 * i + 4, 3);
  }
  image.SetWord(4, 0, 3);    // band-pass: both filters on
  image.SetWord(4, 1, 1);    // low-pass Butterworth
  image.SetWord(4, 2, 100);  // low-pass at 10 kHz
  image.SetWord(4, 3, 3);
  image.SetWord(4, 4, 2);    // high-pass L-R
  image.SetWord(4, 5, 29);   // high-pass index 28 (100 Hz) plus one
  image.SetWord(4, 6, 1);
  for (int b : {5, 9})
    for (int i = 0; i < 4; ++i) {
      image.SetWord(b, 3 * i + 3, static_cast<uint16_t>(24 * i + 8));
      image.SetWord(b, 3 * i + 4, 24);
      image.SetWord(b, 3 * i + 5, 3);
    }
  return image;
}

void DbxUnit::Reply(uint16_t id, std::vector<uint8_t> payload) {
  if (m_silent) return;
  const std::vector<uint8_t> frame = BuildFrame(kOwnAddress, m_unitId, m_sequence, {id, std::move(payload)});
  // The sequence number goes from 255 to 1, so zero does not come round again. Frames held back by
  // a silent unit do not use up a number.
  m_sequence = static_cast<uint8_t>(m_sequence == 255 ? 1 : m_sequence + 1);
  m_pty.Send(frame);
}

void DbxUnit::Announce() {
  if (m_silent) return;
  m_pty.Send({kAnnounce1});
  // The 240 asks for its handshake; the 480's first frame sets the link's addressing.
  if (m_is480) Reply(81, {7});
  else Reply(2, {});
}

void DbxUnit::ReportMutes() {
  if (!m_silent) Reply(180, {m_mutes});
}

// Handles what has arrived and returns the number of framed messages, single control bytes
// included. Waiting is limited to the first read; the later ones just drain the line.
int DbxUnit::Pump(int elapsedMs, int waitMs) {
  int handled = 0;
  for (bool first = true;; first = false) {
    const std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (uint8_t b : bytes)
      if (m_framer.Add(b)) {
        Handle(m_framer.Message().data(), m_framer.Message().size());
        ++handled;
      }
  }
  // Poll time is what the caller reports, not a clock. The counter restarts at zero, so any excess
  // is lost: four calls of 300 ms reach 1200, send one poll and begin again from 0.
  m_sincePoll += elapsedMs;
  if (m_sincePoll >= 1000) {
    m_sincePoll = 0;
    if (!m_silent) m_pty.Send({kPoll});
  }
  return handled;
}

void DbxUnit::Handle(const uint8_t* bytes, size_t count) {
  // A first byte with its top bit set is a link control byte, not a frame; it is neither logged
  // nor acknowledged.
  if (bytes[0] & 0x80) {
    if (bytes[0] == kPoll && !m_silent) ++m_pollAnswers;
    return;
  }
  // The last byte is the CRC of those before it. A frame that is too short or fails the check is
  // dropped without an acknowledgement.
  if (count < 7 || Crc8(bytes, count - 1) != bytes[count - 1]) return;
  // Logging comes before the silent and deaf tests, so what was sent to an unresponsive unit can
  // still be inspected. The acknowledgement goes out before any reply to the command.
  m_received.emplace_back(bytes, bytes + count);
  if (m_silent || m_deaf) return;
  const FrameView frame{bytes, count};
  if (frame.WantsAck()) m_pty.Send({kAck});
  HandleCommand(frame);
}

// Sends the headers of the used blocks first and their words afterwards, so a receiver knows the
// whole block structure before any values arrive.
void DbxUnit::SendProgram() {
  for (int b = 0; b < kBlocks; ++b) {
    if (m_image.Type(b) == kUnusedType) continue;
    std::vector<uint8_t> header{static_cast<uint8_t>(b)};
    header.insert(header.end(), m_image.Header(b), m_image.Header(b) + 6);
    Reply(117, header);
  }
  for (int b = 0; b < kBlocks; ++b)
    if (m_image.Type(b) != kUnusedType) SendWords(b);
}

void DbxUnit::SendWords(int block) {
  std::vector<uint8_t> words{0, static_cast<uint8_t>(block), 0};
  for (int w = 0; w < m_image.WordCount(block); ++w) {
    // Words travel low byte first: 0x0118 is sent as 18 01.
    words.push_back(static_cast<uint8_t>(m_image.Word(block, w) & 0xFF));
    words.push_back(static_cast<uint8_t>(m_image.Word(block, w) >> 8));
  }
  Reply(147, words);
}

void DbxUnit::HandleCommand(const FrameView& frame) {
  // Offsets count from the start of the frame, where the payload begins at byte 6. A byte the
  // frame does not have reads as 0.
  auto byte = [&](size_t offset) -> uint8_t { return frame.Has(offset) ? frame.Byte(offset) : 0; };
  // The image is copied before the switch because the edit cases overwrite it and then need the
  // earlier state for AddDifferences.
  const ProgramImage was = m_image;
  switch (frame.Id()) {
    case 31:
    case 80:  // the 480 tells the byte its program read needs
      if (m_is480) Reply(81, {7});
      break;
    case 144: SendProgram(); break;
    case 103: Reply(104, {static_cast<uint8_t>(m_overwritable), 0, static_cast<uint8_t>(m_names.size() - m_overwritable), 0}); break;
    case 86: {
      const size_t index = byte(6);
      std::vector<uint8_t> payload{static_cast<uint8_t>(index), 0};
      // An index past the last name is still answered, with an empty name.
      if (index < m_names.size()) payload.insert(payload.end(), m_names[index].begin(), m_names[index].end());
      Reply(87, payload);
      break;
    }
    case 88: {
      const size_t index = byte(6);
      const std::string name(reinterpret_cast<const char*>(frame.bytes + 8), frame.PayloadEnd() - 8);
      // 0xFF in byte 7 inserts a new name and moves later ones down, with the index capped at the
      // end of the list; another value renames an existing entry.
      if (byte(7) == 0xFF) m_names.insert(m_names.begin() + static_cast<long>(std::min(index, m_names.size())), name);
      else if (index < m_names.size()) m_names[index] = name;
      if (byte(7) == 0xFF) ++m_overwritable;
      if (index < 8) m_memories[index] = m_image;
      m_changes.Add(m_received, "stored as " + MemoryText(static_cast<int>(index) + 1, name));
      break;
    }
    case 90:
      if (byte(6) < 8) {
        m_image = m_memories[byte(6)];
        m_changes.Add(m_received, MemoryText(byte(6) + 1, byte(6) < m_names.size() ? m_names[byte(6)] : "") + " recalled");
      }
      Reply(91, {});
      break;
    case 92: Reply(89, {}); break;
    case 145:
      if (IsBlock(byte(6))) {
        // The word count follows from the payload length: an end at byte 14 leaves six bytes after
        // byte 8, thus three words. An odd last byte is ignored.
        m_image.SetWords(byte(6), frame.bytes + 8, static_cast<int>((frame.PayloadEnd() - 8) / 2));
        AddDifferences(was, "block " + std::to_string(byte(6)));
      }
      break;
    case 146:
      if (IsBlock(byte(6))) SendWords(byte(6));
      break;
    case 148:
      if (frame.Has(6, 4)) {
        m_image.SetWord(byte(6), byte(7), frame.Word(8));
        AddDifferences(was, "block " + std::to_string(byte(6)) + " word " + std::to_string(byte(7)) + " = " +
                                std::to_string(frame.Word(8)));
      }
      break;
    case 149: {
      const uint16_t v = m_image.Word(byte(6), byte(7));
      Reply(150, {0, byte(6), byte(7), 0, static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)});
      break;
    }
    case 184: {
      m_mutes = byte(6);
      std::string muted;
      for (int k = 0; k < 8; ++k)
        if (m_mutes & (1 << k)) muted += " " + std::to_string(k + 1);
      m_changes.Add(m_received, "outputs muted:" + (muted.empty() ? std::string(" none") : muted));
      break;
    }
    case 113:
      m_image.Reset();
      m_changes.Add(m_received, "program cleared");
      break;
    case 115:
      // The block number is in byte 6, the six header bytes in 7 to 12, and the words start at 14;
      // byte 13 is passed over. The header is set before the words.
      if (IsBlock(byte(6)) && frame.Has(7, 7)) {
        m_image.SetHeader(byte(6), frame.bytes + 7);
        m_image.SetWords(byte(6), frame.bytes + 14, static_cast<int>((frame.PayloadEnd() - 14) / 2));
        AddDifferences(was, "block " + std::to_string(byte(6)));
      }
      break;
    default: break;
  }
}

}  // namespace kaunits
