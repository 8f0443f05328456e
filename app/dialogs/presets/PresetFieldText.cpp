/*
 * Turns preset values into the text shown for them, parses edited text back, and steps values
 * through their choices. A code outside a name table gives kNoChange instead of indexing past it.
 * The percent parsers clamp to their range and have a result for text without a number.
 */
#include "PresetFieldText.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace preset_text {

Stepped StepChoices(const std::vector<int>& choices, Stepped current, bool forward) {
  const int count = static_cast<int>(choices.size());
  int at = -1;
  if (!current.keep)
    for (int i = 0; i < count; ++i)
      if (choices[i] == current.value) at = i;
  if (count == 0) return {current.value, true};
  if (at < 0) return forward ? Stepped{choices.front(), false} : Stepped{choices.back(), false};
  const int next = forward ? at + 1 : at - 1;
  // Past an end the value is kept beside the switch: with choices 1, 2, 4, forward from 4 gives 4
  // with keep set, and forward again gives 1.
  if (next < 0 || next >= count) return {current.value, true};
  return {choices[next], false};
}

CString ScaleText(int code) {
  static const char* const kNames[] = {"Log", "Lin", "Oct", "1/3", "1/6", "1/12", "1/24"};
  return code >= 0 && code <= 6 ? CString(kNames[code]) : CString(kNoChange);
}

const std::vector<int>& AverageChoices() {
  static const std::vector<int> kChoices = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
  return kChoices;
}

CString AverageText(int count) {
  switch (count) {
    case 256: return "Inf";
    case 512: return "Fast";
    case 1024: return "Slow";
    case 2048: return "Exp";
    default: break;
  }
  CString text;
  text.Format("%d", count);
  return text;
}

CString AverageTypeText(int type) { return type == 3 ? "Vector" : type == 1 ? "RMS" : kNoChange; }

CString SmoothingText(int type) {
  static const char* const kNames[] = {"None", "3 Pt", "5 Pt", "7 Pt", "9 Pt"};
  return type >= 0 && type <= 4 ? CString(kNames[type]) : CString(kNoChange);
}

CString ImpulseViewText(int view) {
  static const char* const kNames[] = {"Lin", "Abs", "Log", "ETC"};
  return view >= 1 && view <= 4 ? CString(kNames[view - 1]) : CString(kNoChange);
}

CString MagThresholdText(int percent) {
  if (percent == 0) return "Off";
  CString text;
  text.Format("%d %%", percent);
  return text;
}

int ParseMagThreshold(const char* text) {
  if (!text) return 0;
  while (*text == ' ') ++text;
  if (!strncasecmp(text, "Off", 3)) return 0;
  // strtol stops after the digits: "150 %" gives 150, clamped to 100. Text without a number gives
  // 0, the same as "Off".
  const long value = std::strtol(text, nullptr, 10);
  return static_cast<int>(std::clamp(value, 0L, 100L));
}

double ParseNumber(const char* text, double fallback) {
  if (!text) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  // strtod also accepts "inf" and "nan", which must not reach the callers' arithmetic.
  return end == text || !std::isfinite(value) ? fallback : value;
}

CString CoherenceText(float value) {
  CString text;
  // The added half percent makes the cast round: 0.288 becomes 29.3 and shows as 29.
  text.Format("%d %%", static_cast<int>((value + 0.005) * 100.0));
  return text;
}

float ParseCoherence(const char* text) {
  const double percent = std::round(ParseNumber(text, 0.0));
  return static_cast<float>(std::clamp(percent / 100.0, 0.0, 1.0));
}

float StepCoherence(float value, bool up) {
  double v = value + (up ? 0.055 : -0.005);
  // Up from 0.50 gives 0.555, or 11.1 steps, hence 0.55; down gives 0.495, or 9.9 steps, hence
  // 0.45. The 1e-6 keeps a whole step from falling one lower through rounding error.
  v = std::floor(v / 0.05 + 1e-6) * 0.05;
  return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

CString OverlapText(float value) {
  CString text;
  // The small addition keeps the cast from dropping a percent: 0.29 as a float lies just under
  // 0.29 and would show as 28.
  text.Format("%d %%", static_cast<int>((value + 0.001) * 100.0));
  return text;
}

float ParseOverlap(const char* text) {
  const double percent = std::clamp(ParseNumber(text, 50.0), 0.1, 99.1);
  return static_cast<float>(percent * 0.01);
}

}  // namespace preset_text
