// The scratch arrays of the transforms, kept per thread and grown on demand.
#pragma once

#include <cstdint>
#include <memory>

namespace tqnsp {

// Four arrays of `points` doubles each, every one starting on a cache line.
// The reordering reads eight rows of its source and writes eight rows of its
// destination a power of two apart; rows whose addresses agree in their low
// twelve bits compete for the same few places of the first-level cache. The
// arrays are therefore placed at fixed offsets mod 4 KiB from each other and
// from the caller's array (as far as whole lines allow), whatever addresses
// the allocator hands out.
struct FftScratch {
  double *re = nullptr, *im = nullptr, *zRe = nullptr, *zIm = nullptr;
};

// The calling thread's scratch for transforms of `points` points whose input
// is `source`; false when memory runs out (the arrays are then unusable).
bool PlaceScratch(uint32_t points, const double *source, FftScratch &out);

}  // namespace tqnsp
