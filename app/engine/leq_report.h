// The LEQ report over a spectrum log: the A-, C- and unweighted overall level
// of every logged spectrum, their energy averages, extremes and percentile
// levels, per interval when asked and always over the whole selection,
// appended to a report file.
#pragma once

#include <cstdio>
#include <ctime>

struct LeqReportOptions {
  bool l10 = false, l50 = false, l90 = false;
  bool custom[3] = {false, false, false};
  int percent[3] = {25, 75, 95};
  bool interim = false;
  int interval = 60;  // seconds
  bool window = false;  // only lines with from <= t <= to
  time_t from = 0, to = 0;
};

enum class LeqReportResult {
  kWritten,           // at least one line was reported
  kNothingAccepted,   // a valid log without a line inside the selection: nothing written
  kCannotOpenLog,
  kNotSpectrumLog,    // the first two lines are not a spectrum log's, or more than 512 bands
  kCannotOpenReport,
  kNoMemory,
};

// The most band centres a spectrum log may have.
constexpr int kMaxLogBands = 512;

// Reads the spectrum log and appends the report. The report file is opened
// only once the log has shown itself to be a spectrum log.
LeqReportResult writeLeqReport(const char* logPath, const char* reportPath, const LeqReportOptions& options);

// "%.2hd/%.2hd/%.4hd\t%.2hd:%.2hd:%.2hd": month, day, year, hour, minute and
// second of t in local time, as the logs and reports stamp their lines.
void writeLogStamp(FILE* file, time_t t);
