/*
 * Measures how one channel of a stereo recording responds to the other by dividing their spectra,
 * and handles the impulse that results. computeImpulseResponse passes overlapping frames through
 * one byte buffer, tapers and filters them if asked, divides and inverts each, and averages the
 * results into sample codes with a time axis. The display, peak and value functions work on those
 * arrays. saveImpulseWave stores the values as mono PCM, and probeStoredImpulse finds the length
 * that readStoredImpulse needs to load them.
 */
#include "impulse_response.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include <win32/crt.h>

#include "cfft.h"
#include "data_window.h"
#include "divide_complex.h"
#include "engine_log.h"
#include "pcm_format.h"
#include "safe_log.h"
#include "wave_file.h"
#include "wave_reader.h"

namespace {

bool isPowerOfTwo(long n) { return n > 0 && (n & (n - 1)) == 0; }

// The log line of a recording the locator cannot use, by what the reader found.
void logOpenFailure(const char* who, const char* path, WaveReadStatus status) {
  switch (status) {
    case WaveReadStatus::kCannotOpen: KA_LOG(kLogError, "doc::%s, error opening file=\"%s\"\n", who, path); break;
    case WaveReadStatus::kNoFirstChunk: KA_LOG(kLogError, "%s: mmioDescend failed\n", who); break;
    case WaveReadStatus::kNotWave: KA_LOG(kLogError, "%s: not a wave file\n", who); break;
    case WaveReadStatus::kNoFormat: KA_LOG(kLogError, "%s: mmioDescend2 failed\n", who); break;
    case WaveReadStatus::kFormatTooSmall: KA_LOG(kLogError, "%s: Format chunk too small\n", who); break;
    case WaveReadStatus::kFormatUnreadable: KA_LOG(kLogError, "%s: mmioRead failed\n", who); break;
    case WaveReadStatus::kNoData:
    case WaveReadStatus::kDataBeyondEnd: KA_LOG(kLogError, "%s: mmioDescend3  failed\n", who); break;
    default: KA_LOG(kLogError, "%s: bad format\n", who); break;
  }
}

// Divides X by Y bin by bin in the packed layout, into x. A vanishing bin of
// Y is replaced by the mean of its neighbours.
void divideSpectra(double* x, const double* y, long n) {
  // The packed layout holds bin 0 at index 0, the real and imaginary parts of bin k at 2k - 1 and
  // 2k, and bin n/2 at n - 1. With n = 8, bin 3 lies at 5 and 6 and bin 4 at 7.
  const long half = n / 2;
  auto re = [&](const double* a, long k) { return k == 0 ? a[0] : k == half ? a[n - 1] : a[2 * k - 1]; };
  auto im = [&](const double* a, long k) { return k == 0 || k == half ? 0.0 : a[2 * k]; };
  for (long k = 0; k <= half; ++k) {
    // An end bin has one neighbour, which serves as both. Neighbours are read from y, which stays
    // intact, so x can be overwritten on the way.
    const long lo = k == 0 ? 1 : k - 1;
    const long hi = k == half ? half - 1 : k + 1;
    double r, i;
    divideComplex(re(x, k), im(x, k), re(y, k), im(y, k), re(y, lo), im(y, lo), re(y, hi), im(y, hi), &r, &i);
    if (k == 0) {
      x[0] = r;
    } else if (k == half) {
      x[n - 1] = r;
    } else {
      x[2 * k - 1] = r;
      x[2 * k] = i;
    }
  }
}

}  // namespace

long delayInSamples(long rate, double ms) { return long(std::floor(rate * ms / 1000.0 + 0.5)); }

// For 4 frames of 32768 at overlap 0.5, without slide or delay, this is 3 × 16384 + 32768 = 81920.
// Slide and delay are added in full, so the largest shift in computeImpulseResponse still leaves
// room for every frame.
long impulseRecordLength(const LocatorParams& p) {
  const long overlap = long(p.overlap * p.fftSize);
  return p.slide + (p.frames - 1) * (p.fftSize - overlap) + p.fftSize + std::max(0L, delayInSamples(p.rate, p.fileDelayMs));
}

