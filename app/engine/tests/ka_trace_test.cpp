// Display traces: banding, offset, weighting, peak hold, the power comparator,
// plot types and the note table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "data_window.h"
#include "fake_analysis_host.h"
#include "fake_trace_host.h"
#include "ka_trace.h"
#include "note_table.h"
#include "octave_tables.h"
#include "safe_log.h"

namespace {

constexpr unsigned kRate = 48000;
constexpr int kSize = 8192;

// Adds a constant to every level; the sign follows subtract.
struct ConstantWeighting : CTraceWeighting {
  void Apply(const double*, double* y, int n, int subtract) const override {
    for (int i = 0; i < n; ++i)
      if (y[i] != kNoData) y[i] += subtract ? -value : value;
  }
  double value = 0;
};

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("KA_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    ASSERT_EQ(octaves.initializeoctaves((std::string(bin) + "/").c_str(), nullptr), 1);
    analysis.fft.maxFftDb = analysis.fft.figureMaxFftDb(16);
    ASSERT_EQ(input.Open(kRate, kSize), 0);
    input.SetWindowType(kWindowHanning);
    analysis.settings.average0 = analysis.settings.average1 = 256;
    input.NewAverage(&analysis.settings.average0, 0, 0.25f, 1);
    input.NewAverage(&analysis.settings.average1, 1, 0.25f, 1);
    host.live = &input;
  }

  // Frames of pink noise: power falling 3 dB per octave, random phases, each
  // frame periodic in the FFT size.
  void FeedPink(int frames) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> phase(0, 2 * M_PI);
    std::vector<double> re(kSize), im(kSize);
    for (int f = 0; f < frames; ++f) {
      std::fill(re.begin(), re.end(), 0.0);
      std::fill(im.begin(), im.end(), 0.0);
      for (int k = 1; k < kSize / 2; ++k) {
        const double a = 2000.0 * kSize / std::sqrt(double(k));
        const double p = phase(rng);
        re[k] = a * std::cos(p), im[k] = a * std::sin(p);
      }
      analysis.fft.Inverse(re.data(), im.data(), kSize);
      input.Feed(re, re);
      ASSERT_EQ(input.Process(), 1);
    }
  }

  COctaveTables octaves;
  FakeAnalysisHost analysis;
  SignalInput input{&analysis};
  FakeTraceHost host;
};

}  // namespace

// Band levels of a trace over the bands of table t that lie below Nyquist and
// span at least minBins bins.
struct BandLevel {
  double centre, bins, level;
};

std::vector<BandLevel> bandLevels(FakeTraceHost& host, const BandTable& b, double minBins) {
  host.band = &b;
  CKaTrace trace(&host);
  EXPECT_EQ(trace.NewInput(CKaTrace::kTypeLive, 0, 0, 1), 0);
  EXPECT_EQ(trace.numPoints, b.count);
  EXPECT_EQ(trace.x, b.centre);
  trace.NewData(0);
  std::vector<BandLevel> out;
  const double binWidth = double(kRate) / kSize;
  for (int i = 0; i < b.count; ++i) {
    const double bins = (b.high[i] - b.low[i]) / binWidth;
    if (b.high[i] < kRate / 2.0 && bins >= minBins) out.push_back({b.centre[i], bins, trace.y[i]});
  }
  return out;
}

TEST_F(TraceTest, BandsOfAPinkSpectrumAreFlat) {
  // Power falling exactly 3 dB per octave from bin to bin: every band of a
  // table holds the same power, whatever its width in bins.
  double* mag = input.MagAvg(0);
  for (int k = 1; k < input.GetNumBins(); ++k) mag[k] = -10 * std::log10(double(k));
  for (const BandTable& b : octaves.bands) {
    const auto levels = bandLevels(host, b, 1.0);
    ASSERT_GT(levels.size(), size_t(b.count / 2));
    const double ref = levels.back().level;
    // Bands of a few bins meet the spectrum's steep low end with whole bins.
    for (const BandLevel& l : levels)
      EXPECT_NEAR(l.level, ref, l.bins >= 4 ? 0.1 : 0.5) << "1/" << b.fraction << " band " << l.centre;
  }
}

