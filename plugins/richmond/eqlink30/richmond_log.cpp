// The protocol log: every byte of a message named by its field.
#include <cstdarg>

#include <format_text.h>

#include "richmond_coefficients.h"
#include "richmond_wire.h"

namespace richmond {

namespace {

// Walks one message from front to back and builds its description in m_text. The field methods
// share the cursor m_at: each checks with Have, prints its bytes and moves on, so the order of the
// calls in the body methods is the order of the fields in the message. Run drives the walk and is
// meant to be called once per object, since nothing resets the cursor or the text.
class Dump {
public:
  Dump(const uint8_t* bytes, size_t length) : m_b(bytes), m_n(length) {}

  void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    m_text += plugin::FormatTextV(format, args);
    va_end(args);
  }
  // True when n more bytes (before the closing F7) are there; else the overflow is noted once.
  bool Have(size_t n) {
    // The last byte is kept back for the closing F7. With 10 bytes and the cursor at 8, one more
    // byte fits (9 <= 9) but two do not, and the warning then reads 11 expected, 10 received. Run
    // rejects messages under two bytes, so m_n - 1 cannot wrap below zero.
    if (m_at + n <= m_n - 1) return true;
    if (!m_overflow) Line("WARNING:  Packet Overflow!  %d bytes expected, %d received\n", static_cast<int>(m_at + n + 1),
                          static_cast<int>(m_n));
    m_overflow = true;
    return false;
  }
  // Makes no bounds check: callers ask Have first, or know from the message length that the byte
  // exists.
  uint8_t Next() { return m_b[m_at++]; }
  const uint8_t* Here() const { return m_b + m_at; }
  void Skip(size_t n) { m_at += n; }

