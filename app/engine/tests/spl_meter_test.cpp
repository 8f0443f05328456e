#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "spl_meter.h"
#include "weighting.h"

namespace {

class FakeSplHost : public CSplHost {
 public:
  const AnalysisSettings& Settings() override { return settings; }
  uint32_t TickCount() override { return ms; }
  int64_t NowSeconds() override { return seconds; }
  LocalDateTime LocalTime() override { return {2026, 3, 7, 9, 5, 2}; }
  bool SplDisplaySuppressed() override { return suppressed; }
  void ShowSplLabel(const char* text, bool) override { label = text; }
  void ShowSplValue(const char* text, bool blink) override { value = text, blinking = blink; }
  bool TimedLeqRunning() override { return leq; }
  FILE* OpenAppend(const char* path) override { return std::fopen(path, "a"); }
  void ShowMessage(const char* text) override { messages.push_back(text); }

  AnalysisSettings settings;
  uint32_t ms = 10000;
  int64_t seconds = 1000;
  bool suppressed = false, leq = false, blinking = false;
  std::string label, value;
  std::vector<std::string> messages;
};

// A flat-weighted spectrum whose level is exactly `level` dB.
std::vector<double> spectrumAt(double level) {
  std::vector<double> p(64, 0.0);
  p[10] = std::pow(10.0, level / 10.0);
  return p;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct SplFixture : ::testing::Test {
  SplFixture() : meter(&host) {
    host.settings.splType = kWeightFlat;
    host.settings.peakHold = false;
  }
  void frame(double level, bool clipped = false) {
    const std::vector<double> p = spectrumAt(level);
    meter.UpdateSpl(p.data(), int(p.size()), 48000, clipped, false);
  }
  std::string tempPath(const char* name) {
    std::string path = ::testing::TempDir() + name + std::to_string(getpid());
    std::remove(path.c_str());
    return path;
  }
  FakeSplHost host;
  CSplMeter meter;
};

}  // namespace

TEST_F(SplFixture, InstantaneousAndFastTimeWeighting) {
  host.settings.splAveraged = 2;  // Inst
  frame(73.0);
  EXPECT_NEAR(meter.Spl(), 73.0, 1e-9);
  EXPECT_EQ(host.label, "SPL:  Inst, Flat");
  EXPECT_EQ(host.value, "73.0 dB");

  host.settings.splAveraged = 0;  // Fast
  meter.ResetAverage();
  frame(60.0);
  EXPECT_NEAR(meter.Spl(), 60.0, 1e-9);
  for (int i = 0; i < 5; ++i) {  // 250 ms after the step, in frames of 50 ms
    host.ms += 50;
    frame(80.0);
  }
  EXPECT_NEAR(meter.Spl(), 79.4, 0.05);
  EXPECT_EQ(host.label, "SPL:  Fast, Flat");
}

TEST_F(SplFixture, ClippedChannelShowsClipAndComputesNothing) {
  host.settings.splAveraged = 2;
  frame(50.0);
  frame(90.0, true);
  EXPECT_EQ(host.value, "Clip");
  EXPECT_NEAR(meter.Spl(), 50.0, 1e-9);
}

TEST_F(SplFixture, PeakHoldAndAlarms) {
  host.settings.splAveraged = 2;
  host.settings.peakHold = true;
  host.settings.peakDuration = 3;
  host.settings.alarmShortLevel = 100.0;
  host.settings.alarmShortTime = 2;
  frame(105.0);
  EXPECT_FALSE(meter.ShortAlarm());  // above the level, not yet for long enough
  host.seconds += 1;
  frame(95.0);
  EXPECT_EQ(host.value, "105.0 dB");  // held
  EXPECT_FALSE(meter.ShortAlarm());   // fell below: the alarm start is cleared
  host.seconds += 1;
  frame(101.0);
  host.seconds += 2;
  frame(101.0);
  EXPECT_TRUE(meter.ShortAlarm());
  EXPECT_TRUE(host.blinking);
  EXPECT_EQ(host.value, "101.0 dB");  // 4 s since the hold was taken: renewed
  host.seconds += 1;
  frame(90.0);
  EXPECT_EQ(host.value, "101.0 dB");
  EXPECT_FALSE(meter.ShortAlarm());
}

TEST_F(SplFixture, SplAndLeqLogs) {
  host.settings.splAveraged = 2;
  host.settings.splFileEnabled = true;
  host.settings.splFileInterval = 1000;
  host.settings.splFilePath = tempPath("spl");
  host.settings.logFilePath = tempPath("leq");
  host.settings.logTimePeriod = 1;
  host.leq = true;
  meter.intervalStart = host.seconds;
  meter.logHeader = true;
  frame(60.0);
  frame(70.0);  // same second: no SPL line, still inside the LEQ interval
  host.seconds += 1;
  frame(80.0);
  EXPECT_EQ(readFile(host.settings.splFilePath),
            "03/07/2026\t09:05:02\t60.0\tInst\tFlat\n03/07/2026\t09:05:02\t80.0\tInst\tFlat\n");
  const double leq = 10 * std::log10((1e6 + 1e7 + 1e8) / 3);
  char expected[256];
  std::snprintf(expected, sizeof expected,
                ";LEQ\n;Flat (No Weight)\n;Date_____\tTime____\tLEQ\tLMin\tLMax\tL10\tL50\tL90\n"
                "03/07/2026\t09:05:02\t%.1f\t60.0\t80.0\t***\t70.0\t***\n",
                leq);
  EXPECT_EQ(readFile(host.settings.logFilePath), expected);
  EXPECT_EQ(meter.whole.count, 3u);
  EXPECT_EQ(meter.interval.count, 0u);
  std::remove(host.settings.splFilePath.c_str());
  std::remove(host.settings.logFilePath.c_str());
}

namespace {

// A log on a full disk: the user is told once, with the cause, while the
// writes keep failing; a write that succeeds ends the failure, and a new one
// is told again.
TEST_F(SplFixture, LogsThatCannotBeWrittenAreToldOnceWithTheirCause) {
  host.settings.splAveraged = 2;
  host.settings.splFileEnabled = true;
  host.settings.splFileInterval = 1000;
  host.settings.splFilePath = "/dev/full";
  for (int i = 0; i < 3; ++i, host.seconds += 1) frame(60.0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "The SPL log \"/dev/full\" could not be written: No space left on device.");

  host.settings.splFilePath = tempPath("spl-recovered");
  frame(60.0);
  host.seconds += 1;
  EXPECT_EQ(readFile(host.settings.splFilePath), "03/07/2026\t09:05:02\t60.0\tInst\tFlat\n");
  std::remove(host.settings.splFilePath.c_str());
  host.settings.splFilePath = ::testing::TempDir() + "no-such-folder/spl";
  for (int i = 0; i < 2; ++i, host.seconds += 1) frame(60.0);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].find("No such file or directory"), std::string::npos) << host.messages[1];

