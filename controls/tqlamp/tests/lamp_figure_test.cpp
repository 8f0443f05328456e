// The lamp's four figures, rendered into a memory image and read pixel by
// pixel.
#include "lamp_test.h"

#include <control_drawing.h>
#include <katesting/canvas.h>
#include <afx/DispatchMap.h>
#include <win32/surface.h>
#include <win32/user.h>

namespace {

// Magenta is the canvas background and no figure here is drawn with it, so a magenta pixel is one
// the control did not touch.
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kDarkGrey = RGB(128, 128, 128),
                   kLightGrey = RGB(192, 192, 192), kRed = RGB(255, 0, 0), kMagenta = RGB(255, 0, 255);

class LampFigures : public LampTest {
 protected:
  // Sends every value as VT_I4, also the bevel, which the dispatch test puts as VT_I2. The tests
  // here rely on the dispatch call converting it.
  void Set(DISPID id, LONG value) { lamp.SetProperty(id, VT_I4, value); }
  void Quadrants(short a, short b, short c, short d) {
    static const BYTE params[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2;
    lamp.InvokeHelper(dispidTqlampSetQuadrants, DISPATCH_METHOD, VT_EMPTY, nullptr, params, a, b, c, d);
  }
  void Active(short q) {
    static const BYTE params[] = VTS_I2;
    lamp.InvokeHelper(dispidTqlampSetActive, DISPATCH_METHOD, VT_EMPTY, nullptr, params, q);
  }
  // The control drawn at the canvas's top-left corner, width x height, over magenta.
  std::unique_ptr<Canvas> Render(int width, int height) {
    // Four spare pixels at the right and bottom let a test probe just outside the bounds, such as
    // column 20 of a control 20 wide.
    auto canvas = std::make_unique<Canvas>(width + 4, height + 4, kMagenta);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(DrawControl(lamp.m_lpDispatch, canvas->dc, RECT{0, 0, width, height}), S_OK);
    return canvas;
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
};

// Lightness 60 is below 100, so both steps are 30. At this hue and full saturation green is twice
// the lightness on the 240 scale and the other channels are 0: 180 * 255 / 240 gives 191 for the
// highlight, and 60 * 255 / 240 gives 64 for the shadow.
TEST_F(LampFigures, FilledLampHasAThreePixelBevelFromTheForegroundsLightness) {
  // RGB(0, 128, 0) is hue 80, lightness 60, saturation 240: the highlight has
  // lightness 90, the shadow 30.
  const COLORREF highlight = RGB(0, 191, 0), shadow = RGB(0, 64, 0), green = RGB(0, 128, 0);
  Set(dispidTqlampType, 0);
  auto c = Render(20, 12);
  // At width 20 the lamp covers columns 1 to 18: bevel on 1 to 3 and 16 to 18, the foreground
  // between them.
  EXPECT_EQ(c->At(0, 6), kMagenta);  // the outer columns keep what the target held
  EXPECT_EQ(c->At(19, 6), kMagenta);
  EXPECT_EQ(c->At(20, 6), kMagenta);  // nothing outside the bounds
  EXPECT_EQ(c->At(1, 6), highlight);  // raised: light top and left
  EXPECT_EQ(c->At(3, 6), highlight);
  EXPECT_EQ(c->At(10, 0), highlight);
  EXPECT_EQ(c->At(10, 2), highlight);
  EXPECT_EQ(c->At(18, 6), shadow);
  EXPECT_EQ(c->At(16, 6), shadow);
  EXPECT_EQ(c->At(10, 11), shadow);
  // This probe and the next settle the shared corners: the top edge owns the right end of its
  // line, and the bottom edge owns the left end.
  EXPECT_EQ(c->At(18, 0), highlight);  // the top line reaches the right edge
  EXPECT_EQ(c->At(1, 11), shadow);     // the bottom line starts at the left edge
  EXPECT_EQ(c->At(4, 6), green);
  EXPECT_EQ(c->At(10, 5), green);

  lamp.SetProperty(dispidTqlampCheck, VT_BOOL, TRUE);  // pressed in: the colours swap
  auto pressed = Render(20, 12);
  EXPECT_EQ(pressed->At(1, 6), shadow);
  EXPECT_EQ(pressed->At(10, 0), shadow);
  EXPECT_EQ(pressed->At(18, 6), highlight);
  EXPECT_EQ(pressed->At(10, 11), highlight);
  EXPECT_EQ(pressed->At(10, 5), green);

  // The lamp follows the control's size.
  lamp.SetProperty(dispidTqlampCheck, VT_BOOL, FALSE);
  auto wide = Render(40, 20);
  // The right bevel ends at width - 2, which is column 38 here and was column 18 at width 20.
  EXPECT_EQ(wide->At(38, 10), shadow);
  EXPECT_EQ(wide->At(30, 15), green);
}

// Greys have no saturation, so each channel is lightness * 255 / 240. For lightness 216 the shadow
// is 166, giving 176; for 19 the highlight is 49, giving 52; for 120 the pair is 160 and 70,
// giving 170 and 74. The type stays at its start value 0, the lamp.
TEST_F(LampFigures, BevelLightnessLimits) {
  struct Case {
    COLORREF fore, highlight, shadow;
  } cases[] = {
      {RGB(230, 230, 230), RGB(255, 255, 255), RGB(176, 176, 176)},  // lightness 216: highlight 240
      {RGB(20, 20, 20), RGB(52, 52, 52), RGB(0, 0, 0)},              // lightness 19: shadow 0
      {RGB(128, 128, 128), RGB(170, 170, 170), RGB(74, 74, 74)},     // lightness 120: +40 / -50
  };
  for (const Case& k : cases) {
    lamp.SetProperty(DISPID_FORECOLOR, VT_I4, k.fore);
    // At 16 x 10, column 1 lies in the left bevel and column 14 in the right one, and row 5 is
    // clear of the top and bottom edges.
    auto c = Render(16, 10);
    EXPECT_EQ(c->At(1, 5), k.highlight) << std::hex << k.fore;
    EXPECT_EQ(c->At(14, 5), k.shadow) << std::hex << k.fore;
  }
}

TEST_F(LampFigures, OnAFewColourDisplayTheBevelIsGreyAndWhite) {
  HDC screen = GetDC(nullptr);
  const int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES),
            bits = GetDeviceCaps(screen, BITSPIXEL), dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // Eight bits per pixel is under the limit of 16, so the bevel no longer depends on the blue
  // foreground.
  W32SetScreenMetrics(width, height, 8, dpi);
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, RGB(0, 0, 255));
  auto c = Render(16, 10);
  // The depth is put back before the checks, so a failing check cannot leave it changed. The
  // canvas already holds the finished pixels.
  W32SetScreenMetrics(width, height, bits, dpi);
  EXPECT_EQ(c->At(1, 5), kWhite);
  EXPECT_EQ(c->At(14, 5), kDarkGrey);
}

TEST_F(LampFigures, ArrowPointsByDirectionAndIgnoresTheControlsSize) {
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, kRed);
  Set(dispidTqlampType, 1);
  struct Probe {
    int x, y;
  };
  // The probes are one shape turned inside a 15 x 15 box. Up's (3, 5) becomes (5, 3) for left by
  // swapping x and y, (9, 3) for right by taking 14 - x of that, and (3, 9) for down by taking 14
  // - y of the original.
  struct Case {
    LONG direction;
    std::vector<Probe> probes;
  } cases[] = {
      // Up, also for 0, 1 and values outside 2..4.
      {0, {{7, 1}, {7, 13}, {3, 6}, {3, 5}, {8, 13}, {10, 4}}},
      {1, {{7, 1}, {3, 5}}},
      {9, {{7, 1}, {3, 5}}},
      {2, {{1, 7}, {13, 7}, {6, 3}, {5, 3}, {13, 8}, {6, 12}}},
      {3, {{1, 7}, {13, 7}, {8, 3}, {9, 3}, {1, 8}, {8, 12}}},
      {4, {{7, 1}, {7, 13}, {3, 8}, {3, 9}, {8, 1}, {12, 8}}},
  };
  for (const Case& k : cases) {
    Set(dispidTqlampDirection, k.direction);
    auto c = Render(30, 30);
    for (const Probe& p : k.probes) EXPECT_EQ(c->At(p.x, p.y), kRed) << k.direction << " at " << p.x << "," << p.y;
    // The pixel lies outside the 15 x 15 arrow but inside the control. It shows the button face
    // and not magenta, so this type also fills the area around its figure.
    EXPECT_EQ(c->At(20, 20), face) << k.direction;  // the rest of a larger control
  }
  // The outline.
  Set(dispidTqlampDirection, 0);
  auto up = Render(15, 15);
  EXPECT_EQ(up->At(5, 10), kDarkGrey);
  EXPECT_EQ(up->At(9, 10), kDarkGrey);
  EXPECT_EQ(up->At(7, 14), kDarkGrey);
  // Column 3 reads grey, red, red, grey on rows 4 to 7: the outline closes around the two red head
  // pixels probed above.
  EXPECT_EQ(up->At(3, 4), kDarkGrey);
  EXPECT_EQ(up->At(3, 7), kDarkGrey);
  EXPECT_EQ(up->At(1, 12), face);
  Set(dispidTqlampDirection, 2);
  auto left = Render(15, 15);
  EXPECT_EQ(left->At(7, 2), kDarkGrey);
  EXPECT_EQ(left->At(14, 7), kDarkGrey);
  // The shaft of the left arrow has its outline on rows 5 and 9, with red starting at row 6.
  EXPECT_EQ(left->At(10, 9), kDarkGrey);
  EXPECT_EQ(left->At(10, 5), kDarkGrey);
  EXPECT_EQ(left->At(10, 6), kRed);
  // A smaller control shows the top-left part.
  Set(dispidTqlampDirection, 3);
  // The arrow is cut off, not scaled: (7, 7) stays red, while (8, 7) is past the bounds and keeps
  // the background although the full arrow's row 7 runs on to column 13.
  auto small = Render(8, 8);
  EXPECT_EQ(small->At(7, 7), kRed);
  EXPECT_EQ(small->At(8, 7), kMagenta);
}

