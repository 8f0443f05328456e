#include "fft_scratch.h"

#include <cstddef>
#include <new>

namespace tqnsp {
namespace {

constexpr size_t kLine = 64, kPage = 4096;
// Offsets mod 4 KiB, chosen by measurement: between neighbouring arrays, and
// from the caller's array to the first one.
constexpr size_t kGap = kPage / 16;
constexpr size_t kPastSource = kPage / 4;

struct Block {
  struct Free {
    void operator()(unsigned char *p) const { ::operator delete[](p, std::align_val_t(kLine)); }
  };
  std::unique_ptr<unsigned char[], Free> bytes;
  size_t size = 0;
};
thread_local Block block;

}  // namespace

bool PlaceScratch(uint32_t points, const double *source, FftScratch &out) {
  const size_t arrayBytes = (size_t(points) * sizeof(double) + kLine - 1) / kLine * kLine;
  const size_t need = 4 * (arrayBytes + kGap) + kPage;
  if (block.size < need) {
    block.bytes.reset();
    block.size = 0;
    unsigned char *p = new (std::align_val_t(kLine), std::nothrow) unsigned char[need];
    if (!p) return false;
    block.bytes.reset(p);
    block.size = need;
  }
  const uintptr_t start = reinterpret_cast<uintptr_t>(block.bytes.get());
  const uintptr_t want = (reinterpret_cast<uintptr_t>(source) + kPastSource) & ~uintptr_t(kLine - 1);
  unsigned char *at = block.bytes.get() + ((want - start) & (kPage - 1));
  double *arrays[4];
  for (double *&a : arrays) {
    a = reinterpret_cast<double *>(at);
    at += arrayBytes + kGap;
  }
  out = {arrays[0], arrays[1], arrays[2], arrays[3]};
  return true;
}

}  // namespace tqnsp
