/*
 * Translates between the channel records and the byte frames exchanged with the unit. On the way
 * out CommandData packs a command's data and BuildFrame wraps it; on the way in SabineReceiver
 * gathers bytes up to the end byte, CheckFrame tests the frame, and the Take functions and
 * ReadHello unpack it. CommandData keeps its bytes to seven bits, so the end byte 0x80 cannot turn
 * up inside the data. Values from the unit are mostly limited to their ranges as they are stored.
 * MirrorFields and MirroredChannel carry a change over to the other channel.
 */
#include "sabine_protocol.h"

#include <algorithm>
#include <cstring>

namespace sabine {

// High seven bits first: 1000 becomes 7 and 104 (7 * 128 + 104). Bits above the fourteenth are
// dropped.
void Put14(std::vector<uint8_t>* d, uint32_t v) {
  d->push_back((v >> 7) & 0x7F);
  d->push_back(v & 0x7F);
}

// The same in three bytes: 20000 becomes 1, 28, 32 (16384 + 3584 + 32).
void Put21(std::vector<uint8_t>* d, uint32_t v) {
  d->push_back((v >> 14) & 0x7F);
  d->push_back((v >> 7) & 0x7F);
  d->push_back(v & 0x7F);
}

namespace {

uint8_t Byte7(int v) { return static_cast<uint8_t>(v & 0x7F); }

// The four bypass flags in the order the frames carry them: FBX, EQ, delay, compressor.
void PutBypass(std::vector<uint8_t>* d, uint8_t bits) {
  d->push_back((bits & kBypassFbx) ? 1 : 0);
  d->push_back((bits & kBypassEq) ? 1 : 0);
  d->push_back((bits & kBypassDelay) ? 1 : 0);
  d->push_back((bits & kBypassComp) ? 1 : 0);
}

// The reverse of PutBypass; any nonzero byte counts as set, and four bytes must be readable.
uint8_t GetBypass(const uint8_t* b) {
  return static_cast<uint8_t>((b[0] ? kBypassFbx : 0) | (b[1] ? kBypassEq : 0) | (b[2] ? kBypassDelay : 0) |
                              (b[3] ? kBypassComp : 0));
}

// Comparing as int64_t keeps a large unsigned value large, so it is limited to hi instead of
// turning negative and ending at lo.
int16_t Clamp16(uint32_t v, int lo, int hi) { return static_cast<int16_t>(std::clamp<int64_t>(v, lo, hi)); }
uint8_t Clamp8(uint32_t v, int lo, int hi) { return static_cast<uint8_t>(std::clamp<int64_t>(v, lo, hi)); }
// 0 stays off; anything else lies within lo..hi.
int16_t CutFrequency(uint32_t v, int lo, int hi) { return v == 0 ? 0 : Clamp16(v, lo, hi); }

bool KnownType(uint8_t t) { return t == 'P' || t == 'F' || t == 'L' || t == 'D'; }

// Type 1, frequency 3, depth 1, width 2.
constexpr size_t kFbxGroup = 7;

}  // namespace

// Commands that carry a setting get 1; requests, resets and preset saving or loading get 0.
int PriorityOf(int code) {
  switch (code) {
    case kSetFbx: case kSetFixedLocked: case kSetBypass: case kSetDelay: case kSetHighPass: case kSetLowPass:
    case kSetEq: case kSetLimiter: case kSetGlobal: case kSetPresetName: case kSetSliderRange: case kSetTurbo:
      return 1;
    default:
      return 0;
  }
}

// CommandData refuses any code not listed here, so a new outgoing command needs an entry both here
// and in its switch.
bool IsSent(int code) {
  switch (code) {
    case kSetFbx: case kSetFixedLocked: case kSetBypass: case kSetDelay: case kSavePreset: case kLoadPreset:
    case kSetHighPass: case kSetLowPass: case kSetEq: case kSetLimiter: case kSetGlobal: case kSetPresetName:
    case kSetSliderRange: case kResetFilters: case kGetFbx: case kGetEq: case kGetGlobal: case kGetPresetName:
    case kGetLastSave: case kSetTurbo:
      return true;
    default:
      return false;
  }
}

const char* CommandName(int code) {
  static const char* const kNames[] = {
      "Who is there?  (Device Number must be zero.)", "I am here.", "Set one channel FBX.", "Set fixed locked.",
      "Toggle bypass.", "ACK.", "Moving one slider.", "Set digital delay.", "Save preset.", "Load preset.",
      "Set high pass filter.", "Set low pass filter.", "Set one channel EQ.", "Set limiter.", "Set global.",
      "Set preset name.", "Set 6 dB 12 dB.", "Reset filters.", "Get FBX filter.", "Info FBX filter.", "NAK.",
      "Get EQ.", "Info EQ.", "Get contact flag.", "Info contact flag.", "Get global.", "Info global.",
      "Get preset name.", "Info preset.", "Start flash programming.", "Ready done flash.", "Get preset data.",
      "Info preset data.", "Get last save.", "Last save load.", "Get working mode.", "Info working mode.",
      "Dump memory.", "Set serial number.", "Calibrate.", "Save preset data.", "Get amplitude comp.",
      "Info amplitude comp.", "Save password.", "Save contact setting.", "Get password.", "Info password.",
      "Get contact setting.", "Info contact setting.", "Set turbo mode.", "Set link flags.", "Get link flags.",
      "Info link flags.", "Clear contact closure flag.", "Set true stereo flag.", "Get true stereo flag.",
      "Info true stereo flag."};
  constexpr int kCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);
  // A name's place in the table is its code less one, so an entry inserted in the middle would
  // shift all names after it. Codes outside the table still get a text, never null.
  if (code < 1 || code > kCount) return "UNKNOWN (No Decode)";
  return kNames[code - 1];
}

