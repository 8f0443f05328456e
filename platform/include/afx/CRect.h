// CRect: a RECT with the rectangle operations. A rectangle holds the points
// with left <= x < right and top <= y < bottom; it is empty when it has no
// width or no height.
#pragma once

#include <afx/CPoint.h>

class W32_API CRect : public tagRECT {
public:
  CRect() : tagRECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
  CRect(const RECT& rect) : tagRECT(rect) {}
  CRect(LPCRECT rect) : tagRECT(*rect) {}
  CRect(POINT topLeft, SIZE size) : tagRECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : tagRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT point) const {
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
  }
  BOOL EqualRect(LPCRECT rect) const {
    return left == rect->left && top == rect->top && right == rect->right && bottom == rect->bottom;
  }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT rect) { *static_cast<RECT*>(this) = *rect; }
  void NormalizeRect();

  void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  void InflateRect(LPCRECT by) { InflateRect(by->left, by->top, by->right, by->bottom); }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  void DeflateRect(int x, int y) { InflateRect(-x, -y); }
  void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
  void DeflateRect(LPCRECT by) { InflateRect(-by->left, -by->top, -by->right, -by->bottom); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void OffsetRect(int x, int y) { left += x; top += y; right += x; bottom += y; }
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }

  // The overlap of the two (an all-zero rectangle and FALSE when they do not
  // overlap or either is empty).
  BOOL IntersectRect(LPCRECT a, LPCRECT b);
  // The smallest rectangle holding both; an empty one counts for nothing.
  // FALSE (and an all-zero rectangle) when both are empty.
  BOOL UnionRect(LPCRECT a, LPCRECT b);
  // a less b when that is a rectangle (b covers a whole side of a); else a.
  // FALSE when the result is empty.
  BOOL SubtractRect(LPCRECT a, LPCRECT b);

  CRect& operator=(const RECT& rect) { CopyRect(&rect); return *this; }
  bool operator==(const RECT& rect) const { return EqualRect(&rect); }
  bool operator!=(const RECT& rect) const { return !EqualRect(&rect); }
  CRect& operator+=(POINT point) { OffsetRect(point); return *this; }
  CRect& operator+=(SIZE size) { OffsetRect(size); return *this; }
  CRect& operator+=(LPCRECT by) { InflateRect(by); return *this; }
  CRect& operator-=(POINT point) { OffsetRect(-point.x, -point.y); return *this; }
  CRect& operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); return *this; }
  CRect& operator-=(LPCRECT by) { DeflateRect(by); return *this; }
  CRect& operator&=(const RECT& rect) { IntersectRect(this, &rect); return *this; }
  CRect& operator|=(const RECT& rect) { UnionRect(this, &rect); return *this; }
  CRect operator+(POINT point) const { CRect r(*this); r += point; return r; }
  CRect operator+(SIZE size) const { CRect r(*this); r += size; return r; }
  CRect operator+(LPCRECT by) const { CRect r(*this); r += by; return r; }
  CRect operator-(POINT point) const { CRect r(*this); r -= point; return r; }
  CRect operator-(SIZE size) const { CRect r(*this); r -= size; return r; }
  CRect operator-(LPCRECT by) const { CRect r(*this); r -= by; return r; }
  CRect operator&(const RECT& rect) const { CRect r; r.IntersectRect(this, &rect); return r; }
  CRect operator|(const RECT& rect) const { CRect r; r.UnionRect(this, &rect); return r; }
};
