/*
 * Plays the device end of a RAMSA link: it takes raw serial bytes, runs the commands they carry on
 * a program image held in memory, and gives back the bytes to send. Handle collects the bytes and
 * follows the exchange: a selection clears the command, acknowledged blocks fill it, and the lone
 * EOT at the end lets Finish carry it out. Reading goes another way: an "X" command arms
 * m_readAsked, a poll then fetches the first block, and ACKs bring the rest. Changes are also put
 * into words through OffsetText. RamsaSerialUnit's Pump connects all this to a pseudo-terminal.
 */
#include <kaunits/ramsa_unit.h>

#include <ramsa_protocol.h>

#include <string>

using namespace ramsa;

namespace kaunits {

RamsaUnit::RamsaUnit(int unitId) : m_unitId(unitId) {
  m_program[kConfiguration] = 0;
  m_program.SetDefaults();
  // The memories start as copies of the default program, so a recall before any store brings the
  // defaults back.
  for (RamsaImage& memory : m_memories) memory = m_program;
}

// m_pending keeps what earlier calls left unfinished, so a frame may arrive in pieces. Each branch
// either moves at past the bytes it has used or breaks out with at on the start of an incomplete
// frame, which stays for the next call. A branch that did neither would loop forever.
std::vector<uint8_t> RamsaUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<uint8_t> out;
  m_pending.insert(m_pending.end(), bytes, bytes + count);
  size_t at = 0;
  while (at < m_pending.size()) {
    const uint8_t b = m_pending[at];
    if (b == kEot) {
      // A selection or poll follows its EOT in the same write; a lone EOT ends an exchange.
      if (at + 1 < m_pending.size() && m_pending[at + 1] == kSoh) {
        // A selection or poll is five bytes, EOT and SOH included; with fewer here it waits for
        // the rest.
        if (m_pending.size() - at < 5) break;
        const uint8_t kind = m_pending[at + 2], address = m_pending[at + 3];
        at += 5;
        if (m_silent) continue;
        // The address byte is the unit id plus an offset that differs by kind: unit 1 is selected
        // with 0xA0 and polled with 0x20. The mask keeps the sum to one byte.
        if (kind == 0xAC && address == ((m_unitId + 0x9F) & 0xFF)) {
          ++m_selections;
          m_selected = true;
          // A new selection drops any text gathered before, even a complete command whose closing
          // EOT never came.
          m_command.clear();
          m_complete = false;
          out.push_back(kAck);
        } else if (kind == 0x2C && address == ((m_unitId + 0x1F) & 0xFF) && m_readAsked) {
          // One "X" pays for one poll: a second poll without a new "X" gets no answer.
          m_readAsked = false;
          RamsaImage image = m_program;
          m_reply = ImageReplyBlocks(image);
          if (m_extraNibbles > 0) {
            // The last block carries more digits than an image has.
            std::vector<uint8_t>& last = m_reply.back();
            // Takes off ETX and the two check digits, adds the extra zeros and closes the block
            // again. The check covers everything after STX up to and including ETX, so the longer
            // block still passes it and only its length is unusual.
            last.resize(last.size() - 3);
            last.insert(last.end(), static_cast<size_t>(m_extraNibbles), '0');
            last.push_back(kEtx);
            AppendHex(&last, BlockCheck(last.data() + 1, last.size() - 1), 2);
          }
          if (m_corruptReply) {
            m_corruptReply = false;
            // Flipping the low bit of the last check digit, say '4' to '5', makes the first block
            // fail its check. The flag is already cleared, so only this one reply is spoiled.
            m_reply.front()[m_reply.front().size() - 1] ^= 1;
          }
          m_replyNext = 0;
          SendReplyBlock(&out);
        }
        continue;
      }
      ++at;
      // Only a selected unit with a command closed by ETX acts here. m_complete stays set
      // afterwards, so it is the clearing of m_selected that keeps a second lone EOT from running
      // the command again.
      if (m_selected && m_complete && !m_silent) Finish();
      m_selected = false;
      continue;
    }
    if (b == kAck) {
      ++at;
      // m_replyNext is above 0 only while a reply is under way, so an ACK at another time is
      // ignored.
      if (m_replyNext > 0) SendReplyBlock(&out);
      continue;
    }
    if (b == kStx && m_selected) {
      // A block: through ETX or ETB and two check digits.
      size_t end = at + 1;
      while (end < m_pending.size() && m_pending[end] != kEtx && m_pending[end] != kEtb) ++end;
      // Covers both a block whose end is not here yet and one whose check digits are missing: the
      // STX stays in m_pending and the search starts over on the next call.
      if (end + 2 >= m_pending.size()) break;
      const std::vector<uint8_t> block(m_pending.begin() + static_cast<long>(at), m_pending.begin() + static_cast<long>(end) + 3);
      at = end + 3;
      const int sent = HexValue(block[block.size() - 2]) * 16 + HexValue(block[block.size() - 1]);
      // A block that fails its check is used up without an ACK and adds nothing to the command.
      // For STX, X, ETX and two digits the check runs over X and ETX only.
      if (m_silent || BlockCheck(block.data() + 1, block.size() - 3) != sent) continue;
      m_command.append(block.begin() + 1, block.end() - 3);
      // ETB closes a block with more to follow, so the text keeps growing; ETX completes the
      // command. "X" takes effect here and not in Finish, because the poll that fetches the image
      // begins with EOT SOH and so does not pass through the lone EOT branch.
      if (block[block.size() - 3] == kEtx) {
        m_complete = true;
        if (m_command == "X") {
          m_received.push_back(m_command);
          m_readAsked = true;
        }
      }
      out.push_back(kAck);
      continue;
    }
    ++at;  // anything else is line noise
  }
  m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(at));
  return out;
}

