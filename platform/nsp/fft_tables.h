// Precomputed tables of one transform order: the bit-reversal permutation and
// the twiddle factors of every butterfly stage, shared by all calls of that order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tqnsp {

// Tables of a complex transform of M = 2^order points.
struct FftTables {
  int order = 0;
  uint32_t points = 1;
  // reversed[i] is i with its `order` low bits reversed.
  std::vector<uint32_t> reversed;
  // Twiddles of the radix-4 stages, one block per stage in stage order. A stage
  // that joins four transforms of L points keeps W^j for j = 0..L-1 with
  // W = e^(-j 2 pi / 4L), as L real parts followed by L imaginary parts.
  std::vector<double> stageTwiddles;
  // e^(-j 2 pi k / 2M) for k = 0..M/2, real then imaginary parts: the factors
  // that split a 2M-point real transform computed on M complex points.
  std::vector<double> realRe, realIm;
};

// The tables of an order (0 .. NSP_MaxOrder - 1 complex orders), built on first
// use; nullptr when memory runs out.
std::shared_ptr<const FftTables> GetFftTables(int order);

// Drops the cached tables of an order; calls still running keep their copy.
void ReleaseFftTables(int order);

}  // namespace tqnsp
