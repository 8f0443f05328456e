// The transform kernels behind the kit's calls.
#pragma once

#include "fft_tables.h"

namespace tqnsp {

// Where a real transform keeps bins 0 and N/2 and the pairs of the other bins.
enum class SpectrumLayout { RCPack, RCPerm, CCS };

// Forward complex transform of t.points points held in bit-reversed order in
// `re`/`im`; leaves the spectrum in natural order. Passing the arrays swapped
// (im, re) computes the unscaled inverse transform instead.
void ComplexStages(const FftTables &t, double *re, double *im);

// Copies t.points points into bit-reversed order: point n is read from
// srcRe[n * stride] and srcIm[n * stride]. The destination must not overlap the source.
void BitReverseCopy(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                    double *dstRe, double *dstIm);

// BitReverseCopy followed by ComplexStages, with the first pass done on the
// way through the cache (the same operations in the same order).
void ReorderAndTransform(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                         double *re, double *im);

// Forward real transform in place: `x` holds 2M samples (M = t.points) and
// receives the spectrum in `layout` (CCS needs 2M + 2 doubles). `re`/`im` are
// scratch arrays of M doubles.
void RealForward(const FftTables &t, double *x, SpectrumLayout layout, double *re, double *im);

// Inverse of RealForward in place: the spectrum in `x` becomes 2M samples
// multiplied by `scale` (1/2M undoes the forward transform). The imaginary
// parts of bins 0 and M are taken as zero. `re`, `im`, `zRe`, `zIm` are scratch
// arrays of M doubles.
void RealInverse(const FftTables &t, double *x, SpectrumLayout layout, double scale, double *re,
                 double *im, double *zRe, double *zIm);

}  // namespace tqnsp