bool locatorParamsUsable(const LocatorParams& p) {
  if (!isPowerOfTwo(p.fftSize) || p.fftSize < 128 || p.fftSize > (1L << 20)) return false;
  // Written as !(x >= 0), the test rejects a NaN overlap too. An overlap of a whole frame is
  // refused because later frames would read nothing new.
  if (p.frames < 1 || p.frames > 100 || !(p.overlap >= 0.0) || long(p.overlap * p.fftSize) >= p.fftSize) return false;
  if (p.slide < 0 || p.slide > p.fftSize || p.rate <= 0 || p.rate > long(kWaveMaxRate)) return false;
  const long delay = delayInSamples(p.rate, p.fileDelayMs);
  // The depth must give a code above 2 because computeImpulseResponse scales by the full-scale
  // code less 2.
  return delay >= 0 && delay <= 10L * p.rate && fullScaleCode(p.bits) > 2;
}

void filterFrame(const std::vector<double>& h, double* x, double* work, int n) {
  const int taps = int(h.size());
  const int c = (taps + 1) / 2 - 1;
  for (int i = 0; i < n; ++i) {
    double sum = 0;
    // The limits keep i + c - k within 0 .. n - 1: with 5 taps, c = 2 and n = 8, output 0 uses k =
    // 0 .. 2, that is x[2] down to x[0].
    const int kLo = std::max(0, i + c - (n - 1));
    const int kHi = std::min(taps - 1, i + c);
    for (int k = kLo; k <= kHi; ++k) sum += h[size_t(k)] * x[i + c - k];
    work[i] = sum;
  }
  // Copied back only now, as later outputs still need the unfiltered input.
  std::copy(work, work + n, x);
}

