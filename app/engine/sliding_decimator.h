// Decimation of frames that slide over one signal, as the live input's banded
// analysis takes them: each frame holds most of the previous one's samples,
// moved towards the start by whole buffers.
#pragma once

#include <vector>

struct DecimationFilter;

class SlidingDecimator {
 public:
  // Room for two frames of n samples and their outputs by step; throws
  // std::bad_alloc. Forgets the previous frame.
  void Allocate(int n, int step);
  void Free();
  // The next frame is decimated whole.
  void Forget() { haveLast = false; }

  // Where the next frame's n samples go; not the previous frame's.
  double* Input() { return in[cur].data(); }
  // The outputs of the last Decimate: n / step values, kept until the Decimate after next.
  const double* Output() const { return out[1 - cur].data(); }

  // Decimates the frame in Input() by step into Output() with the values
  // firDecimate gives, to the last bit. An output whose taps all meet samples
  // that the previous frame held at the same places, moved by a multiple of
  // granule (the samples by which frames move; 0: none), is taken from the
  // previous frame's outputs instead of being summed again. The samples are
  // compared bit for bit, so that a frame that did not move as expected is
  // decimated whole, and only the run of equal samples around the middle of
  // what the frames share counts. Returns the n / step outputs written.
  int Decimate(const DecimationFilter& filter, int granule);
  // How many outputs the last Decimate summed rather than took over.
  int Summed() const { return summed; }

 private:
  // The shift (a multiple of step and of granule) under which src repeats most
  // of last; 0 when none does. src[from .. to - 1] are then the same bit for
  // bit as last[from + shift ..].
  int FindShift(const double* src, const double* last, int taps, int granule, int& from, int& to) const;
  // Whether filter has the taps the last frame was decimated with.
  bool SameFilter(const DecimationFilter& filter) const;

  std::vector<double> in[2], out[2], lastH;
  int n = 0, step = 0, cur = 0, summed = 0;
  bool haveLast = false;
};
