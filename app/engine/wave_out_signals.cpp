// CWaveOut: the test signals in looping buffers, and their new levels.
#include <win32/crt.h>

#include <new>
#include <vector>

#include "engine_log.h"
#include "generator_signals.h"
#include "wave_out.h"

namespace {

// Factor on the peaks kept for display, about 1/√2: a sine's peak turns into its RMS value, so
// 10000 is stored as 7071.
constexpr double kPeakShown = 0.7071;

bool isNoise(int type) { return type == CWaveOut::kTypePinkNoise || type == CWaveOut::kTypeRedNoise; }
bool isSweep(int type) { return type == CWaveOut::kTypePinkSweep || type == CWaveOut::kTypeRedSweep; }
bool isPink(int type) { return type == CWaveOut::kTypePinkNoise || type == CWaveOut::kTypePinkSweep; }

}  // namespace

int CWaveOut::openPinkNoise(HWND window, const AudioFormat* format, float level) {
  return openSyncNoise(window, format, level, kPinkNoisePeriod, 1);
}

int CWaveOut::openSyncNoise(HWND window, const AudioFormat* format, float level, long period, int pink) {
  if (!window) return 0;
  // Level and period are stored before openSignal, because generate reads m_level while openSignal
  // is still running.
  m_level = level;
  m_period = period;
  return openSignal(window, format, period, pink ? kTypePinkNoise : kTypeRedNoise, "CWaveOut::openSyncNoise");
}

int CWaveOut::openSyncSweep(HWND window, const AudioFormat* format, float level, long period, int pink) {
  if (!window) return 0;
  m_level = level;
  m_period = period;
  return openSignal(window, format, period, pink ? kTypePinkSweep : kTypeRedSweep, "CWaveOut::openSyncSweep");
}

int CWaveOut::openTone(HWND window, const AudioFormat* format, double frequency, double level) {
  if (!window) return 0;
  m_f1 = frequency;
  m_L1 = level;
  // The buffer lasts one second, so a tone of whole hertz ends on a full cycle and the loop has no
  // step: 1000 Hz at 48000 frames per second is 1000 cycles of 48 frames.
  return openSignal(window, format, long(format->SampleRate()), kTypeTone, "CWaveOut::openTone");
}

int CWaveOut::openDistortion(HWND window, const AudioFormat* format, const double frequencies[2],
                             const double levels[2]) {
  if (!window) return 0;
  m_f1 = frequencies[0];
  m_f2 = frequencies[1];
  m_L1 = levels[0];
  m_L2 = levels[1];
  return openSignal(window, format, long(format->SampleRate()), kTypeTwoTone, "CWaveOut::openDistortion");
}

// One buffer of `frames` frames that the driver loops, built by type.
int CWaveOut::openSignal(HWND window, const AudioFormat* format, long frames, int type, const char* name) {
  // The previous signal goes first, so an open that fails further down does not bring it back.
  freeBuffers();
  m_format = *format;
  const int blockAlign = m_format.BlockAlign();
  // Noise and sweep accept just the lengths that isPeriodicLength allows. The tones take any
  // positive length, since theirs follows from the sample rate.
  const bool periodic = isNoise(type) || isSweep(type);
  if (blockAlign <= 0 || frames <= 0 || (periodic && !isPeriodicLength(frames))) {
    KA_LOG(kLogError, "%s, error\n", name);
    return 0;
  }
  WaveOutBuffer* b = allocBuffer(DWORD(frames) * DWORD(blockAlign));
  if (!b) {
    KA_LOG(kLogError, "%s, out of memory:  (%d)\n", name, 0);
    KA_LOG(kLogError, "%s, error\n", name);
    freeBuffers();
    return 0;
  }
  // Both flags on one header make this single buffer the whole loop. With 65535 loops a one-second
  // tone runs for about 18 hours before the driver returns the buffer.
  b->header->dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
  b->header->dwLoops = kDriverLoops;
  b->endOfPass = 1;
  b->length = DWORD(frames) * DWORD(blockAlign);
  // Type and length must be set before generate: it chooses the signal by m_type and works out the
  // frame count from length.
  m_type = type;
  if (!generate(b)) {
    KA_LOG(kLogError, "%s, error\n", name);
    // The buffer is not in the list yet, so it is freed directly.
    freeBuffer(b);
    return 0;
  }
  // Appended only after its samples are built, so the list never receives a signal buffer without
  // content.
  append(b);
  KA_LOG(kLogTrace, "%s: Buf = %lx, Len = %ld levelL=%d levelR=%d\n", name, (unsigned long)(uintptr_t)b->data,
         long(b->length), b->peakLeft, b->peakRight);
  m_window = window;
  return 1;
}

