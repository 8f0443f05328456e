/*
 * Simulates a mixer that is read and edited by framed messages. Handle feeds bytes to an assembler
 * that keeps its place between calls, records each complete frame meant for this unit, and passes
 * it to Answer, which works on m_image or on the presets. FieldText words a changed byte for
 * m_changes, and Edits picks the parameter edits out of the record afterwards.
 * MackieSerialUnit::Pump connects all this to a pseudo-terminal.
 */
#include <kaunits/mackie_unit.h>

#include <mackie_tables.h>

#include <string>

using namespace mackie;

namespace kaunits {

namespace {

// Inputs are numbered and outputs lettered: channel 0 is "Input 1", kOutputA + 1 is "Output B".
std::string ChannelName(int channel) {
  return IsOutput(channel) ? std::string("Output ") + static_cast<char>('A' + channel - kOutputA)
                           : "Input " + std::to_string(channel + 1);
}

// What the value at offset of the image is, as the EQ window and System Control show it.
std::string FieldText(const Image& image, int offset) {
  const int v = image.At(offset);
  // The image is tested region by region in rising order, so each test relies on the returns
  // before it. The levels come first, two outputs per input: offset 5 is input 5 / 2 + 1 = 3 and
  // output 5 % 2 = 1, so "Input 3 to Output B".
  if (offset < field::kOutputBlocks)
    return "Input " + std::to_string(offset / 2 + 1) + " to " + ChannelName(kOutputA + offset % 2) + ": " +
           IndexText("level", v, Db(LevelFromIndex(v)));
  if (offset < field::kRecords) {
    const int output = (offset - field::kOutputBlocks) / field::kOutputBlockSize, within = (offset - field::kOutputBlocks) % field::kOutputBlockSize;
    const std::string name = ChannelName(kOutputA + output) + ": ";
    if (within == field::kGain) return name + IndexText("gain", v, Db(GainFromIndex(v)));
    if (within == field::kGraphicBypass) return name + "graphic EQ " + (image.Flag(offset) ? "bypassed" : "in");
    if (within >= field::kGraphicBands && within < field::kGraphicBands + mackie::kGraphicBands) {
      const int band = within - field::kGraphicBands;
      return name + "graphic band " + std::to_string(band + 1) + " (" + Hz(GraphicBandFrequency(band)) + ") " +
             IndexText("gain", v, Db(GainFromIndex(v)));
    }
    if (within == field::kParametricBypass) return name + "parametric EQ " + (image.Flag(offset) ? "bypassed" : "in");
    if (within >= field::kParametricBands && within < field::kParametricBands + 3 * mackie::kParametricBands) {
      // A band takes three bytes: gain, frequency and bandwidth, in that order. A change to one of
      // them shows the whole band: 7 bytes past the start is 7 / 3 = 2, "band 3".
      const int band = (within - field::kParametricBands) / 3;
      return name + "band " + std::to_string(band + 1) + ": " +
             Hz(ParametricFreqFromIndex(image.At(BandOffset(output, band, 1)))) + ", " +
             Db(GainFromIndex(image.At(BandOffset(output, band, 0)))) + ", " +
             Octaves(BandwidthFromIndex(image.At(BandOffset(output, band, 2))));
    }
    if (within == field::kCompressorOn) return name + "compressor " + OnOff(image.Flag(offset));
    if (within == field::kThreshold) return name + "threshold = " + Db(ThresholdFromIndex(v));
    if (within == field::kRatio) return name + "ratio = " + Fixed(RatioFromIndex(v), 1) + ":1";
    if (within == field::kAttack) return name + "attack = " + Ms(AttackFromIndex(v));
    if (within == field::kRelease) return name + "release = " + Ms(ReleaseFromIndex(v));
    if (within == field::kMakeup) return name + "make-up gain = " + Db(MakeupGainFromIndex(v));
    return name + "byte " + std::to_string(within) + " = " + std::to_string(v);
  }
  const int channel = (offset - field::kRecords) / field::kRecordSize, within = (offset - field::kRecords) % field::kRecordSize;
  const std::string name = ChannelName(channel) + ": ";
  if (within == field::kMute) return name + (image.Flag(offset) ? "muted" : "not muted");
  if (within == field::kLowGain) return name + "low shelf " + IndexText("gain", v, Db(GainFromIndex(v)));
  if (within == field::kLowFreq) return name + "low shelf " + IndexText("frequency", v, Hz(LowShelfFreqFromIndex(v)));
  if (within == field::kHighGain) return name + "high shelf " + IndexText("gain", v, Db(GainFromIndex(v)));
  if (within == field::kHighFreq) return name + "high shelf " + IndexText("frequency", v, Hz(HighShelfFreqFromIndex(v)));
  return name + "byte " + std::to_string(within) + " = " + std::to_string(v);
}

}  // namespace

MackieUnit::MackieUnit(int unitId) : m_unitId(unitId) {
  m_image.Reset();
  // A mixer in use: the outputs open, input 1 at unity into both.
  m_image.SetFlag(RecordOffset(kOutputA, field::kMute), false);
  m_image.SetFlag(RecordOffset(kOutputA + 1, field::kMute), false);
  m_image.At(FaderOffset(0, 0)) = kLevelUnity;
  m_image.At(FaderOffset(0, 1)) = kLevelUnity;
  // This comes last, since every preset starts as a copy of the state set up above.
  for (int n = 1; n <= kMemories; ++n) {
    Preset(n).name = "Preset " + std::to_string(n);
    Preset(n).image = m_image;
  }
}

std::vector<std::vector<uint8_t>> MackieUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> replies;
  std::vector<uint8_t> frame;
  for (size_t i = 0; i < count; ++i) {
    if (!m_assembler.Take(bytes[i], &frame)) continue;
    size_t unitLength = 0;
    // unitLength receives the size of the encoded ID, which Answer needs to find the command byte
    // behind it.
    const auto id = DecodeUnitId(frame.data() + 1, frame.size() - 1, &unitLength);
    if (!id || *id != m_unitId) continue;
    // Recorded before the silent test, so frames sent to a silent unit are still seen, and before
    // Answer, which logs changes against m_received.
    m_received.push_back(frame);
    if (m_silent) continue;  // a cable pulled: the mixer takes nothing
    std::vector<uint8_t> reply = Answer(frame, unitLength);
    if (!reply.empty()) replies.push_back(std::move(reply));
  }
  return replies;
}

