/*
 * Converts the processor's step numbers to physical values and back, and moves channel records to
 * and from fixed little-endian layouts. Most conversions back to a step search the forward
 * conversion for the nearest result, so both directions share one rounding; delay has its own
 * inverse formula. Defaults are built through these same searches, and clamping applies the same
 * limits to values read from a file. The functions keep no state between calls, so their order
 * matters only where one result feeds the next.
 */
#include "eaw_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace eaw {

// Indexed by list position, not by shape code; ShapeToPosition and PositionToShape translate.
const char* const kShapeTexts[7] = {"12 dB B'worth", "12 dB Bessel",  "18 dB B'worth", "18 dB Bessel",
                                    "24 dB B'worth", "24 dB Bessel", "24 dB Linkwitz"};
const char* const kTypeTexts[5] = {"Parametric", "6 dB Lo Shelf", "6 dB Hi Shelf", "12 dB Lo Shelf", "12 dB Hi Shelf"};

namespace {

// Low byte first whatever the machine's own order: 8192 (0x2000) is stored as 00 20.
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p + 2, static_cast<uint16_t>(v >> 16));
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (static_cast<uint32_t>(Get16(p + 2)) << 16); }

void WriteBand(const EawBand& band, uint8_t* p) {
  Put16(p, band.freq);
  Put16(p + 2, band.bandwidth);
  Put16(p + 4, band.gain);
  p[6] = band.type;
  p[7] = band.pad;
}
void ReadBand(const uint8_t* p, EawBand* band) {
  band->freq = Get16(p);
  band->bandwidth = Get16(p + 2);
  band->gain = Get16(p + 4);
  band->type = p[6];
  band->pad = p[7];
}

void SetBandDefaults(EawBand* band) {
  // 1000 Hz is exactly step 147. Half an octave at 0 dB means a Q of 2, which is step 42.
  band->freq = static_cast<uint16_t>(FreqToIndex(1000.0, 0, 0));
  band->bandwidth = static_cast<uint16_t>(BandwidthToIndex(0.5, 0.0));
  band->gain = kZeroGain;
  band->type = 0;
}

void ClampBand(EawBand* band) {
  // The type must be settled first, because the frequency and gain limits below depend on it. A
  // low shelf at step 200 comes down to 171, and a shelf gain of 7892 comes up to 8042.
  band->type = static_cast<uint8_t>(std::min<int>(band->type, kTypeMax));
  int lo = 0, hi = 0;
  FreqRange(0, band->type, &lo, &hi);
  band->freq = static_cast<uint16_t>(std::clamp<int>(band->freq, lo, hi));
  band->bandwidth = static_cast<uint16_t>(std::min<int>(band->bandwidth, kBandwidthMax));
  band->gain = static_cast<uint16_t>(std::clamp<int>(band->gain, GainMin(band->type), kBandGainMax));
}

uint32_t Flag(uint32_t v) { return v ? 1 : 0; }

// The nearest index over lo..hi of a rising conversion v.
int Nearest(int lo, int hi, double x, const std::function<double(int)>& v) {
  // Walks up to the first step above x, so v must not fall as the index grows. Values below the
  // range give lo and values above it give hi.
  int i = lo;
  while (i <= hi && v(i) <= x) ++i;
  if (i == lo) return lo;
  if (i > hi) return hi;
  // Step i - 1 is the last value not above x, and a tie goes to the upper step. Between 1000 Hz
  // (147) and 1029 Hz (148), 1014 gives 147 and 1014.5 gives 148.
  return (x - v(i - 1) >= v(i) - x) ? i : i - 1;
}

}  // namespace

// Explicit offsets keep the record independent of struct layout. Six 8-byte bands fill bytes 4 to
// 51, and the last field ends at 68, kInputSize. ReadInput must mirror any change made here.
void WriteInput(const EawInputChannel& in, uint8_t* p) {
  Put32(p, in.delay);
  for (int b = 0; b < kInputBands; ++b) WriteBand(in.bands[b], p + 4 + kBandSize * b);
  Put32(p + 52, in.eqActive);
  Put16(p + 56, in.gain);
  Put16(p + 58, in.pad);
  Put32(p + 60, in.field2);
  Put16(p + 64, in.extraFreq1);
  Put16(p + 66, in.extraFreq2);
}

void ReadInput(const uint8_t* p, EawInputChannel* in) {
  in->delay = Get32(p);
  for (int b = 0; b < kInputBands; ++b) ReadBand(p + 4 + kBandSize * b, &in->bands[b]);
  in->eqActive = Get32(p + 52);
  in->gain = Get16(p + 56);
  in->pad = Get16(p + 58);
  in->field2 = Get32(p + 60);
  in->extraFreq1 = Get16(p + 64);
  in->extraFreq2 = Get16(p + 66);
}

