/*
 * Writes frames to the log with a label for each part, for both directions and both media. Each
 * Dump function logs the head and tail of its own framing and hands the bytes between them to
 * Body, which walks them with one index and decodes filter, edge and hello replies. Sizes are
 * checked before bytes are read, so a short frame gives a shorter listing. The decoded numbers are
 * right only if codeFormat is the one the unit used.
 */
#include "packet_dump.h"

#include <tqlog.h>
#include <wire.h>

#include <string>

using namespace dp2xx;

namespace {

void Line(uint8_t byte, const std::string& label) { _log(128, "\t\t(%02x)  %s\n", byte, label.c_str()); }

// Bit 0x40 marks an input and the low six bits are the number: 0x41 gives "Input Channel 1" and
// 0x02 "Output Channel 2".
std::string ChannelLabel(uint8_t byte) {
  char text[32];
  std::snprintf(text, sizeof text, (byte & 0x40) ? "Input Channel %d" : "Output Channel %d", byte & 0x3F);
  return text;
}

// The body from the type byte on: type, id, (format), marker, code and what follows.
void Body(const uint8_t* b, size_t size, bool outgoing, int codeFormat) {
  // i is the next byte to log; each step tests it against size, so the listing stops where the
  // bytes end.
  size_t i = 0;
  if (i < size) Line(b[i++], "Unit Type");
  if (i < size) Line(b[i++], "Unit ID");
  if (outgoing && i < size) Line(b[i++], "Current Format");
  if (i < size) Line(b[i++], "Marker");
  if (i >= size) return;
  const uint8_t code = b[i++];
  std::string name = CodeName(code);
  if (!outgoing) {
    // Replaces the first seven characters, which relies on CodeName starting these names with a
    // seven-letter word such as "Request".
    if (code >= kRequestHello && code <= kRequestConfig)
      name.replace(0, 7, "Response");
    else
      name = "Not a Response, probably a send.";
  }
  Line(code, name);
  // These two codes carry a configuration number where the others have the channel byte.
  if (code == kRequestConfig || code == kSendConfig) {
    if (i < size) Line(b[i++], "Configuration");
  } else if (i < size) {
    Line(b[i], ChannelLabel(b[i]));
    ++i;
  }
  if (code >= kRequestHello && i < size) Line(b[i++], "Section");
  // The byte at i is passed over; the four filter bytes are at i + 1 to i + 4, so i + 4 must lie
  // inside the body. Edges need two bytes in the same place.
  if (!outgoing && code == kRequestFilter && i + 4 < size) {
    FilterRecord filter;
    DecodeFilter(codeFormat, b + i + 1, &filter);
    _log(128, "\t\t(%02x)(%02x)  Gain (%d)\n", b[i + 1], b[i + 2], filter.gain);
    _log(128, "\t\t(%02x)  Q %d\n", b[i + 4], filter.q);
  } else if (!outgoing && (code == kRequestHighPass || code == kRequestLowPass) && i + 2 < size) {
    int index = 0, shape = 0;
    DecodeEdge(codeFormat, b[i + 1], b[i + 2], &index, &shape);
    _log(128, "\t\t(%02x)(%02x)  Frequency %d, Shape %d\n", b[i + 1], b[i + 2], index, shape);
  } else if (!outgoing && code == kRequestHello && i + 17 < size) {
    // The precision stops the text after 16 bytes, as the name need not end in a zero.
    _log(128, "\t\t(%02x...%02x)  Unit Name:  %.16s\n", b[i + 1], b[i + 16], reinterpret_cast<const char*>(b + i + 1));
  }
}

}  // namespace

void DumpOutgoingSerialPacket(const uint8_t* b, size_t size, int codeFormat) {
  _log(128, "CSendReceive::DumpOutgoingSerialPacket\n");
  if (size < 4) return;
  _log(128, b[0] == 0xF1 ? "\t\t(%02x)  eqlink06 RS Head Byte, With ACK (f1)\n"
                         : "\t\t(%02x)  eqlink06 RS Head Byte, No ACK (f0)\n",
       b[0]);
  _log(128, "\t\t(%02x)  Message Count High\n", b[1]);
  _log(128, "\t\t(%02x)  Message Count Low\n", b[2]);
  // count is the checksum's position, held inside the buffer. In a frame of 9 bytes with b[2] = 8,
  // Body gets the five bytes 3 to 7 and b[8] is the checksum.
  const size_t count = b[2] < size ? b[2] : size - 1;
  // A count below 3 would make the unsigned count - 3 wrap to a huge size.
  if (count < 3) return;
  Body(b + 3, count - 3, true, codeFormat);
  _log(128, "\t\t(%02x)  Checksum\n", b[count]);
}

void DumpOutgoingMIDIPacket(const uint8_t* b, size_t size, int codeFormat) {
  _log(128, "CSendReceive::DumpOutgoingMIDIPacket\n");
  if (size < 5) return;
  _log(128, "\t\t(%02x)  MIDI System Exclusive START (f0)\n", b[0]);
  _log(128, "\t\t(%02x)  eqlink06 MIDI Code 1 (7f)\n", b[1]);
  _log(128, "\t\t(%02x)  eqlink06 MIDI Code 1 (1b)\n", b[2]);
  _log(128, "\t\t(%02x)  eqlink06 MIDI Code 1 (35)\n", b[3]);
  // Four head bytes and the closing F7 are left out, hence size - 5.
  Body(b + 4, size - 5, true, codeFormat);
  _log(128, "\t\t(%02x)  MIDI System Exclusive END (f7)\n", b[size - 1]);
}

void DumpIncomingSerialPacket(const uint8_t* b, size_t size, int codeFormat) {
  if (size < 6) {
    _log(128, "CSendReceive::DumpIncomingSerialPacket, (%d) byte message too short.\n", static_cast<int>(size));
    return;
  }
  _log(128, "CSendReceive::DumpIncomingSerialPacket\n");
  _log(128, "\t\t(%02x)  Must Be (a8)\n", b[0]);
  _log(128, "\t\t(%02x)  Must Be (00)\n", b[1]);
  _log(128, "\t\t(%02x)  Length Minus One\n", b[2]);
  // Three head bytes and the checksum are left out: a reply of 10 bytes gives Body the six bytes 3
  // to 8.
  Body(b + 3, size - 4, false, codeFormat);
  _log(128, "\t\t(%02x)  Checksum\n", b[size - 1]);
}

void DumpIncomingMIDIPacket(const uint8_t* b, size_t size, int codeFormat) {
  if (size < 7) {
    _log(128, "CSendReceive::DumpIncomingMIDIPacket, (%d) byte message too short.\n", static_cast<int>(size));
    return;
  }
  _log(128, "CSendReceive::DumpIncomingMIDIPacket\n");
  _log(128, "\t\t(%02x)  MIDI System Exclusive START (f0)\n", b[0]);
  // Body starts after the same four head bytes as in outgoing messages; here only the first of
  // them is logged.
  Body(b + 4, size - 5, false, codeFormat);
  _log(128, "\t\t(%02x)  MIDI System Exclusive END (f7)\n", b[size - 1]);
}
