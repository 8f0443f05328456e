/*
 * Corrects timed-measurement settings in place and derives the log's size, and the text that shows
 * it, from them. The size uses the period and duration as they stand, so validating first gives
 * the estimate for the corrected values.
 */
#include "timed_values.h"

#include "time_fields.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr int kDay = 86400, kWeek = 604800;

// Half a minute rounds up: 90 s gives 120 / 60 * 60 = 120, 89 s gives 60.
int WholeMinutes(int seconds) { return (seconds + 30) / 60 * 60; }
}  // namespace

void ValidateTimedValues(TimedValues& v) {
  v.countDown = std::clamp(v.countDown, 0, kDay);
  if (v.type == 2) {
    v.period = std::max(WholeMinutes(v.period), 60);
    v.duration = WholeMinutes(v.duration);
  } else {
    v.period = std::max(v.period, 1);
  }
  v.period = std::min(v.period, kDay);
  // The period has to be final by now, because it is the duration's lower bound.
  v.duration = std::min(std::max(v.duration, v.period), kWeek);
  v.startTimeOfDay = WrapTimeOfDay(v.startTimeOfDay);
}

long EstimatedLogSize(const TimedValues& v, int fftSize) {
  const long rows = v.duration / std::max(v.period, 1) + 1;
  long perRow = 54;
  if (v.type != 2) {
    static const int kBandsPerOctave[] = {1, 3, 6, 12, 24};
    int octaves = 0;
    // Counts the halvings down to 1: an FFT size of 8192 starts at 4096 and gives 12 octaves.
    for (int half = fftSize / 2; half > 1; half /= 2) ++octaves;
    const int b = kBandsPerOctave[std::clamp(v.resolution, 2, 6) - 2];
    perRow = static_cast<long>(octaves) * b * 7 + 12;
  }
  return std::max(rows * perRow, 1024L);
}

std::string EstimatedSizeText(long bytes) {
  char text[64];
  if (bytes <= 1048576)
    std::snprintf(text, sizeof text, "Estimated File Size:  %d KB", static_cast<int>(bytes / 1024));
  else
    std::snprintf(text, sizeof text, "Estimated File Size:  %d MB", static_cast<int>(bytes / 1048576));
  return text;
}
