// CPoint: a POINT with arithmetic.
#pragma once

#include <afx/CSize.h>

// Adds arithmetic to POINT without adding data. The compound operators change the point through
// Offset, while the binary ones leave it alone and return a new value. Coordinates are plain
// integers with no overflow check.
class CPoint : public tagPOINT {
public:
  CPoint() : tagPOINT{0, 0} {}
  CPoint(int x0, int y0) : tagPOINT{x0, y0} {}
  CPoint(POINT point) : tagPOINT(point) {}
  explicit CPoint(SIZE size) : tagPOINT{size.cx, size.cy} {}
  // Low word x, high word y, each a signed 16-bit value (as packed in an lParam).
  explicit CPoint(DWORD packed) : tagPOINT{SHORT(LOWORD(packed)), SHORT(HIWORD(packed))} {}

  void Offset(int dx, int dy) { x += dx; y += dy; }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }

  bool operator==(POINT other) const { return x == other.x && y == other.y; }
  bool operator!=(POINT other) const { return !(*this == other); }
  CPoint& operator+=(SIZE size) { Offset(size); return *this; }
  CPoint& operator-=(SIZE size) { Offset(-size.cx, -size.cy); return *this; }
  CPoint& operator+=(POINT point) { Offset(point); return *this; }
  CPoint& operator-=(POINT point) { Offset(-point.x, -point.y); return *this; }
  CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
  CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
  CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
  // The difference of two points is a distance, hence a CSize: (10, 7) - (4, 2) gives cx 6, cy 5.
  // Subtracting a SIZE instead gives a point.
  CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
};

// These two CSize members return a CPoint by value, so their bodies must come after the complete
// CPoint class.
inline CPoint CSize::operator+(POINT point) const { return CPoint(cx + point.x, cy + point.y); }
inline CPoint CSize::operator-(POINT point) const { return CPoint(cx - point.x, cy - point.y); }