  void Byte(const char* label) {
    if (Have(1)) {
      const uint8_t v = Next();
      Line("\t\t(%02x)  %s\n", v, label);
    }
  }
  void Channel() {
    if (!Have(1)) return;
    const uint8_t v = Next();
    Line(v >= 0x20 ? "\t\t(%02x)  Output Channel (20-2f)\n" : "\t\t(%02x)  Input Channel (00-0f)\n", v);
  }
  void Preset() {
    if (!Have(2)) return;
    // Here only peeks, so the raw bytes and the number they form can go on one line before Skip
    // moves the cursor.
    const int v = Get14(Here());
    Line("\t\t(%02x)(%02x)  Preset Number (%d)\n", Here()[0], Here()[1], v);
    Skip(2);
  }
  void Time() {
    // Asks for all five bytes at once, so a time is never decoded in part; the bytes of a cut-off
    // time are left for Run's closing loop to print raw.
    if (!Have(5)) return;
    const uint8_t first = Next();
    // Hours and frame rate share the first byte: 0x21 has rate bits 1 and hour bits 1, giving 1
    // hour at 25 frames per second.
    const int rate = (first >> 5) & 3;
    Line("\t\t(%02x)  %d Hours, %d Frames Per Second\n", first, first & 0x1F, rate == 0 ? 24 : rate == 1 ? 25 : 30);
    Byte("Minutes");
    Byte("Seconds");
    Byte("Frames");
    Byte("Fractional Frames (Hundredths)");
  }
  void Level() {
    Byte("Level (00-7f)");
    Line("\t\tLevel Change Fade Time\n");
    Time();
  }
  void CoefficientsAndBand() {
    // Five coefficients of four bytes each. If they are not all there, the type, frequency, width
    // and gain after them are not tried either.
    if (!Have(20)) return;
    static const char* const kNames[5] = {"a2", "a1", "a0", "b1", "b0"};
    Coefficients k;
    for (int i = 0; i < 5; ++i) {
      const uint8_t* p = Here();
      // kNames follows the order of k.c, so the name printed and the slot filled must change
      // together.
      k.c[i] = Get28(p);
      Line("\t\t(%02x)(%02x)(%02x)(%02x)  Coefficient %s (%d)\n", p[0], p[1], p[2], p[3], kNames[i], k.c[i]);
      Skip(4);
    }
    // Worked back from the coefficients just read and matched by no bytes of its own, hence the
    // blank hex column. It can be compared with the frequency, width and gain fields that follow,
    // which are printed as raw bytes.
    const FilterGuess g = CoefficientsToFilter(k);
    Line("\t\t                  Freq (%f), BW (%f), Gain(%f)\n", g.frequency, g.width, g.gain);
    Byte("Filter Type");
    if (Have(3)) {
      const uint8_t* p = Here();
      Line("\t\t(%02x)(%02x)(%02x)  Frequency x 100\n", p[0], p[1], p[2]);
      Skip(3);
    }
    if (Have(2)) {
      Line("\t\t(%02x)(%02x)  Width x 10\n", Here()[0], Here()[1]);
      Skip(2);
    }
    if (Have(2)) {
      Line("\t\t(%02x)(%02x)  Gain x 10\n", Here()[0], Here()[1]);
      Skip(2);
    }
  }
  // Prints one state byte per channel. With mutes set the byte picks a text from kStates, and 6 or
  // more is reported as unknown; otherwise it is a plain on/off flag for the delay.
  void States(bool mutes) {
    static const char* const kStates[] = {"Is Not Muted and Not Soloed",
                                          "Is Muted by a MUTE Command",
                                          "Is Soloed",
                                          "Is Muted by a MUTE Command and Soloed (Solo Overrides)",
                                          "Is Muted Because Another Channel is Soloed",
                                          "Is Muted by a MUTE Command and Another Channel Is Soloed"};
    // Inputs come first, then outputs, numbered from 1 on each side: i = 17 prints as Output
    // Channel 2. The loop ends at the first missing byte.
    for (int i = 0; i < kChannels && Have(1); ++i) {
      const uint8_t v = Next();
      const char* state = "Is In an Unknown State";
      if (!mutes) state = v ? "Delay Enabled" : "Delay Disabled";
      else if (v < 6) state = kStates[v];
      Line("\t\t(%02x)  %s Channel %d %s\n", v, i < kSideChannels ? "Input" : "Output", i % kSideChannels + 1, state);
    }
  }
  void ShowControlBody() {
    if (!Have(2)) return;
    const uint8_t control = Next(), function = Next();
    // These two commands have no function byte, so the second byte read above is already the
    // channel. Stepping the cursor back by one lets Channel read it again.
    if (control == 0x09 || control == 0x0A) {
      Line("\t\t(%02x)  %s\n", control, control == 0x09 ? "Capture EQ" : "Recall EQ");
      m_at -= 1;
      Channel();
      Preset();
      return;
    }
    // Left without a line end on purpose: each case below completes the line with the command's
    // name.
    Line("\t\t(%02x)(%02x)  ", control, function);
    // Each case lists the fields after the function byte in message order. Set Input Level, for
    // example, takes a channel byte, a level byte and five bytes of fade time. An unknown function
    // reads nothing more, and Run prints the rest raw.
    switch (function) {
      case 0x00: Line("Set Input Level\n"); Channel(); Level(); break;
      case 0x03: Line("Set Output Level\n"); Channel(); Level(); break;
      case 0x01: Line("Capture Input Levels\n"); Preset(); break;
      case 0x04: Line("Capture Output Levels\n"); Preset(); break;
      case 0x02: Line("Recall Input Levels\n"); Preset(); Time(); break;
      case 0x05: Line("Recall Output Levels\n"); Preset(); Time(); break;
      case 0x07: Line("Set Input Mute\n"); Channel(); Byte("Mute"); break;
      case 0x08: Line("Set Output Mute\n"); Channel(); Byte("Mute"); break;
      case 0x09: Line("Set Input Solo\n"); Channel(); Byte("Solo"); break;
      case 0x0A: Line("Set Output Solo\n"); Channel(); Byte("Solo"); break;
      case 0x0B: Line("Set Delay Enable\n"); Channel(); Byte("Delay Enable"); break;
      case 0x0C: Line("Set EQ Band Count\n"); Channel(); Byte("Band Count"); break;
      case 0x10: Line("Set Delay\n"); Channel(); Byte("(00)"); Time(); break;
      case 0x14: Line("Capture Delay Values\n"); Preset(); break;
      case 0x15: Line("Recall Delay Values\n"); Preset(); break;
      default: Line("Unknown Set Command\n"); break;
    }
  }
  // The caller has already consumed the command byte, so each case prints it with its name and
  // then reads only the payload. A command without field calls leaves whatever follows to Run's
  // closing loop.
  void SysExBody(uint8_t command) {
    switch (command) {
      case kCmdSetCoefficients: Line("\t\t(%02x)  Set EQ Coefficients\n", command); Channel(); Byte("Band Number");
        CoefficientsAndBand(); break;
      case kCmdQueryPresets: Line("\t\t(%02x)  Query Presets\n", command); break;
      case kCmdPresets: Line("\t\t(%02x)  Presets Response\n", command); Preset(); Preset(); Preset(); break;
      case kCmdQueryLevels: Line("\t\t(%02x)  Query Input and Output Levels\n", command); break;
      case kCmdQueryDelays: Line("\t\t(%02x)  Query Delay Values\n", command); break;
      case kCmdQueryBand: Line("\t\t(%02x)  Query EQ Coefficients\n", command); Channel(); Byte("Band Number"); break;
      case kCmdQueryMutes: Line("\t\t(%02x)  Query Mutes and Solos\n", command); break;
      case kCmdQueryDelaysEnabled: Line("\t\t(%02x)  Query Delays Enabled\n", command); break;
      case kCmdSavePresets: Line("\t\t(%02x)  Save Presets\n", command); break;
      case kCmdLevels:
        Line("\t\t(%02x)  Input and Output Levels Response\n", command);
        // On a short message the remaining calls print nothing, because the overflow warning is
        // given only once.
        for (int i = 0; i < kChannels; ++i) Byte("Level (00-7f)");
        break;
      case kCmdDelays:
        Line("\t\t(%02x)  Delay Values Response\n", command);
        Byte("Inputs (00) or Outputs");
        // One response covers the 16 channels of a single side, 16 times 5 bytes after the side
        // byte.
        for (int i = 0; i < kSideChannels; ++i) Time();
        break;
      case kCmdBand:
        Line("\t\t(%02x)  EQ Coefficients Response\n", command);
        Channel();
        Byte("Band Number");
        // The response carries a band count between the band number and the coefficients; the set
        // command above goes straight from one to the other.
        Byte("Band Count");
        CoefficientsAndBand();
        break;
      case kCmdMutes: Line("\t\t(%02x)  Mutes and Solos Response\n", command); States(true); break;
      case kCmdDelaysEnabled: Line("\t\t(%02x)  Delays Enabled Response\n", command); States(false); break;
      default: Line("\t\t(%02x)  Unknown Command\n", command); break;
    }
  }