ImpulseStatus computeImpulseResponse(const char* path, const LocatorParams& p, ImpulseArrays* out,
                                     LocatorProgress* progress) {
  KA_LOG(kLogTrace, "doc::ProcessDelayFile, file=\"%s\"\n", path);
  auto status = [&](const char* text) {
    if (progress) progress->status(text);
  };
  auto advance = [&](int percent) {
    if (progress) progress->progress(percent);
  };
  if (!locatorParamsUsable(p)) {
    KA_LOG(kLogError, "ProcessDelayFile: bad format\n");
    return ImpulseStatus::kFailed;
  }
  WaveReader reader;
  const WaveReadStatus opened = reader.open(path);
  if (opened != WaveReadStatus::kOk) {
    logOpenFailure("ProcessDelayFile", path, opened);
    return ImpulseStatus::kFailed;
  }
  const AudioFormat format = reader.format();
  if (format.Channels() != 2 || format.ValidBits() != p.bits) {
    KA_LOG(kLogError, "ProcessDelayFile: bad format\n");
    return ImpulseStatus::kFailed;
  }

  const long n = p.fftSize;
  const long block = format.BlockAlign();
  const long timeBytes = n * block;
  const long delay = delayInSamples(p.rate, p.fileDelayMs);
  const long delayBytes = delay * block;
  const long slideBytes = long(p.slide) * block;
  KA_LOG(kLogTrace, "doc::ProcessDelayFile, slideSamples=%ld msecs=%ld\n", long(p.slide), long(p.fileDelayMs));
  KA_LOG(kLogTrace, "doc::ProcessDelayFile, timeBytes=%ld delayBytes=%ld fftBytes=%ld\n", timeBytes, delayBytes,
         n * 8);

  // Which channel is taken later in the recording, and by how many bytes.
  long shift;
  int shifted = 2;
  // Slide and delay combine into one shift. Unless the inputs are flipped, taking channel 2 later
  // by the slide moves a response without delay to index slide, the 0 ms of impulseTimeAxis. With
  // delayChannel 1, slide 100 and delay 40, channel 2 is taken 60 frames later; with delay 300 the
  // difference changes sign and channel 1 is taken 200 frames later.
  if (delay == 0) {
    shift = slideBytes;
  } else if (p.delayChannel == 0) {
    shift = slideBytes + delayBytes;
  } else if (delayBytes > slideBytes) {
    shift = delayBytes - slideBytes;
    shifted = p.delayChannel == 1 ? 1 : 2;
  } else {
    shift = slideBytes - delayBytes;
  }

  const long dataBytes = reader.dataBytes();
  // The second test covers the first read, which takes the shift and a whole frame at once, and it
  // bounds the buffer by the size of the data.
  if (dataBytes < timeBytes + delayBytes || dataBytes < timeBytes + shift) {
    KA_LOG(kLogError, "ProcessDelayFile: not enough data, wanted %ld+%ld got %ld\n", timeBytes, delayBytes, dataBytes);
    return ImpulseStatus::kFailed;
  }

  std::vector<uint8_t> buffer;
  std::vector<double> x, y, work, sum, display, window;
  try {
    buffer.resize(size_t(shift + timeBytes));
    for (auto* v : {&x, &y, &work, &sum, &display, &window}) v->assign(size_t(n), 0.0);
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "ProcessDelayFile: out of memory\n");
    return ImpulseStatus::kNoMemory;
  }
  set1WindowValues(window.data(), int(n), kWindowTaper);

  const long overlapBytes = long(p.overlap * n) * block;
  const long newBytes = timeBytes - overlapBytes;
  KA_LOG(kLogTrace, "ProcessDelayFile: overlap = %ld non = %ld\n", overlapBytes, newBytes);
  const int order = fftOrder(int(n));
  const int width = bytesPerSample(&format);
  // A channel is picked by its first byte: at 16 bits, with channel 2 shifted by 100 frames, the
  // offsets are 0 and 2 + 400.
  const long offset1 = shifted == 1 ? shift : 0;
  const long offset2 = width + (shifted == 2 ? shift : 0);

  int frameCount = 0;
  long bytesRead = 0;
  ImpulseStatus result = ImpulseStatus::kOk;
  char text[64];
  // Each pass needs shift + timeBytes in the buffer: the first reads it all, later ones keep
  // overlapBytes + shift and add newBytes. When the data runs out after a complete frame, the loop
  // ends normally with fewer frames averaged; a failed read discards the whole result.
  do {
    const long want = frameCount == 0 ? shift + timeBytes : newBytes;
    uint8_t* into = buffer.data() + (frameCount == 0 ? 0 : overlapBytes + shift);
    if (bytesRead + want > dataBytes || reader.read(into, want) != want) {
      KA_LOG(kLogError, "ProcessDelayFile: mmioRead failed\n");
      result = ImpulseStatus::kFailed;
      break;
    }
    bytesRead += want;
    double* first = p.flip ? y.data() : x.data();
    double* second = p.flip ? x.data() : y.data();
    pcmToDoubles(buffer.data() + offset1, nullptr, first, nullptr, int(n), &format);
    pcmToDoubles(buffer.data() + offset2, nullptr, second, nullptr, int(n), &format);
    if (p.window) {
      for (long i = 0; i < n; ++i) x[size_t(i)] *= window[size_t(i)], y[size_t(i)] *= window[size_t(i)];
    }
    if (p.filter && !p.filter->empty()) {
      std::snprintf(text, sizeof text, "Filter Fr %d, Ch 0", frameCount + 1);
      status(text);
      filterFrame(*p.filter, x.data(), work.data(), int(n));
      std::snprintf(text, sizeof text, "Filter Fr %d, Ch 1", frameCount + 1);
      status(text);
      filterFrame(*p.filter, y.data(), work.data(), int(n));
    }
    std::snprintf(text, sizeof text, "Frame %d...", frameCount + 1);
    status(text);
    advance(10);
    CFft::ForwardPacked(x.data(), order);
    CFft::ForwardPacked(y.data(), order);
    advance(40);
    divideSpectra(x.data(), y.data(), n);
    advance(60);
    CFft::InversePacked(x.data(), order);
    advance(80);
    for (long i = 0; i < n; ++i) sum[size_t(i)] += x[size_t(i)];
    // Moves the overlap and the shift behind it to the front; the ranges can overlap, hence
    // memmove. With timeBytes 131072, half overlap and shift 400, 65936 bytes move from 65536 to
    // 0.
    std::memmove(buffer.data(), buffer.data() + timeBytes - overlapBytes, size_t(overlapBytes + shift));
    ++frameCount;
    advance(100);
  } while (frameCount < p.frames && bytesRead + newBytes <= dataBytes);
  // A failed read leaves the loop by break, not return, so that these releases still run.
  if (order > 0) {
    CFft::ReleaseForward(order);
    CFft::ReleaseInverse(order);
  }
  if (result != ImpulseStatus::kOk) return result;

  // The divisor is the number of frames really read, not p.frames. At 16 bits and 4 frames the
  // factor is (32767 - 2) / 4 = 8191.25.
  const double scale = double(fullScaleCode(format.ValidBits()) - 2) / frameCount;
  for (long i = 0; i < n; ++i) sum[size_t(i)] *= scale;
  // The new arrays are complete before out is touched, so a failed allocation keeps the caller's
  // old impulse.
  try {
    ImpulseArrays next{impulseTimeAxis(n, p.slide, p.rate), std::move(sum)};
    *out = std::move(next);
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "ProcessDelayFile: out of memory\n");
    return ImpulseStatus::kNoMemory;
  }
  return ImpulseStatus::kOk;
}

