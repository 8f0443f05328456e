#include "fft_core.h"

#include "fft_vectors.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tqnsp {
namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TQNSP_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TQNSP_ASAN 1
#endif

#if defined(__x86_64__) && !defined(TQNSP_ASAN)
// The kernels come in two kinds: one for processors with 512-bit vectors
// (built for them alone and picked at run time, see Chosen), and one built
// for 256-bit vectors and for the baseline processor, of which the loader
// picks the one the processor runs.
#define TQNSP_512 __attribute__((target("arch=x86-64-v4")))
#define TQNSP_WIDE __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define TQNSP_512
#define TQNSP_WIDE
#endif

// The kernels of the kind the processor runs (see Chosen).
uint32_t ReorderFirstPasses(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                            double *dstRe, double *dstIm);
void Radix4Pass(uint32_t m, uint32_t len, const double *w, double *re, double *im);
void SplitBins(uint32_t m, const double *re, const double *im, const double *wr, const double *wi, double *out,
               uint32_t base);

// One radix-2 pass over pairs of points (the first stage of an odd order).
template <typename V>
TQNSP_INLINE void Radix2Pass(uint32_t m, V *__restrict re, V *__restrict im) {
  for (uint32_t s = 0; s < m; s += 2) {
    V ar = re[s], ai = im[s], br = re[s + 1], bi = im[s + 1];
    re[s] = ar + br;
    im[s] = ai + bi;
    re[s + 1] = ar - br;
    im[s + 1] = ai - bi;
  }
}

// The first radix-4 pass of an even order: groups of four single points, no twiddles.
template <typename V>
TQNSP_INLINE void Radix4FirstPass(uint32_t m, V *__restrict re, V *__restrict im) {
  for (uint32_t s = 0; s < m; s += 4) {
    // Bit-reversed order puts the inputs of residues 0, 2, 1, 3 side by side.
    V b0r = re[s], b0i = im[s];
    V b2r = re[s + 1], b2i = im[s + 1];
    V b1r = re[s + 2], b1i = im[s + 2];
    V b3r = re[s + 3], b3i = im[s + 3];
    V t0r = b0r + b2r, t0i = b0i + b2i, t1r = b0r - b2r, t1i = b0i - b2i;
    V t2r = b1r + b3r, t2i = b1i + b3i, t3r = b1r - b3r, t3i = b1i - b3i;
    re[s] = t0r + t2r;
    im[s] = t0i + t2i;
    re[s + 2] = t0r - t2r;
    im[s + 2] = t0i - t2i;
    re[s + 1] = t1r + t3i;
    im[s + 1] = t1i - t3r;
    re[s + 3] = t1r - t3i;
    im[s + 3] = t1i + t3r;
  }
}

// W^j, W^2j and W^3j of a radix-4 butterfly; the higher powers are formed
// from W^j (a number or a vector of them).
template <typename W>
struct Twiddles3 {
  W c1, s1, c2, s2, c3, s3;
  // From W^j itself (vectors are taken by address, like every vector helper).
  TQNSP_INLINE Twiddles3(const W *c, const W *s) : c1(*c), s1(*s) {
    c2 = c1 * c1 - s1 * s1;
    s2 = 2.0 * c1 * s1;
    c3 = c2 * c1 - s2 * s1;
    s3 = c2 * s1 + s2 * c1;
  }
};

