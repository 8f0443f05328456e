// Eight doubles as one value, and the moves the transform kernels make with
// them. The compiler maps a Double8 onto the widest registers of the build it
// is in (one register with 512-bit vectors, two or four with narrower ones).
// Every helper is inlined into its caller, so that a value never crosses a call
// between builds for different processors, which could pass it in other
// registers than the callee reads; they take vectors by reference all the
// same, which is what keeps a compiler that does not inline them right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tqnsp {

typedef double Double8 __attribute__((vector_size(64)));
typedef double Double4 __attribute__((vector_size(32)));

#define TQNSP_INLINE inline __attribute__((always_inline))

TQNSP_INLINE void Load8(Double8 &v, const double *p) { std::memcpy(&v, p, sizeof v); }

TQNSP_INLINE void Store8(double *p, const Double8 &v) { std::memcpy(p, &v, sizeof v); }

// p[0..3] and p[kGap..kGap+3] as one vector, and back (one move when they
// are contiguous).
template <size_t kGap>
TQNSP_INLINE void Load8Apart(Double8 &v, const double *p) {
  if constexpr (kGap == 4) {
    Load8(v, p);
  } else {
    Double4 low, high;
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + kGap, sizeof high);
    v = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
  }
}
template <size_t kGap>
TQNSP_INLINE void Store8Apart(double *p, const Double8 &v) {
  if constexpr (kGap == 4) {
    Store8(p, v);
  } else {
    const Double4 low = __builtin_shufflevector(v, v, 0, 1, 2, 3), high = __builtin_shufflevector(v, v, 4, 5, 6, 7);
    std::memcpy(p, &low, sizeof low);
    std::memcpy(p + kGap, &high, sizeof high);
  }
}

// Eight points from p[0], p[stride], ..., p[7 * stride].
TQNSP_INLINE void Gather8(Double8 &v, const double *p, size_t stride) {
  double points[8];
  for (int i = 0; i < 8; ++i) points[i] = p[size_t(i) * stride];
  Load8(v, points);
}

// The even-numbered (re) and odd-numbered (im) doubles of p[0..15].
TQNSP_INLINE void Deinterleave8(const double *p, Double8 &re, Double8 &im) {
  Double8 low, high;
  Load8(low, p);
  Load8(high, p + 8);
  re = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14);
  im = __builtin_shufflevector(low, high, 1, 3, 5, 7, 9, 11, 13, 15);
}

// The eight values in reverse order.
TQNSP_INLINE void Reverse8(Double8 &v) { v = __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0); }

// Stores r[0], i[0], r[1], i[1], ..., r[7], i[7] from out[0] on.
TQNSP_INLINE void StorePairs8(double *out, const Double8 &r, const Double8 &i) {
  const Double8 low = __builtin_shufflevector(r, i, 0, 8, 1, 9, 2, 10, 3, 11);
  const Double8 high = __builtin_shufflevector(r, i, 4, 12, 5, 13, 6, 14, 7, 15);
  Store8(out, low);
  Store8(out + 8, high);
}

// Transposes the 8 x 8 matrix whose row r is v[r]: afterwards v[r][c] holds
// what v[c][r] held.
TQNSP_INLINE void Transpose8(Double8 v[8]) {
  Double8 t[8];
  for (int r = 0; r < 8; r += 2) {  // 2 x 2 blocks
    t[r] = __builtin_shufflevector(v[r], v[r + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    t[r + 1] = __builtin_shufflevector(v[r], v[r + 1], 1, 9, 3, 11, 5, 13, 7, 15);
  }
  for (int r = 0; r < 8; r += 4) {  // 4 x 4 blocks
    for (int k = 0; k < 2; ++k) {
      v[r + k] = __builtin_shufflevector(t[r + k], t[r + k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      v[r + k + 2] = __builtin_shufflevector(t[r + k], t[r + k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
  }
  for (int k = 0; k < 4; ++k) {  // 8 x 8
    t[k] = __builtin_shufflevector(v[k], v[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    t[k + 4] = __builtin_shufflevector(v[k], v[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
  for (int r = 0; r < 8; ++r) v[r] = t[r];
}

}  // namespace tqnsp
