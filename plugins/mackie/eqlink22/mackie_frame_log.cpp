// The log's reading of a DX8 frame: each byte with what it means.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include <format_text.h>

#include "mackie_protocol.h"
#include "mackie_tables.h"

namespace mackie {
namespace {

struct CatalogueEntry {
  uint8_t id;
  const char* name;
};

constexpr CatalogueEntry kCatalogue[] = {
    {0x00, "Reset"}, {0x64, "Set Password"}, {0x65, "PD Connected Heartbeat"}, {0x66, "Disable Front Panel Lock"},
    {0x6A, "Re-identify remotes"}, {0x6B, "Recall Settings from Flash"}, {0x6C, "Save Settings to Flash"},
    {0x6D, "Update Mode Edit"}, {0x6E, "Meter Information Response"}, {0x6F, "Data Request"},
    {0x70, "Logic Output Setup"}, {0x71, "Logic Input Setup"}, {0x72, "Input Control Group Assignment"},
    {0x73, "Mute Group Definition"}, {0x74, "Input Force Setup"}, {0x75, "Save Current Settings to Preset"},
    {0x76, "Temporary Preset Recall or Unload"}, {0x77, "Preset Recall"}, {0x78, "Parm Edit"}, {0x7D, "Auto-boot"},
    {0x7E, "Disable Auto-boot Response"}, {0x7F, "Ping Response"}, {0x80, "Ping"}, {0x81, "Device Query"},
    {0x82, "Device Query Response"}, {0x83, "Status Query"}, {0x84, "Status Query Response"},
    {0x85, "Execute Operating System"}, {0x86, "Execute Operating System Response"}, {0x88, "Configure Remote"},
    {0x8A, "Receive Preset"}, {0x8B, "Receive String"}, {0x8C, "Plugin Setup"}, {0xFD, "Erase Sector"},
    {0xFE, "Download Packet"}};

// Indexed by the string type minus 1, so the order is fixed by the protocol: type 3 is "Preset
// Name".
constexpr const char* kStringTypes[] = {"Input Name", "Output Name", "Preset Name",
                                        "Unit Name",  "Input Logic", "Output Logic"};
// Indexed by the data type minus 1. kGlobal lies outside this run and is named separately in
// Parameter.
constexpr const char* kDataTypes[] = {"Input Tone", "Graphic EQ", "Output Tone",  "Fader",
                                      "Gain",       "Parametric EQ", "Compressor"};
constexpr const char* kToneParameters[] = {"Low Shelf Level", "Low Shelf Frequency", "High Shelf Level",
                                           "High Shelf Frequency"};
constexpr const char* kCompressorParameters[] = {"Enabled", "Threshold", "Ratio", "Attack Time", "Release Time", "Gain"};

// Lists the ids that Run has a case for. A case added there needs its id here too, or its line
// would still say "No Decode".
bool Decoded(uint8_t id) {
  return id == kSaveToFlash || id == kDataRequest || id == kSaveToPreset || id == kPresetRecall || id == kParmEdit ||
         id == kReceiveString;
}

std::string MessageName(uint8_t id) {
  for (const CatalogueEntry& e : kCatalogue)
    if (e.id == id) return std::string(e.name) + (Decoded(id) ? "" : " (Unsupported, No Decode)");
  return "UNKNOWN (Unsupported, No Decode)";
}

// Walks once through a frame with a cursor, adding a line of text for each field. The cursor and
// the lines are not reset, so an object serves for one Run, and the frame is not copied, so it
// must outlive the object.
class Decoder {
public:
  Decoder(const uint8_t* frame, size_t count) : m_frame(frame), m_count(count) {}

  std::vector<std::string> Run();

private:
  // The attribute counts the hidden this as argument 1, which makes the format 2 and the first
  // value 3.
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    m_lines.push_back(plugin::FormatTextV(format, args));
    va_end(args);
  }
  // The next byte; false (and the frame marked short) when there is none.
  bool Next(uint8_t* byte) {
    if (m_at >= m_count) {
      // Nothing clears this again, so one missing byte is enough for the warning at the end of
      // Run.
      m_short = true;
      return false;
    }
    *byte = m_frame[m_at++];
    return true;
  }
  void MessageLine(uint8_t id, const char* prefix) {
    Line("\t\t(%02x)  %sMessage Id (Command):  %s\n", id, prefix, MessageName(id).c_str());
  }
  bool StringType();
  // Data type, channel and parameter; the value's meaning goes to m_value.
  bool Parameter();
  void Value(uint8_t value);

