/*
 * Reduces a spectrum log to rows of weighted levels. writeLeqReport checks the two caption lines,
 * then turns each accepted line into an A, a C and a flat level and adds them to two Spans, one
 * for the running interval and one for the whole selection. ReportWriter prints a Span as one
 * tab-separated row. Both Spans must have passed Ensure before a level is added, because Add
 * writes straight into the histogram memory.
 */
#include "leq_report.h"

#include "level_statistics.h"
#include "weighting.h"

#include <win32/crt.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kLineSize = 4096;
constexpr size_t kStampLength = 19;  // ";Date_____\tTime____" and "MM/DD/YYYY\tHH:MM:SS"
constexpr char kLogCaption[] = ";Date_____\tTime____";

struct FileCloser {
  void operator()(FILE* file) const {
    if (file) std::fclose(file);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// One line into buffer; false at the end of the file or for a line that
// fills the buffer (4095 characters or more).
bool ReadLine(FILE* file, char* buffer) {
  if (!std::fgets(buffer, kLineSize, file)) return false;
  // A length of 4095 means fgets may have stopped in the middle of a line. The loop in
  // writeLeqReport ends at such a line as it does at the end of the file.
  return std::strlen(buffer) < kLineSize - 1;
}

// The numbers in the tab-separated fields from the 20th character on; at most
// `limit` are stored, the count of all that were read is returned.
// stopAtBadField: the list ends at the first field that does not read.
int ReadFields(const char* line, double* values, int limit, bool stopAtBadField) {
  if (std::strlen(line) < kStampLength) return 0;
  int count = 0;
  // The search starts behind the stamp, so the tab between date and time is not taken for a field.
  // In "MM/DD/YYYY\tHH:MM:SS\t61.5" the first tab found is the one at index 19.
  for (const char* p = std::strchr(line + kStampLength, '\t'); p; p = std::strchr(p + 1, '\t')) {
    char* end = nullptr;
    const double value = std::strtod(p + 1, &end);
    if (end == p + 1) {
      if (stopAtBadField) break;
      continue;
    }
    // Counting goes on past the limit so that the caller can tell a list that is too long from one
    // that just fits: 513 fields with a limit of 512 return 513, with values[511] the last one
    // stored.
    if (count < limit) values[count] = value;
    ++count;
  }
  return count;
}

// The statistics of one weighting (A, C, flat) over a span of lines.
struct Span {
  LevelStatistics level[3];
  bool Ensure() { return level[0].Ensure() && level[1].Ensure() && level[2].Ensure(); }
  void Clear() {
    for (LevelStatistics& s : level) s.Clear();
  }
  // A line adds one level to each of the three sets, so the count of the first holds for all.
  uint32_t Count() const { return level[0].count; }
};

class ReportWriter {
public:
  ReportWriter(FILE* out, const LeqReportOptions& o) : out(out), o(o) {}

  void Header() {
    // Interval rows and the cumulative row both ask for the caption; the flag lets it out once per
    // writer.
    if (headerWritten) return;
    headerWritten = true;
    std::fputs(";Date_____\tTime____\tLAEQ\tLCEQ\tLEQ\tLAMin\tLCMin\tLMin\tLAMax\tLCMax\tLMax", out);
    if (o.l10) std::fputs("\tLA10\tLC10\tL10", out);
    if (o.l50) std::fputs("\tLA50\tLC50\tL50", out);
    if (o.l90) std::fputs("\tLA90\tLC90\tL90", out);
    for (int k = 0; k < 3; ++k)
      if (o.custom[k]) {
        // The precision pads to two digits: 5 gives the captions LA05, LC05 and L05.
        const short p = static_cast<short>(o.percent[k]);
        std::fprintf(out, "\tLA%.2hd\tLC%.2hd\tL%.2hd", p, p, p);
      }
    std::fputs("\n", out);
  }

  // The span must hold at least one level, since averageToDb divides by the count. The callers
  // test Count() first.
  void Row(time_t stamp, const Span& span) {
    writeLogStamp(out, stamp);
    const uint32_t n = span.Count();
    float leq[3];
    double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    for (int w = 0; w < 3; ++w) {
      averageToDb(span.level[w].sum, n, &leq[w]);
      levelHistogramRange(span.level[w].hist.data(), &low[w], &high[w]);
    }
    std::fprintf(out, "\t%.1f\t%.1f\t%.1f", static_cast<double>(leq[0]), static_cast<double>(leq[1]),
                 static_cast<double>(leq[2]));
    std::fprintf(out, "\t%.1f\t%.1f\t%.1f", low[0], low[1], low[2]);
    std::fprintf(out, "\t%.1f\t%.1f\t%.1f", high[0], high[1], high[2]);
    // The order here must match the captions in Header, or values end up under the wrong column.
    const bool on[6] = {o.l10, o.l50, o.l90, o.custom[0], o.custom[1], o.custom[2]};
    const int percent[6] = {10, 50, 90, o.percent[0], o.percent[1], o.percent[2]};
    for (int k = 0; k < 6; ++k) {
      if (!on[k]) continue;
      char text[3][16];
      for (int w = 0; w < 3; ++w) levelPercentile(span.level[w].hist.data(), n, percent[k], text[w]);
      std::fprintf(out, "\t%s\t%s\t%s", text[0], text[1], text[2]);
    }
    std::fputs("\n", out);
  }

private:
  FILE* out;
  const LeqReportOptions& o;
  bool headerWritten = false;
};

}  // namespace

void writeLogStamp(FILE* file, time_t t) {
  struct tm local {};
  localtime_r(&t, &local);
  // struct tm counts months from 0 and years from 1900, so tm_mon 2 and tm_year 124 are written as
  // 03 and 2024.
  std::fprintf(file, "%.2hd/%.2hd/%.4hd\t%.2hd:%.2hd:%.2hd", static_cast<short>(local.tm_mon + 1),
               static_cast<short>(local.tm_mday), static_cast<short>(local.tm_year + 1900),
               static_cast<short>(local.tm_hour), static_cast<short>(local.tm_min), static_cast<short>(local.tm_sec));
}

LeqReportResult writeLeqReport(const char* logPath, const char* reportPath, const LeqReportOptions& o) {
  File log(w32_fopen(logPath, "r"));
  if (!log) return LeqReportResult::kCannotOpenLog;

  // The log's caption: ";Spectrum", then the stamp caption and the band centres.
  char line[kLineSize];
  if (!ReadLine(log.get(), line)) return LeqReportResult::kNotSpectrumLog;
  if (std::strcmp(line, ";Spectrum\n") != 0 && std::strcmp(line, ";Spectrum\r\n") != 0)
    return LeqReportResult::kNotSpectrumLog;
  if (!ReadLine(log.get(), line) || std::strncmp(line, kLogCaption, kStampLength) != 0)
    return LeqReportResult::kNotSpectrumLog;
  double centres[kMaxLogBands];
  const int bands = ReadFields(line, centres, kMaxLogBands, true);
  if (bands > kMaxLogBands) return LeqReportResult::kNotSpectrumLog;

  auto interval = std::make_unique<Span>();
  auto whole = std::make_unique<Span>();
  // A span takes three histograms of 50000 four-byte counters, 600,000 bytes. Allocating them
  // before the report is opened means that no report file is created when memory runs out.
  if (!interval->Ensure() || !whole->Ensure()) return LeqReportResult::kNoMemory;

  File report(w32_fopen(reportPath, "a"));
  if (!report) return LeqReportResult::kCannotOpenReport;
  ReportWriter writer(report.get(), o);

  bool started = false;
  time_t intervalStart = 0, lastTime = 0, lastInterimStamp = 0;
  double values[kMaxLogBands + 1];
  while (ReadLine(log.get(), line)) {
    struct tm local {};
    if (std::sscanf(line, "%d/%d/%d\t%d:%d:%d", &local.tm_mon, &local.tm_mday, &local.tm_year, &local.tm_hour,
                    &local.tm_min, &local.tm_sec) != 6)
      continue;
    local.tm_mon -= 1;
    local.tm_year -= 1900;
    // With -1 mktime works out from the date whether daylight saving time holds; 0 could move
    // summer stamps by an hour.
    local.tm_isdst = -1;
    const time_t t = mktime(&local);
    if (o.window && (t < o.from || t > o.to)) continue;
    if (!started) {
      started = true;
      intervalStart = t;
    }
    // Lines with more or fewer numbers than the caption has centres are dropped, so values and
    // centres pair up in the weighting.
    if (ReadFields(line, values, kMaxLogBands + 1, false) != bands) continue;
    const double levels[3] = {weightedBandLevel(values, kWeightA, centres, bands),
                              weightedBandLevel(values, kWeightC, centres, bands),
                              weightedBandLevel(values, kWeightFlat, centres, bands)};
    // Tested before the new levels are added, so the line that reaches the boundary belongs to the
    // next interval. With an interval of 60 and lines at 0, 20, 40 and 60 seconds, the line at 60
    // writes the row of the first three, stamped 40.
    if (o.interim && interval->Count() > 0 && t - intervalStart >= o.interval) {
      writer.Header();
      writer.Row(lastTime, *interval);
      interval->Clear();
      // Moves by one interval and not to t, which keeps the boundaries on a fixed grid: from start
      // 0, a line at 63 makes the new start 60.
      intervalStart += o.interval;
      lastInterimStamp = lastTime;
    }
    for (int w = 0; w < 3; ++w) {
      interval->level[w].Add(levels[w]);
      whole->level[w].Add(levels[w]);
    }
    lastTime = t;
  }
  // The open interval gets a row if its last line lies at least one interval after the last
  // interim stamp: after a stamp of 40, a last line at 100 qualifies and one at 80 does not.
  // Without an earlier row the stamp is still 0, so a present-day log shorter than one interval
  // gets its row.
  if (o.interim && interval->Count() > 0 && lastTime - lastInterimStamp >= o.interval) {
    writer.Header();
    writer.Row(lastTime, *interval);
  }
  if (whole->Count() == 0) return LeqReportResult::kNothingAccepted;
  std::fputs(";\n;Cumulative Values\n", report.get());
  writer.Header();
  writer.Row(lastTime, *whole);
  return LeqReportResult::kWritten;
}