template <typename V, typename W>
TQNSP_INLINE void Radix4Butterfly(const Twiddles3<W> &w, V &r0, V &i0, V &r1, V &i1, V &r2, V &i2, V &r3, V &i3) {
  const W c1 = w.c1, s1 = w.s1, c2 = w.c2, s2 = w.s2, c3 = w.c3, s3 = w.s3;
  // Residue 1 sits in the third quarter and residue 2 in the second.
  const V a1r = r2, a1i = i2, a2r = r1, a2i = i1, a3r = r3, a3i = i3;
  const V b0r = r0, b0i = i0;
  const V b1r = a1r * c1 - a1i * s1, b1i = a1r * s1 + a1i * c1;
  const V b2r = a2r * c2 - a2i * s2, b2i = a2r * s2 + a2i * c2;
  const V b3r = a3r * c3 - a3i * s3, b3i = a3r * s3 + a3i * c3;
  const V t0r = b0r + b2r, t0i = b0i + b2i, t1r = b0r - b2r, t1i = b0i - b2i;
  const V t2r = b1r + b3r, t2i = b1i + b3i, t3r = b1r - b3r, t3i = b1i - b3i;
  r0 = t0r + t2r;
  i0 = t0i + t2i;
  r2 = t0r - t2r;
  i2 = t0i - t2i;
  r1 = t1r + t3i;
  i1 = t1i - t3r;
  r3 = t1r - t3i;
  i3 = t1i + t3r;
}

// The butterflies of one group of a radix-4 pass: four transforms of `len`
// points at r0/i0 .. r3/i3 become one transform of 4 * len points. Only W^j is
// stored; W^2j and W^3j are formed on the way, which halves the table traffic.
// Inlined into the pass, so that the pass is built once per processor kind and
// the short groups of the early passes cost no call each.
template <typename V>
TQNSP_INLINE void Radix4Group(uint32_t len, const double *__restrict w1r, const double *__restrict w1i,
                              V *__restrict r0, V *__restrict i0, V *__restrict r1, V *__restrict i1,
                              V *__restrict r2, V *__restrict i2, V *__restrict r3, V *__restrict i3) {
  for (uint32_t j = 0; j < len; ++j)
    Radix4Butterfly(Twiddles3<double>(w1r + j, w1i + j), r0[j], i0[j], r1[j], i1[j], r2[j], i2[j], r3[j], i3[j]);
}

// The radix-4 pass with L = 4 or 8 over m points (a multiple of 32), with the
// twiddles formed once for all groups. Each vector holds one quarter of a
// group when it is as long as L, and one quarter of two neighbouring groups
// when it is twice as long (Double8, L = 4), so that a group's butterflies fill
// the vectors instead of a short loop. L = 8 with Double4 is left to the
// general pass.
template <typename V, uint32_t kLen>
TQNSP_INLINE void Radix4PassOfShortGroups(uint32_t m, const double *w, double *re, double *im) {
  static_assert(kLanes<V> == kLen || (kLanes<V> == 8 && kLen == 4));
  constexpr uint32_t kStep = 4 * kLen * (kLanes<V> / kLen);  // points per round
  V c, s;
  if constexpr (kLanes<V> == kLen) {
    LoadV(c, w);
    LoadV(s, w + kLen);
  } else {
    Load8Apart<0>(c, w);  // the same four twiddles in both halves
    Load8Apart<0>(s, w + kLen);
  }
  const Twiddles3<V> powers(&c, &s);
  for (uint32_t g = 0; g < m; g += kStep) {
    V r[4], i[4];
    for (uint32_t q = 0; q < 4; ++q) {
      if constexpr (kLanes<V> == kLen) {
        LoadV(r[q], re + g + kLen * q);
        LoadV(i[q], im + g + kLen * q);
      } else {
        Load8Apart<16>(r[q], re + g + kLen * q);
        Load8Apart<16>(i[q], im + g + kLen * q);
      }
    }
    Radix4Butterfly(powers, r[0], i[0], r[1], i[1], r[2], i[2], r[3], i[3]);
    for (uint32_t q = 0; q < 4; ++q) {
      if constexpr (kLanes<V> == kLen) {
        StoreV(re + g + kLen * q, r[q]);
        StoreV(im + g + kLen * q, i[q]);
      } else {
        Store8Apart<16>(re + g + kLen * q, r[q]);
        Store8Apart<16>(im + g + kLen * q, i[q]);
      }
    }
  }
}

