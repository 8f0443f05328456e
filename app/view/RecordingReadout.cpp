/*
 * Formats a recording's whole seconds and data size from its frame count.
 */
#include "RecordingReadout.h"

#include <cstdio>

std::string RecordingSizeText(long long frames, int sampleRate, bool stereo, int pcmBits) {
  constexpr double kMegabyte = 1048576.0;
  const long long seconds = sampleRate > 0 ? frames / sampleRate : 0;
  // Bits round up to whole bytes: a 20-bit stereo frame counts 2 * 3 = 6 bytes.
  const double bytes = (stereo ? 2.0 : 1.0) * ((pcmBits + 7) / 8) * static_cast<double>(frames);
  char text[64];
  if (bytes > kMegabyte)
    std::snprintf(text, sizeof text, " (%lld sec. %0.1f MB) ", seconds, bytes / kMegabyte);
  else
    std::snprintf(text, sizeof text, " (%lld sec. %0.1f KB) ", seconds, bytes / 1024.0);
  return text;
}
