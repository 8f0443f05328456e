/*
 * Turns a device-control string into DCB settings. The text is lower-cased and trimmed and loses a
 * leading port name, and an equals sign anywhere in it then chooses between key=value pairs and
 * comma-separated fields. Both parsers share the small field readers, which expect lower-case
 * input and answer false for anything they do not know. All the work is done on a copy of the
 * caller's DCB, which replaces the original only when the whole string has been accepted.
 */
#include "comm_definition.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace w32comm {
namespace {

std::string Lower(std::string s) {
  for (char &c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string &s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool ParseNumber(const std::string &s, DWORD &value) {
  // Nine digits at most keep the value below 2^32, so strtoul cannot overflow; signs and blanks
  // fail the digit test.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = DWORD(std::strtoul(s.c_str(), nullptr, 10));
  return true;
}

// The older form also accepts the first two digits of a rate.
bool ParseBaud(const std::string &s, bool abbreviations, DWORD &baud) {
  if (!ParseNumber(s, baud) || baud == 0) return false;
  if (!abbreviations) return true;
  // Only an exact match is replaced: 96 becomes 9600, while 9600 matches no entry and stays. No
  // rate in the table is itself a short form, so the loop cannot replace twice.
  static const struct { DWORD shortForm, rate; } kShort[] = {
      {11, 110}, {15, 150}, {30, 300}, {60, 600}, {12, 1200},
      {24, 2400}, {48, 4800}, {96, 9600}, {19, 19200}};
  for (const auto &s2 : kShort)
    if (baud == s2.shortForm) baud = s2.rate;
  return true;
}

bool ParseParity(const std::string &s, BYTE &parity) {
  if (s.size() != 1) return false;
  switch (s[0]) {
    case 'n': parity = NOPARITY; return true;
    case 'o': parity = ODDPARITY; return true;
    case 'e': parity = EVENPARITY; return true;
    case 'm': parity = MARKPARITY; return true;
    case 's': parity = SPACEPARITY; return true;
  }
  return false;
}

bool ParseData(const std::string &s, BYTE &bits) {
  DWORD v;
  if (!ParseNumber(s, v) || v < 5 || v > 8) return false;
  bits = BYTE(v);
  return true;
}

bool ParseStop(const std::string &s, BYTE &stop) {
  if (s == "1") stop = ONESTOPBIT;
  else if (s == "1.5") stop = ONE5STOPBITS;
  else if (s == "2") stop = TWOSTOPBITS;
  else return false;
  return true;
}

bool ParseOnOff(const std::string &s, bool &on) {
  if (s == "on") on = true;
  else if (s == "off") on = false;
  else return false;
  return true;
}

// Drops a leading device name ("COM1:", "COM1").
std::string WithoutDevice(std::string s) {
  s = Trim(s);
  // Needs lower-case text and at least one digit after com, and drops the whole run of digits:
  // "com1: 9600,n" leaves "9600,n".
  if (s.size() >= 4 && s.compare(0, 3, "com") == 0 && std::isdigit(static_cast<unsigned char>(s[3]))) {
    size_t i = 3;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && s[i] == ':') ++i;
    s = s.substr(i);
  }
  return Trim(s);
}

// "baud=19200 parity=N data=8 stop=1 ..." (blank separated key=value pairs).
bool ParseNewForm(const std::string &text, DCB &dcb) {
  size_t pos = 0;
  // Each round takes one blank-free item, so "baud = 9600" fails at the item "baud", which has no
  // equals sign. Pairs are applied in turn, and a repeated key takes its last value.
  while (pos < text.size()) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos >= text.size()) break;
    size_t end = pos;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string item = text.substr(pos, end - pos);
    pos = end;
    const size_t eq = item.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    bool on = false;
    DWORD baud = 0;
    BYTE b = 0;
    if (key == "baud") {
      if (!ParseBaud(value, false, baud)) return false;
      dcb.BaudRate = baud;
      // 110 baud brings two stop bits with it; in "baud=110 stop=1" the later pair sets one again.
      if (baud == 110) dcb.StopBits = TWOSTOPBITS;
    } else if (key == "parity") {
      if (!ParseParity(value, b)) return false;
      dcb.Parity = b;
      dcb.fParity = b != NOPARITY;
    } else if (key == "data") {
      if (!ParseData(value, b)) return false;
      dcb.ByteSize = b;
    } else if (key == "stop") {
      if (!ParseStop(value, b)) return false;
      dcb.StopBits = b;
    } else if (key == "to") {
      if (!ParseOnOff(value, on)) return false;  // infinite time-out: nothing in the DCB
    } else if (key == "xon") {
      if (!ParseOnOff(value, on)) return false;
      dcb.fInX = dcb.fOutX = on;
    } else if (key == "odsr") {
      if (!ParseOnOff(value, on)) return false;
      dcb.fOutxDsrFlow = on;
    } else if (key == "octs") {
      if (!ParseOnOff(value, on)) return false;
      dcb.fOutxCtsFlow = on;
    } else if (key == "idsr") {
      if (!ParseOnOff(value, on)) return false;
      dcb.fDsrSensitivity = on;
    } else if (key == "dtr") {
      if (value == "hs") dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
      else if (ParseOnOff(value, on)) dcb.fDtrControl = on ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
      else return false;
    } else if (key == "rts") {
      if (value == "hs") dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
      else if (value == "tg") dcb.fRtsControl = RTS_CONTROL_TOGGLE;
      else if (ParseOnOff(value, on)) dcb.fRtsControl = on ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
      else return false;
    } else {
      return false;
    }
  }
  return true;
}