// The five bands occupy bytes 24 to 63 and the record ends at 84, kOutputSize. The pad bytes are
// written too, so they survive a read and a write unchanged.
void WriteOutput(const EawOutputChannel& out, uint8_t* p) {
  p[0] = out.sources;
  std::copy(out.pad0, out.pad0 + 3, p + 1);
  Put32(p + 4, out.delay);
  Put32(p + 8, out.polarity);
  Put32(p + 12, out.mute);
  Put16(p + 16, out.hpFreq);
  p[18] = out.hpShape;
  p[19] = out.pad1;
  Put16(p + 20, out.lpFreq);
  p[22] = out.lpShape;
  p[23] = out.pad2;
  for (int b = 0; b < kOutputBands; ++b) WriteBand(out.bands[b], p + 24 + kBandSize * b);
  Put32(p + 64, out.eqActive);
  Put16(p + 68, out.threshold);
  Put16(p + 70, out.ratio);
  Put16(p + 72, out.attack);
  Put16(p + 74, out.release);
  Put32(p + 76, out.limiterActive);
  Put16(p + 80, out.gain);
  Put16(p + 82, out.pad3);
}

void ReadOutput(const uint8_t* p, EawOutputChannel* out) {
  out->sources = p[0];
  std::copy(p + 1, p + 4, out->pad0);
  out->delay = Get32(p + 4);
  out->polarity = Get32(p + 8);
  out->mute = Get32(p + 12);
  out->hpFreq = Get16(p + 16);
  out->hpShape = p[18];
  out->pad1 = p[19];
  out->lpFreq = Get16(p + 20);
  out->lpShape = p[22];
  out->pad2 = p[23];
  for (int b = 0; b < kOutputBands; ++b) ReadBand(p + 24 + kBandSize * b, &out->bands[b]);
  out->eqActive = Get32(p + 64);
  out->threshold = Get16(p + 68);
  out->ratio = Get16(p + 70);
  out->attack = Get16(p + 72);
  out->release = Get16(p + 74);
  out->limiterActive = Get32(p + 76);
  out->gain = Get16(p + 80);
  out->pad3 = Get16(p + 82);
}

void SetInputDefaults(EawInputChannel* in) {
  *in = EawInputChannel{};
  for (EawBand& band : in->bands) SetBandDefaults(&band);
  // Neither frequency is an exact step: 30 Hz lands on step 26 (30.4 Hz) and 80 Hz on step 60
  // (81.1 Hz).
  in->extraFreq1 = static_cast<uint16_t>(FreqToIndex(30.0, 0, 0));
  in->extraFreq2 = static_cast<uint16_t>(FreqToIndex(80.0, 0, 0));
}

void SetOutputDefaults(EawOutputChannel* out, int index) {
  *out = EawOutputChannel{};
  out->sources = index < 4 ? 1 : 2;
  // 5 Hz and 50000 Hz lie outside the scale on purpose of reaching its ends, steps 11 and 254,
  // about 19.7 Hz and 22 kHz.
  out->hpFreq = static_cast<uint16_t>(FreqToIndex(5.0, kHighPass, 0));
  out->lpFreq = static_cast<uint16_t>(FreqToIndex(50000.0, kLowPass, 0));
  for (EawBand& band : out->bands) SetBandDefaults(&band);
}

void SetDefaults(EawModel* model) {
  for (EawInputChannel& in : model->inputs) SetInputDefaults(&in);
  for (int k = 0; k < kOutputs; ++k) SetOutputDefaults(&model->outputs[k], k);
  model->limiterLink = 0;
  model->secondGlobal = 0;
}

