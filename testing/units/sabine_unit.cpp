/*
 * Simulates units that share one serial line. SabineSerialUnit::Pump reads bytes from the
 * pseudo-terminal and passes them to Overhear and to the units' Handle methods, where a receiver
 * joins them into frames. Handle records a checked frame that carries its own device number and
 * passes it to Answer. Answer builds information replies from m_setup or hands a setting to Apply.
 * Apply changes m_setup or m_memories and notes readable lines in m_changes, tied to the frame
 * just recorded, so recording has to come first.
 */
#include <kaunits/sabine_unit.h>

#include <sabine_scales.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace sabine;

namespace kaunits {

namespace {

// How long the data of each setting is; the unit ignores a shorter one.
size_t DataSize(int code) {
  // The sizes count the leading channel or memory byte: 9 for kSetLimiter covers d[0] to d[8],
  // which Apply reads. A case in Apply that reads further needs a larger size here.
  switch (code) {
    case kSetFbx: return 85;
    case kSetFixedLocked: case kSavePreset: case kLoadPreset: case kSetTurbo: return 2;
    case kSetBypass: return 5;
    case kSetDelay: return 4;
    case kSetHighPass: case kSetLowPass: return 5;
    case kSetEq: return 32;
    case kSetLimiter: return 9;
    case kSetGlobal: return 7;
    case kSetPresetName: return 17;
    case kGetLastSave: return 0;
    // One byte is enough for the codes that use only the first one, such as kSetSliderRange and
    // kResetFilters.
    default: return 1;
  }
}

// A type letter other than P, D or L reads as plain "fixed", and the width is given for parametric
// filters alone.
std::string FilterText(const SabineFilter& f) {
  const char* kind = f.type == 'P' ? "parametric" : f.type == 'D' ? "dynamic" : f.type == 'L' ? "fixed, locked" : "fixed";
  return std::string(kind) + ", " + Hz(f.frequency) + ", " + Db(DepthFromDevice(f.depth)) +
         (f.type == 'P' ? ", " + Octaves(HundredthsToOctaves(f.width)) : std::string());
}

}  // namespace

// All kChannels channels are set up even when the unit reports fewer, and each memory gets a copy,
// so recalling one that was not saved before brings back the starting setup.
SabineUnit::SabineUnit(uint32_t unitId, int channels) : m_unitId(unitId), m_channels(channels) {
  for (int c = 0; c < kChannels; ++c) ResetChannel(&m_setup.channel[c], c);
  for (int m = 0; m < kMemories; ++m) {
    m_memories[m].setup = m_setup;
    m_memories[m].name = m == 0 ? "FACTORY" : "";
  }
}

// Gives the codes in order of arrival, repeats included. The broadcast enquiry is absent because
// Handle answers it without recording it.
std::vector<int> SabineUnit::ReceivedCodes() const {
  std::vector<int> codes;
  for (const std::vector<uint8_t>& f : m_received) codes.push_back(FrameCode(f.data()));
  return codes;
}

std::vector<std::vector<uint8_t>> SabineUnit::Handle(const uint8_t* bytes, size_t count) {
  std::vector<std::vector<uint8_t>> replies;
  for (size_t i = 0; i < count; ++i) {
    std::vector<uint8_t> frame;
    // The receiver is a member, so a frame split over two calls is completed by the later one.
    if (!m_receiver.Take(bytes[i], &frame)) continue;
    if (CheckFrame(frame.data(), frame.size()) != FrameCheck::kOk) continue;
    const uint32_t device = FrameDevice(frame.data());
    // Device 0 with this code asks the whole line, so it is dealt with before the address test and
    // stays out of m_received.
    if (device == 0 && FrameCode(frame.data()) == kWhoIsThere) {
      // The second data byte is the channel count less one: a two-channel unit sends 1.
      if (!m_silent)
        replies.push_back(Reply(kIAmHere, {1, static_cast<uint8_t>(m_channels - 1), 0, 5, 0, 0, 100, 0, 26, 10}));
      continue;
    }
    if (device != m_unitId) continue;
    // Recorded before the silence test, so a silent unit still lists what it was sent, though it
    // neither applies nor answers it.
    m_received.push_back(frame);
    if (m_silent) continue;
    std::vector<uint8_t> reply = Answer(frame);
    if (!reply.empty()) replies.push_back(std::move(reply));
  }
  return replies;
}

// The unit's own number goes into the reply, which tells the program which unit on a shared line
// is speaking.
std::vector<uint8_t> SabineUnit::Reply(int code, std::vector<uint8_t> data) const {
  return BuildFrame(code, m_unitId, data);
}

// Turns one recorded frame into its reply. The length test comes before any setting is decoded,
// and a refusing unit answers kNak with the code it turned down.
std::vector<uint8_t> SabineUnit::Answer(const std::vector<uint8_t>& frame) {
  const int code = FrameCode(frame.data());
  const uint8_t* data = frame.data() + 5;
  const size_t size = FrameDataSize(frame.size());
  if (m_refusing || size < DataSize(code)) return Reply(kNak, {static_cast<uint8_t>(code)});
  // A first byte other than 1 selects channel index 0. For codes whose first byte is no channel,
  // ch goes unused.
  const int ch = data[0] == 1 ? 1 : 0;
  std::vector<uint8_t> d;
  switch (code) {
    case kGetEq: {
      CommandData({kSetEq, ch}, m_setup, m_sliderRange, &d);
      const SabineChannel& c = m_setup.channel[ch];
      Put21(&d, static_cast<uint32_t>(c.lowCutFreq));
      d.push_back(c.lowCutSlope);
      Put21(&d, static_cast<uint32_t>(c.highCutFreq));
      d.push_back(c.highCutSlope);
      std::vector<uint8_t> bypass;
      CommandData({kSetBypass, ch}, m_setup, m_sliderRange, &bypass);
      // The bypass data starts with its own channel byte, which d already holds, so copying begins
      // one byte later.
      d.insert(d.end(), bypass.begin() + 1, bypass.end());
      d.push_back(m_sliderRange);
      return Reply(kInfoEq, d);
    }
    case kGetFbx: {
      CommandData({kSetFbx, ch}, m_setup, m_sliderRange, &d);
      const SabineChannel& c = m_setup.channel[ch];
      // The lock and turbo flags follow the filter data in the same order in which Apply appends
      // them for TakeFbxInfo.
      d.insert(d.end(), {c.fixedLocked, c.turboMode, 0, 0});
      return Reply(kInfoFbx, d);
    }
    case kGetGlobal: {
      const SabineChannel& c = m_setup.channel[ch];
      d.push_back(static_cast<uint8_t>(ch));
      Put21(&d, static_cast<uint32_t>(c.delay));
      d.insert(d.end(), {c.programEqWidth, c.maxFbxDepth, c.fbxWidth});
      Put14(&d, static_cast<uint32_t>(c.outputLevel));
      d.insert(d.end(), {c.threshold, c.ratio, c.attack, c.release, c.limit, c.knee, c.fbxTracking,
                         c.fbxPersistence, c.fbxSensitivity});
      return Reply(kInfoGlobal, d);
    }
    case kGetPresetName: {
      const int group = data[0];
      d.push_back(static_cast<uint8_t>(group));
      // Names are sent in groups of twenty: group 2 covers memories 40 to 59. Numbers from
      // kMemories on are sent as blank names, so the reply keeps its length.
      for (int m = 20 * group; m < 20 * group + 20; ++m) {
        std::string name = m < kMemories ? m_memories[m].name : "";
        name.resize(kMemoryNameMax, ' ');
        d.push_back(0);
        d.insert(d.end(), name.begin(), name.end());
      }
      return Reply(kInfoPreset, d);
    }
    case kGetLastSave:
      return Reply(kLastSaveLoad, {static_cast<uint8_t>(m_lastSaved), static_cast<uint8_t>(m_lastLoaded)});
    default:
      if (!IsSent(code)) return Reply(kNak, {static_cast<uint8_t>(code)});
      Apply(code, data, size);
      return Reply(kAck, {static_cast<uint8_t>(code)});
  }
}

// Relies on Answer having checked the size. d[0] is the channel for most codes, but a memory
// number for the preset codes, a flag for kSetSliderRange and a selector for kResetFilters; those
// cases leave c and name alone.
void SabineUnit::Apply(int code, const uint8_t* d, size_t) {
  SabineChannel& c = m_setup.channel[d[0] == 1 ? 1 : 0];
  const std::string name = "channel " + std::to_string(d[0] == 1 ? 2 : 1) + ": ";
  const auto said = [&](const std::string& line) { m_changes.Add(m_received, line); };
  switch (code) {
    case kSetFbx: {
      // The groups as an Info FBX reply carries them, with the flags kept.
      std::vector<uint8_t> info(d, d + 85);
      info.insert(info.end(), {c.fixedLocked, c.turboMode});
      TakeFbxInfo(info.data(), info.size(), &c);
      // A frequency of 0 marks a free filter, the same mark that kResetFilters writes.
      for (int k = 0; k < kFbxFilters; ++k)
        said(name + "filter " + std::to_string(k + 1) + ": " + (c.fbx[k].frequency ? FilterText(c.fbx[k]) : "not in use"));
      break;
    }
    case kSetFixedLocked:
      c.fixedLocked = d[1];
      said(name + "fixed filters " + (c.fixedLocked ? "locked" : "not locked"));
      break;
    case kSetBypass:
      // Four separate bytes become bits of one: d[1] and d[3] set, the others 0, gives kBypassFbx
      // | kBypassDelay.
      c.bypass = static_cast<uint8_t>((d[1] ? kBypassFbx : 0) | (d[2] ? kBypassEq : 0) | (d[3] ? kBypassDelay : 0) |
                                      (d[4] ? kBypassComp : 0));
      said(name + "bypass: FBX " + OnOff(d[1]) + ", EQ " + OnOff(d[2]) + ", delay " + OnOff(d[3]) + ", compressor " +
           OnOff(d[4]));
      break;
    case kSetDelay:
      // The value fills d[1] to d[3] and is kept in device units; only the text is converted.
      c.delay = static_cast<int32_t>(Get21(d + 1));
      said(name + "delay = " + Ms(DelayFromDevice(c.delay)));
      break;
    case kSavePreset:
      // Memories 0 and 1 cannot be overwritten, though kLoadPreset recalls them. The slider range
      // is stored too, because the band gains are read against it.
      if (d[0] >= 2 && d[0] < kMemories) {
        m_memories[d[0]].setup = m_setup;
        m_memories[d[0]].sliderRange = m_sliderRange;
        m_lastSaved = d[0];
        said("stored as " + MemoryText(d[0], m_memories[d[0]].name));
      }
      break;
    case kLoadPreset:
      if (d[0] < kMemories) {
        m_setup = m_memories[d[0]].setup;
        m_sliderRange = m_memories[d[0]].sliderRange;
        m_lastLoaded = d[0];
        said(MemoryText(d[0], m_memories[d[0]].name) + " recalled");
      }
      break;
    case kSetHighPass:
      c.lowCutFreq = static_cast<int16_t>(Get21(d + 1)), c.lowCutSlope = d[4];
      said(name + "low cut " + CutText(c.lowCutFreq) + ", slope " + std::to_string(c.lowCutSlope));
      break;
    case kSetLowPass:
      c.highCutFreq = static_cast<int16_t>(Get21(d + 1)), c.highCutSlope = d[4];
      said(name + "high cut " + CutText(c.highCutFreq) + ", slope " + std::to_string(c.highCutSlope));
      break;
    case kSetEq:
      for (int b = 0; b < kBands; ++b) {
        c.bands[b] = d[1 + b];
        said(name + "band " + std::to_string(b + 1) + " (" + Hz(GraphicBandFrequency(b)) + ") " +
             IndexText("gain", c.bands[b], Db(BandFromDevice(c.bands[b], m_sliderRange))));
      }
      break;
    case kSetLimiter:
      // The level takes d[1] and d[2], so the threshold starts at d[3].
      c.outputLevel = static_cast<int16_t>(Get14(d + 1));
      c.threshold = d[3], c.ratio = d[4], c.attack = d[5], c.release = d[6], c.limit = d[7], c.knee = d[8];
      said(name + "output level " + Db(OutputLevelFromDevice(c.outputLevel)) + ", threshold " + ThresholdText(c.threshold) +
           ", ratio " + RatioText(c.ratio) + ", release " + std::to_string(ReleaseFromDevice(c.release)) + " ms");
      break;
    case kSetGlobal:
      c.programEqWidth = d[1], c.maxFbxDepth = d[2], c.fbxWidth = d[3];
      c.fbxTracking = d[4], c.fbxPersistence = d[5], c.fbxSensitivity = d[6];
      break;
    case kSetPresetName:
      if (d[0] < kMemories) {
        // The name is a fixed-width field after three leading bytes. Its padding is cut here and
        // put back by kGetPresetName.
        std::string name(reinterpret_cast<const char*>(d + 3), kMemoryNameMax);
        while (!name.empty() && name.back() == ' ') name.pop_back();
        m_memories[d[0]].name = name;
        said(MemoryText(d[0], name) + " named");
      }
      break;
    case kSetSliderRange:
      // The stored band bytes stay as they are, but the gain they stand for changes with the
      // range.
      m_sliderRange = d[0] ? 1 : 0;
      said(std::string("slider range ") + (m_sliderRange ? "+/-6 dB" : "+/-12 dB"));
      break;
    case kResetFilters: {
      // FBX (kind 0) frees the fixed and dynamic filters, 1 the dynamic ones, 2 the parametric ones.
      if (d[0] < 1 || d[0] > 6) break;
      // The selector packs kind and channel: 4 gives kind 3 / 2 = 1 and channel index 3 % 2 = 1,
      // the dynamic filters of channel 2.
      const int kind = (d[0] - 1) / 2;
      SabineChannel& r = m_setup.channel[(d[0] - 1) % 2];
      // Kind 0 takes every type but P, locked filters included. Only the frequency is cleared;
      // type, depth and width stay.
      for (SabineFilter& f : r.fbx)
        if ((kind == 0 && f.type != 'P') || (kind == 1 && f.type == 'D') || (kind == 2 && f.type == 'P'))
          f.frequency = 0;
      said("channel " + std::to_string((d[0] - 1) % 2 + 1) + ": " +
           (kind == 0 ? "FBX filters" : kind == 1 ? "dynamic filters" : "parametric filters") + " cleared");
      break;
    }
    case kSetTurbo:
      c.turboMode = d[1];
      said(name + "turbo " + OnOff(c.turboMode != 0));
      break;
    default: break;
  }
}

// Returns the number of replies sent, 0 when nothing arrives within waitMs. Only the first read
// waits; later ones take what is already there, so the call ends once the line is quiet.
int SabineSerialUnit::Pump(int waitMs) {
  int replies = 0;
  for (bool first = true;; first = false) {
    std::vector<uint8_t> bytes = m_pty.ReceiveAvailable(first ? waitMs : 0);
    if (bytes.empty()) break;
    Overhear(bytes);
    for (SabineUnit* unit : m_units)
      for (const std::vector<uint8_t>& reply : unit->Handle(bytes.data(), bytes.size())) {
        m_pty.Send(reply);
        ++replies;
      }
  }
  return replies;
}

// Uses a receiver of its own, apart from those of the units, and counts valid frames whose device
// number no unit here has.
void SabineSerialUnit::Overhear(const std::vector<uint8_t>& bytes) {
  for (uint8_t byte : bytes) {
    std::vector<uint8_t> frame;
    if (!m_line.Take(byte, &frame) || CheckFrame(frame.data(), frame.size()) != FrameCheck::kOk) continue;
    const uint32_t device = FrameDevice(frame.data());
    // The broadcast enquiry is meant for all units, so it does not count as unaddressed.
    if (device == 0 && FrameCode(frame.data()) == kWhoIsThere) continue;
    if (std::any_of(m_units.begin(), m_units.end(), [device](const SabineUnit* u) { return u->UnitId() == device; }))
      continue;
    ++m_unaddressed;
    m_lastUnaddressed = device;
  }
}

}  // namespace kaunits