// A radix-4 pass joining groups of four transforms of `len` points each.
template <typename V>
TQNSP_INLINE void Radix4PassWith(uint32_t m, uint32_t len, const double *w, double *re, double *im) {
  if (len == 4 && m % 32 == 0) return Radix4PassOfShortGroups<V, 4>(m, w, re, im);
  if constexpr (kLanes<V> == 8) {
    if (len == 8) return Radix4PassOfShortGroups<V, 8>(m, w, re, im);
  }
  constexpr uint32_t kW = kLanes<V>;
  if (len % kW != 0) {  // short groups of small transforms
    for (uint32_t s = 0; s < m; s += 4 * len) {
      double *r0 = re + s, *i0 = im + s;
      Radix4Group(len, w, w + len, r0, i0, r0 + len, i0 + len, r0 + 2 * len, i0 + 2 * len, r0 + 3 * len,
                  i0 + 3 * len);
    }
    return;
  }
  for (uint32_t s = 0; s < m; s += 4 * len) {
    double *r0 = re + s, *i0 = im + s;
    for (uint32_t j = 0; j < len; j += kW) {
      V c, sn, r[4], i[4];
      LoadV(c, w + j);
      LoadV(sn, w + len + j);
      for (uint32_t q = 0; q < 4; ++q) {
        LoadV(r[q], r0 + q * len + j);
        LoadV(i[q], i0 + q * len + j);
      }
      Radix4Butterfly(Twiddles3<V>(&c, &sn), r[0], i[0], r[1], i[1], r[2], i[2], r[3], i[3]);
      for (uint32_t q = 0; q < 4; ++q) {
        StoreV(r0 + q * len + j, r[q]);
        StoreV(i0 + q * len + j, i[q]);
      }
    }
  }
}

// Bin k and bin M-k of the real transform from Z = FFT(even + j odd):
// Z[k] = E[k] + j O[k]; X[k] = E[k] + W^k O[k] with W = e^(-j 2 pi / 2M), and
// X[M-k] = conj(E[k] - W^k O[k]) since E and O are transforms of real samples
// and W^(M-k) = -conj W^k. Bin k (0 < k < M) goes to out[2k - base], out[2k - base + 1].
template <typename V>
TQNSP_INLINE void SplitBinsWith(uint32_t m, const double *__restrict re, const double *__restrict im,
                                const double *__restrict wr, const double *__restrict wi, double *__restrict out,
                                uint32_t base) {
  constexpr uint32_t kW = kLanes<V>;
  uint32_t k = 1;
  for (; k + kW <= m / 2; k += kW) {  // bins k..k+kW-1 and their mirrors
    const uint32_t q = m - k - (kW - 1);
    V zkr, zki, zqr, zqi, c, s;
    LoadV(zkr, re + k);
    LoadV(zki, im + k);
    LoadV(zqr, re + q);
    LoadV(zqi, im + q);
    Reverse(zqr);
    Reverse(zqi);
    LoadV(c, wr + k);
    LoadV(s, wi + k);
    const V er = 0.5 * (zkr + zqr), ei = 0.5 * (zki - zqi);
    const V orr = 0.5 * (zki + zqi), oi = -0.5 * (zkr - zqr);
    const V pr = orr * c - oi * s, pi = orr * s + oi * c;
    V xkr = er + pr, xki = ei + pi, xqr = er - pr, xqi = pi - ei;
    StorePairs(out + 2 * k - base, xkr, xki);
    Reverse(xqr);
    Reverse(xqi);
    StorePairs(out + 2 * q - base, xqr, xqi);
  }
  for (; k <= m / 2; ++k) {
    const uint32_t q = m - k;
    const double zkr = re[k], zki = im[k], zqr = re[q], zqi = im[q];
    const double er = 0.5 * (zkr + zqr), ei = 0.5 * (zki - zqi);
    const double orr = 0.5 * (zki + zqi), oi = -0.5 * (zkr - zqr);
    const double pr = orr * wr[k] - oi * wi[k], pi = orr * wi[k] + oi * wr[k];
    out[2 * k - base] = er + pr;
    out[2 * k - base + 1] = ei + pi;
    if (q != k) {
      out[2 * q - base] = er - pr;
      out[2 * q - base + 1] = pi - ei;
    }
  }
}

