// Spectrum logs read back by the LEQ report: the caption, the band centres and
// every logged line, with interim rows, a date window and every percentile.
#include "fuzz_input_file.h"
#include "leq_report.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string log = fuzzing::writeInputFile(data, size, ".txt");
  const std::string report = log + ".report";
  LeqReportOptions options;
  options.l10 = options.l50 = options.l90 = true;
  options.custom[0] = options.custom[1] = options.custom[2] = true;
  options.percent[0] = 0;
  options.percent[1] = 100;
  options.percent[2] = 33;
  options.interim = size % 2 == 0;
  options.window = size % 3 == 0;
  options.from = 0;
  options.to = 2000000000;
  writeLeqReport(log.c_str(), report.c_str(), options);
  std::remove(report.c_str());
  return 0;
}
