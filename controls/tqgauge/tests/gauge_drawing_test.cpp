// The level meter rendered into a memory image and read pixel by pixel:
// segment and bar styles, colour zones, the held peak, the clip indicator,
// labels, edges, the face bitmap and the cached images.
#include "../gauge_layout.h"
#include "gauge_test.h"

#include <afx/AfxControlInterface.h>
#include <control_drawing.h>
#include <katesting/canvas.h>
#include <katesting/ui_driver.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tqgauge;

constexpr COLORREF kRed = RGB(255, 0, 0), kYellow = RGB(255, 255, 0), kGreen = RGB(0, 255, 0),
                   kCyan = RGB(0, 255, 255), kUnlitNormal = RGB(128, 128, 128), kUnlitYellow = RGB(128, 128, 0),
                   kUnlitRed = RGB(128, 0, 0), kBlack = RGB(0, 0, 0), kMagenta = RGB(255, 0, 255);
constexpr int kWidth = 180, kHeight = 240;

// A memory DC holding the meter's font (10 points, as the control makes it).
struct MeterFontDc {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFont(-((10 * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                          FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, font);
  ~MeterFontDc() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
  }
  TEXTMETRIC Metrics() const {
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    return metrics;
  }
};

TEXTMETRIC MeterFontMetrics() { return MeterFontDc().Metrics(); }

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class GaugeDrawing : public GaugeTest {
 protected:
  void SetUp() override {
    GaugeTest::SetUp();
    metrics = MeterFontMetrics();
  }
  std::unique_ptr<Canvas> Render() {
    auto canvas = std::make_unique<Canvas>(kWidth, kHeight, kMagenta);
    EXPECT_EQ(DrawControl(gauge.m_lpDispatch, canvas->dc, RECT{0, 0, kWidth, kHeight}), S_OK);
    return canvas;
  }
  GaugeLayout Segments() {
    GaugeLook look;
    look.lightWidth = 15;
    look.lightHeight = 11;
    look.levels = &levels;
    return LayoutSegments(look, metrics.tmAveCharWidth);
  }
  GaugeLayout Bars() {
    GaugeLook look;
    look.levels = &levels;
    return LayoutBars(look, metrics.tmAveCharWidth, metrics.tmHeight);
  }
  // How many pixels of a colour a rectangle of the canvas holds.
  static int Count(const Canvas& c, const RECT& r, COLORREF colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += c.At(x, y) == colour;
    return n;
  }
  static std::vector<COLORREF> Pixels(const Canvas& c, const RECT& r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(c.At(x, y));
    return out;
  }

  TEXTMETRIC metrics{};
  GaugeLevels levels;  // the default thirteen thresholds
  katesting::ManualClock clock;
};

// --- Segment style ----------------------------------------------------------

TEST_F(GaugeDrawing, SegmentsOfAFreshMeterShowFullScaleLeftAndMinus95Right) {
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 1);
  auto c = Render();
  const GaugeLayout l = Segments();
  const GaugeColumn &left = l.column[0], &right = l.column[1];
  struct Probe {
    POINT at;
    COLORREF colour;
    const char* what;
  } probes[] = {
      {Centre(left.lights[0]), kRed, "left -3: topmost lit, zone by the value 0"},
      {Centre(left.lights[1]), kRed, "left -6: red by its threshold"},
      {Centre(left.lights[2]), kYellow, "left -9"},
      {Centre(left.lights[5]), kYellow, "left -18"},
      {Centre(left.lights[6]), kGreen, "left -24"},
      {Centre(left.lights[12]), kGreen, "left -96"},
      {Centre(left.clip), kRed, "left clip lit at 0"},
      {Centre(right.lights[12]), kCyan, "right -96 lit by -95"},
      {Centre(right.lights[11]), kUnlitNormal, "right -78"},
      {Centre(right.lights[3]), kUnlitYellow, "right -12"},
      {Centre(right.lights[0]), kUnlitRed, "right -3"},
      {Centre(right.clip), kUnlitRed, "right clip"},
      {POINT{kWidth - 2, kHeight - 2}, GetSysColor(COLOR_BTNFACE), "background"},
  };
  for (const Probe& p : probes) EXPECT_EQ(c->At(p.at.x, p.at.y), p.colour) << p.what;
}

