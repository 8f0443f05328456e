// CSize: a SIZE with arithmetic.
#pragma once

#include <win32/types.h>

// Adds componentwise arithmetic and comparison to the plain SIZE structure without adding data.
// This forward declaration is enough for the operators that return a CPoint; calling them needs
// the full type.
class CPoint;

class CSize : public tagSIZE {
public:
  CSize() : tagSIZE{0, 0} {}
  CSize(int x, int y) : tagSIZE{x, y} {}
  CSize(SIZE size) : tagSIZE(size) {}
  // Explicit, so a position does not silently turn into an extent.
  explicit CSize(POINT point) : tagSIZE{point.x, point.y} {}
  // Low word cx, high word cy, each a signed 16-bit value.
  explicit CSize(DWORD packed) : tagSIZE{SHORT(LOWORD(packed)), SHORT(HIWORD(packed))} {}

  bool operator==(SIZE other) const { return cx == other.cx && cy == other.cy; }
  bool operator!=(SIZE other) const { return !(*this == other); }
  CSize& operator+=(SIZE other) { cx += other.cx; cy += other.cy; return *this; }
  CSize& operator-=(SIZE other) { cx -= other.cx; cy -= other.cy; return *this; }
  CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
  CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
  // Negates both parts: (3, -2) becomes (-3, 2).
  CSize operator-() const { return CSize(-cx, -cy); }
  CPoint operator+(POINT point) const;
  CPoint operator-(POINT point) const;
};
