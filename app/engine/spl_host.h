// What the sound-level meter needs of the program: its settings, the clocks, the
// main frame's SPL readout, the timed LEQ measurement and the log files.
#pragma once

#include <cstdint>
#include <cstdio>

#include "analysis_settings.h"

struct LocalDateTime {
  int year, month, day, hour, minute, second;
};

class CSplHost {
 public:
  virtual ~CSplHost() = default;
  virtual const AnalysisSettings& Settings() = 0;
  virtual uint32_t TickCount() = 0;         // milliseconds
  virtual int64_t NowSeconds() = 0;         // calendar time in seconds
  virtual LocalDateTime LocalTime() = 0;    // local date and time of NowSeconds
  // True while the delay finder runs or a menu of the main frame is open: the
  // readout is then left alone.
  virtual bool SplDisplaySuppressed() = 0;
  virtual void ShowSplLabel(const char* text, bool blink) = 0;
  virtual void ShowSplValue(const char* text, bool blink) = 0;
  // The current timed measurement is an LEQ log and now lies within its window.
  virtual bool TimedLeqRunning() = 0;
  // Opens a log file for appending; null (errno set) when it cannot be opened.
  virtual FILE* OpenAppend(const char* path) = 0;
  // Tells the user something (a log that cannot be written). Called from
  // inside a frame's analysis: the notice is kept and its box opens once the
  // frame is done, never within it.
  virtual void ShowMessage(const char* text) = 0;
};