TEST_F(LampFigures, QuadrantPanelShowsTheActiveQuadrantLargeAndLitOnesInTheForeground) {
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, kRed);
  Set(dispidTqlampType, 2);
  // The states are 1 and -1 because a quadrant is lit by any non-zero value, not just by 1.
  Quadrants(1, 0, 0, -1);
  Active(0);
  auto c = Render(24, 21);
  EXPECT_EQ(c->At(6, 6), kRed);          // large lamp 0, lit
  EXPECT_EQ(c->At(4, 8), kRed);
  // Raised means white on the left and dark grey on the right. The small lamps are sunken, so
  // their rims have the two colours the other way round.
  EXPECT_EQ(c->At(3, 6), kWhite);        // its raised rim
  EXPECT_EQ(c->At(9, 6), kDarkGrey);
  EXPECT_EQ(c->At(16, 4), kLightGrey);   // small lamp 1, dark
  EXPECT_EQ(c->At(15, 7), kDarkGrey);    // its sunken rim
  EXPECT_EQ(c->At(19, 5), kWhite);
  EXPECT_EQ(c->At(5, 14), kLightGrey);   // small lamp 2, dark
  EXPECT_EQ(c->At(16, 14), kRed);        // small lamp 3, lit (any non-zero state)
  EXPECT_EQ(c->At(0, 10), kWhite);       // the frame
  EXPECT_EQ(c->At(12, 0), kWhite);
  // The frame is two pixels deep at the right and bottom: black on the outermost column 23 and row
  // 20, dark grey just inside on 22 and 19.
  EXPECT_EQ(c->At(23, 10), kBlack);
  EXPECT_EQ(c->At(12, 20), kBlack);
  EXPECT_EQ(c->At(22, 10), kDarkGrey);
  EXPECT_EQ(c->At(12, 19), kDarkGrey);

  Active(3);
  auto moved = Render(24, 21);
  // The small lamp covers columns 5 and 6 and rows 4 and 5, so (6, 6), red while the lamp was
  // large, now falls on the panel.
  EXPECT_EQ(moved->At(6, 6), face);      // lamp 0 small now: its 2x2 lamp at (5, 4)
  EXPECT_EQ(moved->At(5, 4), kRed);
  EXPECT_EQ(moved->At(15, 13), kRed);    // lamp 3 large at (13, 11)
  EXPECT_EQ(moved->At(17, 15), kRed);

  Active(4);  // outside 0..3: all small
  auto none = Render(24, 21);
  EXPECT_EQ(none->At(16, 14), kRed);
  // This pixel belonged to lamp 3 while it was large; with no active quadrant it is panel again,
  // and the lit state survives in the small lamp.
  EXPECT_EQ(none->At(13, 11), face);
  EXPECT_EQ(none->At(5, 4), kRed);
}

