/*
 * Covers three things: the faces of CBitmapCheckButton, the placing of popup windows, and a bar
 * control painting over its parent. The button tests need no window, because they call DrawItem
 * directly with a canvas DC. The placement tests use real popup windows and read their screen
 * rectangles back. The last test runs a real paint and reads the window's own pixels.
 */
#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

#include "CBarLine.h"
#include "CBitmapCheckButton.h"
#include "bar_host.h"
#include "window_placement.h"

namespace {
// Leaves hwndItem empty, so the face has to come from the item's state, its rectangle and the
// button's fields.
void Draw(CBitmapCheckButton& b, Canvas& c, UINT state) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.hDC = c.dc;
  item.itemState = state;
  item.rcItem = RECT{0, 0, c.width, c.height};
  b.DrawItem(&item);
}

void FillBitmap(CBitmap& bitmap, COLORREF colour) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  bitmap.Attach(CreateCompatibleBitmap(screen, 20, 20));
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, static_cast<HBITMAP>(bitmap));
  HBRUSH brush = CreateSolidBrush(colour);
  RECT r{0, 0, 20, 20};
  FillRect(memory, &r, brush);
  DeleteObject(brush);
  // A bitmap can be selected into only one DC at a time, so it is released here before the button
  // draws with it.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteDC(screen);
}

RECT WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}
}  // namespace

TEST(BitmapCheckButton, SwatchFaceRaisedOrSunken) {
  CBitmapCheckButton b;
  b.m_swatch = 0x3366CC;
  Canvas c(24, 24, 0x123456);
  Draw(b, c, 0);
  EXPECT_EQ(c.At(0, 0), 0xFFFFFFu);
  // The bevelled face takes 20 x 20 pixels of the 24 x 24 item: (19, 19) is its last pixel, and
  // (22, 22) is outside it.
  EXPECT_EQ(c.At(19, 19), 0x808080u);
  EXPECT_EQ(c.At(10, 10), 0x3366CCu);
  EXPECT_EQ(c.At(17, 17), 0x808080u);  // bevel: the raised swatch ends at 17
  EXPECT_EQ(c.At(22, 22), GetSysColor(COLOR_BTNFACE));
  b.m_checked = 1;
  Draw(b, c, 0);
  EXPECT_EQ(c.At(0, 0), 0x808080u);
  EXPECT_EQ(c.At(19, 19), 0xFFFFFFu);
  EXPECT_EQ(c.At(17, 17), 0x3366CCu);  // the sunken swatch is one pixel larger
}

TEST(BitmapCheckButton, BitmapByStateWithFallbackToNormal) {
  CBitmapCheckButton b;
  FillBitmap(b.m_normal, 0x000011);
  FillBitmap(b.m_checkedBitmap, 0x000022);
  FillBitmap(b.m_checkedDisabled, 0x000044);  // no plain disabled bitmap
  Canvas c(20, 20, 0);
  struct Case {
    int checked;
    UINT state;
    COLORREF shown;
  };
  // Each bitmap has a colour of its own, so one pixel tells which was picked. The third case has
  // no bitmap for its state and shows the normal one.
  for (Case k : {Case{0, 0, 0x000011}, Case{1, 0, 0x000022}, Case{0, ODS_DISABLED, 0x000011},
                 Case{1, ODS_DISABLED, 0x000044}}) {
    b.m_checked = k.checked;
    Draw(b, c, k.state);
    EXPECT_EQ(c.At(5, 5), k.shown) << k.checked << " " << k.state;
  }
}

TEST(WindowPlacement, CornersAnchorsAndCursor) {
  HWND control = CreateWindowExA(0, "Static", "c", WS_POPUP, 100, 100, 50, 20, nullptr, nullptr, nullptr, nullptr);
  HWND popup = CreateWindowExA(0, "Static", "p", WS_POPUP, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
  struct Case {
    int corner, anchor;
    LONG left, top;
  };
  // The control covers 100 to 150 across and 100 to 120 down; the popup is 40 x 30. Right bottom
  // on right bottom gives 150 - 40 = 110 and 120 - 30 = 90. As a window corner, kPlaceRightMiddle
  // centres the popup across the point and keeps its top there: 150 - 20 = 130, top 100.
  for (Case k : {Case{kPlaceLeftTop, kPlaceLeftBottom, 100, 120}, Case{kPlaceLeftBottom, kPlaceLeftTop, 100, 70},
                 Case{kPlaceRightBottom, kPlaceRightBottom, 110, 90}, Case{kPlaceRightMiddle, kPlaceRightTop, 130, 100},
                 Case{kPlaceLeftMiddle, kPlaceRightMiddle, 150, 95}}) {
    AlignWindowToControl(popup, k.corner, control, k.anchor);
    RECT r = WindowRect(popup);
    EXPECT_EQ(r.left, k.left) << k.corner << "/" << k.anchor;
    EXPECT_EQ(r.top, k.top) << k.corner << "/" << k.anchor;
    EXPECT_EQ(r.right - r.left, 40);
  }
  // The popup still stands where the last case put it, so that position is the reference for the
  // calls that must not move it.
  RECT before = WindowRect(popup);
  AlignWindowToControl(popup, kPlaceLeftTop, control, 9);  // unknown codes change nothing
  PlaceWindowCorner(popup, 1, POINT{0, 0});
  RECT after = WindowRect(popup);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);

  HWND parent = CreateWindowExA(0, "Static", "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND owned = CreateWindowExA(0, "Static", "o", WS_POPUP, 0, 0, 40, 30, parent, nullptr, nullptr, nullptr);
  SetCursorPos(280, 50);  // would pass the parent's right edge by 20
  MoveWindowToCursor(owned);
  RECT r = WindowRect(owned);
  EXPECT_EQ(r.left, 260);
  EXPECT_EQ(r.top, 50);
  // 190 + 30 passes the parent's bottom edge at 200 by 20, so the top moves up to 170 while the
  // left side stays at the cursor.
  SetCursorPos(20, 190);
  MoveWindowToCursor(owned);
  r = WindowRect(owned);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 170);
  // The owned window goes before its parent, because destroying an owner destroys its owned
  // windows too and would leave a dead handle in the list.
  for (HWND w : {owned, parent, popup, control}) DestroyWindow(w);
}

namespace {
class Backdrop : public CWnd {
 public:
  BOOL OnEraseBkgnd(CDC* dc) {
    RECT r;
    GetClientRect(&r);
    HBRUSH b = CreateSolidBrush(0x204080);
    FillRect(dc->GetSafeHdc(), &r, b);
    DeleteObject(b);
    // Returning TRUE reports the background as erased, so no default brush is painted over this
    // colour.
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
// OnEraseBkgnd is reached through this map; without the entry the parent would never paint its
// colour.
BEGIN_MESSAGE_MAP(Backdrop, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
}  // namespace

TEST(BarControlWindow, PaintsOverWhatTheParentDrew) {
  Backdrop parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, nullptr, nullptr));
  CBarLine line;
  ASSERT_TRUE(line.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 60, 30), &parent, 5));
  // Invalidate asks for the background to be erased as well, and UpdateWindow paints at once, as
  // the test runs no message loop.
  parent.Invalidate(TRUE);
  parent.UpdateWindow();
  EXPECT_EQ(katesting::WindowPixel(line.m_hWnd, 0, 0), 0x808080u);   // raised line
  EXPECT_EQ(katesting::WindowPixel(line.m_hWnd, 5, 3), 0x3F3F3Fu);
  EXPECT_EQ(katesting::WindowPixel(line.m_hWnd, 5, 10), 0x204080u);  // the parent shows below it
  parent.DestroyWindow();
}
