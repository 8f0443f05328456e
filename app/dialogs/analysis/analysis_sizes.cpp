/*
 * Lists the FFT sizes by repeated halving and formats them for display; a rate or size of zero or
 * less gives a zero text instead of a division by zero.
 */
#include "analysis_sizes.h"

#include <cstdlib>
#include <cstring>

namespace analysis_params {

std::vector<LONG> FftSizes(bool locator) {
  std::vector<LONG> sizes;
  for (LONG size = locator ? 524288 : 32768; size >= 128; size /= 2) sizes.push_back(size);
  return sizes;
}

CString TimeConstantText(LONG size, LONG rate) {
  CString text;
  // 8192 points at 48000 Hz show as "171 ms"; ResolutionText gives "5.9 Hz" for the same pair.
  text.Format("%.0f ms", rate > 0 ? static_cast<double>(size) / rate * 1000.0 : 0.0);
  return text;
}

CString ResolutionText(LONG size, LONG rate) {
  CString text;
  text.Format("%.1f Hz", size > 0 ? static_cast<double>(rate) / size : 0.0);
  return text;
}

CString SizeKText(unsigned long size) {
  CString text;
  if (size < 1024)
    text.Format("%lu", size);
  else
    text.Format("%luK", size / 1024);
  return text;
}

LONG ParseSizeK(const char* text) {
  if (!text) return 0;
  const LONG value = static_cast<LONG>(std::atol(text));
  // atol stops at the first non-digit, so the K is looked for separately.
  return std::strchr(text, 'K') ? value * 1024 : value;
}

}  // namespace analysis_params
