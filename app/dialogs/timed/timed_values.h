// The values of the timed-measurement settings and the rules that bring them
// into range, with the log file's estimated size.
#pragma once

#include <string>

struct TimedValues {
  int type = 1;        // 1 timed average, 2 LEQ log, 3 spectrum log
  int startMode = 0;   // 0 count down, 1 start at
  int resolution = 2;  // band resolution code 2..6 (1/1 .. 1/24 octave)
  int countDown = 1;
  int startTimeOfDay = 0;
  int period = 1;
  int duration = 60;
};

// Clamps the count-down, rounds a LEQ log's period and duration to whole
// minutes, keeps the period within 1 s .. 1 day and the duration within the
// period .. 7 days, and wraps the time of day.
void ValidateTimedValues(TimedValues& v);
// Rows of the log times bytes per row (54 for a LEQ log; 7 per band plus 12
// for a spectrum log at the FFT size), at least 1024 bytes.
long EstimatedLogSize(const TimedValues& v, int fftSize);
// "Estimated File Size:  %d KB" up to 1 MB, else "... %d MB".
std::string EstimatedSizeText(long bytes);