// Order: start byte, three device bytes, code, data, checksum, end byte. The data goes in
// unmasked, so it must already be seven-bit.
std::vector<uint8_t> BuildFrame(int code, uint32_t deviceNumber, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> frame;
  frame.reserve(data.size() + kMinFrame);
  frame.push_back(kStx);
  Put21(&frame, deviceNumber);
  frame.push_back(Byte7(code));
  frame.insert(frame.end(), data.begin(), data.end());
  unsigned sum = 0;
  // The sum starts after the start byte and keeps its low seven bits. Device 5, code 13 and one
  // data byte 127 add up to 145, which gives 17. CheckFrame must sum the same bytes.
  for (size_t i = 1; i < frame.size(); ++i) sum += frame[i];
  frame.push_back(static_cast<uint8_t>(sum & 0x7F));
  frame.push_back(kEnd);
  return frame;
}

// Fills d with the data for one command; on false d is left empty. command.channel is not always a
// channel: for presets it carries the memory number, for kResetFilters the code of kind and
// channel. Any value but 1 picks the first record, which those commands do not read.
bool CommandData(const SabineCommand& command, const SabineImage& image, int sliderRange, std::vector<uint8_t>* d) {
  d->clear();
  if (!IsSent(command.code)) return false;
  const int ch = command.channel;
  const SabineChannel& c = image.channel[ch == 1 ? 1 : 0];
  switch (command.code) {
    case kSetFbx:
      d->push_back(Byte7(ch));
      for (const SabineFilter& f : c.fbx) {
        d->push_back(Byte7(f.type));
        Put21(d, static_cast<uint16_t>(f.frequency));
        d->push_back(Byte7(f.depth));
        Put14(d, static_cast<uint16_t>(f.width));
      }
      break;
    case kSetFixedLocked: *d = {Byte7(ch), Byte7(c.fixedLocked)}; break;
    case kSetBypass:
      d->push_back(Byte7(ch));
      PutBypass(d, c.bypass);
      break;
    case kSetDelay:
      d->push_back(Byte7(ch));
      Put21(d, static_cast<uint32_t>(std::max(0, c.delay)));
      break;
    // The second byte, 0, is the preset type that the frame log shows as "Both Curve and
    // Parameters".
    case kSavePreset: case kLoadPreset: *d = {Byte7(ch), 0}; break;
    case kSetHighPass: case kSetLowPass: {
      // The high pass filter is the record's low cut, and the low pass its high cut.
      const bool low = command.code == kSetHighPass;
      d->push_back(Byte7(ch));
      Put21(d, static_cast<uint16_t>(low ? c.lowCutFreq : c.highCutFreq));
      d->push_back((low ? c.lowCutSlope : c.highCutSlope) ? 1 : 0);
      break;
    }
    case kSetEq:
      d->push_back(Byte7(ch));
      for (int16_t band : c.bands) d->push_back(Byte7(band));
      break;
    case kSetLimiter:
      d->push_back(Byte7(ch));
      Put14(d, static_cast<uint16_t>(c.outputLevel));
      for (uint8_t v : {c.threshold, c.ratio, c.attack, c.release, c.limit, c.knee}) d->push_back(Byte7(v));
      break;
    case kSetGlobal:
      d->push_back(Byte7(ch));
      for (uint8_t v : {c.programEqWidth, c.maxFbxDepth, c.fbxWidth, c.fbxTracking, c.fbxPersistence,
                        c.fbxSensitivity})
        d->push_back(Byte7(v));
      break;
    case kSetPresetName: {
      *d = {Byte7(ch), 0, 1};
      std::string name = command.text.substr(0, kMemoryNameMax);
      // The unit gets a name of fixed width: longer text is cut above and shorter text filled with
      // spaces.
      name.resize(kMemoryNameMax, ' ');
      for (char n : name) d->push_back(Byte7(n));
      break;
    }
    case kSetSliderRange: d->push_back(sliderRange ? 1 : 0); break;
    case kResetFilters: case kGetFbx: case kGetEq: case kGetGlobal: case kGetPresetName:
      d->push_back(Byte7(ch));
      break;
    // This request has no data, so an empty d with a true result is valid.
    case kGetLastSave: break;
    case kSetTurbo: *d = {Byte7(ch), Byte7(c.turboMode)}; break;
    default: return false;
  }
  return true;
}