// Numbers are moved to the nearest limit, flags become 0 or 1, and bit fields are masked, so a
// sources value of 5 becomes 1 rather than 3.
void ClampModel(EawModel* model) {
  for (int c = 0; c < kInputs; ++c) {
    EawInputChannel& in = model->inputs[c];
    in.delay = std::min<uint32_t>(in.delay, kInputDelayMax);
    for (EawBand& band : in.bands) ClampBand(&band);
    in.eqActive = Flag(in.eqActive);
    in.gain = static_cast<uint16_t>(std::clamp<int>(in.gain, kChannelGainMin, kChannelGainMax));
    in.field2 &= 3;
    in.extraFreq1 = static_cast<uint16_t>(std::clamp<int>(in.extraFreq1, kFreqMin, kFreqMax));
    in.extraFreq2 = static_cast<uint16_t>(std::clamp<int>(in.extraFreq2, kFreqMin, kFreqMax));
  }
  for (EawOutputChannel& out : model->outputs) {
    out.sources &= 3;
    out.delay = std::min<uint32_t>(out.delay, kOutputDelayMax);
    out.polarity = Flag(out.polarity);
    out.mute = Flag(out.mute);
    out.hpFreq = static_cast<uint16_t>(std::clamp<int>(out.hpFreq, kFreqMin, kFreqMax));
    out.lpFreq = static_cast<uint16_t>(std::clamp<int>(out.lpFreq, kFreqMin, kFreqMax));
    out.hpShape = static_cast<uint8_t>(std::min<int>(out.hpShape, kShapeMax));
    out.lpShape = static_cast<uint8_t>(std::min<int>(out.lpShape, kShapeMax));
    for (EawBand& band : out.bands) ClampBand(&band);
    out.eqActive = Flag(out.eqActive);
    out.threshold = static_cast<uint16_t>(std::clamp<int>(out.threshold, kThresholdMin, kThresholdMax));
    // The default ratio (127) stands for "INF:1" like any code above 125.
    out.ratio = static_cast<uint16_t>(std::min<int>(out.ratio, 127));
    out.attack = static_cast<uint16_t>(ClampTime(out.attack));
    out.release = static_cast<uint16_t>(ClampTime(out.release));
    out.limiterActive = Flag(out.limiterActive);
    out.gain = static_cast<uint16_t>(std::clamp<int>(out.gain, kChannelGainMin, kChannelGainMax));
  }
  model->limiterLink = Flag(model->limiterLink);
  model->secondGlobal &= 0x7F;
}

bool IsInput(int channel) { return channel >= 0 && channel < kInputs; }
bool IsOutput(int channel) { return channel >= kInputs && channel < kChannels; }

int FilterCount(int channel) {
  if (IsInput(channel)) return kInputBands;
  if (IsOutput(channel)) return kOutputBands;
  return 0;
}

// Handles count from 0 and names from 1: handle 0 is "EQ 1".
std::string FilterName(int handle) {
  if (handle == kHighPass) return "High Pass";
  if (handle == kLowPass) return "Low Pass";
  char text[16];
  std::snprintf(text, sizeof text, "EQ %d", handle + 1);
  return text;
}

double IndexToFreq(int index) {
  index = std::clamp(index, kFreqMin, kFreqMax);
  // There are 24 steps to an octave, with 1000 Hz at 147, so step 171 is 2000 Hz. Results up to
  // 100 Hz are rounded to a tenth, higher ones to whole hertz.
  const double f = 1000.0 * std::pow(2.0, (index - 147) / 24.0);
  if (f <= 100.0) return std::trunc(10.0 * f + 0.5) / 10.0;
  return std::trunc(f + 0.5);
}

double QOfIndex(int index) {
  index = std::clamp(index, 0, kBandwidthMax);
  // Q halves every 6 steps up to step 18 and every 12 after it. Both formulas give 8 at step 18,
  // so the curve has no jump; it runs from 64 down to 0.25 and never reaches zero.
  const double q = index <= 18 ? 64.0 * std::pow(2.0, -index / 6.0) : 8.0 * std::pow(2.0, -(index - 18) / 12.0);
  return std::round(q * 100.0) / 100.0;
}

double IndexToBandwidth(int index, double gainDb) {
  const double q = QOfIndex(index);
  const double a = std::pow(10.0, std::fabs(gainDb) / 20.0);
  // Up to a factor of 2 (about 6 dB) the width is 1/Q. Beyond that it grows with gain, boost and
  // cut alike: at Q 2, 15 dB gives about 0.84 octaves instead of 0.5. The two branches meet at a
  // factor of 2.
  return a <= 2.0 ? 1.0 / q : std::sqrt(a / 2.0) / q;
}

int GainMin(int type) { return type == 0 ? kBellGainMin : kShelfGainMin; }

double IndexToGain(int index, int type) {
  // Steps are 0.1 dB around 8192. A bell runs from -30 to +15 dB, a shelf from -15 to +15 dB.
  return (std::clamp(index, GainMin(type), kBandGainMax) - kZeroGain) * 0.1;
}

double IndexToChannelGain(int index) { return (std::clamp(index, kChannelGainMin, kChannelGainMax) - kZeroGain) * 0.1; }

int DelayMax(int channel) { return IsInput(channel) ? kInputDelayMax : kOutputDelayMax; }