// "baud[,parity[,data[,stop[,x|p]]]]".
bool ParseOldForm(const std::string &text, DCB &dcb) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    // The loop stores a field before it tests for the end, so there is at least one and fields[0]
    // below exists. Empty fields are kept: in "9600,,8" the 8 is still the third field, and parity
    // keeps its former value.
    size_t comma = text.find(',', start);
    fields.push_back(Trim(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  char flow = 0;
  // A flow letter counts wherever the list ends, so "9600,x" needs no empty fields between. At
  // least two fields are asked for, so the rate's own field is not taken for it.
  if (fields.size() >= 2 && (fields.back() == "x" || fields.back() == "p")) {
    flow = fields.back()[0];
    fields.pop_back();
  }
  if (fields.size() > 4) return false;
  DWORD baud = 0;
  if (!ParseBaud(fields[0], true, baud)) return false;
  dcb.BaudRate = baud;
  // Set before the stop field is read, so an explicit stop replaces it.
  if (baud == 110) dcb.StopBits = TWOSTOPBITS;
  BYTE b = 0;
  if (fields.size() > 1 && !fields[1].empty()) {
    if (!ParseParity(fields[1], b)) return false;
    dcb.Parity = b;
    dcb.fParity = b != NOPARITY;
  }
  if (fields.size() > 2 && !fields[2].empty()) {
    if (!ParseData(fields[2], b)) return false;
    dcb.ByteSize = b;
  }
  if (fields.size() > 3 && !fields[3].empty()) {
    if (!ParseStop(fields[3], b)) return false;
    dcb.StopBits = b;
  }
  // Without a letter all flow control ends up off but DTR and RTS are enabled; p gives both lines
  // to handshaking. The other form leaves DTR and RTS alone unless they are named.
  const bool hardware = flow == 'p';
  dcb.fInX = dcb.fOutX = flow == 'x';
  dcb.fOutxDsrFlow = dcb.fOutxCtsFlow = hardware;
  dcb.fDtrControl = hardware ? DTR_CONTROL_HANDSHAKE : DTR_CONTROL_ENABLE;
  dcb.fRtsControl = hardware ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
  return true;
}

}  // namespace

bool ParseCommDefinition(const char *definition, DCB &dcb) {
  if (!definition) return false;
  const std::string text = WithoutDevice(Lower(definition));
  // A bare device name such as "COM1" ends up empty and is refused.
  if (text.empty()) return false;
  DCB result = dcb;
  // Both forms turn flow control off unless the string asks for it.
  result.fInX = result.fOutX = 0;
  result.fOutxCtsFlow = result.fOutxDsrFlow = 0;
  const bool ok = text.find('=') != std::string::npos ? ParseNewForm(text, result)
                                                      : ParseOldForm(text, result);
  if (!ok) return false;
  dcb = result;
  return true;
}

}  // namespace w32comm