// The length is tested first because the other tests index from both ends of the frame.
FrameCheck CheckFrame(const uint8_t* frame, size_t size) {
  if (size < kMinFrame) return FrameCheck::kShort;
  if (frame[size - 1] != kEnd) return FrameCheck::kBadEnd;
  if (frame[0] != kStx) return FrameCheck::kBadStx;
  unsigned sum = 0;
  for (size_t i = 1; i + 2 < size; ++i) sum += frame[i];
  // The received byte is compared whole, so a checksum byte with its top bit set never matches.
  if ((sum & 0x7F) != frame[size - 2]) return FrameCheck::kBadChecksum;
  return FrameCheck::kOk;
}

// d starts at the channel byte, which is skipped: the caller must pass the right record. The size
// is checked before anything is stored, so a short answer leaves the record as it was; extra bytes
// are ignored.
bool TakeFbxInfo(const uint8_t* d, size_t size, SabineChannel* c) {
  if (size < 1 + kFbxFilters * kFbxGroup + 2) return false;
  const uint8_t* g = d + 1;
  for (SabineFilter& f : c->fbx) {
    // An unknown type is stored as 'P', so the record holds only the four known letters.
    f.type = KnownType(g[0]) ? g[0] : 'P';
    f.frequency = CutFrequency(Get21(g + 1), 20, 20000);
    f.depth = Clamp16(g[4], 0, kDepthMax);
    f.width = Clamp16(Get14(g + 5), 1, 1000);
    g += kFbxGroup;
  }
  // After the loop g points just past the last group, at the two flags.
  c->fixedLocked = g[0] ? 1 : 0;
  c->turboMode = Clamp8(g[1], 0, 2);
  return true;
}

bool TakeEqInfo(const uint8_t* d, size_t size, SabineChannel* c, uint8_t* sliderRange) {
  // Channel, bands, low cut with slope, high cut with slope, four bypass flags and the slider
  // range, in that order. After the band loop b stands at the low cut, and the offsets below count
  // from there.
  if (size < 1 + kBands + 3 + 1 + 3 + 1 + 4 + 1) return false;
  const uint8_t* b = d + 1;
  for (int16_t& band : c->bands) band = Clamp16(*b++, 0, kBandMax);
  // A frequency of 0 means off and is kept; 5 would be raised to 21.
  c->lowCutFreq = CutFrequency(Get21(b), 21, 1000);
  c->lowCutSlope = b[3] ? 1 : 0;
  c->highCutFreq = CutFrequency(Get21(b + 4), 3000, 19800);
  c->highCutSlope = b[7] ? 1 : 0;
  c->bypass = GetBypass(b + 8);
  *sliderRange = b[12] ? 1 : 0;
  return true;
}

bool TakeGlobalInfo(const uint8_t* d, size_t size, SabineChannel* c) {
  if (size < 18) return false;
  // The value is unsigned, so only the upper limit needs a test.
  c->delay = static_cast<int32_t>(std::min<uint32_t>(Get21(d + 1), kDelayMax));
  c->programEqWidth = Clamp8(d[4], 50, 100);
  c->maxFbxDepth = Clamp8(d[5], 0, kMaxFbxDepthMax);
  c->fbxWidth = Clamp8(d[6], 1, 100);
  c->outputLevel = Clamp16(Get14(d + 7), kLevelMin, kLevelMax);
  c->threshold = Clamp8(d[9], 0, kThresholdOff);
  c->ratio = Clamp8(d[10], 0, kRatioMax);
  c->attack = Clamp8(d[11], 1, 99);
  c->release = Clamp8(d[12], 1, 100);
  c->limit = Clamp8(d[13], 0, kThresholdOff);
  c->knee = Clamp8(d[14], 1, 40);
  c->fbxTracking = d[15];
  c->fbxPersistence = Clamp8(d[16], 1, 5);
  c->fbxSensitivity = Clamp8(d[17], 0, 10);
  return true;
}

