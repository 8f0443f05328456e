/*
 * Turns the power spectrum of each calibrated frame into one weighted level and carries it through
 * time weighting, alarms, peak hold, the logs and the readout, in that order. UpdateSpl runs this
 * path; NoCalibration takes its place while no calibration is in force and drops the reading, so
 * that the next calibrated frame starts afresh. Time weighting runs on the millisecond tick, while
 * alarms, peak hold and log intervals count calendar seconds. Both logs go through AppendToLog,
 * which tells a lasting failure once.
 */
#include "spl_meter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <readout_number.h>
#include <vector>

#include "weighting.h"

namespace {
constexpr int kTimeInst = 2;
}

const char* timeWeightingName(int averaged) {
  return averaged == 0 ? "Fast" : averaged == 1 ? "Slow" : "Inst";
}

const char* weightingName(int code) {
  return code == kWeightA ? "A weight" : code == kWeightC ? "C weight" : "Flat";
}

CSplMeter::CSplMeter(CSplHost* host) : m_host(host) { NewAverage(); }

void CSplMeter::NewAverage() {
  m_record.Allocate(1, 1);
  m_record.type = 1;
  m_record.resetFlag = 1;
  ResetAverage();
}

void CSplMeter::ResetAverage() { ClearAverage(&m_record); }

void CSplMeter::UpdateSpl(const double* power, int n, double sampleRate, bool clipped,
                          bool instantaneous) {
  const AnalysisSettings& s = m_host->Settings();
  // The state left by the previous frame, since the label and the clip notice are drawn before
  // this frame's level is known.
  const bool alarm = m_shortAlarm || m_longAlarm;
  const bool show = !m_host->SplDisplaySuppressed();
  if (show) {
    char label[64];
    std::snprintf(label, sizeof label, "SPL:  %s, %s", timeWeightingName(s.splAveraged),
                  weightingName(s.splType));
    m_host->ShowSplLabel(label, alarm);
    // A clipped frame leaves here or in the branch below, so averages, alarms, held peak and logs
    // stay as they were.
    if (clipped) {
      m_host->ShowSplValue("Clip", alarm);
      return;
    }
  } else if (clipped) {
    return;
  }
  if (n < 2) return;

  // The n bins span 0 to half the sample rate: 4096 bins at 48000 Hz are 24000 / 4096 = 5.86 Hz
  // apart.
  const double binWidth = (sampleRate / 2) / n;
  std::vector<double> mag;
  try {
    mag.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int i = 0; i < n; ++i) mag[i] = std::sqrt(power[i]);
  const double level = weightedLevel(mag.data(), s.splType, binWidth, n);
  m_frameLevel = level;

  double spl = level;
  // Fast and Slow average the power behind the dB value with time constants of 0.125 s and 1 s;
  // Inst passes the frame's level on and leaves the record untouched.
  if (s.splAveraged != kTimeInst) {
    AverageClock clock{m_host->TickCount(), instantaneous};
    averageBins(&spl, nullptr, nullptr, &m_record, 1, kAvgExpPowerOfDb,
                s.splAveraged == 0 ? 0.125f : 1.0f, clock);
  }
  m_spl = spl;
  m_hasReading = true;
  m_splLogUncalibratedTold = m_leqLogUncalibratedTold = false;

  const int64_t t = m_host->NowSeconds();
  if (spl >= s.alarmShortLevel) {
    if (m_shortStart == 0) m_shortStart = t;
  } else {
    m_shortStart = 0;
  }
  if (spl >= s.alarmLongLevel) {
    if (m_longStart == 0) m_longStart = t;
  } else {
    m_longStart = 0;
  }
  // The level is tested again because a stopped timer holds 0, and t - 0 would pass for a very
  // long time above the level.
  m_shortAlarm = spl >= s.alarmShortLevel && t - m_shortStart >= s.alarmShortTime;
  m_longAlarm = spl >= s.alarmLongLevel && t - m_longStart >= s.alarmLongTime;

  double shown = spl;
  if (s.peakHold) {
    // A lower level takes over once the held one is old enough: with a duration of 5, 90 dB held
    // at t = 100 gives way to 80 dB at t = 105.
    if (spl > m_held || t - m_heldTime >= s.peakDuration) {
      m_held = spl;
      m_heldTime = t;
    }
    shown = m_held;
  }

  if (s.splFileEnabled && t - m_lastSplLog >= s.splFileInterval / 1000) WriteSplLog(t, shown);
  // The LEQ statistics get the level before time weighting, whereas the SPL log gets the shown
  // value, held peak included.
  if (m_host->TimedLeqRunning()) UpdateLeq(t, level);

  if (show) {
    m_host->ShowSplValue(readout::Format("%.1f dB", shown).c_str(), m_shortAlarm || m_longAlarm);
  }
}

