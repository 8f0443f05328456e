// Decimation of frames that slide over one signal, as the live input's banded
// analysis takes them: each frame holds most of the previous one's samples,
// moved towards the start by whole buffers.
#pragma once

#include <vector>

struct DecimationFilter;

class SlidingDecimator {
 public:
  // Room for frames of n samples decimated by step; throws std::bad_alloc.
  // Forgets the previous frame.
  void Allocate(int n, int step);
  void Free();
  // The next frame is decimated whole.
  void Forget() { haveLast = false; }

  // Decimates n samples of src by step into dst with the values firDecimate
  // gives, to the last bit. An output whose taps all meet samples that the
  // previous frame held at the same places, moved by a multiple of granule
  // (the samples by which frames move; 0: none), is taken from the previous
  // frame's outputs instead of being summed again; the samples are compared
  // bit for bit, so that a frame that did not move as expected is decimated
  // whole, and only the run of equal samples around the middle of what the
  // frames share counts. A frame larger than the room allocated is decimated whole and not
  // kept. Returns the n / step samples written.
  int Decimate(const double* src, double* dst, int n, const DecimationFilter& filter, int step, int granule);
  // How many outputs the last Decimate summed rather than took over.
  int Summed() const { return summed; }

 private:
  // The shift (a multiple of step and of granule) under which src repeats most
  // of the last frame; 0 when none does. src[from .. to - 1] are then the same
  // bit for bit as the last frame's samples from from + shift on.
  int FindShift(const double* src, int n, int taps, int step, int granule, int& from, int& to) const;

  // Whether filter has the taps the last frame was decimated with.
  bool SameFilter(const DecimationFilter& filter) const;

  std::vector<double> lastIn, lastOut, lastH;
  int lastN = 0, lastStep = 0, summed = 0;
  bool haveLast = false;
};