// Bin k (0 < k < M) keeps its real part at 2k - PairBase and its imaginary part next to it.
inline uint32_t PairBase(SpectrumLayout layout) { return layout == SpectrumLayout::RCPack ? 1 : 0; }

// Runs the passes that join transforms up to `span` points on the `points`
// points at re/im: the first pass, then radix-4 passes while 4L <= span, each
// unless it made transforms of no more than `doneLen` points (those the
// reordering already made). Returns the L of the next pass and moves `w` past
// the twiddles used.
uint32_t EarlyPasses(const FftTables &t, uint32_t points, uint32_t span, uint32_t doneLen, const double *&w,
                     double *re, double *im) {
  uint32_t len = 1;
  w = t.stageTwiddles.data();
  if (t.order & 1) {
    if (doneLen < 2) Radix2Pass(points, re, im);
    len = 2;  // the odd-order tables start at L = 2
  } else if (t.points >= 4) {
    if (doneLen < 4) Radix4FirstPass(points, re, im);
    len = 4;
    w += 2;  // skip the unit twiddle of the first pass
  }
  for (; len * 4 <= span; len *= 4) {
    if (len * 4 > doneLen) Radix4Pass(points, len, w, re, im);
    w += 2 * len;
  }
  return len;
}

// The passes after the bit reversal, but for those that made transforms of up
// to `doneLen` points on the way.
void Stages(const FftTables &t, uint32_t doneLen, double *re, double *im) {
  const uint32_t m = t.points;
  // Passes that join transforms within runs of points work on each run
  // independently; running them run by run keeps a run in the cache for all
  // of them. Runs of 2048 points stay in the first-level cache, runs of 32768
  // in the second.
  constexpr uint32_t kNearRun = 2048, kFarRun = 32768;
  const uint32_t nearRun = m < kNearRun ? m : kNearRun;
  const double *w = nullptr;
  uint32_t len = 1;
  for (uint32_t s = 0; s < m; s += nearRun) len = EarlyPasses(t, nearRun, nearRun, doneLen, w, re + s, im + s);
  for (uint32_t span : {kFarRun, m}) {
    if (span > m) continue;
    const double *spanW = w;
    uint32_t spanLen = len;
    for (uint32_t s = 0; s < m; s += span) {
      spanW = w;
      for (spanLen = len; spanLen * 4 <= span; spanLen *= 4) {
        Radix4Pass(span, spanLen, spanW, re + s, im + s);
        spanW += 2 * spanLen;
      }
    }
    w = spanW;
    len = spanLen;
  }
}

// How the reordering reads the points n, n + 1, ... of its source (as many as
// a vector holds), whose point n sits at re[n * stride], im[n * stride].
struct SeparateArrays {  // stride 1
  const double *re, *im;
  template <typename V>
  TQNSP_INLINE void operator()(size_t n, V &r, V &i) const {
    LoadV(r, re + n);
    LoadV(i, im + n);
  }
};
struct InterleavedPairs {  // stride 2 with im = re + 1: a real signal's samples
  const double *re;
  template <typename V>
  TQNSP_INLINE void operator()(size_t n, V &r, V &i) const {
    Deinterleave(re + 2 * n, r, i);
  }
};
struct AnyStride {
  const double *re, *im;
  size_t stride;
  template <typename V>
  TQNSP_INLINE void operator()(size_t n, V &r, V &i) const {
    Gather(r, re + n * stride, stride);
    Gather(i, im + n * stride, stride);
  }
};

