// The field-by-field decoding of a frame for the diagnostic log.
#include <format_text.h>

#include "sabine_protocol.h"
#include "sabine_scales.h"

namespace sabine {

namespace {

using plugin::FormatText;

// A cursor over one frame. It starts at byte 5, past the start byte, the three device bytes and
// the command code, and keeps the last two bytes (checksum and end byte) out of reach of the
// fields. The first field that does not fit sets m_overflow for good, so later fields add no lines
// and the decoders need not check each call.
class Dump {
public:
  // Keeps the pointer only, so the frame must outlive the Dump.
  Dump(const uint8_t* frame, size_t size) : m_frame(frame), m_size(size) {}

  // The next count data bytes, or null once the fields run past the data.
  const uint8_t* Field(size_t count) {
    if (m_overflow) return nullptr;
    // The 2 stands for the checksum and the end byte. With 9 bytes received and m_at at 5, a field
    // of 2 just fits (5 + 2 + 2 = 9), while one of 3 would need 10 and overflows.
    if (m_at + count + 2 > m_size) {
      m_overflow = true;
      // The size needed up to the end of the first field that failed, not the full length of the
      // command.
      m_expected = m_at + count + 2;
      return nullptr;
    }
    // The hex text stays here until the next Field call, and Line puts it before the label. A Line
    // therefore belongs directly after the Field that succeeded.
    m_bytes.clear();
    for (size_t i = 0; i < count; ++i) m_bytes += FormatText("(%02x)", m_frame[m_at + i]);
    const uint8_t* field = m_frame + m_at;
    m_at += count;
    return field;
  }
  void Line(const std::string& label) { lines.push_back("\t\t" + m_bytes + "  " + label); }
  // One field and its line; the label from the field's bytes.
  template <class Label>
  bool Emit(size_t count, Label label) {
    const uint8_t* f = Field(count);
    if (!f) return false;
    Line(label(f));
    return true;
  }
  // Without a value function the raw byte is printed, so fields with an offset or a scale use Emit
  // with their own label instead.
  bool Byte(const char* format, int (*value)(const uint8_t*) = nullptr) {
    return Emit(1, [&](const uint8_t* f) { return FormatText(format, value ? value(f) : f[0]); });
  }
  bool Channel() { return Emit(1, [](const uint8_t* f) { return FormatText("Channel (%c)", 'A' + f[0]); }); }
  bool Flag(const char* on, const char* off) { return Emit(1, [&](const uint8_t* f) { return std::string(f[0] ? on : off); }); }

  // Closes the log once the fields are done. After an overflow only the warning is added, since
  // the remaining bytes can no longer be matched to names. Otherwise the checksum line comes
  // before the data bytes no field claimed, although the frame carries them the other way round.
  void End() {
    if (m_overflow) {
      lines.push_back(FormatText("WARNING:  Packet Overflow!  %d bytes expected, %d received", int(m_expected), int(m_size)));
      return;
    }
    lines.push_back(FormatText("\t\t(%02x)  Checksum", m_frame[m_size - 2]));
    // For a command without a case in Fields m_at is still 5, so its whole data is listed here
    // without names.
    for (size_t i = m_at; i + 2 < m_size; ++i) lines.push_back(FormatText("\t\t(%02x)  ", m_frame[i]));
    lines.push_back(FormatText("\t\t(%02x)  ETX (0x80)", m_frame[m_size - 1]));
  }