TEST_F(TraceTest, BandedPinkNoiseIsFlat) {
  FeedPink(64);
  for (int t : {COctaveTables::kOctave, COctaveTables::kThird}) {
    const auto levels = bandLevels(host, octaves.bands[t], 10.0);
    ASSERT_GE(levels.size(), 5u);
    double mean = 0;
    for (const BandLevel& l : levels) mean += l.level / levels.size();
    for (const BandLevel& l : levels) EXPECT_NEAR(l.level, mean, 0.5) << "band " << l.centre;
  }
}

TEST_F(TraceTest, NarrowBandCopiesBinsAndOffsetSkipsNoData) {
  FeedPink(2);
  CKaTrace trace(&host);
  ASSERT_EQ(trace.NewInput(CKaTrace::kTypeLive, 0, 1, 2), 0);
  EXPECT_EQ(trace.numPoints, input.GetNumBins());
  EXPECT_EQ(trace.x, input.GetX());
  EXPECT_EQ(trace.y.size(), size_t(kSize / 2 + 1));
  double* mag = input.MagAvg(1);
  mag[5] = kNoData;
  trace.offset = 3.0f;
  trace.NewData(0);
  EXPECT_EQ(trace.y[5], kNoData);
  EXPECT_DOUBLE_EQ(trace.y[100], mag[100] + 3.0);
  EXPECT_EQ(host.disabledBars, 1);
  // The instantaneous values go to the second array and leave the bars alone.
  trace.NewData(1);
  EXPECT_DOUBLE_EQ(trace.y2[100], input.MagInst(1)[100] + 3.0);
  EXPECT_EQ(host.disabledBars, 1);
}

TEST_F(TraceTest, BandWithoutAnyDataIsNoData) {
  FeedPink(1);
  double* mag = input.MagAvg(0);
  std::fill(mag, mag + input.GetNumBins(), kNoData);
  host.band = &octaves.bands[COctaveTables::kThird];
  CKaTrace trace(&host);
  trace.NewInput(CKaTrace::kTypeLive, 0, 0, 1);
  trace.NewData(0);
  for (int i = 0; i < trace.numPoints; ++i) ASSERT_EQ(trace.y[i], kNoData) << i;
}

TEST_F(TraceTest, BinsWithoutDataAmidEqualLevelsAddNothing) {
  // A silent input's floor: every bin at one level, broken by bins without
  // data, which must count as no power at all (as a level of minus infinity does).
  FeedPink(1);
  const BandTable& third = octaves.bands[COctaveTables::kThird];
  double* mag = input.MagAvg(0);
  auto levelsWith = [&](double gap) {
    std::fill(mag, mag + input.GetNumBins(), -130.0);
    for (int k : {0, 1, 2, 300, 301, 302, 1000}) mag[k] = gap;
    mag[700] = -20.0;  // one louder bin, the floor on either side
    host.band = &third;
    CKaTrace trace(&host);
    trace.NewInput(CKaTrace::kTypeLive, 0, 0, 1);
    trace.NewData(0);
    return std::vector<double>(trace.y.begin(), trace.y.begin() + trace.numPoints);
  };
  const auto noData = levelsWith(kNoData);
  const auto noPower = levelsWith(-HUGE_VAL);
  ASSERT_EQ(noData.size(), size_t(third.count));
  for (int i = 0; i < third.count; ++i) {
    EXPECT_EQ(noData[i], noPower[i]) << "band " << third.centre[i];
    if (third.high[i] < kRate / 2.0) {
      EXPECT_LT(noData[i], 0.0) << "band " << third.centre[i];
    }
  }
}

