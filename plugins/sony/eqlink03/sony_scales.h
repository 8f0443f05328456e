// The SRP-F300's value scales: frequency, bandwidth, attack and release
// tables, the gain, level, limiter and threshold formulas, and the texts the
// panel and pages show and parse.
#pragma once

#include <optional>
#include <string>

namespace sony {

constexpr int kFreqLowOff = 0, kFreqHighOff = 122, kFreqFirst = 1, kFreqLast = 121;
constexpr int kGainZero = 24, kGainMax = 48, kBandwidthMax = 72, kLevelZero = 181, kLevelMax = 205;
constexpr int kCompGainMax = 241, kLimiterMax = 53, kAttackMax = 60, kReleaseMax = 48, kThresholdMax = 96;
constexpr int kRatioMax = 100;

double IndexToFreq(int index);        // -1000 outside 1..121
double IndexToBandwidth(int index);   // nearest end outside 0..72
double IndexToGain(int index);
double IndexToLevel(int index);       // also the compressor gain; 0 is minus infinity
double IndexToLimiter(int index);     // 0 is off
double IndexToAttack(int index);
double IndexToRelease(int index);
double IndexToThreshold(int index);
double GraphicBandFreq(int band);

int FreqToIndex(double hz);
int BandwidthToIndex(double octaves);
int AttackToIndex(double ms);
int ReleaseToIndex(double ms);
int GainToIndex(double db);
int LevelToIndex(double db);
int CompGainToIndex(double db);
int LimiterToIndex(double dbfs);
int ThresholdToIndex(double db);

// The TextTo... readers give nothing for a text that is neither a number nor the scale's word (a slip).
std::string FreqIndexToText(int index);
std::optional<int> TextToFreqIndex(const std::string& text, int handle);
std::string LevelIndexToText(int index);
std::optional<int> TextToLevelIndex(const std::string& text);
std::string CompGainIndexToText(int index);
std::optional<int> TextToCompGainIndex(const std::string& text);
std::string LimiterIndexToText(int index);
std::optional<int> TextToLimiterIndex(const std::string& text);
std::string RatioIndexToText(int index);
double StepsToDelay(unsigned steps);
unsigned DelayToSteps(double ms);

}  // namespace sony
