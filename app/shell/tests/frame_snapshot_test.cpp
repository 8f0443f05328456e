// A picture of the frame under the default colour scheme, checked by its
// pixels: the bars' texture (or the solid colour without one), the lamp
// colours and the text of a label.
#include "frame_fixture.h"

#include "SchemeSlots.h"

#include <CBarButton.h>
#include <CBarLampButton.h>
#include <CDib.h>
#include <win32/surface.h>

namespace {

using katesting::WindowPixel;

class FrameSnapshot : public FrameFixture {
protected:
  COLORREF Scheme(int slot) { return app.m_pCurrentScheme->m_colors[slot]; }
  // A bar point below every control of the right bar: only the texture shows there.
  POINT EmptyRightBarPoint() {
    RECT r;
    ::GetClientRect(frame->Bar(kRightBar).m_hWnd, &r);
    return POINT{r.right / 2, r.bottom - 3};
  }
  void Redraw() {
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    katesting::PumpPending();
  }
};

TEST_F(FrameSnapshot, DefaultSchemeOnTheBars) {
  ASSERT_STREQ(app.m_pCurrentScheme->m_name, "Black Marble");
  MakeFrame(1024, 768);
  frame->RecalcBarLayout(800, 600);
  Redraw();
  if (const char* out = std::getenv("KA_FRAME_SNAPSHOT")) W32WriteScreenPng(out);

  // The texture: bar point p shows texture pixel ((p + offset) mod size).
  CTextureDialogBar& right = frame->Bar(kRightBar);
  ASSERT_TRUE(frame->m_texture.Handle()) << "the scheme's background was not loaded";
  const BITMAP& header = frame->m_texture.Header();
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(memory, frame->m_texture.Handle());
  for (int dy = 0; dy < 4; ++dy) {
    POINT p = EmptyRightBarPoint();
    p.y -= dy * 7;
    COLORREF expected = ::GetPixel(memory, (p.x + right.m_offsetX) % header.bmWidth,
                                   (p.y + right.m_offsetY) % header.bmHeight);
    EXPECT_EQ(WindowPixel(right.m_hWnd, p.x, p.y), expected) << p.x << "," << p.y;
  }
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  EXPECT_NE(WindowPixel(right.m_hWnd, EmptyRightBarPoint().x, EmptyRightBarPoint().y), Scheme(scheme_slot::kGraphBkgd));

  // Lamp 304 lit shows the first trace's colour, unlit its darker twin.
  auto* lamp = dynamic_cast<CBarLampButton*>(frame->Control(kRightBar, 304));
  ASSERT_TRUE(lamp);
  RECT face;
  ::GetClientRect(lamp->m_hWnd, &face);
  RECT inner = face;
  ::InflateRect(&inner, -2, -2);
  RECT bulb = lamp->LampRect(inner);
  POINT centre{(bulb.left + bulb.right) / 2, (bulb.top + bulb.bottom) / 2 + 1};
  EXPECT_EQ(WindowPixel(lamp->m_hWnd, centre.x, centre.y), lamp->m_lampOff);
  EXPECT_NE(lamp->m_lampOff, Scheme(scheme_slot::kTrace0));
  lamp->m_on = 1;
  Redraw();
  EXPECT_EQ(WindowPixel(lamp->m_hWnd, centre.x, centre.y), Scheme(scheme_slot::kTrace0));

  // The caption "Presets": label background with text in the label text colour.
  CBarButton* caption = frame->Control(kRightBar, 32918);
  ASSERT_TRUE(caption);
  RECT r;
  ::GetClientRect(caption->m_hWnd, &r);
  int text = 0, background = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      COLORREF c = WindowPixel(caption->m_hWnd, x, y);
      text += c == Scheme(scheme_slot::kLabelText);
      background += c == Scheme(scheme_slot::kLabelBkgd);
    }
  EXPECT_GT(text, 10);
  EXPECT_GT(background, text);
}

// The delay read-out draws its time and, on a second line, its distance.
TEST_F(FrameSnapshot, DelayReadoutShowsTimeAndDistance) {
  MakeFrame(1024, 768);
  frame->RecalcBarLayout(800, 600);
  app.m_delayTime = 10.0f;
  app.m_speedOfSound = 343.6f;
  app.m_bUnitsInFeet = TRUE;
  app.m_delayChannel = 0;
  frame->UpdateDelayReadout();
  Redraw();
  CBarButton* delay = frame->Control(kRightBar, 1542);
  ASSERT_TRUE(delay && delay->m_hWnd);
  RECT r;
  ::GetClientRect(delay->m_hWnd, &r);
  // Two lines of text: two bands of rows with text, apart.
  int bands = 0;
  bool inBand = false;
  for (int y = r.top; y < r.bottom; ++y) {
    int text = 0;
    for (int x = r.left; x < r.right; ++x) text += WindowPixel(delay->m_hWnd, x, y) == delay->m_textColor;
    if (text > 0 && !inBand) ++bands;
    inBand = text > 0;
  }
  EXPECT_EQ(bands, 2);
}

TEST_F(FrameSnapshot, WithoutBitmapTheBarsAreSolid) {
  CColorScheme* plain = app.FindColorScheme("Tessra 3.5");
  ASSERT_TRUE(plain);
  app.m_pCurrentScheme = app.m_pDisplayScheme = plain;
  MakeFrame(1024, 768);
  Redraw();
  EXPECT_FALSE(frame->m_texture.Handle());
  POINT p = EmptyRightBarPoint();
  EXPECT_EQ(WindowPixel(frame->Bar(kRightBar).m_hWnd, p.x, p.y), plain->m_colors[scheme_slot::kGraphBkgd]);
}

// A picture that is nowhere: the bars are solid, the scheme keeps it (it comes back once the picture is there).
TEST_F(FrameSnapshot, MissingBitmapLeavesTheSchemeAsItIs) {
  app.m_pCurrentScheme->m_sBitmap = "/nonexistent/marble.bmp";
  MakeFrame(1024, 768);
  Redraw();
  EXPECT_FALSE(frame->m_texture.Handle());
  EXPECT_EQ(app.m_pCurrentScheme->m_bBgBitmap, 1);
  EXPECT_STREQ(app.m_pCurrentScheme->m_sBitmap, "/nonexistent/marble.bmp");
  POINT p = EmptyRightBarPoint();
  EXPECT_EQ(WindowPixel(frame->Bar(kRightBar).m_hWnd, p.x, p.y), Scheme(scheme_slot::kGraphBkgd));
}

}  // namespace
