/*
 * Turns one frame of samples into 241 averaged complex spectrum points with four short FFTs at
 * three sample rates. fppoChannel drives the path: two FFTs on the full-rate frame, one after
 * decimation by 4 and one after a further decimation by 8, and Stage fills just the groups that
 * match each FFT. The FFT work arrays are reused from stage to stage, while masks and decimators
 * keep state between calls. Allocate must come first, then the caller's samples, then fppoChannel.
 */
#include "fppo_analysis.h"

#include <cmath>
#include <numeric>

#include "cfft.h"
#include "safe_log.h"

void CFppoAnalysis::Allocate() {
  for (int stream = 0; stream < 2; ++stream) {
    toQuarter[stream].Allocate(kFppoFrameSamples, 4);
    toThirtySecond[stream].Allocate(kFppoFrameSamples / 4, 8);
  }
  for (int s = 0; s < 4; ++s) masks[s].assign(size_t(kMaskSizes[s]), 0.0);
  // Last: they tell that the rest is there.
  fftRe.assign(1024, 0.0);
  fftIm.assign(1024, 0.0);
}

void CFppoAnalysis::Free() {
  // Swapping with an empty vector gives the memory back, which clear would not, and turns
  // IsAllocated false.
  for (auto* v : {&fftRe, &fftIm, &masks[0], &masks[1], &masks[2], &masks[3]})
    std::vector<double>().swap(*v);
  for (int stream = 0; stream < 2; ++stream) {
    toQuarter[stream].Free();
    toThirtySecond[stream].Free();
  }
}

void CFppoAnalysis::Stage(CFft& fft, const FppoParams& p, int s, const double* src, int n,
                          const double* window, int rate, const double* thresh, bool useMask, bool makeMask,
                          double* re, double* im, double* maskOut) {
  double* xr = fftRe.data();
  double* xi = fftIm.data();
  for (int i = 0; i < n; ++i) xr[i] = window ? src[i] * window[i] : src[i];
  fft.Forward(xr, xi, n);
  double* mask = masks[s].data();
  const int bins = n / 2 + 1;
  // Without makeMask the mask of the previous call stays in force, so a second channel can drop
  // the same bins as the first. With makeMask and a null thresh, every bin is masked.
  if (useMask && makeMask) {
    for (int k = 0; k < bins; ++k) {
      const double level = 20.0 * safeLog10(std::sqrt(xr[k] * xr[k] + xi[k] * xi[k]) / n) + p.levelOffset;
      mask[k] = thresh && level >= thresh[k] ? 0.0 : kNoData;
    }
  }
  // Bin 128 of the 256-point FFT is half the sample rate. Group 9 ends at bin 127, so this last
  // point is set apart from the groups.
  if (s == 0) {
    re[kFppoPoints - 1] = xr[128];
    im[kFppoPoints - 1] = xi[128];
    if (maskOut) maskOut[kFppoPoints - 1] = useMask ? mask[128] : 0.0;
    if (useMask && mask[128] != 0.0) re[kFppoPoints - 1] = im[kFppoPoints - 1] = kNoData;
  }
  for (int g = kFppoGroups - 1; g >= 0; --g) {
    const FppoGroup& group = p.layout->groups[g];
    if (group.fftSize != n || group.rate != rate) continue;
    int a = group.start;
    for (int i = 0; i < group.n; ++i) {
      const int c = group.counts[i];
      double sr = 0.0, si = 0.0;
      int used = 0;
      for (int k = a; k < a + c && k < bins; ++k) {
        if (useMask && mask[k] == kNoData) continue;
        sr += xr[k];
        si += xi[k];
        ++used;
      }
      const int out = group.index + i;
      if (used > 0) {
        re[out] = sr / used;
        im[out] = si / used;
        if (maskOut) maskOut[out] = 0.0;
      } else {
        re[out] = im[out] = kNoData;
        if (maskOut) maskOut[out] = kNoData;
      }
      // Masked bins still move the position on, so the next point starts at its own bin.
      a += c;
    }
  }
}

int CFppoAnalysis::fppoChannel(CFft& fft, const FppoParams& p, bool useMask, bool makeMask, double* re,
                               double* im, double* maskOut, int stream, int granule) {
  const int rate = p.layout->groups[kFppoGroups - 1].rate;
  const double* t = p.thresh;
  SlidingDecimator& first = toQuarter[stream & 1];
  SlidingDecimator& second = toThirtySecond[stream & 1];
  const double* samples = first.Input();
  Stage(fft, p, 0, samples, 256, p.w256, rate, t, useMask, makeMask, re, im, maskOut);
  // thresh holds the stages' values end to end: 129 + 257 = 386, where both 1024-point stages read
  // the same 513.
  Stage(fft, p, 1, samples, 512, p.w512, rate, t ? t + 129 : nullptr, useMask, makeMask, re, im, maskOut);
  // The decimated stream moves by whole samples when the frame moves by multiples of 4.
  const int quarterGranule = granule > 0 ? int(std::lcm<long long>(granule, 4) / 4) : 0;
  const int quarter = first.Decimate(*p.first, granule);
  std::copy(first.Output(), first.Output() + quarter, second.Input());
  Stage(fft, p, 2, first.Output(), 1024, p.w1024, rate / 4, t ? t + 386 : nullptr, useMask, makeMask, re, im,
        maskOut);
  second.Decimate(*p.second, quarterGranule);
  Stage(fft, p, 3, second.Output(), 1024, p.w1024, rate / 32, t ? t + 386 : nullptr, useMask, makeMask, re, im,
        maskOut);
  return 1;
}
