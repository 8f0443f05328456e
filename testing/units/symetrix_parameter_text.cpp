// One parameter of the 9022's settings as its windows show it.
#include <kaunits/change_log.h>
#include <kaunits/symetrix_unit.h>

#include <symetrix_tables.h>

#include <string>

using namespace symetrix;

namespace kaunits {

namespace {

// The bits under kNextCodeMask hold the code of the block that follows, so one byte carries two
// switches and a link of the signal chain.
std::string Flags(uint8_t flags) {
  return std::string("bypass ") + OnOff(flags & kBypassBit) + ", master " + OnOff(flags & kMasterBit) +
         ", next block " + std::to_string(flags & kNextCodeMask);
}

// A compressor field, in the order the wire carries a band's: attack, release, a kept byte,
// threshold, ratio, knee, gain.
std::string CompressorBand(const CompressorBlock& c, int band, int field) {
  const std::string head = std::string(band ? "high" : "low") + " band ";
  const uint8_t* b = c.band[band];
  switch (field) {
    case kAttack: return head + "attack = " + Fixed(AttackFromIndex(b[kAttack]), 0) + " ms";
    case kRelease: return head + "release = " + Fixed(ReleaseFromIndex(b[kRelease]), 0) + " ms";
    case kThreshold: return head + "threshold = " + Db(ThresholdFromIndex(b[kThreshold]));
    case kRatio: return head + "ratio = " + FormatRatio(b[kRatio]);
    case kKnee: return head + "knee = " + FormatKnee(b[kKnee]);
    case kCompGain: return head + "gain = " + Db(LevelFromIndex(b[kCompGain]));
    default: return head + "kept byte = " + std::to_string(b[field]);
  }
}

}  // namespace

// Splits p by range: 0 to 129 the two EQs, 130 to 141 the cut filters, 142 and 143 the input
// gains, 144 to 151 the delays, 152 to 189 the compressors, 190 to 193 the outputs. Above that the
// result is empty, and Describe then shows the bare number.
std::string SymetrixParameterText(const Model& m, int p) {
  const char block = static_cast<char>('A' + (p <= 129 ? p / 65 : 0));
  if (p <= 129) {
    const EqBlock& e = m.eq[p / 65];
    // Each EQ takes 65 parameters, so p = 100 is block B with o = 35, the frequency of its filter
    // 1.
    const int o = p % 65;
    const std::string head = std::string("EQ ") + block + ": ";
    if (o == 0) return head + (e.graphic ? "graphic" : "parametric");
    if (o == 1) return head + Flags(e.flags);
    if (o == 3) return head + QText(GraphicQFromIndex(e.q));
    if (o >= 4 && o <= 34)
      return head + "band " + std::to_string(o - 3) + " (" + Hz(GraphicBandFrequency(o - 4)) + "): gain = " +
             Db(GraphicGainFromIndex(e.graphicGain[o - 4]));
    // Frequencies, bandwidths and gains come in runs of ten, so o = 57 gives (57 - 35) % 10 + 1 =
    // 3, filter 3. For o = 2 this text is built but not used.
    const std::string filter = head + "filter " + std::to_string((o - 35) % 10 + 1) + ": ";
    if (o >= 35 && o <= 44) return filter + "frequency = " + Hz(FrequencyFromIndex(e.freq[o - 35]));
    if (o >= 45 && o <= 54) return filter + "bandwidth = " + Octaves(BandwidthFromIndex(e.bandwidth[o - 45]));
    if (o >= 55)
      return filter + "gain = " + Db(ParametricGainFromIndex(e.gain[o - 55])) + ", " + (e.out[o - 55] ? "out" : "in");
    return head + "kept byte = " + std::to_string(e.kept);
  }
  if (p <= 141) {
    // Six parameters a letter, low-pass before high-pass: p = 137 gives c = 1 and o = 1, the
    // frequency of low-pass B.
    const int c = (p - 130) / 6, o = (p - 130) % 6;
    const CutBlock& b = o < 3 ? m.lowPass[c] : m.highPass[c];
    const std::string head = std::string(o < 3 ? "low-pass " : "high-pass ") + static_cast<char>('A' + c) + ": ";
    if (o % 3 == 0) return head + Flags(b.flags);
    if (o % 3 == 1) return head + "frequency = " + Hz(FrequencyFromIndex(b.freq));
    return head + "slope = " + FormatSlope(b.slope);
  }
  if (p == 142 || p == 143) return "input " + std::to_string(p - 141) + ": gain = " + Db(LevelFromIndex(m.inputGain[p - 142]));
  if (p == 191 || p == 193)
    return "output " + std::to_string((p - 189) / 2) + ": gain = " + Db(LevelFromIndex(m.outputGain[(p - 191) / 2]));
  if (p >= 144 && p <= 151) {
    const DelayBlock& d = m.delay[(p - 144) / 4];
    const std::string head = std::string("delay ") + static_cast<char>('A' + (p - 144) / 4) + ": ";
    if ((p - 144) % 4 == 0) return head + Flags(d.flags);
    // The sample count spans three parameters, so 145, 146 and 147 each show the whole time of
    // delay A.
    return head + Ms(DelayMsFromSamples(d.samples));
  }
  if (p >= 152 && p <= 189) {
    const int c = (p - 152) / 19, o = (p - 152) % 19;
    const CompressorBlock& k = m.comp[c];
    const std::string head = std::string("compressor ") + static_cast<char>('A' + c) + ": ";
    if (o == 0) return head + Flags(k.flags);
    if (o == 4)
      return head + (k.split ? "split band at " + Hz(FrequencyFromIndex(k.splitFreq, true)) : std::string("full range"));
    if (o >= 5) {
      // Turns the place on the wire into the index CompressorBand reads. For p = 184, c = 1 and o
      // = 13, so (13 - 5) / 7 = 1 and 8 % 7 = 1: the release of compressor B's high band.
      static const int kWireOrder[7] = {kAttack, kRelease, kBandKept, kThreshold, kRatio, kKnee, kCompGain};
      return head + CompressorBand(k, (o - 5) / 7, kWireOrder[(o - 5) % 7]);
    }
    return head + "kept byte " + std::to_string(o);
  }
  if (p == 190 || p == 192) return "output " + std::to_string((p - 188) / 2) + ": chain starts at block " +
                                    std::to_string(m.chainStart[(p - 190) / 2]);
  return {};
}

}  // namespace kaunits