  std::vector<std::string> lines;

private:
  const uint8_t* m_frame;
  size_t m_size;
  size_t m_at = 5;
  bool m_overflow = false;
  size_t m_expected = 0;
  std::string m_bytes;
};

std::string RatioLabel(const char* prefix, int v) {
  if (v > kRatioMax) return std::string(prefix) + "(UNKNOWN)";
  std::string text = "(" + RatioText(v) + ")";
  return std::string(prefix) + text;
}

// Reads four bytes in the order in which PutBypass writes them.
void Bypass(Dump& d) {
  d.Flag("FBX Bypassed (1)", "FBX Not Bypassed (0)");
  d.Flag("EQ Bypassed (1)", "EQ Not Bypassed (0)");
  d.Flag("Delay Bypassed (1)", "Delay Not Bypassed (0)");
  d.Flag("Compressor/Limiter Bypassed (1)", "Compressor/Limiter Not Bypassed (0)");
}

// Seven bytes per filter: type, three of frequency, depth, two of width. Depth byte 84 is 0 and 72
// is -12; width counts hundredths, so 10 shows as 0.10.
void FbxGroups(Dump& d) {
  for (int i = 0; i < kFbxFilters; ++i) {
    d.Emit(1, [](const uint8_t* f) { return FormatText("Type (%c)", f[0]); });
    d.Emit(3, [](const uint8_t* f) { return FormatText("Frequency (%d)", int(Get21(f))); });
    d.Emit(1, [](const uint8_t* f) { return FormatText("Depth (%d)", f[0] - 84); });
    d.Emit(2, [](const uint8_t* f) { return FormatText("Width (%f)", Get14(f) * 0.01); });
  }
}

void Fields(Dump& d, int code, int sliderRange) {
  // Band byte 64 is flat and 63 steps span the range: byte 127 gives 63 * 0.0952381 = 6 with the
  // flag set and 63 * 0.1904762 = 12 without it.
  const double bandScale = sliderRange ? 0.0952381 : 0.1904762;
  switch (code) {
    case kIAmHere:
      d.Flag("Online (1)", "Offline (0)");
      // The byte holds the count less one, so 1 means two channels; ReadHello adds the same 1.
      d.Emit(1, [](const uint8_t* f) { return FormatText("Channel Count (%d)", f[0] + 1); });
      d.Emit(2, [](const uint8_t* f) { return FormatText("Version Number (%d)", int(Get14(f))); });
      d.Emit(3, [](const uint8_t* f) { return FormatText("Running Hours (%d)", int(Get21(f))); });
      d.Byte("Channel Count (%d)");
      d.Byte("Year (%d)");
      d.Byte("Week (%d)");
      break;
    case kSetFbx: case kInfoFbx:
      d.Channel();
      FbxGroups(d);
      // The info answer repeats the layout of the set command and adds its state flags at the end,
      // which is why both share a case.
      if (code == kInfoFbx) {
        d.Flag("Locked (1)", "Unlocked (0)");
        d.Flag("Turbo Mode:  Turbo (1)", "Turbo Mode:  No Turbo (0)");
        d.Flag("Setup:  Turbo Enabled (1)", "Normal Operation:  Turbo Disabled (0)");
        d.Byte("Setup FBX Gain (%d)");
      }
      break;
    case kSetFixedLocked:
      d.Channel();
      d.Flag("Locked (1)", "Unlocked (0)");
      break;
    case kSetBypass:
      d.Channel();
      Bypass(d);
      break;
    // The data byte is the code of the command being answered, so it is named from the same table.
    case kAck: case kNak:
      d.Emit(1, [](const uint8_t* f) { return FormatText("Received %sType ID (Command):  %s", "", CommandName(f[0])); });
      break;
    case kSetDelay:
      d.Channel();
      d.Emit(3, [](const uint8_t* f) { return FormatText("Delay (%d)", int(Get21(f))); });
      break;
    case kSavePreset: case kLoadPreset:
      d.Byte("Preset Number (%d)");
      d.Emit(1, [](const uint8_t* f) {
        static const char* const kTypes[] = {"Both Curve and Parameters", "Curve Only", "Parameters Only"};
        // The test keeps an unexpected byte from indexing past the three names.
        return std::string(f[0] < 3 ? kTypes[f[0]] : "UNKNOWN Preset Type");
      });
      break;
    case kSetHighPass: case kSetLowPass:
      d.Channel();
      d.Emit(3, [](const uint8_t* f) { return FormatText("Frequency (%d)", int(Get21(f))); });
      d.Flag("Slope (24 dB/oct)", "Slope (12 dB/oct)");
      break;
    case kSetEq: case kInfoEq:
      d.Channel();
      for (int b = 0; b < kBands; ++b)
        d.Emit(1, [&](const uint8_t* f) { return FormatText("Depth (%f)", (f[0] - 64) * bandScale); });
      if (code == kInfoEq) {
        d.Emit(3, [](const uint8_t* f) { return FormatText("HPF Frequency (%d)", int(Get21(f))); });
        d.Flag("HPF Slope (24 dB/oct)", "HPF Slope (12 dB/oct)");
        d.Emit(3, [](const uint8_t* f) { return FormatText("LPF Frequency (%d)", int(Get21(f))); });
        d.Flag("LPF Slope (24 dB/oct)", "LPF Slope (12 dB/oct)");
        Bypass(d);
        d.Flag("EQ Slider Range (6)", "EQ Slider Range (12)");
      }
      break;
    case kSetLimiter:
      d.Channel();
      // The subtraction is done in int so that values below 64 come out negative: 60 gives (60 -
      // 64) * 0.5 = -2.
      d.Emit(2, [](const uint8_t* f) { return FormatText("Output Level (%f)", (int(Get14(f)) - 64) * 0.5); });
      d.Emit(1, [](const uint8_t* f) { return FormatText("Threshold (%d)", int((f[0] - 60) * 0.5)); });
      d.Emit(1, [](const uint8_t* f) { return RatioLabel("Ratio ", f[0]); });
      d.Byte("Attack Time (%d ms)");
      d.Emit(1, [](const uint8_t* f) { return FormatText("Release Time (%d sec)", int(f[0] * 0.05)); });
      d.Emit(1, [](const uint8_t* f) { return FormatText("Limit (%d)", int((f[0] - 60) * 0.5)); });
      d.Byte("Knee (%d)");
      break;
    case kSetGlobal:
      d.Channel();
      d.Emit(1, [](const uint8_t* f) { return FormatText("Program EQ Width (%f)", f[0] * 0.01); });
      d.Emit(1, [](const uint8_t* f) { return FormatText("Max FBX Depth (%d)", f[0] - 80); });
      d.Byte("FBX Width (%d sec)");
      d.Byte("FBX Tracking (%d sec)");
      d.Byte("FBX Persistence (%d)");
      d.Byte("FBX Sensitivity (%d)");
      break;
    case kSetPresetName:
      d.Byte("Preset Number (%d)");
      d.Emit(1, [](const uint8_t* f) { return std::string(f[0] <= 3 ? "Type (.ALL)" : "UNKNOWN Preset Type"); });
      d.Flag("Saved", "Not Saved");
      // The name has a fixed width and no terminator, so its length must be given explicitly.
      d.Emit(kMemoryNameMax, [](const uint8_t* f) {
        return "Name (" + std::string(reinterpret_cast<const char*>(f), kMemoryNameMax) + ")";
      });
      break;
    case kSetSliderRange: d.Flag("EQ Slider Range (6)", "EQ Slider Range (12)"); break;
    // Codes 1 to 16 pair a kind with a channel: the kind is (code - 1) / 2 and the channel (code -
    // 1) % 2. Code 6 gives kind 2, "Parametric", and channel B. MirroredChannel relies on the same
    // pairing.
    case kResetFilters:
      d.Emit(1, [](const uint8_t* f) {
        static const char* const kKinds[] = {"FBX", "Dynamic", "Parametric", "Program", "HP/LP", "Delay",
                                             "Compressor", "Gain"};
        if (f[0] == 17) return std::string("Just About Everything");
        if (f[0] < 1 || f[0] > 16) return std::string("UNKNOWN");
        return FormatText("%s EQ in Channel %c", kKinds[(f[0] - 1) / 2], 'A' + (f[0] - 1) % 2);
      });
      break;
    case kGetFbx: case kGetEq: case kGetGlobal: d.Channel(); break;
    case kInfoGlobal:
      d.Channel();
      d.Emit(3, [](const uint8_t* f) { return FormatText("Delay (%d)", int(Get21(f))); });
      d.Byte("Program EQ Width (%d)");
      d.Emit(1, [](const uint8_t* f) { return FormatText("Max FBX Depth (%d)", f[0] - 80); });
      d.Byte("FBX Width (%d sec)");
      d.Emit(2, [](const uint8_t* f) { return FormatText("Output Level (%f)", (int(Get14(f)) - 64) * 0.5); });
      d.Byte("Compressor Threshold (%d)");
      d.Emit(1, [](const uint8_t* f) { return RatioLabel("Compressor Ratio ", f[0]); });
      d.Byte("Compressor Attack Time (%d ms)");
      d.Emit(1, [](const uint8_t* f) { return FormatText("Compressor Release Time (%f sec)", f[0] * 0.05); });
      d.Emit(1, [](const uint8_t* f) { return FormatText("Compressor Limit (%f)", (f[0] - 60) * 0.5); });
      d.Byte("Compressor Knee (%d)");
      d.Emit(1, [](const uint8_t* f) { return FormatText("FBX Tracking (%f)", double(f[0])); });
      d.Byte("FBX Persistence (%d)");
      d.Byte("FBX Sensitivity (%d)");
      break;
    case kGetPresetName: d.Byte("Group Number (%d)"); break;
    // A group byte and then twenty slots of 15 bytes, each a type byte and a name. g points into
    // the frame itself and so stays valid while the later Field calls move on.
    case kInfoPreset: {
      const uint8_t* g = d.Field(1);
      if (!g) break;
      d.Line(FormatText("Preset Group Number (%d)", g[0]));
      for (int i = 0; i < 20; ++i) {
        const int memory = 20 * g[0] + i;
        // Slots past the last memory are still consumed, or the next slot would be read from the
        // wrong place. With 66 memories, group 3 names 60 to 65 and skips the slots of 66 to 79.
        if (memory >= kMemories) {
          if (d.Field(15)) d.Line(FormatText("      %d Trash Bytes", 15));
          continue;
        }
        d.Emit(1, [&](const uint8_t*) { return FormatText("Preset %d Type", memory); });
        // Passed through c_str(), the name ends at its first null byte.
        d.Emit(kMemoryNameMax, [&](const uint8_t* f) {
          return FormatText("Preset %d Name (%s)", memory,
                        std::string(reinterpret_cast<const char*>(f), kMemoryNameMax).c_str());
        });
      }
      break;
    }
    case kLastSaveLoad:
      d.Byte("Last Saved Program (%d)");
      d.Byte("Last Loaded Program (%d)");
      break;
    // CommandName gives this code as "Info working mode."
    case 37: d.Flag("Remote Mode", "Front Panel Mode"); break;
    case kSetTurbo:
      d.Channel();
      d.Emit(1, [](const uint8_t* f) {
        static const char* const kModes[] = {"Normal Mode (No Turbo)", "Turbo Mode", "Auto Turbo Mode"};
        return std::string(f[0] < 3 ? kModes[f[0]] : "UNKNOWN Turbo Mode");
      });
      break;
    default: break;
  }
}

}  // namespace

// The length test comes first because the lines below read bytes 0 to 4 and End reads the last
// two. Start byte, checksum and end byte are printed as received and not verified, so a frame that
// CheckFrame refuses can still be logged.
std::vector<std::string> DescribeFrame(const uint8_t* frame, size_t size, int sliderRange) {
  if (size < kMinFrame) return {FormatText("Frame too short to decode (%d bytes)", int(size))};
  Dump d(frame, size);
  d.lines.push_back("CMyeq::dumpMessage.");
  d.lines.push_back(FormatText("\t\t(%02x)  STX (0x02)", frame[0]));
  d.lines.push_back(FormatText("\t\t(%02x)(%02x)(%02x)  Device Number (0x%08x)", frame[1], frame[2], frame[3],
                           unsigned(FrameDevice(frame))));
  d.lines.push_back(FormatText("\t\t(%02x)  Type ID (Command):  %s", frame[4], CommandName(frame[4])));
  Fields(d, frame[4], sliderRange);
  d.End();
  return d.lines;
}

}  // namespace sabine
