/*
 * Does rectangle arithmetic in which an empty result is reported as FALSE and, for intersection
 * and union, stored as all zeros.
 */
#include <afx/CRect.h>

#include <algorithm>
#include <utility>

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT a, LPCRECT b) {
  // Built in a local, so either argument may be this rectangle. Ranges 0 to 10 and 10 to 20 only
  // touch; they give zero width and count as empty.
  CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
          std::min(a->bottom, b->bottom));
  if (r.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  *this = r;
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT a, LPCRECT b) {
  const CRect ra(a), rb(b);
  // An empty rectangle adds nothing to the union, so its coordinates must not stretch the result.
  if (ra.IsRectEmpty() && rb.IsRectEmpty()) {
    SetRectEmpty();
    return FALSE;
  }
  if (ra.IsRectEmpty()) {
    *this = rb;
  } else if (rb.IsRectEmpty()) {
    *this = ra;
  } else {
    SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
            std::max(ra.bottom, rb.bottom));
  }
  return TRUE;
}

BOOL CRect::SubtractRect(LPCRECT a, LPCRECT b) {
  CRect result(a);
  const CRect cut(b);
  CRect overlap;
  if (!result.IsRectEmpty() && overlap.IntersectRect(&result, &cut)) {
    // The result must stay one rectangle, so a cut counts only if it spans a full side. Taking
    // (0,0,10,4) from (0,0,10,10) leaves (0,4,10,10), while taking (0,0,5,5) changes nothing. A
    // full-width or full-height strip through the middle changes nothing either.
    const bool fullWidth = overlap.left == result.left && overlap.right == result.right;
    const bool fullHeight = overlap.top == result.top && overlap.bottom == result.bottom;
    if (fullWidth && fullHeight) {
      result.SetRectEmpty();
    } else if (fullWidth) {
      if (overlap.top == result.top) result.top = overlap.bottom;
      else if (overlap.bottom == result.bottom) result.bottom = overlap.top;
    } else if (fullHeight) {
      if (overlap.left == result.left) result.left = overlap.right;
      else if (overlap.right == result.right) result.right = overlap.left;
    }
  }
  *this = result;
  return !IsRectEmpty();
}