TEST_F(GaugeDrawing, SegmentsZoneOfTheTopLitLightAndTheHeldPeakMark) {
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 1);
  const GaugeLayout l = Segments();
  const GaugeColumn& left = l.column[0];
  SetValues(-10, -95);
  auto first = Render();
  EXPECT_EQ(first->At(Centre(left.lights[3]).x, Centre(left.lights[3]).y), kYellow);  // -12 lit by -10: yellow
  EXPECT_EQ(first->At(Centre(left.lights[2]).x, Centre(left.lights[2]).y), kUnlitYellow);

  SetValues(-30, -95);  // the peak -10 is held on light 3 (-12)
  auto held = Render();
  const RECT& marked = left.lights[3];
  const int x = Centre(marked).x;
  EXPECT_EQ(held->At(x, marked.top + 3), kUnlitYellow);  // upper half: unlit
  EXPECT_EQ(held->At(x, marked.bottom - 4), kYellow);    // lower half: the peak's colour
  EXPECT_EQ(held->At(x, Centre(left.lights[7]).y), kGreen);  // -30 topmost lit, normal zone
  EXPECT_EQ(held->At(x, Centre(left.lights[6]).y), kUnlitNormal);

  W32ClockAdvance(3000);
  SetValues(-30, -95);  // held three seconds: the peak follows
  auto expired = Render();
  EXPECT_EQ(expired->At(x, marked.bottom - 4), kUnlitYellow);

  // A peak of 0 or above marks the clip indicator.
  SetValues(0, -95);
  SetValues(-20, -95);
  auto clipped = Render();
  const RECT& clip = left.clip;
  EXPECT_EQ(clipped->At(Centre(clip).x, clip.top + 4), kUnlitRed);
  EXPECT_EQ(clipped->At(Centre(clip).x, clip.bottom - 4), kRed);
  gauge.SetProperty(dispidTqgaugeShowPeak, VT_BOOL, FALSE);
  auto plain = Render();
  EXPECT_EQ(plain->At(Centre(clip).x, clip.bottom - 4), kUnlitRed);
  EXPECT_EQ(plain->At(x, Centre(left.lights[3]).y), kUnlitYellow);
}

TEST_F(GaugeDrawing, SegmentsLabelsNumbersAndEdges) {
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 1);
  const GaugeLayout l = Segments();
  const int h = metrics.tmHeight;
  const RECT label{l.labelX - 12, l.column[0].labelY[4] - h, l.labelX + 12, l.column[0].labelY[4]};
  const RECT clipLabel{l.labelX - 14, l.column[0].clipLabelY - h, l.labelX + 14, l.column[0].clipLabelY};
  const POINT n = l.column[0].numeric;
  const RECT number{n.x - 14, n.y, n.x + 14, n.y + h};

  SetValues(-20, -95);
  auto c = Render();
  EXPECT_GT(Count(*c, label, kBlack), 0);
  EXPECT_GT(Count(*c, clipLabel, kBlack), 0);
  EXPECT_GT(Count(*c, number, kBlack), 0);  // the peak -20

  gauge.SetProperty(dispidTqgaugeSPL, VT_I2, 100);  // labels show SPL + threshold
  auto spl = Render();
  EXPECT_NE(Pixels(*spl, label), Pixels(*c, label));

  gauge.SetProperty(dispidTqgaugeShowText, VT_BOOL, FALSE);
  auto quiet = Render();
  EXPECT_EQ(Count(*quiet, number, kBlack), 0);
  gauge.SetProperty(dispidTqgaugeShowText, VT_BOOL, TRUE);
  gauge.SetProperty(dispidTqgaugeShowPeak, VT_BOOL, FALSE);
  SetValues(-100, -100);  // below the lowest threshold: no number
  auto low = Render();
  EXPECT_EQ(Count(*low, number, kBlack), 0);

  // The edge styles keep their start (meter none, lights sunken) until a
  // bevel property changes.
  const RECT& light = l.column[0].lights[12];
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  SetValues(0, 0);
  auto start = Render();
  EXPECT_EQ(start->At(0, 0), face);
  EXPECT_NE(start->At(light.left, light.top), kGreen);
  EXPECT_EQ(start->At(Centre(light).x, Centre(light).y), kGreen);
  gauge.SetProperty(dispidTqgaugeLightBevel, VT_I2, 0);
  gauge.SetProperty(dispidTqgaugeMeterBevel, VT_I2, 1);
  auto edged = Render();
  EXPECT_EQ(edged->At(light.left, light.top), kGreen);
  EXPECT_NE(edged->At(0, 0), face);
}

