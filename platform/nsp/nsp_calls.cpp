// The kit's exported transform calls: argument checks, table life time, scaling.
#include <cstddef>
#include <new>
#include <vector>

#include "fft_core.h"
#include "tqnsp.h"

namespace tqnsp {
namespace {

thread_local int lastStatus = NSP_StsOk;

// Arrays that start on a cache line: the reordering then writes whole lines.
template <typename T>
struct LineAligned {
  using value_type = T;
  static constexpr std::align_val_t kLine{64};
  LineAligned() = default;
  template <typename U>
  LineAligned(const LineAligned<U> &) {}
  T *allocate(size_t n) { return static_cast<T *>(::operator new(n * sizeof(T), kLine)); }
  void deallocate(T *p, size_t) { ::operator delete(p, kLine); }
  template <typename U>
  bool operator==(const LineAligned<U> &) const { return true; }
};
using Doubles = std::vector<double, LineAligned<double>>;

// Scratch of the real transforms, kept per thread and grown on demand.
struct Scratch {
  Doubles re, im, zRe, zIm;
};
thread_local Scratch scratch;

bool Fail(int status) {
  lastStatus = status;
  return false;
}

// Releases an order's tables when the call ends, if the call asks for it
// (NSP_Free), so that a transform with NSP_Free runs before the release.
struct ReleaseWhenDone {
  int tableOrder;
  bool requested;
  ~ReleaseWhenDone() {
    if (requested) ReleaseFftTables(tableOrder);
  }
};

// Handles NSP_Init; true when the call asks for nothing but table work. A call
// without a direction that neither builds nor frees is refused by the caller's
// direction check.
bool TableRequestOnly(int tableOrder, int flags) {
  if (flags & NSP_Init) {
    if (!GetFftTables(tableOrder)) return Fail(NSP_StsNoMem), true;
  }
  return (flags & (NSP_Init | NSP_Free)) && !(flags & (NSP_Forw | NSP_Inv));
}

bool ReserveScratch(uint32_t points) {
  try {
    if (scratch.re.size() < points) {
      scratch.re.resize(points);
      scratch.im.resize(points);
      scratch.zRe.resize(points);
      scratch.zIm.resize(points);
    }
  } catch (const std::bad_alloc &) {
    return false;
  }
  return true;
}

void RealTransform(double *samps, int order, int flags, bool forward) {
  lastStatus = NSP_StsOk;
  if (order < 0 || order > NSP_MaxOrder) return (void)Fail(NSP_StsBadArg);
  const int half = order > 0 ? order - 1 : 0;
  const ReleaseWhenDone release{half, (flags & NSP_Free) != 0};
  if (TableRequestOnly(half, flags)) return;
  const int direction = forward ? NSP_Forw : NSP_Inv;
  if ((flags & (NSP_Forw | NSP_Inv)) != direction || !samps) return (void)Fail(NSP_StsBadArg);

  SpectrumLayout layout = SpectrumLayout::CCS;
  const int layoutFlags = forward ? flags & (NSP_OutRCPack | NSP_OutRCPerm)
                                  : flags & (NSP_InRCPack | NSP_InRCPerm);
  if (layoutFlags == NSP_OutRCPack || layoutFlags == NSP_InRCPack) {
    layout = SpectrumLayout::RCPack;
  } else if (layoutFlags == NSP_OutRCPerm || layoutFlags == NSP_InRCPerm) {
    layout = SpectrumLayout::RCPerm;
  } else if (layoutFlags != 0 || forward) {
    // Both layouts at once, or a forward call that names no output layout.
    return (void)Fail(NSP_StsBadArg);
  }

  if (order == 0) {  // one sample is its own spectrum
    if (layout == SpectrumLayout::CCS) samps[1] = 0.0;
    return;
  }
  auto tables = GetFftTables(half);
  if (!tables || !ReserveScratch(tables->points)) return (void)Fail(NSP_StsNoMem);
  if (forward) {
    RealForward(*tables, samps, layout, scratch.re.data(), scratch.im.data());
  } else {
    const double scale = (flags & NSP_NoScale) ? 1.0 : 1.0 / double(2 * tables->points);
    RealInverse(*tables, samps, layout, scale, scratch.re.data(), scratch.im.data(),
                scratch.zRe.data(), scratch.zIm.data());
  }
}

}  // namespace
}  // namespace tqnsp

using namespace tqnsp;

extern "C" {

void nspdRealFftl(double *samps, int order, int flags) { RealTransform(samps, order, flags, true); }

void nspdCcsFftl(double *samps, int order, int flags) { RealTransform(samps, order, flags, false); }

void nspzrFft(double *reSamps, double *imSamps, int order, int flags) {
  lastStatus = NSP_StsOk;
  if (order < 0 || order > NSP_MaxOrder) return (void)Fail(NSP_StsBadArg);
  const ReleaseWhenDone release{order, (flags & NSP_Free) != 0};
  if (TableRequestOnly(order, flags)) return;
  const int direction = flags & (NSP_Forw | NSP_Inv);
  if ((direction != NSP_Forw && direction != NSP_Inv) || !reSamps || !imSamps)
    return (void)Fail(NSP_StsBadArg);
  auto tables = GetFftTables(order);
  if (!tables || !ReserveScratch(tables->points)) return (void)Fail(NSP_StsNoMem);
  const uint32_t n = tables->points;
  double *re = scratch.re.data(), *im = scratch.im.data();
  if (direction == NSP_Forw) {
    ReorderAndTransform(*tables, reSamps, imSamps, 1, re, im);
  } else {
    // The inverse is the forward transform with real and imaginary parts swapped.
    ReorderAndTransform(*tables, imSamps, reSamps, 1, im, re);
  }
  const double scale = (direction == NSP_Inv && !(flags & NSP_NoScale)) ? 1.0 / double(n) : 1.0;
  for (uint32_t i = 0; i < n; ++i) {
    reSamps[i] = re[i] * scale;
    imSamps[i] = im[i] * scale;
  }
}

int nspGetErrStatus(void) { return lastStatus; }
}
