// The delay locator's computation: the impulse response of channel 1
// relative to channel 2 from a two-channel recording, averaged over
// overlapping frames of the inverse FFT of X / Y; its display values, its
// peak, the optional high-pass filter and the impulse as a mono wave file.
#pragma once

#include <cstdint>
#include <vector>

// What the locator measures with.
struct LocatorParams {
  long rate = 48000;      // locator sample rate
  long fftSize = 32768;   // N, a power of two
  double overlap = 0.5;   // fraction of N shared by successive frames
  int frames = 1;         // frames averaged (at most)
  int slide = 0;          // impulse shift in samples (time 0 at this index)
  double fileDelayMs = 0; // the delay the recording is processed with
  int delayChannel = 1;   // the delay setting's channel
  bool flip = false;      // "Flip Inputs": channel 2 over channel 1
  bool window = true;     // taper both channels (off while the generator plays a synchronous signal)
  int bits = 16;          // the input bit depth in effect
  const std::vector<double>* filter = nullptr;  // high-pass coefficients, or none
};

// Receives the status texts and progress of the computation.
class LocatorProgress {
 public:
  virtual ~LocatorProgress() = default;
  virtual void status(const char* text) = 0;
  virtual void progress(int percent) = 0;
};

// The impulse as the document holds it: N values each.
struct ImpulseArrays {
  std::vector<double> time;  // ms
  std::vector<double> raw;   // sample codes
};

enum class ImpulseStatus { kOk, kFailed, kNoMemory };

// The delay in samples of a delay in ms, to the nearest sample (halves up).
long delayInSamples(long rate, double ms);
// Frames a capture records: slide + (frames - 1) × (N - overlap) + N + delay.
long impulseRecordLength(const LocatorParams& p);
// Whether the parameters can be computed with: N a power of two from 128 to
// 2^20, 1 to 100 frames, an overlap that leaves at least one new sample,
// a slide in 0 .. N, a rate and a depth the engine knows.
bool locatorParamsUsable(const LocatorParams& p);

// Computes the impulse response of a two-channel recording. Failures are
// logged; the output is replaced only on success.
ImpulseStatus computeImpulseResponse(const char* recordingPath, const LocatorParams& p, ImpulseArrays* out,
                                     LocatorProgress* progress);

// The filter applied to a frame: out[i] = sum of h[k] x[i + c - k] over the
// k whose index lies inside the frame, c = (T + 1) / 2 - 1. work holds n values.
void filterFrame(const std::vector<double>& h, double* x, double* work, int n);

enum class FilterFileStatus { kOk, kMissing, kCorrupt, kNoMemory };
// Reads a filter file: a count, then that many numbers. The count must lie in
// 1 .. maxCount; anything else, or a number missing, is kCorrupt and leaves no
// filter. A file that cannot be opened or gives no count is kMissing.
FilterFileStatus readFilterFile(const char* path, long maxCount, std::vector<double>* coefficients);

// Display values of an impulse: 1 amplitude %, 2 magnitude %, 3 level dB,
// 4 energy-time curve dB; other types leave display unchanged.
void computeImpulseDisplay(int type, const std::vector<double>& raw, int bits, std::vector<double>* display);

// The index of the largest |raw| (the first of equal ones), its time and value; false without an impulse.
bool findImpulsePeak(const ImpulseArrays& impulse, double* timeMs, double* value);
// The raw value at exactly that time, 0 when no sample has it.
double impulseValueAt(const ImpulseArrays& impulse, double timeMs);

// A stored impulse: a mono PCM wave file of the given depth whose data is a
// power-of-two count of frames. Looks at the file only.
enum class StoredImpulseStatus { kOk, kUnreadable, kBadSize };
StoredImpulseStatus probeStoredImpulse(const char* path, int bits, long currentFft, long* fftSize, long* rate,
                                       long* dataBytes);
// Reads n samples of a stored impulse into raw; false on a short read.
bool readStoredImpulse(const char* path, long n, std::vector<double>* raw);
// The time axis of n samples with time 0 at index slide.
std::vector<double> impulseTimeAxis(long n, int slide, long rate);

// Writes an impulse as a mono wave file (values beyond the code range saturate); false on any failure.
bool saveImpulseWave(const char* path, long rate, int bits, const double* raw, long count);