// Builds the samples of one signal buffer by its type; 0 when out of memory.
int CWaveOut::generate(WaveOutBuffer* buffer) {
  const int blockAlign = m_format.BlockAlign();
  // The inverse of the length set in openSignal: 192000 bytes at 4 bytes a frame give 48000
  // frames.
  const long frames = long(buffer->length / DWORD(blockAlign));
  // Formats that leave the valid bits at 0 use the container size instead.
  const int bits = m_format.ValidBits() ? m_format.ValidBits() : m_format.ContainerBits();
  std::vector<double> x;
  try {
    x.resize(size_t(frames));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const double rate = m_format.SampleRate();
  if (isNoise(m_type)) {
    // A new order of the phases at every build.
    const uint32_t seed = uint32_t(w32_time(nullptr));
    if (!buildPeriodicNoise(x.data(), int(frames), isPink(m_type), generatorAmplitude(m_level, bits), seed)) return 0;
  } else if (isSweep(m_type)) {
    if (!buildPeriodicSweep(x.data(), int(frames), isPink(m_type), generatorAmplitude(m_level, bits))) return 0;
  } else if (m_type == kTypeTone) {
    buildTone(x.data(), int(frames), rate, m_f1, generatorAmplitude(m_L1, bits));
  } else if (m_type == kTypeTwoTone) {
    buildTwoTone(x.data(), int(frames), rate, m_f1, generatorAmplitude(m_L1, bits), m_f2,
                 generatorAmplitude(m_L2, bits));
  } else {
    return 1;  // other buffers keep their samples
  }
  // A peak at or above full scale is held at the end of the code range
  // instead of wrapping to the opposite sign.
  saturateToCodeRange(x.data(), int(frames), bits);
  // The same samples are passed for both channels, so left and right carry an identical signal.
  doublesToPcm(buffer->data, x.data(), x.data(), int(frames), &m_format);
  const int32_t noOffset[2] = {0, 0};
  // Peaks are taken from the finished PCM data, after saturation, and so describe what is really
  // played.
  pcmPeaks(buffer->data, &buffer->peakLeft, &buffer->peakRight, int(frames), &m_format, noOffset);
  buffer->peakLeft = int32_t(buffer->peakLeft * kPeakShown);
  buffer->peakRight = int32_t(buffer->peakRight * kPeakShown);
  return 1;
}

// Rewrites the samples at the same address and length, so the header the driver holds stays valid
// while it loops. When generate runs out of memory it returns before touching the buffer, and the
// old signal goes on. File buffers are skipped because their samples come from the file.
void CWaveOut::regenerate() {
  for (WaveOutBuffer* b = m_head; b; b = b->next)
    if (m_type != kTypeFile) generate(b);
}

// Only noise and sweep are built from m_level; a tone buffer is rebuilt with its own unchanged
// levels.
void CWaveOut::setLevel(float level) {
  m_level = level;
  regenerate();
}

// All four values are stored before the single rebuild, so a two-tone buffer never mixes old and
// new settings. Both arrays need two entries even when one tone plays.
void CWaveOut::setTones(const double frequencies[2], const double levels[2]) {
  m_f1 = frequencies[0];
  m_f2 = frequencies[1];
  m_L1 = levels[0];
  m_L2 = levels[1];
  m_level = 0;
  regenerate();
}
