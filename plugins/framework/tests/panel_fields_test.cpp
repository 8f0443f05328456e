// What the EQ panel reads from its edit fields and the System Control's
// conversions of delays and limiter thresholds.
#include <gtest/gtest.h>

#include <CEqPanelDlg.h>
#include <CSystemControlDlg.h>
#include <typed_number.h>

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
      {"-", 3.0f, 3.0f},         {".", 3.0f, 3.0f},           {"-x", 3.0f, 3.0f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(plugin::ReadPanelGain(c.text, 3.0f), c.gain) << c.text;
    EXPECT_FLOAT_EQ(plugin::ReadPanelOutputGain(c.text, 3.0f), c.outputGain) << c.text;
  }
}

// What the C library would read as infinity, not-a-number or hexadecimal is no typed number.
TEST(PanelFields, TypedNumbersAreDecimalOnly) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.5 dB", 12.5}, {"  -3", -3.0}, {"+.25", 0.25}, {"1e3", 1000.0}, {"2e", 2.0},   {"5.", 5.0},
      {"inf", 0.0},      {"-INF", -1e30},  {"nan", 0.0},   {"0x20", 0.0},   {"", 0.0},     {"-", 0.0},
      {".", 0.0},        {"1e999", 1e30}, {"-1e999", -1e30}, {"1e-999", 0.0}, {nullptr, 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(plugin::TypedNumber(c.text), c.value) << (c.text ? c.text : "null");
  EXPECT_FLOAT_EQ(plugin::ReadPanelNumber("inf"), 0.0f);
  EXPECT_FLOAT_EQ(plugin::ReadPanelNumber("+inf"), 0.0f);
  // Which of them are a slip rather than a typed 0: a number field keeps its value for those.
  for (const char* slip : {"inf", "nan", "", "-", ".", "abc", "e5", static_cast<const char*>(nullptr)})
    EXPECT_FALSE(plugin::ReadTypedNumber(slip).has_value()) << (slip ? slip : "null");
  for (const char* number : {"0", " -0.0", "0x20", "2e", "-inf"}) EXPECT_TRUE(plugin::ReadTypedNumber(number).has_value()) << number;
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