double DelaySamplesToMs(int samples, int channel) {
  samples = std::clamp(samples, 0, DelayMax(channel));
  // An input's delay carries a fixed 1.46 ms on top of its samples: 48 samples read 2.46 ms on an
  // input and 1.00 ms on an output.
  const double d = IsInput(channel) ? 1.46 : 0.0;
  return std::trunc((samples * 0.020833334 + d) * 100.0 + 0.5) / 100.0;
}

int DelayMsToSamples(double ms, int channel) {
  const double d = IsInput(channel) ? 1.46 : 0.0;
  ms = std::clamp(ms, 0.0, 44739240.0);
  const double samples = std::trunc((ms - d) * 48.0 + 0.5);
  // An input time below 1.46 ms comes out negative and becomes 0 samples. The limits are applied
  // before the conversion to int, so the value always fits.
  return static_cast<int>(std::clamp(samples, 0.0, static_cast<double>(DelayMax(channel))));
}

int IndexToThreshold(int index) { return std::clamp(index, kThresholdMin, kThresholdMax) - 64; }

std::string RatioText(int code) {
  static const char* const kTexts[] = {"1.2:1", "1.5:1", "2:1", "3:1", "4:1", "6:1", "10:1", "20:1"};
  // Each ratio covers 14 codes: 28 to 41 is "2:1", 98 to 111 is "20:1". Codes from 112 up, and
  // negative ones, read "INF:1".
  const int step = code / kRatioStep;
  return code >= 0 && step < 8 ? kTexts[step] : "INF:1";
}

std::string TimeText(int code) {
  if (code < kTimeMedium) return "Fast";
  if (code < kTimeSlow) return "Medium";
  return "Slow";
}

void FreqRange(int handle, int type, int* lo, int* hi) {
  *lo = kFreqMin;
  *hi = kFreqMax;
  if (handle == kHighPass || handle == kLowPass) return;
  if (type == 1 || type == 3) *hi = kLowShelfFreqMax;
  if (type == 2 || type == 4) *lo = kHighShelfFreqMin;
}

// The search stays within the type's own range, so 5000 Hz asked of a low shelf gives step 171,
// 2000 Hz.
int FreqToIndex(double hz, int handle, int type) {
  int lo = 0, hi = 0;
  FreqRange(handle, type, &lo, &hi);
  return Nearest(lo, hi, hz, IndexToFreq);
}

// The step depends on the gain as well: half an octave is step 42 at 0 dB but step 33 at 15 dB.
int BandwidthToIndex(double octaves, double gainDb) {
  octaves = std::clamp(octaves, 0.01, 2000.0);
  return Nearest(0, kBandwidthMax, octaves, [gainDb](int i) { return IndexToBandwidth(i, gainDb); });
}

int GainToIndex(double db, int type) {
  return Nearest(GainMin(type), kBandGainMax, db, [type](int i) { return IndexToGain(i, type); });
}

int ChannelGainToIndex(double db) { return Nearest(kChannelGainMin, kChannelGainMax, db, IndexToChannelGain); }

// Steps are whole decibels from -20 to +20, and a half goes up: -3.5 gives step 61, which is -3.
int ThresholdToIndex(double db) {
  return Nearest(kThresholdMin, kThresholdMax, db, [](int i) { return static_cast<double>(IndexToThreshold(i)); });
}

// Rounds down to the first code of a ratio: 30 becomes 28, and anything from 112 up becomes 112.
int ClampRatio(int code) {
  code = std::clamp(code, 0, kRatioMax);
  return code / kRatioStep * kRatioStep;
}

int ClampTime(int code) {
  if (code <= kTimeFast) return kTimeFast;
  if (code < kTimeSlow) return kTimeMedium;
  return kTimeSlow;
}

// Moves between the three codes 42, 43 and 86 and stays put at either end. An in-between code such
// as 60 counts as medium.
int StepTime(int code, bool up) {
  if (up) return code >= kTimeSlow ? kTimeMedium : kTimeFast;
  return code <= kTimeFast ? kTimeMedium : kTimeSlow;
}

int StepRatio(int code, bool up) {
  // The default 127 must first come down to 125: a step down then gives 111, rounded to 98,
  // "20:1". From 127 it would give 113, rounded to 112, and still read "INF:1".
  code = std::min(code, kRatioMax);
  return ClampRatio(code + (up ? kRatioStep : -kRatioStep));
}

// Codes 0 and 1 keep their positions and 3 to 7 move down by one. Code 2 shares position 2 with
// code 3, and choosing that position stores 3.
int ShapeToPosition(int code) { return code > 2 ? code - 1 : code; }
int PositionToShape(int position) { return position < 2 ? position : position + 1; }

}  // namespace eaw