  // Tells the two message families apart by the second byte, 7F for show control and 00 for the
  // device's own messages, then hands the body to ShowControlBody or SysExBody. Bytes that neither
  // consumes are printed without a label.
  std::string Run() {
    if (m_n < 2 || m_b[0] != 0xF0 || (m_b[1] != 0x00 && m_b[1] != 0x7F)) {
      Line("CMyeq::dumpMessage:  Unknown Message Type.\n");
      return m_text;
    }
    const bool show = m_b[1] == 0x7F;
    Line(show ? "CMyeq::dumpMessage:  MIDI Show Control.\n" : "CMyeq::dumpMessage:  MIDI System Exclusive.\n");
    // Only the F0 is consumed here. The show control branch prints the 7F itself, while the other
    // branch leaves the 00 to be labelled as the first sub-ID byte.
    Line("\t\t(%02x)  MIDI System Exclusive START (f0)\n", Next());
    if (show) {
      Line("\t\t(%02x)  (7f)\n", Next());
      Destination();
      Byte("(02)");
      if (Have(1)) {
        const uint8_t format = Next();
        Line(format == 0x10   ? "\t\t(%02x)  Command Format:  Sound (10)\n"
             : format == 0x13 ? "\t\t(%02x)  Command Format:  Playback (13)\n"
                              : "\t\t(%02x)  Command Format:  Unknown\n",
             format);
      }
      Byte("MIDI Show Control Command (06)");
      ShowControlBody();
    } else {
      Byte("MIDI Manufacturer's Sub-ID (byte 1) (00)");
      Byte("MIDI Manufacturer's Sub-ID (byte 2) (00)");
      Byte("MIDI Manufacturer's Sub-ID (byte 3) (40)");
      Byte("eqlink30 Device Type (02)");
      Destination();
      if (Have(1)) {
        const uint8_t v = Next();
        Line(v == 0x7F ? "\t\t(%02x)  Source Unit ID (No ID Assigned)\n" : "\t\t(%02x)  Source Unit ID\n", v);
      }
      if (Have(1)) SysExBody(Next());
    }
    while (m_at + 1 < m_n) Line("\t\t(%02x)  \n", Next());
    // The loop above stops one byte short of the end, so the end marker is printed here and not as
    // an unlabelled byte.
    if (m_b[m_n - 1] == 0xF7) Line("\t\t(%02x)  MIDI System Exclusive STOP (f7)\n", m_b[m_n - 1]);
    return m_text;
  }

private:
  void Destination() {
    if (!Have(1)) return;
    const uint8_t v = Next();
    Line(v == 0x7F ? "\t\t(%02x)  Destination Unit ID (All Units)\n" : "\t\t(%02x)  Destination Unit ID\n", v);
  }

  const uint8_t* m_b;
  size_t m_n;
  // Index of the next byte to read; the field methods leave it unmoved when Have fails.
  size_t m_at = 0;
  bool m_overflow = false;
  std::string m_text;
};

}  // namespace

// Null or empty input gets the same text as an unrecognised start, and Run is not entered, so its
// first bytes can be read without a null check.
std::string DumpMessage(const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return "CMyeq::dumpMessage:  Unknown Message Type.\n";
  return Dump(bytes, length).Run();
}

}  // namespace richmond
