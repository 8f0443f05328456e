// The FFT sizes the analysis offers and how the lists show a size: as points
// ("8K"), as time constant and as frequency resolution at a rate.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

#include <vector>

namespace analysis_params {

constexpr LONG kFppo = 0xFFFF;  // fixed points per octave (24 per octave)

// The FFT sizes from 32768 (524288 for the delay locator) halving down to 128.
std::vector<LONG> FftSizes(bool locator);
// "%.0f ms" of size / rate, "%.1f Hz" of rate / size.
CString TimeConstantText(LONG size, LONG rate);
CString ResolutionText(LONG size, LONG rate);
// A size below 1024 as it is, else in K ("32K").
CString SizeKText(unsigned long size);
// The size a text of that form stands for ("32K": 32768); 0 for none.
LONG ParseSizeK(const char* text);

}  // namespace analysis_params
