// A popup parent window with one owner-drawn bar control, and a render of the
// control's face onto a canvas of a known background colour.
#pragma once
#include <afx/afxwin.h>
#include <gtest/gtest.h>

#include "CBarButton.h"
#include <katesting/canvas.h>

struct BarHost {
  CWnd parent;
  BarHost() { EXPECT_TRUE(parent.CreateEx(0, nullptr, "bar", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr)); }
  ~BarHost() { parent.DestroyWindow(); }
  void Add(CBarButton& control, const char* caption, int w, int h, UINT id = 100) {
    EXPECT_TRUE(control.Create(caption, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, w, h), &parent, id));
  }
};

// Draws the control as its parent would ask for it, into a canvas of w x h.
inline void Render(CBarButton& control, Canvas& canvas) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.hwndItem = control.m_hWnd;
  item.hDC = canvas.dc;
  item.rcItem = RECT{0, 0, canvas.width, canvas.height};
  control.DrawItem(&item);
}

// Pixels of exactly `colour` within r.
inline int CountColour(const Canvas& c, RECT r, COLORREF colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += c.At(x, y) == colour;
  return n;
}
