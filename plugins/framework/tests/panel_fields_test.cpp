// What the EQ panel reads from its edit fields and the System Control's
// conversions of delays and limiter thresholds.
#include <gtest/gtest.h>

#include <CEqPanelDlg.h>
#include <CSystemControlDlg.h>

namespace {

TEST(PanelFields, NumbersRoundToThreeDecimalsAndWordsPickTheLowestOrKeepTheValue) {
  EXPECT_FLOAT_EQ(plugin::ReadPanelNumber("1000.0004"), 1000.0f);
  EXPECT_FLOAT_EQ(plugin::ReadPanelNumber("0.3334"), 0.333f);
  EXPECT_FLOAT_EQ(plugin::ReadPanelNumber("abc"), 0.0f);
  const struct {
    const char* text;
    float gain, outputGain;
  } cases[] = {
      {"", 3.0f, 3.0f},          {"   ", 3.0f, 3.0f},         {"  -6.26", -6.26f, -6.3f},
      {"+2", 2.0f, 2.0f},        {".5", 0.5f, 0.5f},          {"none", -1235.0f, 3.0f},
      {"Mute", 3.0f, -1234.0f},  {"abc", 3.0f, 3.0f},         {"N", -1235.0f, 3.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(plugin::ReadPanelGain(c.text, 3.0f), c.gain) << c.text;
    EXPECT_FLOAT_EQ(plugin::ReadPanelOutputGain(c.text, 3.0f), c.outputGain) << c.text;
  }
}

TEST(SystemControlValues, DelaysInSamplesAndLimiterSteps) {
  EXPECT_EQ(CSystemControlDlg::SamplesOfMs(10.0f), 480u);
  EXPECT_EQ(CSystemControlDlg::SamplesOfMs(635.417f), CSystemControlDlg::kMaxDelaySamples);
  EXPECT_EQ(CSystemControlDlg::SamplesOfMs(-1.0f), 0u);
  EXPECT_FLOAT_EQ(CSystemControlDlg::MsOfSamples(30500), 635.417f);
  EXPECT_FLOAT_EQ(CSystemControlDlg::MsOfSamples(1), 0.021f);
  EXPECT_EQ(CSystemControlDlg::LimiterOfDbu(-20.0f), 0);
  EXPECT_EQ(CSystemControlDlg::LimiterOfDbu(0.0f), 100);
  EXPECT_EQ(CSystemControlDlg::LimiterOfDbu(10.0f), 150);
  EXPECT_FLOAT_EQ(CSystemControlDlg::DbuOfLimiter(150), 10.0f);
}

}  // namespace
