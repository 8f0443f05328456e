// The biquad section the unit takes with every filter write, at its sample
// rate of 48 kHz: bell and shelf filters matched to their analog prototypes
// up to the Nyquist frequency, staged Butterworth and Linkwitz-Riley
// high- and low-pass sections by the bilinear transform, and the CD horn
// boost. On the wire each value is a 24-bit two's-complement number with
// 1.0 = 0x400000.
#pragma once

#include <cstdint>

namespace biamp {

constexpr double kSampleRate = 48000.0;

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct Section {
  double b0 = 1, b1 = 1, b2 = 1, a1 = 1, a2 = 1;
};

Section FlatSection();
Section BellSection(double octaves, double fs, double f, double g);
Section ShelfSection(double g, double fs, double f, bool low);
Section ButterworthSection(double fs, double f, int n, int k, int s);
Section FirstOrderSection(double fs, double f, int s);

// The section of a filter: its type, the shape/order byte (shape in the high
// nibble, order in the low), the section code (record index + 1), the
// bandwidth in octaves, the gain in dB and the frequency in Hz.
Section DesignSection(int type, uint8_t shapeOrder, uint8_t sectionCode, double octaves, double gain, double hz);

// The five wire values in their order a2, a1, b1, b2, b0.
struct WireCoefficients {
  int32_t a2, a1, b1, b2, b0;
};
// The section from the three filter words (24 bits each) as the write carries them.
WireCoefficients ComputeBiquad(uint32_t w1, uint32_t w2, uint32_t w3);
int32_t ToWire(double value);
// The gain of a section in dB at hz.
double SectionGainDb(const Section& s, double hz, double fs = kSampleRate);

}  // namespace biamp
