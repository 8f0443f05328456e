// The sound-pressure level of the live input: frequency and time weighting,
// alarms, peak hold, the SPL log and the statistics of a timed LEQ log. The
// application owns one meter for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "average_state.h"
#include "level_statistics.h"
#include "spl_host.h"

class CSplMeter {
 public:
  explicit CSplMeter(CSplHost* host);

  // One analysed frame: power is the calibrated power spectrum (n bins) of the
  // selected channel at the given sample rate; clipped is that channel's clip flag.
  // instantaneous: the display shows unaveraged values.
  void UpdateSpl(const double* power, int n, double sampleRate, bool clipped, bool instantaneous);

  // Sets up the single-value record (depth 1, one bin) and restarts it.
  void NewAverage();
  void ResetAverage();

  // The input fell to the no-signal floor: the held peak starts again from
  // -10000 dB, so the next level is held whatever it is.
  void ResetPeakHold() { m_held = kNoPeak; }
  double HeldPeak() const { return m_held; }
  static constexpr double kNoPeak = -10000.0;

  // One analysed frame while no SPL calibration is in force: there is no
  // sound-pressure level, so no alarm stands, the reading is gone (HasReading
  // false) and the time weighting starts afresh with the next calibrated
  // frame. An enabled SPL log, and the LEQ log of a timed measurement, are
  // told to the user once per such stretch: they get no lines.
  void NoCalibration();
  bool HasReading() const { return m_hasReading; }

  double Spl() const { return m_spl; }
  double FrameLevel() const { return m_frameLevel; }
  bool ShortAlarm() const { return m_shortAlarm; }
  bool LongAlarm() const { return m_longAlarm; }
  // Both alarms off, their timers started afresh (the analyzer stopped).
  void ClearAlarms();

  // Timed LEQ statistics: the whole measurement and the current interval, the
  // interval's start (calendar seconds) and the header flag of the LEQ log. The
  // timed measurements arm, read and end them.
  LevelStatistics whole;
  LevelStatistics interval;
  int64_t intervalStart = 0;
  bool logHeader = true;

 private:
  void WriteSplLog(int64_t t, double spl);
  void UpdateLeq(int64_t t, double level);
  // Appends what `write` puts into the log file at path. A write that fails
  // (a full disk, a folder that is gone) is told to the user once, with its
  // cause, until a write to that log succeeds again. True when written.
  bool AppendToLog(const char* logName, const std::string& path, bool& failureTold,
                   const std::function<void(FILE*)>& write);

  CSplHost* m_host;
  AverageState m_record;
  double m_spl = 0.0;
  double m_frameLevel = 0.0;
  int64_t m_shortStart = 0, m_longStart = 0;
  bool m_shortAlarm = false, m_longAlarm = false;
  double m_held = -1.0e300;
  int64_t m_heldTime = 0;
  int64_t m_lastSplLog = 0;
  bool m_splLogFailureTold = false, m_leqLogFailureTold = false;
  bool m_hasReading = false;
  bool m_splLogUncalibratedTold = false, m_leqLogUncalibratedTold = false;
};

const char* timeWeightingName(int averaged);
const char* weightingName(int code);
// The head of a LEQ log: ";LEQ", the weighting and the columns' caption.
void writeLeqLogHeader(FILE* f, int splType);
