/*
 * Checks chart text from the font table to the painted pixels. Most tests create their texts in
 * the callback given to Build, in the red style that SetUp leaves in the global text state, then
 * search the page for red with RedInk and compare the box with places converted by At or
 * DataPixel. The extent tests need no page: they lay text out on a memory device context and
 * compare it with the metrics of the font. Tests that change a string or an axis range call
 * Repaint before they look at the pixels again.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart_fixture.h"
#include "text_style.h"

namespace charttest {
namespace {

using tqchart::FontCount;
using tqchart::FontFamily;
using tqchart::FontName;
using tqchart::AsPlot;
using tqchart::GetAxisObj;

constexpr COLORREF kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// The box that pixels of one colour cover on a page; empty (left > right) when none.
struct Ink {
  // The box starts inside out, beyond the 400 x 300 page, so the first pixel found sets all four
  // sides through min and max.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  // Both edges count, so a single pixel has width 1. An empty box gives -1048576, which is why
  // tests ask empty() before they use the sizes.
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

// One page of 400 x 300 with one graph: a plot area over 0..100 both ways and
// two axes; `texts` runs in the build step after the axes, with red text.
class TextTest : public ChartTest {
 protected:
  // The style has to be in place before Build, because a text takes the current global style when
  // it is created. Family 0 gives Arial.
  void SetUp() override {
    ChartTest::SetUp();
    WGSetTextParams(kRed, 0, 10, 0);
  }
  // The text style is global state and not part of the fixture, so black is put back rather than
  // leaving red as the current colour.
  void TearDown() override {
    WGSetTextParams(kBlack, 0, 10, 0);
    ChartTest::TearDown();
  }
  // graph_ is assigned only when MakeAxesGraph returns, so the callback must use its own GrDesc
  // argument and must not call Text or At. x_ and y_ are filled earlier and can be read inside the
  // callback if captured by reference.
  GrDesc* Build(std::function<void(GrDesc*, HDC)> texts) {
    graph_ = MakeAxesGraph("texts", &page_, &x_, &y_, texts);
    return graph_;
  }
  // UpdateWindow paints before it returns instead of leaving the paint to the message loop, so
  // pixels and recomputed text fields can be checked right after the call.
  void Repaint() {
    InvalidateRect(graph_->hWnd, nullptr, TRUE);
    UpdateWindow(graph_->hWnd);
  }
  // The limits are page pixels and inclusive. Only exact red counts, so blended pixels at glyph
  // edges are left out, and anything else drawn in red would spoil the box.
  Ink RedInk(int left = 0, int top = 0, int right = 399, int bottom = 299) {
    Ink ink;
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x)
        if (PagePixel(page_, x, y) == kRed) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
  // Page pixel of a logical point of the graph.
  POINT At(int lx, int ly) {
    // ToPixel counts from the graph's own corner; cxO and cyO shift the result to the page, where
    // RedInk measures.
    POINT p = ToPixel(graph_, lx, ly);
    return {p.x + graph_->cxO, p.y + graph_->cyO};
  }
  TextObj* Text(WORD id) { return tqchart::AsText(GetObjDesc(graph_, id, nullptr)); }

  PgDesc* page_ = nullptr;
  GrDesc* graph_ = nullptr;
  WORD x_ = 0, y_ = 0;
};

// ---- Font table and default text ------------------------------------------

TEST_F(TextTest, FontTableIsSortedWithoutRepeatsAndOffersTheDefaultFaces) {
  ASSERT_GT(FontCount(), 3);
  // A strict "less than" between neighbours covers both claims at once: a repeated name would
  // compare as 0 and fail.
  for (int i = 1; i < FontCount(); ++i) EXPECT_LT(lstrcmp(FontName(i - 1), FontName(i)), 0) << FontName(i);
  bool arial = false, times = false;
  for (int i = 0; i < FontCount(); ++i) {
    // The high four bits hold the family and the low ones the pitch, so 0x22 masks to 0x20,
    // FF_SWISS. A face listed under another family leaves its flag false, just as a missing face
    // does.
    if (strcmp(FontName(i), "Arial") == 0) arial = (FontFamily(i) & 0xF0) == FF_SWISS;
    if (strcmp(FontName(i), "Times New Roman") == 0) times = (FontFamily(i) & 0xF0) == FF_ROMAN;
  }
  EXPECT_TRUE(arial);
  EXPECT_TRUE(times);
}

TEST_F(TextTest, TextByNameTakesATableFaceOrFallsBackToTheSwissFace) {
  const struct {
    const char* asked;
    BOOL found;
    const char* face;
    int family;
  } cases[] = {{"Courier New", TRUE, "Courier New", FF_MODERN},
               {"Times New Roman", TRUE, "Times New Roman", FF_ROMAN},
               {"No Such Face", FALSE, "Arial", FF_SWISS},
               {"arial", FALSE, "Arial", FF_SWISS}};  // names match exactly
  for (const auto& c : cases) {
    // The three style bits go in together, so the checks show bold, italic and underline all on
    // but not which bit gives which. A FALSE result still sets the whole style, with the fallback
    // face.
    EXPECT_EQ(WGSetTextByName(RGB(1, 2, 3), c.asked, 14, 1 | 2 | 4), c.found) << c.asked;
    const TextStyle& ct = g_top.ct;
    EXPECT_STREQ(ct.lf.lfFaceName, c.face) << c.asked;
    EXPECT_EQ(ct.lf.lfPitchAndFamily & 0xF0, c.family) << c.asked;
    // wFace is an index into the font table and has to name the same face as the LOGFONT.
    EXPECT_STREQ(FontName(ct.wFace), c.face) << c.asked;
    EXPECT_EQ(ct.lf.lfOutPrecision, OUT_TT_PRECIS);
    EXPECT_TRUE(ct.lf.lfClipPrecision & CLIP_LH_ANGLES);
    EXPECT_EQ(ct.crText, RGB(1, 2, 3));
    EXPECT_EQ(ct.wSize, 14);
    EXPECT_EQ(ct.wPoints, 14);
    EXPECT_EQ(ct.lf.lfWeight, FW_BOLD);
    EXPECT_EQ(ct.lf.lfItalic, 1);
    EXPECT_EQ(ct.lf.lfUnderline, 1);
  }
}

TEST_F(TextTest, TextParamsChooseTheFaceOfTheFamily) {
  // A family without a face of its own takes its first face in the table, else entry 0.
  const char* decorative = FontName(0);
  // Walking backwards lets the lowest matching index win: with decorative faces at 2 and 5, entry
  // 5 is taken first and then replaced by entry 2. With no match the name of entry 0 stays.
  for (int i = FontCount() - 1; i >= 0; --i)
    if ((FontFamily(i) & 0xF0) == FF_DECORATIVE) decorative = FontName(i);
  const struct {
    int family;
    const char* face;
    int stored;
  } cases[] = {{0, "Arial", FF_SWISS},
               {FF_SWISS, "Arial", FF_SWISS},
               {FF_ROMAN, "Times New Roman", FF_ROMAN},
               {FF_MODERN | FIXED_PITCH, "Courier New", FF_MODERN | FIXED_PITCH},
               {FF_DECORATIVE, decorative, FF_DECORATIVE}};
  for (const auto& c : cases) {
    WGSetTextParams(kRed, c.family, 9, 0);
    EXPECT_STREQ(g_top.ct.lf.lfFaceName, c.face) << c.family;
    // The whole byte is compared here, pitch bits included: FF_MODERN | FIXED_PITCH must come back
    // as 0x31, while family 0 is stored as FF_SWISS.
    EXPECT_EQ(g_top.ct.lf.lfPitchAndFamily, c.stored) << c.family;
    EXPECT_EQ(g_top.ct.lf.lfWeight, FW_NORMAL);
  }
}

// ---- Extent and origin ------------------------------------------------------

class ExtentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    LOGFONT lf = {};
    // A negative height asks for the character height without internal leading, so the cell may be
    // taller than 16. The tests therefore use tmHeight and tmAscent and never assume 16.
    lf.lfHeight = -16;
    strcpy(lf.lfFaceName, "Arial");
    SelectObject(dc_, CreateFontIndirect(&lf));
    GetTextMetrics(dc_, &tm_);
  }
  void TearDown() override {
    // Selecting the stock font hands back the created one, which may be deleted only once no
    // device context holds it.
    DeleteObject(SelectObject(dc_, GetStockObject(SYSTEM_FONT)));
    DeleteDC(dc_);
  }
  // Lays a string out at the anchor (200, 100) with no graph, so the results rest on the device
  // context alone. TextExtent fills szExtent, ptOrg and h.rcObj. Angles are in tenths of a degree,
  // counter-clockwise: 900 reads upwards, 2700 downwards.
  TextObj Laid(const char* s, DWORD align, int angle) {
    TextObj t = {};
    strcpy(t.szText, s);
    t.ptPos = {200, 100};
    t.dwAlign = align;
    t.wAngle = static_cast<int16_t>(angle);
    tqchart::TextExtent(nullptr, dc_, &t);
    return t;
  }
  HDC dc_ = nullptr;
  TEXTMETRIC tm_ = {};
};

TEST_F(ExtentTest, UprightAlignmentPutsTheAnchorAtTheNamedPlace) {
  for (const char* s : {"Level dB", "Hz", "W", "Frequency"}) {
    TextObj left = Laid(s, TA_LEFT | TA_TOP, 0);
    int w = left.szExtent.cx, h = left.szExtent.cy;
    ASSERT_GT(w, 0);
    EXPECT_EQ(left.h.rcObj.left, 200);
    EXPECT_EQ(left.h.rcObj.top, 100);
    // The origin is a point on the baseline, so text hung by its top edge starts one ascent below
    // the anchor.
    EXPECT_EQ(left.ptOrg.y, 100 + tm_.tmAscent);
    EXPECT_EQ(left.h.rcObj.bottom, 100 + h);
    TextObj right = Laid(s, TA_RIGHT | TA_BASELINE, 0);
    EXPECT_EQ(right.h.rcObj.right, 200) << s;
    EXPECT_EQ(right.ptOrg.y, 100) << s;
    TextObj bottom = Laid(s, TA_LEFT | TA_BOTTOM, 0);
    EXPECT_EQ(bottom.h.rcObj.bottom, 100);
    TextObj centre = Laid(s, TA_CENTER | TA_TOP, 0);
    // For w = 50 half is 25, which is odd, so the text starts at 200 - 25 - 1 = 174; for w = 48
    // half is 24 and it starts at 176.
    int half = w / 2;
    EXPECT_EQ(centre.ptOrg.x, 200 - half - (half % 2)) << s << " w=" << w;  // odd halves start one further left
  }
}

TEST_F(ExtentTest, TurnedTextExtents) {
  const int H = tm_.tmHeight, a = tm_.tmAscent;
  TextObj up = Laid("Level", TA_CENTER | TA_TOP, 900);
  const int w = up.szExtent.cx;
  // Reading upwards, centred on the anchor: one character height wide, the
  // glyph tops at the anchor's x.
  EXPECT_EQ(std::abs(up.h.rcObj.right - up.h.rcObj.left), H);
  EXPECT_EQ(up.h.rcObj.left, 200);
  // Glyph tops face left in text that reads upwards, so the baseline lies one ascent to the right
  // of them.
  EXPECT_EQ(up.ptOrg.x, 200 + a);
  EXPECT_EQ(up.ptOrg.y, 100 + w / 2);
  // The text starts half its width below the anchor and runs up: with w = 31 it goes from y 115 to
  // y 84. min is used because either side of the rectangle may hold the smaller y.
  EXPECT_EQ(std::min(up.h.rcObj.top, up.h.rcObj.bottom), 100 + w / 2 - w);
  // Reading downwards from a left-aligned anchor: the extent lies left of it.
  TextObj down = Laid("Level", TA_LEFT | TA_TOP, 2700);
  EXPECT_EQ(down.h.rcObj.right, 200);
  EXPECT_EQ(down.h.rcObj.left, 200 - H);
  // Glyph tops now face right and touch x 200, which puts the baseline one ascent to the left, and
  // the string runs down from y 100.
  EXPECT_EQ(down.ptOrg.x, 200 - a);
  EXPECT_EQ(std::max(down.h.rcObj.top, down.h.rcObj.bottom), 100 + w);
  // The bottom flag moves the start by a character height across the text.
  TextObj upBottom = Laid("Level", TA_LEFT | TA_BOTTOM, 900);
  EXPECT_EQ(upBottom.h.rcObj.left, 200 - H);
  // 45 degrees: the origin lies below and right of the start by the ascent.
  TextObj slanted = Laid("Level", TA_LEFT | TA_TOP, 450);
  // The factor turns tenths of a degree into radians, and the cast drops the fraction: an ascent
  // of 15 gives 15 * 0.707 = 10.6, so the origin is (210, 110).
  EXPECT_EQ(slanted.ptOrg.x, 200 + static_cast<int>(a * std::sin(450 * 0.0017453292)));
  EXPECT_EQ(slanted.ptOrg.y, 100 + static_cast<int>(a * std::cos(450 * 0.0017453292)));
}

// ---- Creation and drawing -------------------------------------------------

TEST_F(TextTest, RightAlignedNormalisedTextEndsAtItsPoint) {
  WORD id = 0;
  ASSERT_NE(Build([&](GrDesc* g, HDC hdc) { id = WGTextNorm(g, hdc, "Level", 0.5, 0.1, TA_RIGHT | TA_BASELINE, 0); }),
            nullptr);
  ASSERT_NE(id, 0);
  TextObj* t = Text(id);
  // The fraction of the graph's width is cut to a whole logical unit, while fNormX keeps the
  // fraction itself.
  EXPECT_EQ(t->ptPos.x, static_cast<int>(0.5 * graph_->xEL));
  EXPECT_FLOAT_EQ(t->fNormX, 0.5f);
  POINT anchor = At(t->ptPos.x, t->ptPos.y);
  Ink ink = RedInk();
  ASSERT_FALSE(ink.empty());
  EXPECT_LE(ink.right, anchor.x);
  // The last glyph's cell may have blank columns beside its ink, so the ink may stop up to 3
  // pixels short of the anchor.
  EXPECT_GE(ink.right, anchor.x - 3);
  EXPECT_LE(ink.bottom, anchor.y);  // "Level" stands on its baseline
  EXPECT_GE(ink.bottom, anchor.y - 2);
}

TEST_F(TextTest, DataTextStartsAtItsDataPointAndFollowsTheAxes) {
  WORD id = 0;
  Build([&](GrDesc* g, HDC hdc) { id = WGText(g, hdc, x_, y_, "peak", 50, 50, TA_LEFT | TA_TOP, 0); });
  ASSERT_NE(id, 0);
  POINT p = DataPixel(graph_, x_, y_, 50, 50);
  Ink ink = RedInk();
  ASSERT_FALSE(ink.empty());
  EXPECT_GE(ink.left, p.x);
  EXPECT_LE(ink.left, p.x + 2);
  EXPECT_GE(ink.top, p.y);
  // A new range moves the text at the next paint.
  WGChangeAxisRange(graph_, x_, 0, 200, FALSE);
  Repaint();
  POINT moved = DataPixel(graph_, x_, y_, 50, 50);
  // Doubling the range takes x = 50 from the middle of the plot to a quarter of its width. Without
  // a clear shift the checks below would also pass for a text that never moved.
  ASSERT_LT(moved.x, p.x - 20);
  ink = RedInk();
  EXPECT_GE(ink.left, moved.x);
  EXPECT_LE(ink.left, moved.x + 2);
}

TEST_F(TextTest, VerticalAxisTitlesStandBesideTheAxisTurned) {
  WORD left = 0, right = 0;
  Build([&](GrDesc* g, HDC hdc) {
    // On a vertical axis position 0 is the left side, read upwards, and 2 is the right side, read
    // downwards.
    left = WGTitleAxis(g, hdc, y_, 0, "Level dB");
    right = WGTitleAxis(g, hdc, y_, 2, "Phase");
  });
  ASSERT_NE(left, 0);
  ASSERT_NE(right, 0);
  EXPECT_EQ(Text(left)->wAngle, 900);
  EXPECT_EQ(Text(right)->wAngle, 2700);
  EXPECT_EQ(Text(left)->h.wSubType, 2);
  // An axis title holds -1 where a normalised text keeps its fraction.
  EXPECT_FLOAT_EQ(Text(left)->fNormX, -1);
  POINT plotTopLeft = At(graph_->rcPlot.left, graph_->rcPlot.top);
  POINT plotBottomRight = At(graph_->rcPlot.right, graph_->rcPlot.bottom);
  int middle = (plotTopLeft.y + plotBottomRight.y) / 2;
  // Each search is limited to the strip on one side of the plot, so one title cannot widen the box
  // of the other.
  Ink l = RedInk(0, 0, plotTopLeft.x - 1, 299);
  ASSERT_FALSE(l.empty());
  EXPECT_GT(l.height(), 2 * l.width());  // turned by a quarter
  EXPECT_LT(l.right, plotTopLeft.x - 3);
  EXPECT_NEAR((l.top + l.bottom) / 2, middle, 3);
  Ink r = RedInk(plotBottomRight.x + 1, 0, 399, 299);
  ASSERT_FALSE(r.empty());
  EXPECT_GT(r.height(), 2 * r.width());
  EXPECT_GT(r.left, plotBottomRight.x + 3);
  EXPECT_NEAR((r.top + r.bottom) / 2, middle, 3);
  // Nothing inside the plot area.
  EXPECT_TRUE(RedInk(plotTopLeft.x, plotTopLeft.y, plotBottomRight.x, plotBottomRight.y).empty());
}

TEST_F(TextTest, HorizontalAxisTitlesBelowAndAboveAndHiddenUnderNoteLabels) {
  WORD below = 0, above = 0;
  Build([&](GrDesc* g, HDC hdc) {
    // On a horizontal axis position 0 puts the title below the plot and 4 puts it above.
    below = WGTitleAxis(g, hdc, x_, 0, "Frequency");
    above = WGTitleAxis(g, hdc, x_, 4, "Top");
  });
  ASSERT_NE(below, 0);
  ASSERT_NE(above, 0);
  EXPECT_EQ(Text(below)->dwAlign, static_cast<DWORD>(TA_CENTER | TA_TOP));
  EXPECT_EQ(Text(above)->dwAlign, static_cast<DWORD>(TA_CENTER | TA_BOTTOM));
  POINT plotTopLeft = At(graph_->rcPlot.left, graph_->rcPlot.top);
  POINT plotBottomRight = At(graph_->rcPlot.right, graph_->rcPlot.bottom);
  Ink b = RedInk(0, plotBottomRight.y + 1, 399, 299);
  ASSERT_FALSE(b.empty());
  EXPECT_GT(b.width(), 2 * b.height());
  EXPECT_NEAR((b.left + b.right) / 2, (plotTopLeft.x + plotBottomRight.x) / 2, 3);
  Ink a = RedInk(0, 0, 399, plotTopLeft.y - 1);
  ASSERT_FALSE(a.empty());
  EXPECT_LT(a.bottom, plotTopLeft.y);
  // Both titles belong to x_, so switching its labels has to clear the page of red altogether.
  WGSetPiano(graph_, x_, TRUE);
  Repaint();
  EXPECT_TRUE(RedInk().empty());
}

TEST_F(TextTest, TitleOnAMissingAxisIsRefused) {
  // Both start at 1, so a 0 afterwards can only have come from the calls. Neither 0 nor 999 is the
  // id of an axis here.
  WORD missing = 1, beyond = 1;
  Build([&](GrDesc* g, HDC hdc) {
    missing = WGTitleAxis(g, hdc, 0, 0, "none");
    beyond = WGTitleAxis(g, hdc, 999, 0, "none");
  });
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(beyond, 0);
  EXPECT_EQ(WGGetLastError(), TQERR_NO_AXIS);
}

TEST_F(TextTest, GraphTitleIsCentredAtTheTop) {
  WORD id = 0;
  Build([&](GrDesc* g, HDC hdc) { id = WGTitleGraph(g, hdc, "Spectrum"); });
  ASSERT_NE(id, 0);
  Ink ink = RedInk();
  ASSERT_FALSE(ink.empty());
  // 200 is the middle of the 400-pixel page.
  EXPECT_NEAR((ink.left + ink.right) / 2, 200, 3);
  EXPECT_LT(ink.top, 20);
  EXPECT_FLOAT_EQ(Text(id)->fNormX, 0.5f);
}

TEST_F(TextTest, LineLabelIsDrawnByItsPlotOnly) {
  // The data lies flat at y = 20, well away from the label at y = 60. The vectors are handed over
  // by pointer and live until the test ends, past the last drawing.
  std::vector<double> xs = {0, 100}, ys = {20, 20};
  int set = WGDefineDataSetPtr(nullptr, xs.data(), ys.data(), 2);
  WORD plot = 0, label = 0, noPlot = 1;
  Build([&](GrDesc* g, HDC hdc) {
    // A black line keeps the plot itself out of the search for red.
    WGSetLineStyle(g, hdc, 0, 1, kBlack);
    plot = WGLinePlot(g, hdc, set, 0, 0);
    label = WGLineLabel(g, hdc, plot, x_, y_, "trace A", 10, 60, TA_LEFT | TA_BASELINE, 0);
    noPlot = WGLineLabel(g, hdc, 77, x_, y_, "x", 10, 60, 0, 0);
  });
  ASSERT_NE(label, 0);
  EXPECT_EQ(noPlot, 0);
  // The plot keeps the id of its label, which is how drawing the plot finds the text.
  EXPECT_EQ(AsPlot(GetObjDesc(graph_, plot, nullptr))->wLabel, label);
  EXPECT_TRUE(RedInk().empty());  // the painting pass leaves it to the plot
  DrawPlot(graph_, plot);
  POINT p = DataPixel(graph_, x_, y_, 10, 60);
  Ink ink = RedInk();
  ASSERT_FALSE(ink.empty());
  EXPECT_NEAR(ink.left, p.x, 2);
  EXPECT_LE(ink.bottom, p.y);
}

// ---- Changing and reading -------------------------------------------------

TEST_F(TextTest, StringsAreCutAt120AndChangedWithoutMoving) {
  std::string longText(130, 'x');
  WORD id = 0;
  // Alignment 0 equals TA_LEFT | TA_TOP, so the text starts at the given point and runs off to the
  // right.
  Build([&](GrDesc* g, HDC hdc) { id = WGTextNorm(g, hdc, longText.c_str(), 0.05, 0.05, 0, 0); });
  ASSERT_NE(id, 0);
  EXPECT_EQ(strlen(WGGetString(graph_, id, 0)), 120u);
  EXPECT_EQ(WGChangeString(graph_, id, std::string(200, 'y').c_str(), 0), 1);
  EXPECT_EQ(std::string(WGGetString(graph_, id, 0)), std::string(120, 'y'));
  // The origin is copied before the next change, so the comparison after the repaint shows that a
  // shorter string keeps its starting point.
  POINT origin = Text(id)->ptOrg;
  EXPECT_EQ(WGChangeString(graph_, id, "new", 0), 1);
  Repaint();
  EXPECT_EQ(Text(id)->ptOrg.x, origin.x);
  EXPECT_EQ(Text(id)->ptOrg.y, origin.y);
  Ink ink = RedInk();
  ASSERT_FALSE(ink.empty());
  EXPECT_LT(ink.right, 200);  // "new", not the long string that ran off the page
}

TEST_F(TextTest, ChangersAndGettersReportMissingObjectsAndWrongTypes) {
  WORD id = 0;
  Build([&](GrDesc* g, HDC hdc) { id = WGTextNorm(g, hdc, "abc", 0.5, 0.05, 0, 0); });
  ASSERT_NE(id, 0);
  EXPECT_EQ(WGChangeTextColor(graph_, id, RGB(0, 0, 255)), 1);
  EXPECT_EQ(WGGetTextColor(graph_, id), RGB(0, 0, 255));
  // Each entry returns true when its function gives its own failure value, 0 or nullptr, so that
  // one loop can check changers and getters alike.
  const std::vector<std::pair<const char*, std::function<bool(GrDesc*, WORD)>>> ops = {
      {"WGChangeString", [](GrDesc* g, WORD i) { return WGChangeString(g, i, "z", 0) == 0; }},
      {"WGGetString", [](GrDesc* g, WORD i) { return WGGetString(g, i, 0) == nullptr; }},
      {"WGChangeTextColor", [](GrDesc* g, WORD i) { return WGChangeTextColor(g, i, 1) == 0; }},
      {"WGGetTextColor", [](GrDesc* g, WORD i) { return WGGetTextColor(g, i) == 0; }},
      {"WGChangeFont", [](GrDesc* g, WORD i) { return WGChangeFont(g, nullptr, i, "Arial", 9, 0, 400, 0, 0, 0) == 0; }},
      {"WGGetFontName", [](GrDesc* g, WORD i) { return WGGetFontName(g, i) == nullptr; }},
      {"WGGetFontSize", [](GrDesc* g, WORD i) { return WGGetFontSize(g, i) == 0; }},
      {"WGGetFontWeight", [](GrDesc* g, WORD i) { return WGGetFontWeight(g, i) == 0; }},
  };
  for (const auto& [name, op] : ops) {
    // The error code left by the previous operation would make the check without a graph fail, so
    // it is cleared each time.
    tqchart::g_lastError = 0;
    size_t shown = boxes_.size();
    EXPECT_TRUE(op(nullptr, id)) << name;  // no graph: no error
    EXPECT_EQ(WGGetLastError(), 0) << name;
    EXPECT_EQ(boxes_.size(), shown) << name;
    EXPECT_TRUE(op(graph_, 99)) << name;
    EXPECT_EQ(WGGetLastError(), TQERR_NO_OBJECT) << name;
    EXPECT_TRUE(op(graph_, x_)) << name;  // an axis has no text
    EXPECT_EQ(WGGetLastError(), TQERR_ILLEGAL_FUNCTION) << name;
  }
  // The background: a missing id fails quietly; an axis is refused, not overwritten.
  tqchart::g_lastError = 0;
  EXPECT_EQ(WGSetTextBkgd(graph_, 99, kWhite, OPAQUE), 0);
  EXPECT_EQ(WGGetLastError(), 0);
  // A copy is taken first so that the byte comparison can show whether a text style was written
  // over the axis.
  AxisObj before = *GetAxisObj(graph_, x_);
  EXPECT_EQ(WGSetTextBkgd(graph_, x_, kWhite, OPAQUE), 0);
  EXPECT_EQ(memcmp(&before, GetAxisObj(graph_, x_), sizeof before), 0);
  EXPECT_EQ(WGSetTextBkgd(graph_, id, RGB(0, 255, 0), OPAQUE), 1);
  EXPECT_EQ(Text(id)->ts.crBk, RGB(0, 255, 0));
  EXPECT_EQ(Text(id)->ts.wBkMode, OPAQUE);
}

TEST_F(TextTest, ChangeFontSetsFaceSizeAndStyle) {
  WORD id = 0;
  Build([&](GrDesc* g, HDC hdc) { id = WGTextNorm(g, hdc, "Level", 0.5, 0.05, 0, 0); });
  ASSERT_NE(id, 0);
  EXPECT_STREQ(WGGetFontName(graph_, id), "Arial");
  EXPECT_EQ(WGGetFontSize(graph_, id), 10);
  // Kept by value, because WGChangeFont measures the text again and overwrites szExtent.
  LONG height10 = Text(id)->szExtent.cy;
  // The 900 is the escapement, which also becomes the angle of the text. No device context is
  // passed, yet the text is still measured again.
  EXPECT_EQ(WGChangeFont(graph_, nullptr, id, "Times New Roman", 20, 900, FW_BOLD, TRUE, TRUE, FALSE), 1);
  EXPECT_STREQ(WGGetFontName(graph_, id), "Times New Roman");
  EXPECT_EQ(WGGetFontSize(graph_, id), 20);
  EXPECT_EQ(WGGetFontWeight(graph_, id), FW_BOLD);
  EXPECT_EQ(WGGetFontItal(graph_, id), 1);
  EXPECT_EQ(WGGetFontUnder(graph_, id), 1);
  EXPECT_EQ(WGGetFontEsc(graph_, id), 900);
  EXPECT_EQ(WGGetFontOrient(graph_, id), 0);  // the orientation stays
  EXPECT_EQ(Text(id)->wAngle, 900);
  EXPECT_GT(Text(id)->szExtent.cy, height10);  // measured again in the new font
  // An unknown face still counts as success here, whereas WGSetTextByName returns FALSE for it;
  // both fall back to Arial.
  EXPECT_EQ(WGChangeFont(graph_, nullptr, id, "No Such Face", 20, 0, FW_NORMAL, FALSE, FALSE, FALSE), 1);
  EXPECT_STREQ(WGGetFontName(graph_, id), "Arial");
  EXPECT_EQ(Text(id)->ts.lf.lfPitchAndFamily, FF_SWISS);
}

TEST_F(TextTest, ChangeFontSizeChangesOnlyTheMatchingTexts) {
  WORD a = 0, b = 0, c = 0;
  Build([&](GrDesc* g, HDC hdc) {
    a = WGTextNorm(g, hdc, "a", 0.1, 0.05, 0, 0);
    b = WGTitleAxis(g, hdc, y_, 0, "b");
    // Only texts created from here on get size 14, so the first two keep size 10 and are the ones
    // that match below.
    WGSetTextParams(kRed, 0, 14, 0);
    c = WGTextNorm(g, hdc, "c", 0.3, 0.05, 0, 0);
  });
  ASSERT_TRUE(a && b && c);
  HDC hdc = GetDC(graph_->hWnd);
  EXPECT_EQ(WGChangeFontSize(graph_, hdc, 10, 12), 1);
  ReleaseDC(graph_->hWnd, hdc);
  EXPECT_EQ(WGGetFontSize(graph_, a), 12);
  EXPECT_EQ(WGGetFontSize(graph_, b), 12);
  EXPECT_EQ(WGGetFontSize(graph_, c), 14);
  EXPECT_EQ(Text(a)->ts.wSize, 12);
  // Every text is marked for recomputing, even the one whose size did not match.
  for (WORD id : {a, b, c}) EXPECT_EQ(Text(id)->fRecalcText, 1u) << id;
  EXPECT_EQ(WGChangeFontSize(nullptr, nullptr, 10, 12), 0);
}

TEST_F(TextTest, TextSizeNormOfDigitZeros) {
  Build([](GrDesc*, HDC) {});
  HDC hdc = GetDC(graph_->hWnd);
  double w0 = 0, h0 = 0, w1 = 0, h1 = 0, wv = 0, hv = 0;
  // No string with a count of 5 measures five zeros, a count of 0 takes the whole string, and a
  // count of 5 on a longer string takes its first five characters.
  WGGetTextSizeNorm(graph_, hdc, TRUE, nullptr, 5, &w0, &h0);
  WGGetTextSizeNorm(graph_, hdc, TRUE, "00000", 0, &w1, &h1);
  WGGetTextSizeNorm(graph_, hdc, FALSE, "00000xyz", 5, &wv, &hv);
  CleanGDI(hdc);
  ReleaseDC(graph_->hWnd, hdc);
  EXPECT_GT(w0, 0);
  EXPECT_GT(h0, 0);
  EXPECT_DOUBLE_EQ(w0, w1);
  EXPECT_DOUBLE_EQ(h0, h1);
  // Turned text: the same lengths as fractions of the other sides.
  EXPECT_NEAR(wv * graph_->yEL, w0 * graph_->xEL, 1e-6);
  // FALSE asks for turned text. A string 40 by 10 on a graph of 400 by 200 gives 0.1 and 0.05
  // upright but 0.2 and 0.025 turned; multiplied by the opposite sides, both give 40 and 10 again.
  EXPECT_NEAR(hv * graph_->xEL, h0 * graph_->yEL, 1e-6);
}

TEST_F(TextTest, MovedTextIsPlacedAgainAtTheNextPaint) {
  WORD norm = 0, data = 0, anchorless = 0;
  Build([&](GrDesc* g, HDC hdc) {
    norm = WGTextNorm(g, hdc, "n", 0.1, 0.05, 0, 0);
    data = WGText(g, hdc, x_, y_, "d", 10, 10, 0, 0);
    anchorless = WGText(g, hdc, 0, 0, "f", 10, 10, 0, 0);  // no axes: stays where it was made
  });
  ASSERT_TRUE(norm && data && anchorless);
  EXPECT_EQ(WGChangeObjectCoordNorm(graph_, norm, 0.6, 0.02, 0, 0, FALSE), 1);
  EXPECT_EQ(WGChangeObjectCoord(graph_, data, 80, 90, 0, 0, FALSE), 1);
  // Marks the texts for recomputing, even the one without axes; the paint then places them and
  // clears the mark.
  ForceAllLinesUpdate(graph_);
  EXPECT_EQ(Text(anchorless)->fRecalcText, 1u);
  Repaint();
  // The fraction is multiplied as a float, since the cut to a whole number can turn a tiny
  // difference into a full unit.
  EXPECT_EQ(Text(norm)->ptPos.x, static_cast<int>(0.6f * graph_->xEL));
  EXPECT_EQ(Text(norm)->fRecalcText, 0u);
  EXPECT_EQ(Text(anchorless)->fRecalcText, 0u);  // recomputed, as every text after an axis change
  // With no axes to convert 10, 10 through, the position is 0, 0.
  EXPECT_EQ(Text(anchorless)->ptPos.x, 0);
  EXPECT_EQ(Text(anchorless)->ptPos.y, 0);
  int lx = 0, ly = 0;
  EngToLog(graph_, x_, y_, 80, 90, &lx, &ly);
  EXPECT_EQ(Text(data)->ptPos.x, lx);
  EXPECT_EQ(Text(data)->ptPos.y, ly);
  double x = 0, y = 0;
  EXPECT_EQ(WGGetObjectCoord(graph_, data, &x, &y, nullptr, nullptr), 1);
  // The tolerance leaves room for positions held in whole logical units, which cannot give back
  // exactly 80 and 90.
  EXPECT_NEAR(x, 80, 1);
  EXPECT_NEAR(y, 90, 1);
}

}  // namespace
}  // namespace charttest