FilterFileStatus readFilterFile(const char* path, long maxCount, std::vector<double>* coefficients) {
  coefficients->clear();
  FILE* f = w32_fopen_regular(path);
  long count = 0;
  if (!f || std::fscanf(f, "%ld", &count) != 1) {
    if (f) std::fclose(f);
    KA_LOG(kLogTrace, "can't read filter file %s\n", path);
    return FilterFileStatus::kMissing;
  }
  FilterFileStatus result = FilterFileStatus::kOk;
  if (count < 1 || count > maxCount) {
    result = FilterFileStatus::kCorrupt;
  } else {
    try {
      coefficients->resize(size_t(count));
    } catch (const std::bad_alloc&) {
      result = FilterFileStatus::kNoMemory;
    }
    for (long i = 0; result == FilterFileStatus::kOk && i < count; ++i) {
      // fscanf accepts nan and inf as numbers, so finiteness is tested as well. The first bad
      // entry ends the loop.
      if (std::fscanf(f, "%lf", &(*coefficients)[size_t(i)]) != 1 || !std::isfinite((*coefficients)[size_t(i)]))
        result = FilterFileStatus::kCorrupt;
    }
  }
  std::fclose(f);
  if (result != FilterFileStatus::kOk) coefficients->clear();
  return result;
}

void computeImpulseDisplay(int type, const std::vector<double>& raw, int bits, std::vector<double>* display) {
  const size_t n = raw.size();
  // A change of size zeroes the display even for a type that computes nothing.
  if (display->size() != n) display->assign(n, 0.0);
  const double m = -double(negFullScaleCode(bits));
  // Levels are relative to the positive full-scale code (32767 at 16 bits).
  const double fullDb = 20.0 * std::log10(double(fullScaleCode(bits)));
  std::vector<double>& d = *display;
  switch (type) {
    case 1:
      for (size_t i = 0; i < n; ++i) d[i] = raw[i] * 100.0 / m;
      break;
    case 2:
      for (size_t i = 0; i < n; ++i) d[i] = std::fabs(raw[i]) * 100.0 / m;
      break;
    case 3:
      for (size_t i = 0; i < n; ++i) {
        // Zero has no logarithm and magnitudes below 1 give negative levels, so both count as 0 dB
        // before the reference is taken off. The lowest value at 16 bits is thus -90.3 dB.
        const double level = raw[i] == 0.0 ? 0.0 : 20.0 * std::log10(std::fabs(raw[i]));
        d[i] = std::max(level, 0.0) - fullDb;
      }
      break;
    case 4: {
      // Doubling the lower half of the spectrum and clearing the upper half makes the inverse
      // transform complex, and its magnitude follows the envelope of the impulse. The FFT needs a
      // power of two, so raw is padded with zeros and just the first n results are converted to
      // dB.
      size_t size = 1;
      while (size < n) size *= 2;
      std::vector<double> re(size, 0.0), im(size, 0.0);
      std::copy(raw.begin(), raw.end(), re.begin());
      const int order = fftOrder(int(size));
      CFft::ForwardComplex(re.data(), im.data(), order);
      for (size_t k = 0; k < size / 2; ++k) re[k] *= 2.0, im[k] *= 2.0;
      std::fill(re.begin() + long(size / 2), re.end(), 0.0);
      std::fill(im.begin() + long(size / 2), im.end(), 0.0);
      CFft::InverseComplex(re.data(), im.data(), order);
      CFft::ReleaseComplex(order);
      CFft fft;
      fft.fftToMagnitudeDBAndPower(re.data(), im.data(), nullptr, d.data(), nullptr, int(n), 0, 0);
      for (size_t i = 0; i < n; ++i) d[i] -= fullDb;
      break;
    }
    default:
      break;
  }
}

bool findImpulsePeak(const ImpulseArrays& impulse, double* timeMs, double* value) {
  if (impulse.time.empty() || impulse.raw.empty()) return false;
  // Starts below any magnitude, so an all-zero impulse gives index 0, and the strict comparison
  // keeps the first of equal peaks. The index is used on time too, which must be at least as long
  // as raw.
  double best = -100000.0;
  size_t at = 0;
  for (size_t i = 0; i < impulse.raw.size(); ++i) {
    if (std::fabs(impulse.raw[i]) > best) best = std::fabs(impulse.raw[i]), at = i;
  }
  *timeMs = impulse.time[at];
  *value = impulse.raw[at];
  return true;
}