  enum class Unit { kNone, kGain, kLevel, kLowShelf, kHighShelf, kFrequency, kWidth, kBypass, kEnable, kMute,
                    kThreshold, kRatio, kAttack, kRelease, kMakeup };
  const uint8_t* m_frame;
  size_t m_count;
  size_t m_at = 0;
  bool m_short = false;
  // Chosen by Parameter from the data type and parameter number, then used by Value to pick the
  // scale. With kNone the byte is printed without a meaning.
  Unit m_unit = Unit::kNone;
  std::vector<std::string> m_lines;
};

bool Decoder::StringType() {
  uint8_t type = 0;
  if (!Next(&type)) return false;
  // An unknown type is logged and decoding goes on, because the bytes that follow have the same
  // layout for every type.
  const char* name = type >= 1 && type <= 6 ? kStringTypes[type - 1] : "Unknown";
  Line("\t\t(%02x)  String Type:  %s\n", type, name);
  return true;
}

// False means that no value can be decoded, either because the frame ended or because a number is
// unknown. Only the first marks the frame short, so an unknown number brings no overflow warning.
bool Decoder::Parameter() {
  uint8_t type = 0, channel = 0, p = 0;
  if (!Next(&type)) return false;
  if ((type < kInputTone || type > kCompressor) && type != kGlobal) {
    Line("\t\t(%02x)  Unknown Data Type, No Further Decode\n", type);
    return false;
  }
  Line("\t\t(%02x)  Data Type:  %s\n", type, type == kGlobal ? "Global" : kDataTypes[type - 1]);
  if (!Next(&channel)) return false;
  // kGlobal channel 0 holds the output mutes, and the other kGlobal channels are inputs. A fader's
  // channel is its output, since its input is the parameter number.
  const bool input = type == kInputTone || (type == kGlobal && channel != 0);
  Line(input ? "\t\t(%02x)  Input Channel %d\n" : "\t\t(%02x)  Output Channel %d\n", channel, channel);
  if (!Next(&p)) return false;
  std::string name;
  char text[64];
  switch (type) {
    case kInputTone:
    case kOutputTone:
      // The commas keep both assignments under the one if. Odd numbers are levels; of the even
      // ones, 2 is the low shelf's frequency and 4 the high shelf's, each with its own scale.
      if (p >= 1 && p <= 4) name = kToneParameters[p - 1], m_unit = (p % 2) ? Unit::kGain : p == 2 ? Unit::kLowShelf : Unit::kHighShelf;
      break;
    case kGraphicEq:
      // Parameter 1 is the bypass, which shifts the bands by one: parameter 2 is band 1 and 32 is
      // band 31.
      if (p == 1) name = "Bypass", m_unit = Unit::kBypass;
      else if (p >= 2 && p <= 32) std::snprintf(text, sizeof text, "Band %d Level", p - 1), name = text, m_unit = Unit::kGain;
      break;
    case kFader:
      if (p >= 1 && p <= kInputs) std::snprintf(text, sizeof text, "Input %d", p), name = text, m_unit = Unit::kLevel;
      break;
    case kOutputGain:
      if (p == 1) name = "Gain", m_unit = Unit::kLevel;
      break;
    case kParametricEq:
      if (p == 1) {
        name = "Bypass", m_unit = Unit::kBypass;
      } else if (p >= 2 && p <= 16) {
        static constexpr const char* kParts[] = {"Level", "Frequency", "Width"};
        static constexpr Unit kUnits[] = {Unit::kGain, Unit::kFrequency, Unit::kWidth};
        // Three parameters to a band, starting at 2. For p = 9, (9 + 1) / 3 gives band 3 and (9 -
        // 2) % 3 gives 1, so the name is "Band 3 Frequency"; p = 16 is "Band 5 Width".
        std::snprintf(text, sizeof text, "Band %d %s", (p + 1) / 3, kParts[(p - 2) % 3]);
        name = text, m_unit = kUnits[(p - 2) % 3];
      }
      break;
    case kCompressor:
      if (p >= 1 && p <= 6) {
        static constexpr Unit kUnits[] = {Unit::kEnable, Unit::kThreshold, Unit::kRatio, Unit::kAttack, Unit::kRelease,
                                          Unit::kMakeup};
        name = kCompressorParameters[p - 1], m_unit = kUnits[p - 1];
      }
      break;
    case kGlobal:
      if (channel == 0 && (p == 1 || p == 3)) name = p == 1 ? "Output A Mute" : "Output B Mute", m_unit = Unit::kMute;
      else if (channel != 0 && p == 1) name = "Input Mute", m_unit = Unit::kMute;
      break;
  }
  // The name is still empty when no case above accepted the parameter number.
  if (name.empty()) {
    Line("\t\t(%02x)  Unknown Parameter Number, No Further Decode\n", p);
    return false;
  }
  Line("\t\t(%02x)  Parameter Number:  %s\n", p, name.c_str());
  return true;
}

void Decoder::Value(uint8_t v) {
  switch (m_unit) {
    case Unit::kGain: Line("\t\t(%02x)  Value:  %f (dB)\n", v, GainFromIndex(v)); break;
    case Unit::kLevel: Line("\t\t(%02x)  Value:  %f (dB)\n", v, LevelFromIndex(v)); break;
    case Unit::kThreshold: Line("\t\t(%02x)  Value:  %f (dB)\n", v, ThresholdFromIndex(v)); break;
    case Unit::kMakeup: Line("\t\t(%02x)  Value:  %f (dB)\n", v, MakeupGainFromIndex(v)); break;
    case Unit::kLowShelf: Line("\t\t(%02x)  Value:  %f (Hz)\n", v, LowShelfFreqFromIndex(v)); break;
    case Unit::kHighShelf: Line("\t\t(%02x)  Value:  %f (Hz)\n", v, HighShelfFreqFromIndex(v)); break;
    case Unit::kFrequency: Line("\t\t(%02x)  Value:  %f (Hz)\n", v, ParametricFreqFromIndex(v)); break;
    case Unit::kWidth: Line("\t\t(%02x)  Value:  %f (oct)\n", v, BandwidthFromIndex(v)); break;
    case Unit::kAttack: Line("\t\t(%02x)  Value:  %f (ms)\n", v, AttackFromIndex(v)); break;
    case Unit::kRelease: Line("\t\t(%02x)  Value:  %f (ms)\n", v, ReleaseFromIndex(v)); break;
    case Unit::kBypass: Line("\t\t(%02x)  Value:  %s\n", v, v ? "Bypassed" : "Not Bypassed"); break;
    case Unit::kEnable: Line("\t\t(%02x)  Value:  %s\n", v, v ? "Enabled" : "Not Enabled"); break;
    case Unit::kMute: Line("\t\t(%02x)  Value:  %s\n", v, v ? "Muted" : "Not Muted"); break;
    // A ratio has no scale here, so its raw byte is shown as it is for kNone.
    case Unit::kRatio:
    case Unit::kNone: Line("\t\t(%02x)  Value\n", v); break;
  }
}

// Reads the sync byte, the unit id and the message id, then the fields that belong to that id.
// Bytes left over are listed bare, and a frame that ended early gets a warning with the expected
// length.
std::vector<std::string> Decoder::Run() {
  Line("CMyeq::dumpMessage.\n");
  uint8_t byte = 0;
  if (!Next(&byte)) return m_lines;
  // The byte is printed as received and not compared with 0xA5.
  Line("\t\t(%02x)  Sync Byte (0xA5)\n", byte);
  size_t unitLength = 0;
  // The unit id varies in length, so the cursor can move on only once that length is known. When
  // the id cannot be read the true frame length is unknown too, and the warning gives one byte
  // more than was received.
  if (!DecodeUnitId(m_frame + m_at, m_count - m_at, &unitLength)) {
    Line("WARNING:  Packet Overflow!  %d bytes expected, %d received\n", static_cast<int>(m_count + 1),
         static_cast<int>(m_count));
    return m_lines;
  }
  m_at += unitLength;
  Line("\t     ...(%02x)  Device ID (%d bytes)\n", m_frame[m_at - 1], static_cast<int>(unitLength));
  uint8_t id = 0;
  if (!Next(&id)) {
    Line("WARNING:  Packet Overflow!  %d bytes expected, %d received\n", static_cast<int>(m_at + 1),
         static_cast<int>(m_count));
    return m_lines;
  }
  MessageLine(id, "");
  uint8_t b = 0;
  switch (id) {
    case kSaveToFlash:
      // The loop ends at the first missing byte, so a short frame prints just the zero bytes it
      // has.
      for (int i = 0; i < 4 && Next(&b); ++i) Line("\t\t(%02x)  Zero Byte (0x00)\n", b);
      break;
    case kDataRequest: {
      uint8_t requested = 0;
      if (!Next(&requested)) break;
      MessageLine(requested, "Requested ");
      if (requested == kReceiveString) {
        if (Next(&b)) Line("\t\t(%02x)  Don't Care Byte\n", b);
        // The test of m_short keeps the decoder from going on after the byte before was missing.
        if (!m_short && StringType() && Next(&b)) Line("\t\t(%02x)  Which String of Given Type\n", b);
      } else if (requested == kParmEdit) {
        // A request names a parameter but carries no value, so Value is not called here as it is
        // for kParmEdit.
        Parameter();
      } else {
        Line("\t\tNo Further Decode\n");
      }
      break;
    }
    case kPresetRecall:
    case kSaveToPreset:
      for (int i = 0; i < 3 && Next(&b); ++i) Line("\t\t(%02x)  Zero Byte (0x00)\n", b);
      if (!m_short && Next(&b)) Line("\t\t(%02x)  Preset Number\n", b);
      break;
    case kParmEdit:
      if (Parameter() && Next(&b)) Value(b);
      break;
    case kReceiveString: {
      uint8_t length = 0;
      if (!Next(&length)) break;
      Line("\t\t(%02x)  String Length\n", length);
      if (!StringType() || !Next(&b)) break;
      Line("\t\t(%02x)  Which String of Given Type\n", b);
      // The length byte also counts the type and the string number, so 12 means 10 characters.
      // Lengths 0 and 1 are caught because the unsigned subtraction would wrap to a huge count.
      const size_t characters = length >= 2 ? length - 2u : 0u;
      if (characters == 0) break;
      const size_t first = m_at;
      if (m_at + characters > m_count) {
        // The text is cut off, so none of it is printed. Moving the cursor to the end keeps the
        // loop after the switch from listing its bytes.
        m_at = m_count;
        m_short = true;
        break;
      }
      m_at += characters;
      // The characters in the frame need not end in a zero byte, so they are copied by count
      // before being printed with %s.
      const std::string text(reinterpret_cast<const char*>(m_frame + first), characters);
      if (characters == 1) Line("\t\t(%02x)  String (%s)\n", m_frame[first], text.c_str());
      else Line("\t\t(%02x...%02x)  String (%s)\n", m_frame[first], m_frame[m_at - 1], text.c_str());
      break;
    }
    default: break;
  }
  // Lists whatever the cases did not consume, which for an id without a case is everything after
  // the id.
  for (; m_at < m_count; ++m_at) Line("\t\t(%02x)  \n", m_frame[m_at]);
  if (m_short) {
    // The frame is known to lack at least one byte, so the figure is never below the count plus 1:
    // with 10 received and a computed length of 8, the warning says 11.
    const size_t expected = std::max(ExpectedLength(m_frame, m_count), m_count + 1);
    Line("WARNING:  Packet Overflow!  %d bytes expected, %d received\n", static_cast<int>(expected),
         static_cast<int>(m_count));
  }
  return m_lines;
}

}  // namespace

std::vector<std::string> DecodeFrame(const uint8_t* frame, size_t count) { return Decoder(frame, count).Run(); }

}  // namespace mackie