TEST_F(TraceTest, BandNarrowerThanABinTakesItsShare) {
  // One band of 0.2 bin centred on bin 100: a tone on that bin gives its power
  // times the share of the window response inside the band.
  BandTable narrow;
  narrow.fraction = 24;
  narrow.count = 1;
  const double binWidth = (kRate / 2.0) / (kSize / 2 + 1);
  narrow.low[0] = 99.9 * binWidth;
  narrow.high[0] = 100.1 * binWidth;
  narrow.centre[0] = 100 * binWidth;
  double* mag = input.MagAvg(0);
  std::fill(mag, mag + input.GetNumBins(), -200.0);
  mag[100] = 0.0;
  host.band = &narrow;
  CKaTrace trace(&host);
  trace.NewInput(CKaTrace::kTypeLive, 0, 0, 1);
  trace.NewData(0);
  const double share = 0.5 * 0.13014 + 0.5 * 0.1375;
  EXPECT_NEAR(trace.y[0], 10 * std::log10(share), 0.01);
}

TEST_F(TraceTest, WeightingAppliesUnlessATimedLogRuns) {
  FeedPink(1);
  ConstantWeighting w;
  w.value = 10;
  host.liveWeighting = &w;
  CKaTrace trace(&host);
  trace.NewInput(CKaTrace::kTypeLive, 0, 0, 1);
  const double base = input.MagAvg(0)[50];
  trace.NewData(0);
  EXPECT_DOUBLE_EQ(trace.y[50], base + 10);
  host.transfer = host.flipped = true;  // inverted with flipped inputs
  trace.NewData(0);
  EXPECT_DOUBLE_EQ(trace.y[50], base - 10);
  host.timedLog = true;
  trace.NewData(0);
  EXPECT_DOUBLE_EQ(trace.y[50], base);
}

TEST_F(TraceTest, PeakHoldKeepsTheMaximumForItsDuration) {
  CKaTrace live(&host), peak(&host);
  live.NewInput(CKaTrace::kTypeLive, 0, 0, 1);
  peak.NewInput(CKaTrace::kTypePeakHold, 0, 0, 1);
  live.peakHold = &peak;
  double* mag = input.MagAvg(0);
  auto show = [&](double level) {
    std::fill(mag, mag + input.GetNumBins(), level);
    live.NewData(0);
  };
  show(-20);
  EXPECT_DOUBLE_EQ(peak.y[10], -20);
  host.ms += 1000;
  show(-30);
  EXPECT_DOUBLE_EQ(peak.y[10], -20);  // held
  host.ms += 2500;                    // older than 3 s: follows again
  show(-30);
  EXPECT_DOUBLE_EQ(peak.y[10], -30);
  host.ms += 1000;
  show(-10);
  EXPECT_DOUBLE_EQ(peak.y[10], -10);
  // Infinite hold never lets go.
  analysis.settings.infinitePeak0 = true;
  host.settings.infinitePeak0 = true;
  host.ms += 60000;
  show(-40);
  EXPECT_DOUBLE_EQ(peak.y[10], -10);
  peak.ResetAverage();
  EXPECT_EQ(peak.y[10], kNoData);
  // The peak store itself computes nothing.
  peak.NewData(0);
  EXPECT_EQ(peak.y[10], kNoData);
}

TEST_F(TraceTest, PowerComparatorRatioOfTheTwoGroups) {
  CKaTrace trace(&host);
  trace.NewInput(CKaTrace::kTypeLive, 0, 0, 1);
  host.groupA.assign(300, 0);
  host.groupB.assign(300, 0);
  host.groupA[1] = host.groupA[2] = 1;
  host.groupB[3] = 1;
  double* mag = input.MagAvg(0);
  std::fill(mag, mag + input.GetNumBins(), -100.0);
  mag[1] = mag[2] = 0.0;
  mag[3] = 10.0;
  trace.NewData(0);
  EXPECT_NEAR(trace.ratio, 0.2, 1e-6);
  host.groupB[3] = 0;  // an empty group counts as 1e-10
  trace.NewData(0);
  EXPECT_NEAR(trace.ratio, 2.0 / 1e-10, 1e4);
}