// Bit reversal fused with the passes that stay within runs of eight points,
// for orders of 6 and more; returns the length of the transforms made (8 for
// odd orders: the radix-2 pass and the first radix-4 pass; 4 for even orders:
// the first radix-4 pass). Index n = a * M/8 + b * 8 + c goes to
// rev(c) * M/8 + rev(b) * 8 + rev(a), with a and c of three bits. For one b,
// the eight source runs a = 0..7 of eight points c are loaded as eight vectors
// over c (four c at a time with four-lane vectors); the points of one c then
// lie at one place of the eight vectors, so the butterflies that join them are
// vector operations (the same operations as the passes). Transposes then turn
// each c into the destination run of eight it is stored as.
template <typename V, typename Source>
TQNSP_INLINE uint32_t ReorderRuns(const FftTables &t, Source load, double *__restrict dstRe,
                                  double *__restrict dstIm) {
  static constexpr uint32_t rev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  constexpr uint32_t kW = kLanes<V>;  // c of a vector: kW of them at a time
  const uint32_t m = t.points;
  const uint32_t *rev = t.reversed.data();
  const uint32_t row = m / 8;
  const bool radix2 = (t.order & 1) != 0;
  const double *w = t.stageTwiddles.data();  // odd orders: the L = 2 block comes first
  for (uint32_t b8 = 0; b8 < row; b8 += 8) {
    const uint32_t rb8 = rev[b8];
    for (uint32_t c0 = 0; c0 < 8; c0 += kW) {
      // r[s], i[s]: the point that goes to place s of the destination run, for each c.
      V r[8], i[8];
#pragma GCC unroll 8
      for (uint32_t a = 0; a < 8; ++a) load(size_t(a) * row + b8 + c0, r[rev3[a]], i[rev3[a]]);
      if (radix2) {
        Radix2Pass(8, r, i);
        Radix4Group(2, w, w + 2, r, i, r + 2, i + 2, r + 4, i + 4, r + 6, i + 6);
      } else {
        Radix4FirstPass(8, r, i);
      }
      // Each block of kW places s becomes kW vectors, one per c.
      for (uint32_t s0 = 0; s0 < 8; s0 += kW) {
        Transpose(r + s0);
        Transpose(i + s0);
#pragma GCC unroll 8
        for (uint32_t k = 0; k < kW; ++k) {
          StoreV(dstRe + rev3[c0 + k] * row + rb8 + s0, r[s0 + k]);
          StoreV(dstIm + rev3[c0 + k] * row + rb8 + s0, i[s0 + k]);
        }
      }
    }
  }
  return radix2 ? 8 : 4;
}

template <typename V>
TQNSP_INLINE uint32_t ReorderWith(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                                  double *dstRe, double *dstIm) {
  if (stride == 1) return ReorderRuns<V>(t, SeparateArrays{srcRe, srcIm}, dstRe, dstIm);
  if (stride == 2 && srcIm == srcRe + 1) return ReorderRuns<V>(t, InterleavedPairs{srcRe}, dstRe, dstIm);
  return ReorderRuns<V>(t, AnyStride{srcRe, srcIm, stride}, dstRe, dstIm);
}

