// The banded analysis of one 32768-sample frame: short FFTs at the full rate,
// a quarter and a 32nd of it (after FIR decimation), their bins averaged into
// the 241 points of the fixed-points-per-octave layout.
#pragma once

#include <vector>

#include "fppo_layout.h"
#include "sliding_decimator.h"

class CFft;
struct DecimationFilter;

struct FppoParams {
  const FppoLayout* layout = nullptr;
  const DecimationFilter* first = nullptr;   // by 4 at the full rate
  const DecimationFilter* second = nullptr;  // by 8 at a quarter of it
  // Data windows of 256, 512 and 1024 values; null: the samples stay unwindowed.
  const double* w256 = nullptr;
  const double* w512 = nullptr;
  const double* w1024 = nullptr;
  // Input threshold in dB for the bins of the stages: 129, 257 and 513 values.
  const double* thresh = nullptr;
  double levelOffset = 0.0;  // calibration offset minus the full-scale FFT level, dB
};

class CFppoAnalysis {
 public:
  static constexpr int kMaskSizes[4] = {129, 257, 513, 513};

  // The work arrays; throws std::bad_alloc.
  void Allocate();
  void Free();
  bool IsAllocated() const { return !fftRe.empty(); }

  // Where the caller copies the 32768 samples of one channel's frame from
  // stream (0 or 1) before fppoChannel.
  double* Samples(int stream) { return toQuarter[stream & 1].Input(); }

  // Analyses the samples in Samples(stream) into re, im (241 points each). With
  // useMask the stages' bin masks take part: built from this channel when
  // makeMask is set (bins below the threshold are left out), else those of the
  // previous channel; maskOut (may be null) receives each point's mask value.
  // When the frames of stream move on by multiples of granule samples (0:
  // unknown), the decimation of what a frame shares with the stream's
  // previous one is not done again. Returns 1.
  int fppoChannel(CFft& fft, const FppoParams& p, bool useMask, bool makeMask, double* re, double* im,
                  double* maskOut, int stream, int granule);

 private:
  // One FFT stage over n samples of src at stage index s; groups whose FFT size
  // and rate match are averaged.
  void Stage(CFft& fft, const FppoParams& p, int s, const double* src, int n, const double* window,
             int rate, const double* thresh, bool useMask, bool makeMask, double* re, double* im,
             double* maskOut);

  std::vector<double> fftRe, fftIm;
  std::vector<double> masks[4];
  // Per stream: by 4 at the full rate, then by 8; each holds its input.
  SlidingDecimator toQuarter[2], toThirtySecond[2];
};