// With a reply of two blocks the poll sends the first, the next ACK brings the second and the one
// after it gets EOT, which ends the reply.
void RamsaUnit::SendReplyBlock(std::vector<uint8_t>* out) {
  if (m_replyNext >= m_reply.size()) {
    out->push_back(kEot);
    m_replyNext = 0;
    m_reply.clear();
    return;
  }
  const std::vector<uint8_t>& block = m_reply[m_replyNext++];
  out->insert(out->end(), block.begin(), block.end());
}

namespace {

// Stops at the end of the text, so a short field gives the value of the digits that are there.
// "1F" gives 1 * 16 + 15 = 31.
unsigned HexNumber(const std::string& text, size_t at, size_t digits) {
  unsigned v = 0;
  for (size_t i = 0; i < digits && at + i < text.size(); ++i)
    v = v * 16 + static_cast<unsigned>(HexValue(static_cast<uint8_t>(text[at + i])));
  return v;
}

// Delays take three bytes each: one per input, one per pair of input and output, and one per
// output. Only the first byte of a delay matches, which is how Finish chooses between writing 24
// bits and a single byte.
bool DelayStartsAt(unsigned offset) {
  for (int c = 0; c < kInputs; ++c) {
    if (offset == InputAt(c) + kInputDelay) return true;
    for (int k = 0; k < kOutputs; ++k)
      if (offset == InputAt(c) + kOutputDelays + 3 * static_cast<unsigned>(k)) return true;
  }
  for (int k = 0; k < kOutputs; ++k)
    if (offset == OutputAt(k) + kOutputDelay) return true;
  return false;
}

// at is the first of the band's four bytes; a caller with an offset inside a band must go back to
// its start.
std::string BandText(const RamsaImage& p, size_t at) {
  return std::string(BandTypeName(p[at + kBandType])) + ", " + Hz(FreqHz(p[at + kBandFreq])) + ", " +
         Db(GainDb(p[at + kBandGain])) + ", " + QText(QValue(p[at + kBandQ]));
}

std::string InputName(int c) { return std::string("input ") + static_cast<char>('A' + c) + ": "; }
std::string OutputName(int k) { return "output " + std::to_string(k + 1) + ": "; }
// For example, 480 samples give 10 ms.
std::string Samples(uint32_t count) { return Ms(count / 48.0); }  // 48 kHz sample counts

// What the byte (or delay) at offset of the program is, with its value as the EQ window shows it.
std::string OffsetText(const RamsaImage& p, unsigned offset) {
  // Looks through the input areas first (96 bytes each), then the output areas (50 bytes each),
  // then the settings of the whole program. Within an area the offset becomes rel, so one set of
  // tests serves each channel, and a byte without a test of its own is told by its number.
  for (int c = 0; c < kInputs; ++c) {
    const size_t at = InputAt(c);
    if (offset < at || offset >= at + 96) continue;
    const size_t rel = offset - at;
    const std::string in = InputName(c);
    if (rel == kInputLevel) return in + IndexText("level", p[offset], Db(LevelDb(p[offset])));
    if (rel == kInputDelay) return in + "delay = " + Samples(p.U24(offset));
    // The remainder test lets only the first byte of a delay through, since U24 reads from there:
    // 6 bytes past kOutputDelays is the delay to output 3.
    if (rel >= kOutputDelays && rel < kOutputDelays + 3 * kOutputs && (rel - kOutputDelays) % 3 == 0)
      return in + "delay to output " + std::to_string((rel - kOutputDelays) / 3 + 1) + " = " + Samples(p.U24(offset));
    if (rel == kInputHighPass)
      return in + IndexText("high-pass", p[offset], p[offset] <= kLowOff ? "off" : Hz(FreqHz(p[offset])));
    if (rel == kInputEqOn) return in + "EQ " + OnOff(p[offset] != 0);
    if (rel == kGraphicQ) return in + IndexText("graphic Q", p[offset], QText(GraphicQ(p[offset])));
    if (rel >= kGraphicBand && rel < kGraphicBand + kGraphicBands) {
      const int band = static_cast<int>(rel - kGraphicBand);
      return in + "graphic band " + std::to_string(band + 1) + " (" + Hz(FreqHz(GraphicBandIndex(band))) + ") " +
             IndexText("gain", p[offset], Db(GainDb(p[offset])));
    }
    if (rel >= kParametricBand && rel < kParametricBand + 4 * kParametricBands) {
      // Any of the four bytes leads to the same band, so a change to one of them tells the whole
      // band.
      const int band = static_cast<int>(rel - kParametricBand) / 4;
      return in + "parametric band " + std::to_string(band + 1) + ": " + BandText(p, ParametricBandAt(c, band));
    }
    return in + "byte " + std::to_string(rel) + " = " + std::to_string(p[offset]);
  }
  for (int k = 0; k < kOutputs; ++k) {
    const size_t at = OutputAt(k);
    if (offset < at || offset >= at + 50) continue;
    const size_t rel = offset - at;
    const std::string out = OutputName(k);
    if (rel == kOutputDelay) return out + "delay = " + Samples(p.U24(offset));
    if (rel == kHighPass) return out + IndexText("high-pass", p[offset], p[offset] <= kLowOff ? "off" : Hz(FreqHz(p[offset])));
    if (rel == kLowPass) return out + IndexText("low-pass", p[offset], p[offset] >= kHighOff ? "off" : Hz(FreqHz(p[offset])));
    if (rel == kHighPassShape || rel == kLowPassShape)
      return out + (rel == kHighPassShape ? "high-pass" : "low-pass") + " shape " + ShapeName(p[offset]);
    if (rel == kOutputLevel) return out + IndexText("level", p[offset], Db(LevelDb(p[offset])));
    if (rel == kPhase) return out + "polarity " + (p[offset] ? "inverted" : "normal");
    if (rel == kOutputEqOn) return out + "EQ " + OnOff(p[offset] != 0);
    if (rel >= kOutputBand && rel < kOutputBand + 4 * kOutputBands) {
      const int band = static_cast<int>(rel - kOutputBand) / 4;
      return out + "band " + std::to_string(band + 1) + ": " + BandText(p, OutputBandAt(k, band));
    }
    return out + "byte " + std::to_string(rel) + " = " + std::to_string(p[offset]);
  }
  if (offset == kConfiguration) return "configuration " + std::to_string(p[offset]);
  if (offset == kInputLink) return std::string("compressor link of the inputs ") + OnOff(p[offset] != 0);
  if (offset == kOutputLink) return std::string("compressor link of the outputs ") + OnOff(p[offset] != 0);
  if (offset == kInputMode) return std::string("input EQ ") + (p[offset] ? "parametric" : "graphic");
  if (offset == kMonoMix) return std::string("mono mix ") + OnOff(p[offset] != 0);
  if (offset >= kMute && offset < kMute + kOutputs) return OutputName(static_cast<int>(offset - kMute)) + "mute " + OnOff(p[offset] != 0);
  if (offset == kGraphicCursor) {
    // The graphic band last changed, by its frequency index.
    const int band = (p[offset] - GraphicBandIndex(0)) / (GraphicBandIndex(1) - GraphicBandIndex(0));
    // The division rounds toward zero, so an index between two bands can still give a valid band
    // number. Comparing back keeps exact matches only.
    if (band >= 0 && band < kGraphicBands && GraphicBandIndex(band) == p[offset])
      return "graphic band " + std::to_string(band + 1) + " (" + Hz(FreqHz(p[offset])) + ") selected";
  }
  return "byte " + std::to_string(offset) + " = " + std::to_string(p[offset]);
}

}  // namespace

