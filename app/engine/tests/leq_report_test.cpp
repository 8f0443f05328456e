// The LEQ report over spectrum logs written as the timed spectrum log writes
// them: one band at 1 kHz, where the A and C weightings are 0 dB, so that the
// three overall levels equal the logged level.
#include "leq_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The folder is made once, on the first call, and shared by all tests in the process, so each test
// needs file names of its own. mkdtemp replaces the X characters in place, which is why the
// pattern is a writable array. The name is only appended; missing subfolders are not created.
std::string TempPath(const char* name) {
  static const std::string folder = [] {
    char pattern[] = "/tmp/leq_report_XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder + "/" + name;
}

// Goes through writeLogStamp itself, so the logs and the expected rows follow its format without
// this file spelling it out.
std::string Stamp(time_t t) {
  char* text = nullptr;
  size_t size = 0;
  FILE* memory = open_memstream(&text, &size);
  writeLogStamp(memory, t);
  // Closing comes first because open_memstream guarantees text and size only after a flush or
  // close. The buffer then belongs to the caller and is released with free.
  std::fclose(memory);
  std::string stamp(text, size);
  free(text);
  return stamp;
}

struct Row {
  time_t t;
  double level;
};

// Writes the two heading lines the report code expects and one band column. The stream closes on
// return, so the log is complete before a test reads it.
std::string WriteLog(const char* name, const std::vector<Row>& rows) {
  const std::string path = TempPath(name);
  std::ofstream out(path);
  out << ";Spectrum\n;Date_____\tTime____\t1000.0\n";
  for (const Row& r : rows) out << Stamp(r.t) << "\t" << r.level << "\n";
  return path;
}

// A file that cannot be opened yields an empty list, the same as an empty file.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// 12:00:00 local time on a fixed day.
time_t Noon() {
  struct tm local {};
  local.tm_year = 126;
  local.tm_mon = 5;
  local.tm_mday = 14;
  local.tm_hour = 12;
  // Lets mktime work out whether daylight saving applies; a fixed 0 would move the result by an
  // hour in zones that observe it on that day.
  local.tm_isdst = -1;
  return mktime(&local);
}

// Three groups of A, C and unweighted columns: average, minimum, maximum. Percentile columns
// follow these nine.
constexpr char kHeader[] = ";Date_____\tTime____\tLAEQ\tLCEQ\tLEQ\tLAMin\tLCMin\tLMin\tLAMax\tLCMax\tLMax";

TEST(LeqReport, CumulativeRowOfTheWholeLogAppended) {
  const time_t t0 = Noon();
  const std::string log = WriteLog("three.txt", {{t0, 60}, {t0 + 1, 70}, {t0 + 2, 80}});
  const std::string report = TempPath("three-report.txt");
  // The temporary stream closes at the end of the statement, so the line is on disk before the
  // report is appended after it.
  std::ofstream(report) << "earlier\n";
  // In energy terms the mean is (10^6 + 10^7 + 10^8) / 3 = 3.7 · 10^7, whereas a mean of the
  // decibel values would be 70.
  ASSERT_EQ(writeLeqReport(log.c_str(), report.c_str(), LeqReportOptions{}), LeqReportResult::kWritten);
  // The energy average of 60, 70 and 80 dB is 75.7 dB.
  const std::vector<std::string> expected = {
      "earlier", ";", ";Cumulative Values", kHeader,
      Stamp(t0 + 2) + "\t75.7\t75.7\t75.7\t60.0\t60.0\t60.0\t80.0\t80.0\t80.0"};
  EXPECT_EQ(Lines(report), expected);
}

TEST(LeqReport, PercentileColumnsAndTooFewRows) {
  const time_t t0 = Noon();
  std::vector<Row> rows;
  for (int i = 0; i < 100; ++i) rows.push_back({t0 + i, 50.0 + i * 0.5});
  const std::string log = WriteLog("hundred.txt", rows);
  const std::string single = WriteLog("single.txt", {{t0, 64}});
  LeqReportOptions o;
  o.l10 = true;
  o.custom[1] = true;
  o.percent[1] = 5;
  const std::string report = TempPath("percentiles.txt");
  ASSERT_EQ(writeLeqReport(log.c_str(), report.c_str(), o), LeqReportResult::kWritten);
  ASSERT_EQ(writeLeqReport(single.c_str(), report.c_str(), o), LeqReportResult::kWritten);
  const std::vector<std::string> lines = Lines(report);
  // Two reports of four lines each go to the same file: separator, title, headings and values.
  // That puts the value rows at indexes 3 and 7.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2], std::string(kHeader) + "\tLA10\tLC10\tL10\tLA05\tLC05\tL05");
  // L10 of 50 .. 99.5 dB: the level exceeded by a tenth of the rows.
  EXPECT_NE(lines[3].find("\t95.0\t95.0\t95.0\t"), std::string::npos) << lines[3];
  // One row is enough for average, minimum and maximum, but both percentile groups fall back to
  // asterisks.
  EXPECT_EQ(lines[7], Stamp(t0) + "\t64.0\t64.0\t64.0\t64.0\t64.0\t64.0\t64.0\t64.0\t64.0\t***\t***\t***\t***\t***\t***");
}

TEST(LeqReport, InterimRowsEveryInterval) {
  const time_t t0 = Noon();
  std::vector<Row> rows;
  for (int i = 0; i < 150; ++i) rows.push_back({t0 + i, 70});
  const std::string log = WriteLog("interim.txt", rows);
  LeqReportOptions o;
  o.interim = true;
  // With one row per second, an interval covers 60 rows and is stamped with its last one: t0 + 59,
  // then t0 + 119. With interim rows the headings come first and are not repeated above the
  // cumulative row.
  o.interval = 60;
  const std::string report = TempPath("interim-report.txt");
  ASSERT_EQ(writeLeqReport(log.c_str(), report.c_str(), o), LeqReportResult::kWritten);
  const std::string level = "\t70.0\t70.0\t70.0\t70.0\t70.0\t70.0\t70.0\t70.0\t70.0";
  // The last 30 rows close no interval of their own.
  const std::vector<std::string> expected = {kHeader, Stamp(t0 + 59) + level, Stamp(t0 + 119) + level, ";",
                                             ";Cumulative Values", Stamp(t0 + 149) + level};
  EXPECT_EQ(Lines(report), expected);

  // A selection shorter than the interval still gets its one interval row.
  std::vector<Row> shortRows;
  // The 31 rows span 30 seconds, half an interval, so the interval row and the cumulative row
  // carry the same stamp and levels.
  for (int i = 0; i <= 30; ++i) shortRows.push_back({t0 + i, 70});
  const std::string shortLog = WriteLog("short.txt", shortRows);
  const std::string shortReport = TempPath("short-report.txt");
  ASSERT_EQ(writeLeqReport(shortLog.c_str(), shortReport.c_str(), o), LeqReportResult::kWritten);
  const std::vector<std::string> shortExpected = {kHeader, Stamp(t0 + 30) + level, ";", ";Cumulative Values",
                                                  Stamp(t0 + 30) + level};
  EXPECT_EQ(Lines(shortReport), shortExpected);
}

TEST(LeqReport, WindowIsInclusiveAndOddLinesAreSkipped) {
  const time_t t0 = Noon();
  const std::string log = TempPath("odd.txt");
  std::ofstream(log) << ";Spectrum\n;Date_____\tTime____\t1000.0\n"
                     << Stamp(t0) << "\t60\n"
                     << "not a date\t70\n"
                     << Stamp(t0 + 1) << "\t70\t71\n"  // a value too many
                     << Stamp(t0 + 2) << "\t80\n"
                     << Stamp(t0 + 3) << "\t90\n";
  LeqReportOptions o;
  o.window = true;
  o.from = t0;
  // The rows at t0 and t0 + 2 sit exactly on the limits and both count, giving the minimum of 60
  // and maximum of 80 checked below. The 90 dB row one second later must not raise the maximum.
  o.to = t0 + 2;
  const std::string report = TempPath("odd-report.txt");
  ASSERT_EQ(writeLeqReport(log.c_str(), report.c_str(), o), LeqReportResult::kWritten);
  const std::vector<std::string> lines = Lines(report);
  ASSERT_EQ(lines.size(), 4u);
  // The stamp fills the first 19 characters, and the row carries the time of the last accepted
  // line, not of the last line in the log.
  EXPECT_EQ(lines[3].substr(0, 19), Stamp(t0 + 2));
  EXPECT_NE(lines[3].find("\t60.0\t60.0\t60.0\t80.0\t80.0\t80.0"), std::string::npos) << lines[3];

  o.from = o.to = t0 + 10;  // nothing inside: nothing written
  const std::string empty = TempPath("empty-report.txt");
  EXPECT_EQ(writeLeqReport(log.c_str(), empty.c_str(), o), LeqReportResult::kNothingAccepted);
  EXPECT_TRUE(Lines(empty).empty());
}

TEST(LeqReport, WhatIsNotASpectrumLogIsRefusedBeforeTheReportIsTouched) {
  std::string manyBands = ";Spectrum\n;Date_____\tTime____";
  // Builds a heading that is well formed apart from its 513 band columns, which are too many to
  // accept.
  for (int i = 0; i < 513; ++i) manyBands += "\t" + std::to_string(20 + i);
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"leq.txt", ";LEQ\n;Date_____\tTime____\tLEQ\n"},
      {"caption.txt", ";Spectrum\n;Date\tTime\t1000.0\n"},
      {"empty.txt", ""},
      {"long.txt", ";Spectrum\n;Date_____\tTime____" + std::string(5000, '\t') + "\n"},
      {"bands.txt", manyBands + "\n"},
  };
  const std::string report = TempPath("never.txt");
  for (const auto& c : cases) {
    const std::string log = TempPath(c.name);
    std::ofstream(log) << c.text;
    EXPECT_EQ(writeLeqReport(log.c_str(), report.c_str(), LeqReportOptions{}), LeqReportResult::kNotSpectrumLog)
        << c.name;
  }
  // All the refused logs were given this one report path, so a single check shows that none of
  // them created the file.
  EXPECT_NE(access(report.c_str(), F_OK), 0);
  EXPECT_EQ(writeLeqReport(TempPath("missing.txt").c_str(), report.c_str(), LeqReportOptions{}),
            LeqReportResult::kCannotOpenLog);
  // The log has to be valid here so that the missing folder in the report path is the only thing
  // that can fail.
  const std::string log = WriteLog("fine.txt", {{Noon(), 60}});
  EXPECT_EQ(writeLeqReport(log.c_str(), TempPath("no/such/folder.txt").c_str(), LeqReportOptions{}),
            LeqReportResult::kCannotOpenReport);
}

}  // namespace