// Frames received while silent, or with an address that matches no field, are listed as well.
std::vector<std::array<uint8_t, 4>> MackieUnit::Edits() const {
  std::vector<std::array<uint8_t, 4>> edits;
  for (const auto& frame : m_received) {
    size_t unitLength = 0;
    // The ID was already checked before the frame was recorded, so it is decoded here just for its
    // length.
    DecodeUnitId(frame.data() + 1, frame.size() - 1, &unitLength);
    const uint8_t* d = frame.data() + 1 + unitLength;
    if (d[0] == kParmEdit) edits.push_back({d[1], d[2], d[3], d[4]});
  }
  return edits;
}

std::vector<uint8_t> MackieUnit::Answer(const std::vector<uint8_t>& frame, size_t unitLength) {
  const uint8_t id = frame[1 + unitLength];
  // d starts behind the command byte, where in Edits it starts on it, so the indexes differ by
  // one.
  const uint8_t* d = frame.data() + 2 + unitLength;
  switch (id) {
    case kDataRequest:
      // The first data byte names the message wanted as the answer. A parameter answer repeats the
      // three address bytes and adds the value held; an empty vector means no answer.
      if (d[0] == kParmEdit) {
        const auto field = AddressOf(d[1], d[2], d[3]);
        if (!field) return {};
        return BuildFrame(m_unitId, kParmEdit, {d[1], d[2], d[3], m_image.Get(*field)});
      }
      if (d[0] == kReceiveString && d[2] == kPresetNameType && d[3] >= 1 && d[3] <= kMemories) {
        const std::string& name = Preset(d[3]).name;
        std::vector<uint8_t> data;
        data.reserve(2 + name.size());  // the type, the memory and the name
        data = {kPresetNameType, d[3]};
        data.insert(data.end(), name.begin(), name.end());
        return BuildFrame(m_unitId, kReceiveString, data);
      }
      return {};
    case kParmEdit:
      if (const auto field = AddressOf(d[0], d[1], d[2])) {
        m_image.Set(*field, d[3]);
        m_changes.Add(m_received, FieldText(m_image, field->offset));
      }
      return {};
    case kPresetRecall:
      if (d[3] >= 1 && d[3] <= kMemories) {
        m_image = Preset(d[3]).image;
        m_changes.Add(m_received, "preset " + std::to_string(d[3]) + " \"" + Preset(d[3]).name + "\" recalled");
      }
      return {};
    case kSaveToPreset:
      if (d[3] >= 1 && d[3] <= kMemories) {
        // Only the image is replaced; a preset keeps its name until a string message changes it.
        Preset(d[3]).image = m_image;
        m_changes.Add(m_received, "stored as preset " + std::to_string(d[3]) + " \"" + Preset(d[3]).name + "\"");
      }
      return {};
    case kReceiveString: {
      // Length byte, string type, string number, characters.
      const size_t length = d[0];
      // length counts the type and number bytes too, so 8 means 6 characters and 2 an empty name.
      // The lower limit keeps length - 2 from wrapping round.
      if (length >= 2 && d[1] == kPresetNameType && d[2] >= 1 && d[2] <= kMemories)
      {
        Preset(d[2]).name.assign(reinterpret_cast<const char*>(d + 3), length - 2);
        m_changes.Add(m_received, "preset " + std::to_string(d[2]) + " named \"" + Preset(d[2]).name + "\"");
      }
      return {};
    }
    default: return {};
  }
}

int MackieSerialUnit::Pump(int waitMs) {
  int replies = 0;
  for (bool first = true;; first = false) {
    // Only the first read waits; later ones take what has come in meanwhile, and an empty read
    // ends the call.
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    for (const std::vector<uint8_t>& reply : m_unit.Handle(bytes.data(), bytes.size())) {
      m_pty.Send(reply);
      ++replies;
    }
  }
  return replies;
}

}  // namespace kaunits