  // The LEQ log of a timed measurement likewise; its header comes with the
  // first line that is written.
  host.settings.splFileEnabled = false;
  host.settings.logFilePath = "/dev/full";
  host.settings.logTimePeriod = 1;
  host.leq = true;
  meter.intervalStart = host.seconds;
  meter.logHeader = true;
  for (int i = 0; i < 3; ++i, host.seconds += 1) frame(60.0);
  ASSERT_EQ(host.messages.size(), 3u);
  EXPECT_EQ(host.messages[2], "The LEQ log \"/dev/full\" could not be written: No space left on device.");
  host.settings.logFilePath = tempPath("leq-recovered");
  frame(60.0);
  EXPECT_EQ(readFile(host.settings.logFilePath).rfind(";LEQ\n", 0), 0u);
  std::remove(host.settings.logFilePath.c_str());
}

}  // namespace

namespace {

// Frames without a calibration: the alarm that stood and the reading go, the
// time weighting starts afresh, and each enabled log is told once per stretch
// without a calibration (again after a calibrated frame).
TEST_F(SplFixture, WithoutCalibrationNoReadingNoAlarmAndTheLogsSayWhy) {
  host.settings.splAveraged = 1;  // Slow
  host.settings.alarmShortLevel = 50.0;
  host.settings.alarmShortTime = 0;
  host.settings.splFileEnabled = true;
  host.settings.splFilePath = "spl.txt";
  host.settings.logFilePath = "leq.txt";
  host.settings.splFileInterval = 100000 * 1000;  // no line is due in this test
  host.seconds = 0;
  frame(90.0);
  ASSERT_TRUE(meter.ShortAlarm());
  ASSERT_TRUE(meter.HasReading());

  host.leq = true;
  for (int i = 0; i < 3; ++i) meter.NoCalibration();
  EXPECT_FALSE(meter.ShortAlarm());
  EXPECT_FALSE(meter.HasReading());
  EXPECT_EQ(meter.HeldPeak(), CSplMeter::kNoPeak);
  // Both logs in one notice.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            "The SPL log \"spl.txt\" and the LEQ log \"leq.txt\" are not written while the input is not calibrated "
            "for SPL.");

  // The Slow average does not carry the old 90 dB into the new calibration.
  host.leq = false;
  frame(40.0);
  EXPECT_NEAR(meter.Spl(), 40.0, 1e-9);
  EXPECT_FALSE(meter.ShortAlarm());
  meter.NoCalibration();
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1], "The SPL log \"spl.txt\" is not written while the input is not calibrated for SPL.");
}

}  // namespace
