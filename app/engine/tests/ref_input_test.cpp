// Reference inputs: traces by mode, their frequency axes, phase of older
// traces, averages, flips and comments.
#include "fake_analysis_host.h"
#include "octave_tables.h"
#include "ref_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Loads synthetic traces into reference inputs and checks what the getters then return. Header
// supplies the 48 kHz header that each test adjusts, and its FFT size fixes how many values the
// arrays must hold: half the size plus one. Where the modes matter, SetMode comes before
// LoadTrace, and results are read only after the load has returned 1.
RefHeader Header(int16_t mode, uint16_t fft, uint16_t version = 0x500) {
  RefHeader h;
  h.version = version;
  h.sampleRate = 48000;
  h.fftSize = fft;
  h.channelMode = mode;
  return h;
}
}  // namespace

TEST(RefInputs, DataOnlyInTheModeOfTheCaptureAndOnTheirOwnAxis) {
  FakeAnalysisHost host;
  COctaveTables octaves;
  const char* bin = std::getenv("KA_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  ASSERT_EQ(octaves.initializeoctaves((std::string(bin) + "/").c_str(), nullptr), 1);
  // 513 values fit an FFT of 1024 and are more than enough for the banded loads of 161 and 241
  // bins below.
  std::vector<double> m(513, -6.0);
  for (int16_t inputMode : {CKaInput::kModeSpectrum, CKaInput::kModeTransfer}) {
    for (int16_t traceMode : {1, 2}) {
      CRefInput in(&host, &octaves);
      in.SetMode(inputMode);
      ASSERT_EQ(in.LoadTrace(Header(traceMode, 1024), "None", nullptr, 0, m.data(), nullptr, nullptr), 1);
      // New data is reported only for a spectrum input with a mode 1 trace or a transfer input
      // with a mode 2 trace; the load itself succeeds in all four pairings.
      EXPECT_EQ(in.NewData(), (inputMode == CKaInput::kModeSpectrum) == (traceMode == 1) ? 1 : 0);
      EXPECT_EQ(in.GetNumBins(), 513);
      // The first bin sits at 0.001 rather than 0, while bin 512 is 512 * 48000 / 1024 = 24000.
      EXPECT_DOUBLE_EQ(in.GetX()[0], 0.001);
      EXPECT_DOUBLE_EQ(in.GetX()[512], 24000.0);
    }
  }
  CRefInput banded(&host, &octaves);
  RefHeader h = Header(2, 0xFFFF);
  h.bandBins = 161;
  ASSERT_EQ(banded.LoadTrace(h, "None", nullptr, 0, m.data(), nullptr, nullptr), 1);
  EXPECT_EQ(banded.GetNumBins(), 161);
  EXPECT_DOUBLE_EQ(banded.GetX()[80], octaves.axis16[80]);
  // A band count of 0 is replaced on loading by 241 bins, and the stored header is filled in to
  // match.
  h.bandBins = 0;
  ASSERT_EQ(banded.LoadTrace(h, "None", nullptr, 0, m.data(), nullptr, nullptr), 1);
  EXPECT_EQ(banded.GetNumBins(), 241);
  EXPECT_EQ(banded.header.bandBins, 241);
  EXPECT_EQ(banded.header.bandFftSize, 0x8000);
  EXPECT_DOUBLE_EQ(banded.GetX()[100], octaves.FreqsFor(48000)[100]);
  EXPECT_EQ(banded.GetCoherence()[7], 1.0);  // no coherence given: fully coherent
}

TEST(RefInputs, OlderTransferTracesKeepTheirWrappedPhase) {
  FakeAnalysisHost host;
  host.settings.smoothingType = 0;
  std::vector<double> m(33, 0.0), p(33);
  // Steps of 20 degrees reach 170 at i = 17 and wrap to -170 at i = 18. Bin 20 is therefore -130
  // wrapped and 230 unwrapped.
  for (int i = 0; i < 33; ++i) p[i] = -170.0 + 20.0 * i - (i > 17 ? 360.0 : 0.0);
  for (uint16_t version : {0x200, 0x500}) {
    CRefInput in(&host);
    in.SetMode(CKaInput::kModeTransfer);
    ASSERT_EQ(in.LoadTrace(Header(2, 64, version), "None", nullptr, 0, m.data(), p.data(), nullptr), 1);
    const double* wrapped = in.GetPhase(CKaInput::kPhaseWrapped, 0);
    const double* unwrapped = in.GetPhase(CKaInput::kPhaseUnwrapped, 0);
    // Below version 0x300 the unwrapped request returns the same values as the wrapped one.
    if (version < 0x300) EXPECT_EQ(std::vector<double>(unwrapped, unwrapped + 33), std::vector<double>(wrapped, wrapped + 33));
    else EXPECT_NEAR(unwrapped[20], wrapped[20] + 360.0, 1e-9);
  }
}

TEST(RefInputs, AveragesFlipsAndComments) {
  FakeAnalysisHost host;
  std::vector<double> a(129, 1.0), b(129, 5.0), c(129, 0.5), d(129, 0.7);
  a[10] = 3.0;
  // Bin 10 has data in the first trace only, so its average must rest on that one trace.
  b[10] = kNoData;
  CRefInput first(&host), second(&host), average(&host);
  for (CRefInput* in : {&first, &second, &average}) in->SetMode(CKaInput::kModeTransfer);
  RefHeader h = Header(2, 256);
  h.yOffset = 2.0f;
  ASSERT_EQ(first.LoadTrace(h, "Pink", nullptr, 0, a.data(), nullptr, c.data()), 1);
  h.yOffset = -1.0f;
  ASSERT_EQ(second.LoadTrace(h, "Pink", nullptr, 0, b.data(), nullptr, d.data()), 1);
  CRefInput* inputs[] = {&first, &second};
  RefHeader target = Header(2, 256);
  target.flags = kRefFlagAveraged;
  ASSERT_EQ(average.AverageTraces(target, inputs, 2), 1);
  const double* mag = average.GetMagnitude(0, 0, 0);
  EXPECT_DOUBLE_EQ(mag[10], 5.0);                      // 3 dB plus the first offset; no data does not count
  // Each offset is added before averaging: (3 + 4) / 2 = 3.5.
  EXPECT_DOUBLE_EQ(mag[11], ((1.0 + 2.0) + (5.0 - 1.0)) / 2);
  EXPECT_DOUBLE_EQ(average.GetCoherence()[11], 0.6);
  EXPECT_STREQ(average.GetWeightingName(), "Pink");  // named without curves, all alike
  EXPECT_TRUE(average.IsAveraged());
  ASSERT_EQ(second.LoadTrace(h, "Other", nullptr, 0, b.data(), nullptr, d.data()), 1);
  ASSERT_EQ(average.AverageTraces(target, inputs, 2), 1);
  EXPECT_STREQ(average.GetWeightingName(), "Mixed");

  first.Flip();
  EXPECT_TRUE(first.IsFlipped());
  // The flip negates the stored 3 dB; the trace's own offset of 2 is not part of this reading.
  EXPECT_DOUBLE_EQ(first.GetMagnitude(0, 0, 0)[10], -3.0);
  first.Flip();
  EXPECT_FALSE(first.IsFlipped());
  EXPECT_DOUBLE_EQ(first.GetMagnitude(0, 0, 0)[10], 3.0);

  // 100 characters are cut to 79, which leaves room for the terminator in 80 bytes.
  first.SetComment(std::string(100, 'c').c_str());
  EXPECT_EQ(std::string(first.GetComment()), std::string(79, 'c'));
}