TEST_F(LampFigures, PushButtonByBevelAndCheck) {
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, kRed);
  Set(dispidTqlampType, 3);
  // The bevel is still at its start value 1. The button has a fixed size of 12 x 18, so its black
  // edge is at column 11 and row 17, and its face covers columns 2 to 8 and rows 2 to 14.
  auto raised = Render(20, 24);
  EXPECT_EQ(raised->At(5, 8), kRed);  // the 7 x 13 face at (2, 2)
  EXPECT_EQ(raised->At(2, 2), kRed);
  EXPECT_EQ(raised->At(8, 14), kRed);
  EXPECT_EQ(raised->At(11, 5), kBlack);
  EXPECT_EQ(raised->At(5, 17), kBlack);
  EXPECT_EQ(raised->At(10, 5), kDarkGrey);
  EXPECT_EQ(raised->At(9, 5), kDarkGrey);
  EXPECT_EQ(raised->At(0, 5), kWhite);
  EXPECT_EQ(raised->At(5, 1), kWhite);
  EXPECT_EQ(raised->At(15, 20), face);  // fixed size

  // Pressed, the face starts one pixel further right and down and is one column narrower, so it
  // still ends at column 8 but now reaches row 15. The light and dark edges change sides.
  lamp.SetProperty(dispidTqlampCheck, VT_BOOL, TRUE);
  auto pressed = Render(20, 24);
  EXPECT_EQ(pressed->At(0, 5), kDarkGrey);
  EXPECT_EQ(pressed->At(1, 5), kDarkGrey);
  EXPECT_EQ(pressed->At(2, 8), kLightGrey);
  EXPECT_EQ(pressed->At(10, 5), kWhite);
  EXPECT_EQ(pressed->At(5, 16), kWhite);
  EXPECT_EQ(pressed->At(3, 3), kRed);  // the 6 x 13 face at (3, 3)
  EXPECT_EQ(pressed->At(8, 15), kRed);
  EXPECT_EQ(pressed->At(9, 8), face);

  // Check is still set from the step before; the flat button shows no trace of it and fills the
  // control to its corners.
  Set(dispidTqlampBevel, 0);  // flat: the whole control in the foreground
  auto flat = Render(30, 10);
  EXPECT_EQ(flat->At(0, 0), kRed);
  EXPECT_EQ(flat->At(29, 9), kRed);

  // Two rings follow the control's size: dark grey and white outside, black and light grey inside,
  // with the dark colours at the left and top. The foreground fills what they enclose.
  Set(dispidTqlampBevel, 2);  // sunken border around the whole control
  auto sunken = Render(30, 10);
  EXPECT_EQ(sunken->At(29, 5), kWhite);
  EXPECT_EQ(sunken->At(15, 9), kWhite);
  EXPECT_EQ(sunken->At(0, 5), kDarkGrey);
  EXPECT_EQ(sunken->At(15, 0), kDarkGrey);
  EXPECT_EQ(sunken->At(28, 5), kLightGrey);
  EXPECT_EQ(sunken->At(15, 8), kLightGrey);
  EXPECT_EQ(sunken->At(1, 5), kBlack);
  EXPECT_EQ(sunken->At(15, 1), kBlack);
  EXPECT_EQ(sunken->At(15, 5), kRed);
}

TEST_F(LampFigures, UnknownTypeShowsWhatTheTargetHeldAndBoundsMayBeOffset) {
  Set(dispidTqlampType, 7);
  auto c = Render(10, 10);
  // Unlike the arrow, an unknown type does not even fill the control with the button face.
  EXPECT_EQ(c->At(5, 5), kMagenta);

  Set(dispidTqlampType, 3);
  Set(dispidTqlampBevel, 0);
  lamp.SetProperty(DISPID_FORECOLOR, VT_I4, kRed);
  // Render starts at the origin, so this canvas is made by hand. The right and bottom of a RECT
  // are exclusive: bounds 10 to 20 paint pixels 10 to 19 and leave 20 alone.
  Canvas offset(30, 30, kMagenta);
  ASSERT_EQ(DrawControl(lamp.m_lpDispatch, offset.dc, RECT{10, 10, 20, 20}), S_OK);
  EXPECT_EQ(offset.At(10, 10), kRed);
  EXPECT_EQ(offset.At(19, 19), kRed);
  EXPECT_EQ(offset.At(9, 9), kMagenta);
  EXPECT_EQ(offset.At(20, 20), kMagenta);
}

}  // namespace