// Runs the command that Handle put together. It goes into m_received before anything else, so the
// changes added below find it in the list; a command that is too short or unknown is listed but
// changes nothing.
void RamsaUnit::Finish() {
  const std::string& c = m_command;
  if (c.empty() || c == "X") return;
  m_received.push_back(c);
  switch (c[0]) {
    case kWriteBytes: {
      // "R000" address (offset + 1) and six digits of data, right-aligned.
      if (c.size() < 13) return;
      // Address 001 is offset 0. Address 000 wraps to the largest unsigned value, which the range
      // tests below turn away.
      const unsigned offset = HexNumber(c, 4, 3) - 1;
      const unsigned data = HexNumber(c, 7, 6);
      // One byte, or three where a delay starts.
      if (DelayStartsAt(offset)) m_program.SetU24(offset, data);
      else if (offset < kImageSize) m_program[offset] = static_cast<uint8_t>(data);
      if (offset < kImageSize) m_changes.Add(m_received, OffsetText(m_program, offset));
      break;
    }
    case kWriteImage:
      if (c.size() >= 1 + static_cast<size_t>(kImageNibbles))
      {
        // Two hex digits per byte follow the command letter: byte 2 comes from characters 5 and 6.
        for (size_t i = 0; i < kImageSize; ++i) m_program[i] = static_cast<uint8_t>(HexNumber(c, 1 + 2 * i, 2));
        m_changes.Add(m_received, "whole program taken, configuration " + std::to_string(m_program.Configuration()) + ":");
        for (int k = 0; k < kInputs; ++k) {
          m_changes.Add(m_received, OffsetText(m_program, static_cast<unsigned>(InputAt(k) + kInputLevel)));
          for (int band = 0; band < kGraphicBands; ++band)
            m_changes.Add(m_received, OffsetText(m_program, static_cast<unsigned>(GraphicBandAt(k, band))));
          for (int band = 0; band < kParametricBands; ++band)
            m_changes.Add(m_received, OffsetText(m_program, static_cast<unsigned>(ParametricBandAt(k, band))));
        }
        for (int k = 0; k < kOutputs; ++k) {
          m_changes.Add(m_received, OffsetText(m_program, static_cast<unsigned>(OutputAt(k) + kOutputLevel)));
          for (int band = 0; band < kOutputBands; ++band)
            m_changes.Add(m_received, OffsetText(m_program, static_cast<unsigned>(OutputBandAt(k, band))));
        }
      }
      break;
    case kRecall:
    case kStore: {
      // Memories count from 0 on the wire and from 1 in the text shown.
      const unsigned index = HexNumber(c, 1, 2);
      if (index >= static_cast<unsigned>(kMemories)) return;
      if (c[0] == kRecall) m_program = m_memories[index];
      else m_memories[index] = m_program;
      m_changes.Add(m_received, c[0] == kRecall ? MemoryText(static_cast<int>(index) + 1) + " recalled"
                                                : "stored as " + MemoryText(static_cast<int>(index) + 1));
      break;
    }
    default:
      break;
  }
}

// Only the first look waits; later ones take what is already there, and an empty one ends the
// loop. The result counts rounds that sent something, not frames: two requests read together count
// once.
int RamsaSerialUnit::Pump(int waitMs) {
  int answers = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    const std::vector<uint8_t> out = m_unit.Handle(bytes.data(), bytes.size());
    if (!out.empty()) {
      m_pty.Send(out);
      ++answers;
    }
  }
  return answers;
}

}  // namespace kaunits
