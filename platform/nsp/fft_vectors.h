// Eight or four doubles as one value, and the moves the transform kernels make
// with them. Double8 is for builds with 512-bit registers, Double4 for the
// others (a Double8 there would take shuffles the compiler does element by
// element).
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

// The number of doubles in a vector type, and loads and stores of either width.
template <typename V>
constexpr uint32_t kLanes = sizeof(V) / sizeof(double);

// The same vectors at any address of a double, for moves to and from arrays.
template <typename V>
struct Unaligned;
template <>
struct Unaligned<Double8> {
  typedef double Type __attribute__((vector_size(64), aligned(8), may_alias));
};
template <>
struct Unaligned<Double4> {
  typedef double Type __attribute__((vector_size(32), aligned(8), may_alias));
};

template <typename V>
TQNSP_INLINE void LoadV(V &v, const double *p) {
  v = *reinterpret_cast<const typename Unaligned<V>::Type *>(p);
}
template <typename V>
TQNSP_INLINE void StoreV(double *p, const V &v) {
  *reinterpret_cast<typename Unaligned<V>::Type *>(p) = v;
}

// p[0..3] and p[kGap..kGap+3] as one vector, and back (one move when they
// are contiguous).
template <size_t kGap>
TQNSP_INLINE void Load8Apart(Double8 &v, const double *p) {
  if constexpr (kGap == 4) {
    LoadV(v, p);
  } else {
    Double4 low, high;
    LoadV(low, p);
    LoadV(high, p + kGap);
    v = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
  }
}
template <size_t kGap>
TQNSP_INLINE void Store8Apart(double *p, const Double8 &v) {
  if constexpr (kGap == 4) {
    StoreV(p, v);
  } else {
    const Double4 low = __builtin_shufflevector(v, v, 0, 1, 2, 3), high = __builtin_shufflevector(v, v, 4, 5, 6, 7);
    StoreV(p, low);
    StoreV(p + kGap, high);
  }
}

// kLanes points from p[0], p[stride], ...
template <typename V>
TQNSP_INLINE void Gather(V &v, const double *p, size_t stride) {
  double points[kLanes<V>];
  for (uint32_t i = 0; i < kLanes<V>; ++i) points[i] = p[size_t(i) * stride];
  LoadV(v, points);
}

// The even-numbered (re) and odd-numbered (im) doubles of p[0..2 * lanes - 1].
TQNSP_INLINE void Deinterleave(const double *p, Double8 &re, Double8 &im) {
  Double8 low, high;
  LoadV(low, p);
  LoadV(high, p + 8);
  re = __builtin_shufflevector(low, high, 0, 2, 4, 6, 8, 10, 12, 14);
  im = __builtin_shufflevector(low, high, 1, 3, 5, 7, 9, 11, 13, 15);
}
TQNSP_INLINE void Deinterleave(const double *p, Double4 &re, Double4 &im) {
  Double4 low, high;
  LoadV(low, p);
  LoadV(high, p + 4);
  re = __builtin_shufflevector(low, high, 0, 2, 4, 6);
  im = __builtin_shufflevector(low, high, 1, 3, 5, 7);
}

// The values in reverse order.
TQNSP_INLINE void Reverse(Double8 &v) { v = __builtin_shufflevector(v, v, 7, 6, 5, 4, 3, 2, 1, 0); }
TQNSP_INLINE void Reverse(Double4 &v) { v = __builtin_shufflevector(v, v, 3, 2, 1, 0); }

// Stores r[0], i[0], r[1], i[1], ... from out[0] on.
TQNSP_INLINE void StorePairs(double *out, const Double8 &r, const Double8 &i) {
  const Double8 low = __builtin_shufflevector(r, i, 0, 8, 1, 9, 2, 10, 3, 11);
  const Double8 high = __builtin_shufflevector(r, i, 4, 12, 5, 13, 6, 14, 7, 15);
  StoreV(out, low);
  StoreV(out + 8, high);
}
TQNSP_INLINE void StorePairs(double *out, const Double4 &r, const Double4 &i) {
  const Double4 low = __builtin_shufflevector(r, i, 0, 4, 1, 5);
  const Double4 high = __builtin_shufflevector(r, i, 2, 6, 3, 7);
  StoreV(out, low);
  StoreV(out + 4, high);
}

// Transposes the 4 x 4 matrix whose row r is v[r].
TQNSP_INLINE void Transpose(Double4 v[4]) {
  const Double4 t0 = __builtin_shufflevector(v[0], v[1], 0, 4, 2, 6), t1 = __builtin_shufflevector(v[0], v[1], 1, 5, 3, 7);
  const Double4 t2 = __builtin_shufflevector(v[2], v[3], 0, 4, 2, 6), t3 = __builtin_shufflevector(v[2], v[3], 1, 5, 3, 7);
  v[0] = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
  v[1] = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
  v[2] = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
  v[3] = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Transposes the 8 x 8 matrix whose row r is v[r]: afterwards v[r][c] holds
// what v[c][r] held.
TQNSP_INLINE void Transpose(Double8 v[8]) {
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