// Stores the names of one group of twenty memories. Group 3 starts at 60 and is cut at the last
// memory, 65, so 1 + 15 * 6 = 91 bytes are enough. A group past the last memory stores nothing yet
// returns true, and *group is set even when the data proves too short.
bool TakePresetNames(const uint8_t* d, size_t size, char (*names)[kMemoryNameMax + 1], int* group) {
  if (size < 1) return false;
  const int g = d[0];
  *group = g;
  const int first = 20 * g;
  if (first >= kMemories) return true;
  const int last = std::min(first + 19, kMemories - 1);
  if (size < 1 + 15 * static_cast<size_t>(last - first + 1)) return false;
  for (int m = first; m <= last; ++m) {
    // The last 1 skips the slot's type byte.
    const uint8_t* entry = d + 1 + 15 * (m - first) + 1;
    std::string name(reinterpret_cast<const char*>(entry), kMemoryNameMax);
    name = name.substr(0, name.find('\0'));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The name is at most kMemoryNameMax long, so it fits the row with its terminator.
    std::memcpy(names[m], name.c_str(), name.size() + 1);
  }
  return true;
}

bool ReadHello(const uint8_t* frame, size_t size, uint32_t* unit, int* channels) {
  // The size is compared first, so the code and byte 6 are read only from a frame that has them.
  // The checksum is left to CheckFrame.
  if (size != kHelloFrame || FrameCode(frame) != kIAmHere) return false;
  *unit = FrameDevice(frame);
  *channels = frame[6] + 1;
  return true;
}

// Copies just the fields that belong to the command; false means it has nothing to mirror, as with
// bypass and delay. For the limiter outputLevel is not copied, although it travels in the same
// frame.
bool MirrorFields(int code, const SabineChannel& from, SabineChannel* to) {
  switch (code) {
    case kSetFbx: case kResetFilters: std::memcpy(to->fbx, from.fbx, sizeof to->fbx); return true;
    case kSetFixedLocked: to->fixedLocked = from.fixedLocked; return true;
    case kSetHighPass: to->lowCutFreq = from.lowCutFreq, to->lowCutSlope = from.lowCutSlope; return true;
    case kSetLowPass: to->highCutFreq = from.highCutFreq, to->highCutSlope = from.highCutSlope; return true;
    case kSetEq: std::memcpy(to->bands, from.bands, sizeof to->bands); return true;
    case kSetLimiter:
      to->threshold = from.threshold, to->ratio = from.ratio, to->knee = from.knee;
      to->attack = from.attack, to->release = from.release, to->limit = from.limit;
      return true;
    case kSetGlobal:
      to->programEqWidth = from.programEqWidth, to->maxFbxDepth = from.maxFbxDepth;
      to->fbxWidth = from.fbxWidth, to->fbxTracking = from.fbxTracking;
      to->fbxPersistence = from.fbxPersistence, to->fbxSensitivity = from.fbxSensitivity;
      return true;
    case kSetTurbo: to->turboMode = from.turboMode; return true;
    default: return false;
  }
}

// Reset codes 1 to 16 alternate between the channels, so the partner is the other code of the
// pair: 5 becomes 6 and 6 becomes 5. For other commands 0 and 1 change places.
int MirroredChannel(int code, int channel) {
  if (code == kResetFilters) {
    const int other = ((channel - 1) % 2) == 0 ? 1 : 0;
    return 2 * ((channel - 1) / 2) + 1 + other;
  }
  return channel == 0 ? 1 : 0;
}

// Returns true only on the byte that completes a frame, end byte included. Stray bytes before a
// start byte stay at the front, where CheckFrame reports them as kBadStx.
bool SabineReceiver::Take(uint8_t byte, std::vector<uint8_t>* frame) {
  // A stream without end bytes is dropped at the limit and gathering starts over.
  if (m_buffer.size() >= kReceiveLimit) m_buffer.clear();
  m_buffer.push_back(byte);
  if (byte != kEnd) return false;
  frame->swap(m_buffer);
  // After the swap the buffer holds whatever the caller's vector contained, which must not run
  // into the next frame.
  m_buffer.clear();
  return true;
}

}  // namespace sabine