TEST_F(GaugeDrawing, SegmentsForTenLights) {
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 1);
  gauge.SetProperty(dispidTqgaugeNumLights, VT_I2, 10);  // -9, -18 ... -90
  ASSERT_TRUE(levels.SetCount(10));
  const GaugeLayout l = Segments();
  SetValues(-45, -95);
  auto c = Render();
  const GaugeColumn& left = l.column[0];
  EXPECT_EQ(c->At(Centre(left.lights[4]).x, Centre(left.lights[4]).y), kGreen);  // -45
  EXPECT_EQ(c->At(Centre(left.lights[3]).x, Centre(left.lights[3]).y), kUnlitNormal);  // -36
  EXPECT_EQ(c->At(Centre(left.lights[1]).x, Centre(left.lights[1]).y), kUnlitYellow);  // -18
  EXPECT_EQ(c->At(Centre(left.lights[0]).x, Centre(left.lights[0]).y), kUnlitYellow);  // -9
}

TEST_F(GaugeDrawing, SetThresholdsChangesTheFirstSixAndTheZoneLevels) {
  gauge.SetProperty(dispidTqgaugeType, VT_I2, 1);
  static const BYTE eight[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_I2;
  gauge.InvokeHelper(dispidTqgaugeSetThresholds, DISPATCH_METHOD, VT_EMPTY, nullptr, eight, -1, -2, -3, -4, -5, -6,
                     -3, -1);
  const GaugeLayout l = Segments();  // the geometry does not depend on the thresholds
  const GaugeColumn& left = l.column[0];
  SetValues(-2, -95);
  auto c = Render();
  struct Probe {
    int light;
    COLORREF colour;
  } probes[] = {{0, kUnlitRed}, {1, kYellow}, {2, kYellow}, {3, kGreen}, {6, kGreen}};
  for (const Probe& p : probes) {
    const POINT at = Centre(left.lights[static_cast<size_t>(p.light)]);
    EXPECT_EQ(c->At(at.x, at.y), p.colour) << p.light;
  }

  // With three lights only three thresholds exist: the call keeps the count.
  gauge.SetProperty(dispidTqgaugeNumLights, VT_I2, 3);
  gauge.InvokeHelper(dispidTqgaugeSetThresholds, DISPATCH_METHOD, VT_EMPTY, nullptr, eight, -1, -2, -3, -4, -5, -6,
                     -18, -6);
  EXPECT_EQ(Short(dispidTqgaugeNumLights), 3);
}

// --- Bar style --------------------------------------------------------------

int Row(const GaugeColumn& c, int segment) { return c.lights[static_cast<size_t>(segment)].top + 5; }

TEST_F(GaugeDrawing, BarsOfAFreshMeter) {
  auto c = Render();
  const GaugeLayout l = Bars();
  const GaugeColumn &left = l.column[0], &right = l.column[1];
  const int lx = Centre(left.lights[0]).x, rx = Centre(right.lights[0]).x;
  EXPECT_EQ(c->At(lx, Row(left, 0)), kRed);  // 0: every zone full
  EXPECT_EQ(c->At(lx, Row(left, 3)), kYellow);
  EXPECT_EQ(c->At(lx, Row(left, 9)), kGreen);
  EXPECT_EQ(c->At(Centre(left.clip).x, Centre(left.clip).y), kRed);
  EXPECT_EQ(c->At(rx, Row(right, 11)), kBlack);  // -95: just the bottom of the scale
  EXPECT_EQ(c->At(rx, (right.lights[12].bottom + right.zones[kNormal].bottom) / 2), kCyan);
  EXPECT_EQ(c->At(Centre(right.clip).x, Centre(right.clip).y), kUnlitRed);
  EXPECT_EQ(c->At(right.frame.right + 2, 100), RGB(192, 192, 192));  // BackColor
  EXPECT_EQ(c->At(left.frame.left + 5, Row(left, 8)), kBlack);       // MeterBackColor
  EXPECT_EQ(c->At(left.frame.left, Row(left, 8)), RGB(128, 128, 128));     // ShadowColor, outer bevel line
  EXPECT_EQ(c->At(left.frame.right - 1, Row(left, 8)), RGB(255, 255, 255));  // HighlightColor
  EXPECT_EQ(c->At(lx, left.labelY[5]), RGB(192, 192, 192));  // a tick
  EXPECT_EQ(c->At(lx, left.labelY[5] - 1), RGB(128, 128, 128));
}

TEST_F(GaugeDrawing, BarsFillZonesToTheValueAndPointAtTheHeldPeak) {
  const GaugeLayout l = Bars();
  const GaugeColumn& left = l.column[0];
  const int lx = Centre(left.lights[0]).x;
  SetValues(-10, -95);  // two thirds into the segment of -12: yellow up to there
  auto c = Render();
  const int y = LevelToY(l, levels, -10);
  EXPECT_EQ(c->At(lx, y + 1), kYellow);
  EXPECT_EQ(c->At(lx, y - 2), kBlack);
  EXPECT_EQ(c->At(lx, Row(left, 8)), kGreen);
  EXPECT_EQ(c->At(Centre(left.clip).x, Centre(left.clip).y), kUnlitRed);
  const int x0 = left.frame.left + 3 + 1;
  EXPECT_EQ(c->At(x0 + 4, y), kYellow);  // the pointer at the peak -10
  EXPECT_EQ(c->At(x0, y), RGB(128, 128, 128));

  SetValues(-50, -95);  // the pointer stays at the held peak
  auto held = Render();
  EXPECT_EQ(held->At(x0 + 4, y), kYellow);
  EXPECT_EQ(held->At(lx, y + 1), kBlack);
  W32ClockAdvance(3000);
  SetValues(-50, -95);
  auto moved = Render();
  const int y50 = LevelToY(l, levels, -50);
  EXPECT_NE(moved->At(x0 + 4, y), kYellow);
  EXPECT_EQ(moved->At(x0 + 4, y50), kGreen);  // the normal zone's peak colour of the left channel

  static const BYTE colours[] = VTS_I4 VTS_I4;
  gauge.InvokeHelper(dispidTqgaugeSetMeterColor, DISPATCH_METHOD, VT_EMPTY, nullptr, colours, RGB(0, 0, 255),
                     RGB(255, 0, 255));
  SetValues(-50, -50);
  auto recoloured = Render();
  EXPECT_EQ(recoloured->At(lx, Row(left, 11)), RGB(0, 0, 255));
  EXPECT_EQ(recoloured->At(x0 + 4, y50), RGB(0, 0, 255));
  EXPECT_EQ(recoloured->At(Centre(l.column[1].lights[0]).x, Row(l.column[1], 11)), RGB(255, 0, 255));
}

// The labels' ink in `band` (black), cut at every run of clear columns as
// wide as an average character: each piece is one label, no wider than the
// widest label text. Two labels closer than that read as one.
void ExpectLabelsApart(const Canvas& c, const RECT& band) {
  const MeterFontDc meter;
  const int apart = meter.Metrics().tmAveCharWidth;
  int widest = 0;
  for (const char* text : {"-3", "-6", "-9", "-12", "-15", "-18", "-24", "-30", "-36", "-48", "-60", "-78", "-96"}) {
    SIZE size{};
    GetTextExtentPoint32(meter.dc, text, static_cast<int>(std::strlen(text)), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  ASSERT_GT(apart, 2);
  int start = -1, clear = 0, pieces = 0;
  for (int x = band.left; x <= band.right; ++x) {
    bool ink = false;
    for (int y = band.top; x < band.right && y < band.bottom; ++y) ink = ink || c.At(x, y) == kBlack;
    if (ink) {
      if (start < 0) start = x;
      clear = 0;
      continue;
    }
    if (start < 0 || (++clear < apart && x < band.right)) continue;
    const int end = x - clear + 1;
    EXPECT_LE(end - start, widest) << "labels closer than a character between x " << start << " and " << end;
    ++pieces;
    start = -1;
  }
  EXPECT_GE(pieces, 3);
}

// A meter wider than high that cannot hold the columns (the right bar's 117 x 36 pixels) lays its
// bars in rows across its width: -20 and -30 dB light each row up to their place on the whole scale,
// the labels stand between the rows, a click tells the rows apart; a tall meter keeps its columns.
TEST_F(GaugeDrawing, LowWideMeterShowsTheLevelsInRows) {
  constexpr int w = 117, h = 36;
  GaugeLook look;
  look.levels = &levels;
  EXPECT_FALSE(LayoutBarsIn(look, metrics.tmAveCharWidth, metrics.tmHeight, kWidth, kHeight).rows);
  const GaugeLayout l = LayoutBarsIn(look, metrics.tmAveCharWidth, metrics.tmHeight, w, h);
  ASSERT_TRUE(l.rows);
  SetValues(-20, -30);
  Canvas c(w, h, kMagenta);
  ASSERT_EQ(DrawControl(gauge.m_lpDispatch, c.dc, RECT{0, 0, w, h}), S_OK);
  const int x3 = LevelToX(l, levels, -3), x20 = LevelToX(l, levels, -20), x30 = LevelToX(l, levels, -30),
            x96 = LevelToX(l, levels, -96);
  ASSERT_LT(x96, x30);
  ASSERT_LT(x30, x20);
  ASSERT_LT(x20, x3);
  EXPECT_GT(x3 - x96, w / 2);  // the scale takes the width
  const int y0 = l.column[0].frame.top + 3, y1 = l.column[1].frame.bottom - 4;  // clear of the ticks
  for (int x = x96 + 2; x < x20 - 2; x += 3) EXPECT_EQ(c.At(x, y0), kGreen) << x;
  for (int x = x20 + 2; x < x3; x += 3) EXPECT_NE(c.At(x, y0), kGreen) << x;
  for (int x = x96 + 2; x < x30 - 2; x += 3) EXPECT_EQ(c.At(x, y1), kCyan) << x;
  for (int x = x30 + 2; x < x3; x += 3) EXPECT_NE(c.At(x, y1), kCyan) << x;
  const POINT clip = Centre(l.column[0].clip);
  const int unlitRed = GetRValue(c.At(clip.x, clip.y));
  EXPECT_LT(unlitRed, 200);
  ASSERT_GT(l.labelY, 0);
  EXPECT_GT(Count(c, RECT{0, l.labelY, w, l.column[1].frame.top}, RGB(0, 0, 0)), 10);  // the labels
  EXPECT_TRUE(OnLeftChannel(l, POINT{w / 2, y0}));
  EXPECT_FALSE(OnLeftChannel(l, POINT{w / 2, y1}));

  Call(dispidTqgaugeClearPeak);
  SetValues(0, -95);  // full scale: every zone lit and the clip box; -95 lights nothing
  Canvas full(w, h, kMagenta);
  ASSERT_EQ(DrawControl(gauge.m_lpDispatch, full.dc, RECT{0, 0, w, h}), S_OK);
  EXPECT_EQ(full.At(x3 + 1, y0), kRed);
  EXPECT_EQ(GetRValue(full.At(clip.x, clip.y)), 255);  // lit (its bevel lightens it)
  RECT above = l.column[1].zones[kNormal];
  above.left = x96 + 2;
  EXPECT_EQ(Count(full, above, kCyan), 0);
}

// The rows' labels, on the right bar's meter at the screen sizes the program
// meets, stand a character's width apart: a label with no room is left out.
TEST_F(GaugeDrawing, RowLabelsStandApart) {
  for (const SIZE size : {SIZE{117, 36}, SIZE{134, 38}, SIZE{160, 40}}) {
    SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
    GaugeLook look;
    look.levels = &levels;
    const GaugeLayout l = LayoutBarsIn(look, metrics.tmAveCharWidth, metrics.tmHeight, size.cx, size.cy);
    ASSERT_TRUE(l.rows);
    ASSERT_GT(l.labelY, 0);
    Canvas c(size.cx, size.cy, kMagenta);
    ASSERT_EQ(DrawControl(gauge.m_lpDispatch, c.dc, RECT{0, 0, size.cx, size.cy}), S_OK);
    ExpectLabelsApart(c, RECT{0, l.labelY, size.cx, l.column[1].frame.top});
  }
}

TEST_F(GaugeDrawing, BarLabelsInTheForegroundColour) {
  gauge.SetProperty(DISPID_FORECOLOR, VT_I4, RGB(0, 0, 255));
  auto c = Render();
  const GaugeLayout l = Bars();
  const int h = metrics.tmHeight, y = l.column[0].labelY[6] + h / 2;
  EXPECT_GT(Count(*c, RECT{l.labelX - 12, y - h, l.labelX + 12, y}, RGB(0, 0, 255)), 0);
}

TEST_F(GaugeDrawing, StaticPartsAreRebuiltOnlyForANewSizeOrFace) {
  const GaugeLayout l = Bars();
  const POINT frame{l.column[0].frame.left + 5, Row(l.column[0], 8)};
  Render();
  gauge.SetProperty(dispidTqgaugeMeterBackColor, VT_I4, RGB(0, 0, 128));
  SetValues(-100, -100);
  EXPECT_EQ(Render()->At(frame.x, frame.y), kBlack);  // drawn over the old background
  static const BYTE offsets[] = VTS_I2 VTS_I2;
  gauge.InvokeHelper(dispidTqgaugeSetBitmapOffsets, DISPATCH_METHOD, VT_EMPTY, nullptr, offsets, 0, 0);
  EXPECT_EQ(Render()->At(frame.x, frame.y), RGB(0, 0, 128));

  // A face bitmap of 5 x 3 pixels tiles the background from the offsets.
  HDC screen = GetDC(nullptr);
  HBITMAP face = CreateCompatibleBitmap(screen, 5, 3);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, face);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) SetPixel(dc, x, y, RGB(10 * x, 10 * y, 200));
  SelectObject(dc, old);
  DeleteDC(dc);
  static const BYTE bitmap[] = VTS_UNKNOWN;
  gauge.InvokeHelper(dispidTqgaugeSetBitmap, DISPATCH_METHOD, VT_EMPTY, nullptr, bitmap,
                     reinterpret_cast<IUnknown*>(face));
  gauge.InvokeHelper(dispidTqgaugeSetBitmapOffsets, DISPATCH_METHOD, VT_EMPTY, nullptr, offsets, 2, 1);
  auto tiled = Render();
  for (int x : {l.column[1].frame.right + 1, l.column[1].frame.right + 4, kWidth - 1})
    for (int y : {0, 1, 2, 100, kHeight - 1})
      EXPECT_EQ(tiled->At(x, y), RGB(10 * ((x + 2) % 5), 10 * ((y + 1) % 3), 200)) << x << "," << y;
  gauge.InvokeHelper(dispidTqgaugeSetBitmap, DISPATCH_METHOD, VT_EMPTY, nullptr, bitmap, nullptr);
  EXPECT_EQ(Render()->At(kWidth - 1, 100), RGB(192, 192, 192));
  BITMAP info{};
  EXPECT_EQ(GetObject(face, sizeof info, &info), static_cast<int>(sizeof info));  // the host's bitmap lives on
  DeleteObject(face);
}

TEST_F(GaugeDrawing, ValueUpdatesShowOnlyWhileTheControlIsMarkedModified) {
  const GaugeLayout l = Bars();
  const int lx = Centre(l.column[0].lights[0]).x;
  IAfxOleControl* control = nullptr;
  ASSERT_EQ(gauge.m_lpDispatch->QueryInterface(IID_IAfxOleControl, reinterpret_cast<void**>(&control)), S_OK);
  Render();
  CPropertySet saved;
  ASSERT_EQ(control->Save(&saved, TRUE), S_OK);  // the container's save clears the flag
  control->Release();
  SetValues(-100, -100);
  EXPECT_EQ(Render()->At(lx, Row(l.column[0], 0)), kRed);  // the last image
  gauge.SetProperty(dispidTqgaugeShowText, VT_BOOL, TRUE);
  EXPECT_EQ(Render()->At(lx, Row(l.column[0], 0)), kBlack);
}

}  // namespace