// The comparison is exact, so timeMs must be a value of this same axis, such as the time
// findImpulsePeak returns.
double impulseValueAt(const ImpulseArrays& impulse, double timeMs) {
  const size_t n = std::min(impulse.time.size(), impulse.raw.size());
  for (size_t i = 0; i < n; ++i)
    if (impulse.time[i] == timeMs) return impulse.raw[i];
  return 0.0;
}

StoredImpulseStatus probeStoredImpulse(const char* path, int bits, long currentFft, long* fftSize, long* rate,
                                       long* dataBytes) {
  KA_LOG(kLogTrace, "doc::ReadDelayOutput, file=\"%s\"\n", path);
  WaveReader reader;
  const WaveReadStatus opened = reader.open(path);
  if (opened != WaveReadStatus::kOk) {
    logOpenFailure("ReadDelayOutput", path, opened);
    return StoredImpulseStatus::kUnreadable;
  }
  const AudioFormat& f = reader.format();
  if (f.Channels() != 1 || f.ValidBits() != bits) {
    KA_LOG(kLogError, "ReadDelayOutput: bad format\n");
    return StoredImpulseStatus::kUnreadable;
  }
  const long block = f.BlockAlign();
  *dataBytes = reader.dataBytes();
  *rate = long(f.SampleRate());
  // The current size is tried first, so a length outside the loop below can still match. With
  // 2-byte samples, 65536 bytes mean 32768. When nothing fits, dataBytes and rate are already set
  // but fftSize is left alone.
  if (reader.dataBytes() == block * currentFft) {
    *fftSize = currentFft;
    return StoredImpulseStatus::kOk;
  }
  for (long e = 524288; e >= 128; e /= 2) {
    if (reader.dataBytes() == block * e) {
      *fftSize = e;
      return StoredImpulseStatus::kOk;
    }
  }
  KA_LOG(kLogError, "ReadDelayOutput:  Invalid data size:  %ld\n", reader.dataBytes());
  return StoredImpulseStatus::kBadSize;
}

bool readStoredImpulse(const char* path, long n, std::vector<double>* raw) {
  WaveReader reader;
  if (reader.open(path) != WaveReadStatus::kOk || reader.channels() != 1 || n <= 0) return false;
  const long bytes = n * reader.format().BlockAlign();
  std::vector<uint8_t> data;
  std::vector<double> values;
  try {
    data.resize(size_t(bytes));
    values.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "ReadDelayOutput: out of memory\n");
    return false;
  }
  // raw is replaced only after a full read and conversion, so a failure leaves the caller's values
  // as they were.
  if (bytes > reader.dataBytes() || reader.read(data.data(), bytes) != bytes) {
    KA_LOG(kLogError, "ReadDelayOutput: mmioRead failed\n");
    return false;
  }
  pcmToDoubles(data.data(), nullptr, values.data(), nullptr, int(n), &reader.format());
  *raw = std::move(values);
  return true;
}

std::vector<double> impulseTimeAxis(long n, int slide, long rate) {
  std::vector<double> time(size_t(std::max(0L, n)));
  // With slide 480 at 48000 Hz, index 0 is -10 ms and index 480 is 0 ms.
  for (long i = 0; i < n; ++i) time[size_t(i)] = double(i - slide) * 1000.0 / double(rate);
  return time;
}

bool saveImpulseWave(const char* path, long rate, int bits, const double* raw, long count) {
  CWaveFile file;
  if (!file.create(path)) return false;
  AudioFormat format;
  makeWaveFormat(uint32_t(rate), 1, uint16_t(bits), &format);
  // Works on a copy because saturation changes the values in place and raw belongs to the caller.
  std::vector<double> values(raw, raw + count);
  // A response with more than unit gain would wrap to the opposite sign.
  saturateToCodeRange(values.data(), int(count), bits);
  std::vector<uint8_t> pcm(size_t(count) * format.BlockAlign());
  doublesToPcm(pcm.data(), values.data(), nullptr, int(count), &format);
  if (!file.writeHeader(&format, count)) return false;
  if (!file.writeBlockData(pcm.data(), long(pcm.size()))) return false;
  // The result of close counts too, so a file that fails at the very end is not reported as saved.
  return file.close() == 0;
}