bool CSplMeter::AppendToLog(const char* logName, const std::string& path, bool& failureTold,
                            const std::function<void(FILE*)>& write) {
  errno = 0;
  FILE* f = m_host->OpenAppend(path.c_str());
  int error = f ? 0 : errno;
  if (f) {
    write(f);
    if (std::ferror(f)) error = errno ? errno : EIO;
    errno = 0;
    // Closing flushes buffered text, so a full disk may show up only here; an error already found
    // while writing is kept as the cause.
    if (std::fclose(f) != 0 && error == 0) error = errno ? errno : EIO;
  } else if (error == 0) {
    return false;  // no file named
  }
  if (error == 0) {
    failureTold = false;
    return true;
  }
  if (!failureTold) {
    failureTold = true;
    char text[1024];
    std::snprintf(text, sizeof text, "The %s \"%s\" could not be written: %s.", logName, path.c_str(),
                  std::strerror(error));
    m_host->ShowMessage(text);
  }
  return false;
}

void CSplMeter::WriteSplLog(int64_t t, double spl) {
  const AnalysisSettings& s = m_host->Settings();
  // Set before the attempt, so that a log that cannot be written is tried once per interval and
  // not on every frame.
  m_lastSplLog = t;
  AppendToLog("SPL log", s.splFilePath, m_splLogFailureTold, [&](FILE* f) {
    const LocalDateTime d = m_host->LocalTime();
    std::fprintf(f, "%.2hd/%.2hd/%.4hd\t%.2hd:%.2hd:%.2hd\t%.1f\t%s\t%s\n", short(d.month), short(d.day),
                 short(d.year), short(d.hour), short(d.minute), short(d.second), spl, timeWeightingName(s.splAveraged),
                 weightingName(s.splType));
  });
}

void CSplMeter::UpdateLeq(int64_t t, double level) {
  if (!whole.Ensure() || !interval.Ensure()) return;
  whole.Add(level);
  interval.Add(level);
  const AnalysisSettings& s = m_host->Settings();
  if (t - intervalStart < s.logTimePeriod) return;
  if (interval.count == 0) {
    intervalStart = t;
    return;
  }
  // A line sums up the whole measurement so far; the interval only decides when a line is due.
  const LevelSummary w = summarizeLevels(whole);
  const bool header = logHeader;
  const bool written = AppendToLog("LEQ log", s.logFilePath, m_leqLogFailureTold, [&](FILE* f) {
    if (header) writeLeqLogHeader(f, s.splType);
    const LocalDateTime d = m_host->LocalTime();
    std::fprintf(f, "%.2hd/%.2hd/%.4hd\t%.2hd:%.2hd:%.2hd\t%.1f\t%.1f\t%.1f\t%s\t%s\t%s\n",
                 short(d.month), short(d.day), short(d.year), short(d.hour), short(d.minute),
                 short(d.second), double(w.leq), w.lowest, w.highest, w.l10, w.l50, w.l90);
  });
  if (written) logHeader = false;  // a header that could not be written comes with the next line
  intervalStart = t;
  interval.Clear();
}

void writeLeqLogHeader(FILE* f, int splType) {
  const char* letter = splType == kWeightA ? "A" : splType == kWeightC ? "C" : "";
  std::fputs(";LEQ\n", f);
  std::fputs(splType == kWeightA   ? ";A Weight\n"
             : splType == kWeightC ? ";C Weight\n"
                                   : ";Flat (No Weight)\n",
             f);
  std::fprintf(f, ";Date_____\tTime____\tL%sEQ\tL%sMin\tL%sMax\tL%s10\tL%s50\tL%s90\n", letter, letter,
               letter, letter, letter, letter);
}

void CSplMeter::NoCalibration() {
  if (m_hasReading) {
    m_hasReading = false;
    ClearAlarms();
    ResetAverage();
    m_held = kNoPeak;
  }
  // One notice for the logs not yet told of this stretch, naming each of them.
  const AnalysisSettings& s = m_host->Settings();
  std::string logs;
  int count = 0;
  const auto add = [&](const char* logName, const std::string& path, bool& told) {
    if (told) return;
    told = true;
    logs += std::string(count++ ? " and the " : "The ") + logName + " \"" + path + "\"";
  };
  if (s.splFileEnabled) add("SPL log", s.splFilePath, m_splLogUncalibratedTold);
  if (m_host->TimedLeqRunning()) add("LEQ log", s.logFilePath, m_leqLogUncalibratedTold);
  if (count == 0) return;
  logs += count > 1 ? " are" : " is";
  m_host->ShowMessage((logs + " not written while the input is not calibrated for SPL.").c_str());
}

void CSplMeter::ClearAlarms() {
  m_shortAlarm = m_longAlarm = false;
  m_shortStart = m_longStart = 0;
}
