// The kit's exported transform calls: argument checks, table life time, scaling.

#include "fft_core.h"
#include "fft_scratch.h"
#include "tqnsp.h"

namespace tqnsp {
namespace {

thread_local int lastStatus = NSP_StsOk;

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
  FftScratch scratch;
  if (!tables || !PlaceScratch(tables->points, samps, scratch)) return (void)Fail(NSP_StsNoMem);
  if (forward) {
    RealForward(*tables, samps, layout, scratch.re, scratch.im);
  } else {
    const double scale = (flags & NSP_NoScale) ? 1.0 : 1.0 / double(2 * tables->points);
    RealInverse(*tables, samps, layout, scale, scratch.re, scratch.im, scratch.zRe, scratch.zIm);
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
  FftScratch scratch;
  if (!tables || !PlaceScratch(tables->points, reSamps, scratch)) return (void)Fail(NSP_StsNoMem);
  const uint32_t n = tables->points;
  double *re = scratch.re, *im = scratch.im;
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