// The kernels of each kind.
TQNSP_512 uint32_t ReorderFirstPasses512(const FftTables &t, const double *srcRe, const double *srcIm,
                                         uint32_t stride, double *dstRe, double *dstIm) {
  return ReorderWith<Double8>(t, srcRe, srcIm, stride, dstRe, dstIm);
}
TQNSP_WIDE uint32_t ReorderFirstPasses256(const FftTables &t, const double *srcRe, const double *srcIm,
                                          uint32_t stride, double *dstRe, double *dstIm) {
  return ReorderWith<Double4>(t, srcRe, srcIm, stride, dstRe, dstIm);
}
TQNSP_512 void Radix4Pass512(uint32_t m, uint32_t len, const double *w, double *re, double *im) {
  Radix4PassWith<Double8>(m, len, w, re, im);
}
TQNSP_WIDE void Radix4Pass256(uint32_t m, uint32_t len, const double *w, double *re, double *im) {
  Radix4PassWith<Double4>(m, len, w, re, im);
}
TQNSP_512 void SplitBins512(uint32_t m, const double *re, const double *im, const double *wr, const double *wi,
                            double *out, uint32_t base) {
  SplitBinsWith<Double8>(m, re, im, wr, wi, out, base);
}
TQNSP_WIDE void SplitBins256(uint32_t m, const double *re, const double *im, const double *wr, const double *wi,
                             double *out, uint32_t base) {
  SplitBinsWith<Double4>(m, re, im, wr, wi, out, base);
}

struct Kernels {
  uint32_t (*reorder)(const FftTables &, const double *, const double *, uint32_t, double *, double *);
  void (*pass)(uint32_t, uint32_t, const double *, double *, double *);
  void (*split)(uint32_t, const double *, const double *, const double *, const double *, double *, uint32_t);
};

// The 512-bit kernels where the processor has them, unless KA_NSP_VECTORS is
// "256" (which lets the tests and comparisons run the other kind here too).
// Both kinds give the same bits: the same operations in the same order.
const Kernels &Chosen() {
  static const Kernels kernels = [] {
    bool wide = false;
#if defined(__x86_64__)
    __builtin_cpu_init();
    wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#endif
    const char *asked = std::getenv("KA_NSP_VECTORS");
    if (asked && std::strcmp(asked, "256") == 0) wide = false;
    return wide ? Kernels{ReorderFirstPasses512, Radix4Pass512, SplitBins512}
                : Kernels{ReorderFirstPasses256, Radix4Pass256, SplitBins256};
  }();
  return kernels;
}

uint32_t ReorderFirstPasses(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                            double *dstRe, double *dstIm) {
  return Chosen().reorder(t, srcRe, srcIm, stride, dstRe, dstIm);
}
void Radix4Pass(uint32_t m, uint32_t len, const double *w, double *re, double *im) {
  Chosen().pass(m, len, w, re, im);
}
void SplitBins(uint32_t m, const double *re, const double *im, const double *wr, const double *wi, double *out,
               uint32_t base) {
  Chosen().split(m, re, im, wr, wi, out, base);
}

}  // namespace

void ComplexStages(const FftTables &t, double *re, double *im) { Stages(t, 1, re, im); }

void ReorderAndTransform(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                         double *re, double *im) {
  if (t.order < 6) {
    BitReverseCopy(t, srcRe, srcIm, stride, re, im);
    Stages(t, 1, re, im);
    return;
  }
  Stages(t, ReorderFirstPasses(t, srcRe, srcIm, stride, re, im), re, im);
}


void BitReverseCopy(const FftTables &t, const double *srcRe, const double *srcIm, uint32_t stride,
                    double *__restrict dstRe, double *__restrict dstIm) {
  const uint32_t m = t.points;
  const uint32_t *rev = t.reversed.data();
  if (t.order < 6) {
    for (uint32_t n = 0; n < m; ++n) {
      dstRe[rev[n]] = srcRe[n * stride];
      dstIm[rev[n]] = srcIm[n * stride];
    }
    return;
  }
  // Index n = a * M/8 + b * 8 + c goes to rev(c) * M/8 + rev(b) * 8 + rev(a), with
  // a and c of three bits. One 8 x 8 block of (a, c) is gathered at a time: each
  // source run of eight points and each destination run of eight is then read or
  // written whole in one go, whatever the power-of-two distance between them.
  static constexpr uint32_t rev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const uint32_t row = m / 8;
  double blockRe[8][8], blockIm[8][8];
  for (uint32_t b8 = 0; b8 < row; b8 += 8) {
    for (uint32_t a = 0; a < 8; ++a) {
      const double *fromRe = srcRe + size_t(a * row + b8) * stride;
      const double *fromIm = srcIm + size_t(a * row + b8) * stride;
      for (uint32_t c = 0; c < 8; ++c) {
        blockRe[c][rev3[a]] = fromRe[c * stride];
        blockIm[c][rev3[a]] = fromIm[c * stride];
      }
    }
    const uint32_t rb8 = rev[b8];
    for (uint32_t c = 0; c < 8; ++c) {
      double *toRe = dstRe + rev3[c] * row + rb8, *toIm = dstIm + rev3[c] * row + rb8;
      for (uint32_t a = 0; a < 8; ++a) {
        toRe[a] = blockRe[c][a];
        toIm[a] = blockIm[c][a];
      }
    }
  }
}

