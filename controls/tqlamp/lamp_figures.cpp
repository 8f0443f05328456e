/*
 * Draws the indicator's four figures with GDI fills and lines, holding no state between calls.
 * DrawLampFigure picks the figure by type, and everything else follows from the LampLook, the
 * rectangle and the system's button face colour. The lamp and the button with bevel 0 or 2 follow
 * the rectangle's size. The arrow, the quadrant panel and the other button are laid out in fixed
 * pixels from 0,0, so they do not scale and expect a rectangle that starts there.
 */
#include "lamp_figures.h"

#include <bevel_lines.h>
#include <hls_colour.h>

using tqcontrols::DrawBevelLines;
using tqcontrols::DrawLine;
using tqcontrols::DrawPolyline;

namespace tqlamp {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);

void Fill(HDC dc, int x, int y, int width, int height, COLORREF color) {
  // FillRect leaves out the right and bottom edges, so exactly width by height pixels are painted.
  RECT r{x, y, x + width, y + height};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void FillAll(HDC dc, const RECT& rect, COLORREF color) {
  Fill(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, color);
}

// The array's length is deduced from the braced list at the call, so no point count can go stale.
// The points are shifted in a copy, which lets one shape serve several places.
template <size_t N>
void Lines(HDC dc, COLORREF color, const POINT (&points)[N], int dx = 0, int dy = 0) {
  POINT moved[N];
  for (size_t i = 0; i < N; ++i) moved[i] = POINT{points[i].x + dx, points[i].y + dy};
  DrawPolyline(dc, color, moved, static_cast<int>(N));
}

void DrawLamp(HDC dc, const RECT& rect, const LampLook& look, bool lowColour) {
  // One pixel column at each side is not painted and keeps what the image already held.
  RECT lamp{rect.left + 1, rect.top, rect.right - 1, rect.bottom};
  FillAll(dc, lamp, look.fore);
  COLORREF highlight = kWhite, shadow = kDarkGrey;
  if (!lowColour) LampBevelColours(look.fore, &highlight, &shadow);
  // Checking the lamp swaps the two bevel colours, so the light seems to fall on the opposite
  // edges.
  if (look.check)
    DrawBevelLines(dc, lamp, 3, shadow, highlight);
  else
    DrawBevelLines(dc, lamp, 3, highlight, shadow);
}

// The inside of the arrow: one line per row (horizontal arrows) or column
// (vertical ones) from `from` to `to`.
void ArrowInside(HDC dc, COLORREF fore, bool rows, int first, int last, int (*from)(int), int (*to)(int)) {
  // Both first and last are drawn. The end functions are plain pointers, so the lambdas passed in
  // cannot capture anything.
  for (int k = first; k <= last; ++k) {
    if (rows)
      DrawLine(dc, fore, from(k), k, to(k), k);
    else
      DrawLine(dc, fore, k, from(k), k, to(k));
  }
}

void DrawArrow(HDC dc, const RECT& rect, const LampLook& look) {
  FillAll(dc, rect, GetSysColor(COLOR_BTNFACE));
  const COLORREF fore = look.fore;
  switch (look.direction) {
    // The outlines and fills fit lines that leave out their end point, as GDI lines do. In row 5
    // the fill runs from 6 towards 2 and covers columns 6 to 3, since the outline's slope is at
    // column 2; in row 7 it covers 13 to 1, the full shaft.
    case 2: {  // left
      Lines(dc, kDarkGrey, {POINT{0, 7}, {7, 0}, {7, 5}, {14, 5}});
      Lines(dc, kDarkGrey, {POINT{14, 5}, {14, 9}, {7, 9}, {7, 14}, {0, 7}});
      ArrowInside(dc, fore, true, 1, 7, [](int y) { return y <= 5 ? 6 : 13; }, [](int y) { return 7 - y; });
      ArrowInside(dc, fore, true, 8, 13, [](int y) { return y == 8 ? 13 : 6; }, [](int y) { return y - 7; });
      break;
    }
    case 3: {  // right
      Lines(dc, kDarkGrey, {POINT{0, 9}, {0, 5}, {7, 5}, {7, 0}, {14, 7}});
      Lines(dc, kDarkGrey, {POINT{1, 9}, {7, 9}, {7, 14}, {15, 6}});
      ArrowInside(dc, fore, true, 1, 7, [](int y) { return y <= 5 ? 8 : 1; }, [](int y) { return y + 7; });
      ArrowInside(dc, fore, true, 8, 13, [](int y) { return y == 8 ? 1 : 8; }, [](int y) { return 21 - y; });
      break;
    }
    // The fill uses the same end functions as the right arrow, applied to columns instead of rows;
    // up and left are paired in the same way. A change to one fill belongs in its partner too.
    case 4: {  // down
      Lines(dc, kDarkGrey, {POINT{8, 0}, {5, 0}, {5, 7}, {0, 7}, {8, 15}});
      Lines(dc, kDarkGrey, {POINT{9, 0}, {9, 7}, {14, 7}, {7, 14}});
      ArrowInside(dc, fore, false, 1, 7, [](int x) { return x <= 5 ? 8 : 1; }, [](int x) { return x + 7; });
      ArrowInside(dc, fore, false, 8, 13, [](int x) { return x == 8 ? 1 : 8; }, [](int x) { return 21 - x; });
      break;
    }
    // Every direction other than 2, 3 and 4 lands here, including the control's starting value 0.
    default: {  // up
      Lines(dc, kDarkGrey, {POINT{7, 0}, {0, 7}, {5, 7}, {5, 15}});
      Lines(dc, kDarkGrey, {POINT{6, 14}, {9, 14}, {9, 7}, {14, 7}, {6, -1}});
      ArrowInside(dc, fore, false, 1, 7, [](int x) { return x <= 5 ? 6 : 13; }, [](int x) { return 7 - x; });
      ArrowInside(dc, fore, false, 8, 13, [](int x) { return x == 8 ? 13 : 6; }, [](int x) { return x - 7; });
      break;
    }
  }
}

void DrawQuadrants(HDC dc, const RECT& rect, const LampLook& look) {
  FillAll(dc, rect, GetSysColor(COLOR_BTNFACE));
  // The panel is 24 by 21 pixels; the end point at row -1 lets the black edge reach row 0.
  Lines(dc, kBlack, {POINT{0, 20}, {23, 20}, {23, -1}});
  Lines(dc, kDarkGrey, {POINT{1, 19}, {22, 19}, {22, 0}});
  Lines(dc, kWhite, {POINT{0, 20}, {0, 0}, {23, 0}});
  // Offsets of the four lamps for the small and the enlarged shape. The enlarged box needs its own
  // set to stay inside the panel: for lamp 3 it spans columns 11 to 19 and rows 9 to 17.
  static const POINT kSmall[4] = {{0, 0}, {11, 0}, {0, 10}, {11, 10}};
  static const POINT kLarge[4] = {{0, 0}, {9, 0}, {0, 7}, {9, 7}};
  for (int q = 0; q < 4; ++q) {
    COLORREF lamp = look.quadrants[q] != 0 ? look.fore : kLightGrey;
    // The active lamp is drawn larger and raised, with white at its upper left; the others are
    // sunken, with the dark lines there. Being active does not light a lamp, as the colour comes
    // from its own quadrant value.
    if (q == look.active) {
      int dx = kLarge[q].x, dy = kLarge[q].y;
      Lines(dc, kDarkGrey, {POINT{3, 10}, {10, 10}, {10, 1}}, dx, dy);
      Lines(dc, kDarkGrey, {POINT{4, 9}, {9, 9}, {9, 2}}, dx, dy);
      Lines(dc, kWhite, {POINT{2, 10}, {2, 2}, {10, 2}}, dx, dy);
      Lines(dc, kWhite, {POINT{3, 9}, {3, 3}, {9, 3}}, dx, dy);
      Fill(dc, 4 + dx, 4 + dy, 5, 5, lamp);
    } else {
      int dx = kSmall[q].x, dy = kSmall[q].y;
      Lines(dc, kDarkGrey, {POINT{4, 7}, {4, 3}, {8, 3}}, dx, dy);
      Lines(dc, kWhite, {POINT{5, 7}, {8, 7}, {8, 2}}, dx, dy);
      Fill(dc, 5 + dx, 4 + dy, 2, 2, lamp);
    }
  }
}

void DrawButton(HDC dc, const RECT& r, const LampLook& look) {
  // These two styles ignore check. Bevel 0 is a flat fill, while 2 adds a sunken border two pixels
  // wide that follows the rectangle.
  if (look.bevel == 0 || look.bevel == 2) {
    FillAll(dc, r, look.fore);
    if (look.bevel == 2) {
      Lines(dc, kWhite, {POINT{r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left - 1, r.bottom - 1}});
      Lines(dc, kDarkGrey, {POINT{r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 1, r.top}});
      Lines(dc, kLightGrey, {POINT{r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, {r.left, r.bottom - 2}});
      Lines(dc, kBlack, {POINT{r.left + 1, r.bottom - 3}, {r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}});
    }
    return;
  }
  // Any other bevel value, the control's default 1 among them, gives a push button of 12 by 18
  // pixels whatever the size of the rectangle; the area around it takes the button face colour.
  FillAll(dc, r, GetSysColor(COLOR_BTNFACE));
  Lines(dc, kBlack, {POINT{11, 0}, {11, 17}, {-1, 17}});
  if (look.check) {
    Lines(dc, kDarkGrey, {POINT{10, 0}, {0, 0}, {0, 17}});
    Lines(dc, kDarkGrey, {POINT{9, 1}, {1, 1}, {1, 16}});
    Lines(dc, kLightGrey, {POINT{8, 2}, {2, 2}, {2, 15}});
    Lines(dc, kWhite, {POINT{10, 1}, {10, 16}, {0, 16}});
    // Pressed, the coloured face starts at 3,3 instead of 2,2 and is a column narrower, so it
    // seems to move down and to the right while its right edge stays at column 8.
    Fill(dc, 3, 3, 6, 13, look.fore);
  } else {
    Lines(dc, kDarkGrey, {POINT{10, 1}, {10, 16}, {0, 16}});
    Lines(dc, kDarkGrey, {POINT{9, 2}, {9, 15}, {1, 15}});
    Lines(dc, kWhite, {POINT{10, 0}, {0, 0}, {0, 17}});
    Lines(dc, kWhite, {POINT{9, 1}, {1, 1}, {1, 16}});
    Fill(dc, 2, 2, 7, 13, look.fore);
  }
}

}  // namespace

// Only the lightness changes; hue and saturation stay those of the fore colour. A lightness of 120
// gives 160 and 70, 210 gives 240 and 160, and 20 gives 50 and 0. The limits keep the highlight at
// 240 or below and the shadow from going negative.
void LampBevelColours(COLORREF fore, COLORREF* highlight, COLORREF* shadow) {
  BYTE h = 0, l = 0, s = 0;
  kadialogs::RGBtoHLS(fore, &h, &l, &s);
  int light = l >= 100 ? (l >= 200 ? 240 : l + 40) : l + 30;
  int dark = l >= 100 ? l - 50 : (l > 30 ? l - 30 : 0);
  *highlight = kadialogs::HLStoRGB(h, static_cast<WORD>(light), s);
  *shadow = kadialogs::HLStoRGB(h, static_cast<WORD>(dark), s);
}

// Only the lamp uses lowColour, which makes it take plain white and dark grey for its bevel
// instead of shades of the fore colour.
void DrawLampFigure(HDC dc, const RECT& rect, const LampLook& look, bool lowColour) {
  switch (look.type) {
    case 0: DrawLamp(dc, rect, look, lowColour); break;
    case 1: DrawArrow(dc, rect, look); break;
    case 2: DrawQuadrants(dc, rect, look); break;
    case 3: DrawButton(dc, rect, look); break;
    default: break;  // the image keeps what it holds
  }
}

}  // namespace tqlamp