TEST_F(TraceTest, BindingAndPlotTypes) {
  CKaTrace trace(&host);
  EXPECT_EQ(trace.type, CKaTrace::kTypeUnbound);
  EXPECT_EQ(trace.NewInput(3, 0, 0, 1), 0);  // not a trace type: unbound
  EXPECT_EQ(trace.input, nullptr);
  EXPECT_EQ(trace.flags, 0);
  trace.NewInput(CKaTrace::kTypeReference, 2, 0, 4);
  EXPECT_EQ(trace.input, nullptr);  // register 2 holds no input here
  host.refs[2] = &input;
  trace.NewInput(CKaTrace::kTypeReference, 2, 0, 4);
  EXPECT_EQ(trace.input, &input);
  EXPECT_EQ(trace.flags, 4);

  struct Case {
    bool transfer, banded, nc;
    int barType, kind, expected;
  };
  const Case cases[] = {
      {true, true, false, 3, 1, 3},  {false, false, false, 2, 1, 3}, {false, true, true, 2, 1, 3},
      {false, true, false, 3, 8, 11}, {false, true, false, 3, 1, 8},  {false, true, false, 4, 9, 3},
      {false, true, false, 2, 9, 10}, {false, true, false, 2, 1, 6},
  };
  for (const Case& c : cases) {
    host.transfer = c.transfer;
    host.band = c.banded ? &octaves.bands[1] : nullptr;
    host.settings.ncMode = c.nc;
    host.settings.octaveBarType = c.barType;
    trace.NewOctave();
    EXPECT_EQ(trace.GetPlotType(c.kind), c.expected) << c.barType << " " << c.kind;
  }
}

TEST(NoteTable, NamesFrequenciesAndNearest) {
  const NoteEntry* notes = noteTable();
  EXPECT_STREQ(notes[0].name, "C0");
  EXPECT_FLOAT_EQ(notes[0].frequency, 16.35f);
  EXPECT_STREQ(notes[1].name, "C#0/Db0");
  EXPECT_STREQ(notes[57].name, "A4");
  EXPECT_FLOAT_EQ(notes[57].frequency, 440.0f);
  EXPECT_STREQ(notes[99].name, "D#8/Eb8");
  EXPECT_FLOAT_EQ(notes[99].frequency, 4978.03f);
  ASSERT_NE(findNearestNote(440), nullptr);
  EXPECT_STREQ(findNearestNote(440)->name, "A4");
  EXPECT_STREQ(findNearestNote(452)->name, "A4");
  EXPECT_STREQ(findNearestNote(455)->name, "A#4/Bb4");
  EXPECT_STREQ(findNearestNote(5000)->name, "D#8/Eb8");
  EXPECT_EQ(findNearestNote(15), nullptr);
  EXPECT_EQ(findNearestNote(5300), nullptr);
}

TEST(TraceSources, TimeWindowedAndReferenceTraces) {
  FakeAnalysisHost analysis;
  analysis.timeWindowing = true;
  SignalInput input(&analysis);
  ASSERT_EQ(input.Open(48000, 1024), 0);
  std::fill(input.MagAvg(0), input.MagAvg(0) + input.GetNumBins(), -10.0);
  std::fill(input.MagTW(0), input.MagTW(0) + input.GetNumBins(), -20.0);
  FakeTraceHost host;
  host.live = &input;
  host.refs[1] = &input;
  CKaTrace tw(&host);
  tw.NewInput(CKaTrace::kTypeLiveTimeWindowed, 0, 0, 1);
  tw.NewData(0);
  EXPECT_DOUBLE_EQ(tw.y[7], -20.0);
  // A reference that is active and valid shows its values as soon as it is bound.
  CKaTrace ref(&host);
  input.active = 1;
  ref.NewInput(CKaTrace::kTypeReference, 1, 0, 1);
  EXPECT_DOUBLE_EQ(ref.y[7], -10.0);
  input.active = 0;
  ref.NewInput(CKaTrace::kTypeReference, 1, 0, 1);
  EXPECT_EQ(ref.y[7], kNoData);
}