void RealForward(const FftTables &t, double *x, SpectrumLayout layout, double *re, double *im) {
  const uint32_t m = t.points;
  // Even samples become the real parts, odd samples the imaginary parts, of M
  // complex points stored straight into bit-reversed order.
  ReorderAndTransform(t, x, x + 1, 2, re, im);

  SplitBins(m, re, im, t.realRe.data(), t.realIm.data(), x, PairBase(layout));
  const double r0 = re[0] + im[0], rm = re[0] - im[0];
  x[0] = r0;
  switch (layout) {
    case SpectrumLayout::RCPack:
      x[2 * m - 1] = rm;
      break;
    case SpectrumLayout::RCPerm:
      x[1] = rm;
      break;
    case SpectrumLayout::CCS:
      x[1] = 0.0;
      x[2 * m] = rm;
      x[2 * m + 1] = 0.0;
      break;
  }
}

void RealInverse(const FftTables &t, double *x, SpectrumLayout layout, double scale, double *re,
                 double *im, double *zRe, double *zIm) {
  const uint32_t m = t.points;
  const uint32_t base = PairBase(layout);
  double r0 = x[0], rm = 0.0;
  switch (layout) {
    case SpectrumLayout::RCPack: rm = x[2 * m - 1]; break;
    case SpectrumLayout::RCPerm: rm = x[1]; break;
    case SpectrumLayout::CCS: rm = x[2 * m]; break;
  }
  // 2 Z[k] = 2 E[k] + j 2 O[k] with 2 E[k] = X[k] + conj X[M-k] and
  // 2 O[k] = (X[k] - conj X[M-k]) / W^k; stored into bit-reversed order. The
  // factor 2 joins the 1/M of the half-size inverse to give 1/2M overall.
  const double *wr = t.realRe.data(), *wi = t.realIm.data();
  for (uint32_t k = 1; k <= m / 2; ++k) {
    const uint32_t q = m - k;
    const uint32_t ok = 2 * k - base, oq = 2 * q - base;
    double xkr = x[ok], xki = x[ok + 1], xqr = x[oq], xqi = x[oq + 1];
    double er = xkr + xqr, ei = xki - xqi;
    double dr = xkr - xqr, di = xki + xqi;
    // 2 O[k] = D * conj(W^k) because |W| = 1.
    double orr = dr * wr[k] + di * wi[k], oi = di * wr[k] - dr * wi[k];
    zRe[k] = er - oi;
    zIm[k] = ei + orr;
    if (q != k) {
      // E[M-k] = conj E[k]; O[M-k] = conj O[k].
      zRe[q] = er + oi;
      zIm[q] = -ei + orr;
    }
  }
  zRe[0] = r0 + rm;
  zIm[0] = r0 - rm;
  ReorderAndTransform(t, zIm, zRe, 1, im, re);  // swapped arrays: the inverse transform

  for (uint32_t n = 0; n < m; ++n) {
    x[2 * n] = re[n] * scale;
    x[2 * n + 1] = im[n] * scale;
  }
}

}  // namespace tqnsp
