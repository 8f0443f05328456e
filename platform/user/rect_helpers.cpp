// Rectangle arithmetic.
#include <win32/user.h>

#include <algorithm>

// Rectangle helpers that treat right and bottom as exclusive, so a rectangle is empty once left
// reaches right or top reaches bottom. The combining functions test their inputs and results with
// IsRectEmpty and build the result before writing it, so `out` may be one of the inputs. FALSE
// means a null pointer or, from the combining functions, an empty result.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT *from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL IsRectEmpty(const RECT *r) { return !r || r->left >= r->right || r->top >= r->bottom; }

BOOL EqualRect(const RECT *a, const RECT *b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT *r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  // Negative amounts shrink and may cross the edges: {0,0,3,3} by -2 gives left 2, right 1, which
  // IsRectEmpty counts as empty.
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT out, const RECT *a, const RECT *b) {
  if (!out || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(LPRECT out, const RECT *a, const RECT *b) {
  if (!out || !a || !b) return FALSE;
  if (IsRectEmpty(a) && IsRectEmpty(b)) {
    SetRectEmpty(out);
    return FALSE;
  }
  // An empty input is left out, otherwise its coordinates would stretch the bounding box.
  if (IsRectEmpty(a)) *out = *b;
  else if (IsRectEmpty(b)) *out = *a;
  else *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
  return TRUE;
}

// The documented rule: the result is `a` minus `b` only when `b` covers `a` completely in one direction.
BOOL SubtractRect(LPRECT out, const RECT *a, const RECT *b) {
  if (!out || !a || !b) return FALSE;
  RECT r = *a;
  RECT i;
  if (IntersectRect(&i, a, b)) {
    if (i.left == a->left && i.right == a->right) {
      // {0,0,10,10} minus {0,0,10,4} leaves {0,4,10,10}. A band touching neither top nor bottom
      // would leave two pieces, so `a` stays whole.
      if (i.top == a->top) r.top = i.bottom;
      else if (i.bottom == a->bottom) r.bottom = i.top;
    } else if (i.top == a->top && i.bottom == a->bottom) {
      if (i.left == a->left) r.left = i.right;
      else if (i.right == a->right) r.right = i.left;
    }
  }
  *out = r;
  // Full cover leaves top equal to bottom; `out` keeps those coordinates, not zeros.
  return !IsRectEmpty(&r);
}
