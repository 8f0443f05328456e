// Conversions between the GRAPHI-Q's device values and Hz, dB, octaves and
// milliseconds, and the texts the panels show and read for values with an
// "Off" or "Unity" position.
#pragma once

#include <optional>
#include <string>

namespace sabine {

// Round half up (value + 0.5, truncated) and clamp to lo..hi.
int RoundClamp(double value, int lo, int hi);

// Frequency of a handle: 21..1000 for the Low Cut (31), 3000..19800 for the
// High Cut (32), 20..20000 otherwise.
int FreqToDevice(double hz, int handle);
// A band value (kind 0) for the slider range (0: +-12 dB, else +-6 dB).
int BandToDevice(double db, int sliderRange);
double BandFromDevice(int value, int sliderRange);
// An FBX depth: 0..96 for a parametric filter, else from the channel's
// maximum FBX depth + 4 up to 84 (cut only).
int DepthToDevice(double db, char type, int maxFbxDepth);
int DepthFloor(char type, int maxFbxDepth);
inline int DepthCeiling(char type) { return type == 'P' ? 96 : 84; }
inline double DepthFromDevice(int value) { return value - 84; }
int WidthToDevice(double octaves);  // 1..1000 hundredths
inline double HundredthsToOctaves(int value) { return value * 0.01; }
int OutputLevelToDevice(double db);
inline double OutputLevelFromDevice(int value) { return value * 0.5 - 32; }
int ThresholdToDevice(double db);  // threshold and limit
inline double ThresholdFromDevice(int value) { return value * 0.5 - 30; }
int DelayToDevice(double ms);
inline double DelayFromDevice(int value) { return (value + 69) * 0.02; }
int MaxFbxDepthToDevice(double db);
inline double MaxFbxDepthFromDevice(int value) { return value - 80; }
int ProgramEqWidthToDevice(double octaves);
int FbxWidthToDevice(double octaves);
int ReleaseToDevice(int ms);
inline int ReleaseFromDevice(int value) { return value * 50; }

// "Off" for 0, else the frequency; reading: "off" in any case is 0, else
// the number (to 3 decimals) for the edge's handle. Each reading gives
// nothing for a text that is neither a number nor its word.
std::string CutText(int hz);
std::optional<int> ReadCutText(const std::string& text, int handle);
// "Unity" for 64, else "%.1f" dB; reading: "unity" is 64.
std::string LevelText(int value);
std::optional<int> ReadLevelText(const std::string& text);
// "Off" for 124, else "%.1f" dB; reading: "off" is 124.
std::string ThresholdText(int value);
std::optional<int> ReadThresholdText(const std::string& text);
// "1:1" .. "infinity:1".
std::string RatioText(int value);

}  // namespace sabine
