// Axis labels: the number texts, where labels stand, the collision test,
// caller texts, the last label, errors, the piano keyboard and the display
// switches.
#include "chart_fixture.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <set>

#include <katesting/temp_registry.h>
#include <win32/registry.h>

#include "label_internal.h"
#include "rta_broadcast.h"
#include "text_style.h"

namespace charttest {
namespace {

using tqchart::FormatLabelValue;
using tqchart::LabelNumberStyle;

constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kRed = RGB(255, 0, 0),
                   kGraphBack = RGB(200, 200, 200), kGrey = RGB(128, 128, 128);

// ---- The number text of a label -------------------------------------------

TEST(LabelText, GetPrecCountsTheDigitsAfterThePointUpToTheCap) {
  struct Case {
    double step;
    int maxPrecision, expected;
  } cases[] = {{0.25, 4, 2}, {0.1, 4, 1},  {5, 4, 0},     {0.001, 2, 2}, {0.25, 0, 0},
               {-0.25, 4, 2}, {12.5, 4, 1}, {0.3, 4, 1}, {1e-7, 4, 4},  {0.25, -3, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetPrec(c.step, c.maxPrecision), c.expected) << c.step << " " << c.maxPrecision;
}

TEST(LabelText, ThousandsSuffixPrecisionAndFormat) {
  auto automatic = [](int maxPrecision) {
    LabelNumberStyle s;
    s.maxPrecision = maxPrecision;
    return s;
  };
  auto fixed = [](int precision, int format = 0) {
    LabelNumberStyle s;
    s.fixedPrecision = true;
    s.precision = precision;
    s.format = format;
    return s;
  };
  struct Case {
    double value;
    bool thousands;
    LabelNumberStyle style;
    const char* expected;
  } cases[] = {
      {20000, false, automatic(0), "20000"},  {20000, true, automatic(0), "20K"},
      {2500, true, automatic(2), "2.5K"},     {1000, true, automatic(0), "1K"},
      {-1500, true, automatic(1), "-1.5K"},   {-1000, true, automatic(0), "-1K"},
      {-999.999, true, automatic(3), "-999.999"},  // just above the lower bound: no suffix
      {999.5, true, fixed(1), "999.5"},       {0.25, false, fixed(3), "0.250"},
      {31.5, false, automatic(0), "32"},      {31.5, false, automatic(2), "31.5"},
      {0.126, false, automatic(2), "0.13"},   {-90, true, automatic(0), "-90"},
      {0, true, automatic(2), "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatLabelValue(c.value, c.thousands, c.style), c.expected) << c.value;
  // Formats other than 0 write the library's other number forms.
  EXPECT_EQ(FormatLabelValue(1500, false, fixed(2, 3)), std::string(ftoa(1500, 2, 3)));
  EXPECT_EQ(FormatLabelValue(1500, true, fixed(1, 3)), std::string(ftoa(1.5, 1, 3)) + "K");
}

// ---- Note table and occupancy map ------------------------------------------

TEST(NoteTable, FrequenciesNamesAndKeyEdges) {
  const tqchart::NoteRecord* notes = tqchart::NoteTableWithEdges();
  static_assert(sizeof(tqchart::NoteRecord) == 32);
  struct Case {
    int index;
    const char* name;
    float freq;
  } cases[] = {{0, "C0", 16.35f}, {1, "Db0", 17.32f}, {57, "A4", 440.0f}, {96, "C8", 4186.01f}, {99, "Eb8", 4978.03f},
               {6, "F#0", 0}, {58, "Bb4", 0}};
  for (const Case& c : cases) {
    EXPECT_STREQ(notes[c.index].name, c.name);
    if (c.freq) {
      EXPECT_FLOAT_EQ(notes[c.index].freq, c.freq) << c.name;
    }
  }
  const double s = (std::log10(notes[2].freq) - std::log10(notes[0].freq)) / 2;
  const double h = (std::log10(notes[5].freq) - std::log10(notes[4].freq)) / 2;
  auto width = [&](int i) { return std::log10(notes[i].upper) - std::log10(notes[i].lower); };
  // Black keys (a name with "#" or "b", "Bb" included) span half a semitone,
  // B and E keys half a semitone step of E-F, the others a whole one.
  for (int i : {1, 6, 58, 99}) EXPECT_NEAR(width(i), s, 1e-5) << notes[i].name;
  for (int i : {4, 59, 11}) EXPECT_NEAR(width(i), 2 * h, 1e-5) << notes[i].name;
  for (int i : {0, 57, 96}) EXPECT_NEAR(width(i), 2 * s, 1e-5) << notes[i].name;
  EXPECT_LT(notes[0].lower, notes[0].freq);
  EXPECT_GT(notes[0].upper, notes[0].freq);
}

TEST(LabelOccupancy, SpansMustLieInsideAndBeUnmarked) {
  tqchart::LabelOccupancy map;
  ASSERT_TRUE(map.Open(100));  // 101 bytes
  EXPECT_TRUE(map.IsFree(0, 10));
  map.Mark(0, 10);
  EXPECT_FALSE(map.IsFree(5, 10));
  EXPECT_FALSE(map.IsFree(9, 1));
  EXPECT_TRUE(map.IsFree(10, 5));
  EXPECT_TRUE(map.IsFree(95, 6));
  EXPECT_FALSE(map.IsFree(96, 6));  // past the end
  EXPECT_FALSE(map.IsFree(-1, 3));  // before the start
  map.Mark(90, 50);                 // clipped, no write past the end
  EXPECT_FALSE(map.IsFree(95, 6));
}

// ---- Labels on graphs ---------------------------------------------------------

struct Drawn {
  std::string text;
  int x, y;
};
std::vector<Drawn>* g_drawn = nullptr;
void Record(const char* text, int x, int y) {
  if (g_drawn) g_drawn->push_back({text, x, y});
}

class LabelTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Label drawing reads the bar broadcast's switch: from this test's own
    // registry, where it is off unless a test sets it.
    ASSERT_TRUE(registry_.made());
    tqchart::RtaBroadcastShutDown();
    savedStyle_ = g_top.ct;
    strcpy(g_top.ct.lf.lfFaceName, "Arial");
    g_top.ct.wPoints = 6;  // as the analyzer's labels
    g_top.ct.wSize = 6;
    g_top.ct.crText = kRed;
    g_top.ct.wBkMode = TRANSPARENT;
    g_drawn = &drawn_;
    tqchart::SetLabelTextHook(Record);
  }
  void TearDown() override {
    tqchart::SetLabelTextHook(nullptr);
    g_drawn = nullptr;
    g_top.ct = savedStyle_;
    ChartTest::TearDown();
    tqchart::RtaBroadcastShutDown();
  }
  GrDesc* Build(std::function<void(GrDesc*, HDC)> build, int width = 400, int height = 300) {
    const std::string name = "labels" + std::to_string(pages_.size());
    page_ = MakePage(name.c_str(), width, height, 8);
    GrDesc* g = MakeGraph(page_, 0, 0, 1, 1, [build](GrDesc* g, HDC hdc) {
      WGSetPlotArea(g, hdc, 0.15, 0.1, 0.85, 0.8, kWhite, 0);
      WGSetLineStyle(g, hdc, 0, 1, kBlack);
      build(g, hdc);
    });
    if (g) Repaint(g);
    return g;
  }
  void Repaint(GrDesc* g) {
    drawn_.clear();
    InvalidateRect(g->hWnd, nullptr, FALSE);
    UpdateWindow(g->hWnd);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Drawn& d : drawn_) out.push_back(d.text);
    return out;
  }
  LabelObj* Labels(GrDesc* g, WORD id) { return reinterpret_cast<LabelObj*>(GetObjDesc(g, id, nullptr)); }
  AxisObj* Axis(GrDesc* g, WORD id) { return reinterpret_cast<AxisObj*>(GetObjDesc(g, id, nullptr)); }
  int FontHeight(GrDesc* g, WORD id) { return std::abs(static_cast<int>(Labels(g, id)->l.text.lf.lfHeight)); }
  int Unit(GrDesc* g) { return g->xEL / g->cxE; }
  // Whether any pixel of the page inside a logical rectangle of the graph has the colour.
  bool AnyPixel(GrDesc* g, RECT logical, COLORREF colour) {
    POINT a = ToPixel(g, logical.left, logical.top), b = ToPixel(g, logical.right, logical.bottom);
    for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
      for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
        if (PagePixel(page_, x + g->cxO, y + g->cyO) == colour) return true;
    return false;
  }
  COLORREF At(GrDesc* g, int lx, int ly) {
    POINT p = ToPixel(g, lx, ly);
    return PagePixel(page_, p.x + g->cxO, p.y + g->cyO);
  }
  // A level axis -100..20 dB, step 10, crossing at -100 on the left edge.
  GrDesc* LevelAxis(int position, int lastLabel = 0, const char* lastText = nullptr) {
    return Build([=, this](GrDesc* g, HDC hdc) {
      WGScalePlotArea(g, 0, -100, 100, 20);
      WGSetXYIntercepts(g, 0, -100);
      x_ = WGDrawXAxis(g, hdc, 20, 0, 0);
      y_ = WGDrawYAxis(g, hdc, 10, 0, 1);
      labels_ = WGLabelAxis(g, hdc, y_, position, 0, -1, lastLabel, lastText);
    });
  }

  katesting::TempRegistry registry_;
  PgDesc* page_ = nullptr;
  TextStyle savedStyle_{};
  std::vector<Drawn> drawn_;
  WORD x_ = 0, y_ = 0, labels_ = 0;
};

const std::vector<std::string> kLevels = {"-100", "-90", "-80", "-70", "-60", "-50", "-40",
                                          "-30",  "-20", "-10", "0",   "10",  "20"};

// Ranges from a damaged settings file: huge, or with a tick step far below a
// pixel. The axis and its labels are drawn in no more steps than the axis has
// pixels, and no bound overflows on its way to an integer.
TEST_F(LabelTest, ExtremeRangesDrawNoMoreLabelsThanPixels) {
  struct Range {
    double lo, hi, step;
    int tickType;
  };
  const Range ranges[] = {
      {-1e6, 1e6, 0.01, 0},     {-1e38, 1e38, 1, 0},      {-2147483648.0, 2147483647.0, 0.5, 0},
      {-1e38, 1e38, 15, 256},   {-1e30, 1e30, 1, 4},      {-1e6, 1e6, 0.001, 8},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(std::to_string(r.lo) + " " + std::to_string(r.tickType));
    auto started = std::chrono::steady_clock::now();
    GrDesc* g = Build([&, this](GrDesc* g, HDC hdc) {
      WGScalePlotArea(g, 0, r.lo, 100, r.hi);
      x_ = WGDrawXAxis(g, hdc, 20, 0, 0);
      y_ = WGDrawYAxis(g, hdc, r.step, 9, 1);
      if (r.tickType) WGChangeAxisTickType(g, y_, r.tickType);
      labels_ = WGLabelAxis(g, hdc, y_, 1, 0, -1, 0, nullptr);
    });
    ASSERT_NE(g, nullptr);
    // Well above what the drawing takes; a walk over every step of such a
    // range took seconds per axis.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    EXPECT_LE(drawn_.size(), size_t(300 + 2));
  }
}

TEST_F(LabelTest, LevelAxisLabelledAtEveryStepLeftOfItsTicks) {
  GrDesc* g = LevelAxis(1);
  ASSERT_NE(labels_, 0);
  EXPECT_EQ(Texts(), kLevels);
  const RECT ticks = Axis(g, y_)->h.rcObj;
  const int h = FontHeight(g, labels_);
  ASSERT_GT(h, 0);
  for (size_t i = 0; i < drawn_.size(); ++i) {
    int tick = 0;
    EngToLogY(g, &Axis(g, y_)->ax, -100 + 10.0 * i, &tick);
    EXPECT_EQ(drawn_[i].x, ticks.left - 2 * Unit(g)) << i;
    // Centred on its tick; the whole-unit pixel step may drift by a unit a step.
    EXPECT_NEAR(drawn_[i].y, tick + h * 3 / 8, std::max<int>(i, g->yPix)) << i;
  }
  // The text is on the page, left of the axis and not right of it.
  LabelObj* obj = Labels(g, labels_);
  EXPECT_GT(obj->l.maxWidth, 0);
  EXPECT_EQ(obj->h.rcObj.right, ticks.left - 2 * Unit(g));
  EXPECT_EQ(obj->h.rcObj.left, obj->h.rcObj.right - obj->l.maxWidth);
  EXPECT_TRUE(AnyPixel(g, obj->h.rcObj, kRed));
  EXPECT_FALSE(AnyPixel(g, {ticks.right + Unit(g), g->rcPlot.top, g->rcPlot.right, g->rcPlot.bottom}, kRed));
  EXPECT_EQ(WGGetAxisDir(g, y_), 0);
  EXPECT_EQ(static_cast<void*>(Axis(g, y_)->ax.labels), static_cast<void*>(obj));
}

TEST_F(LabelTest, DrawingWritesTheLabelledAxisRangeIntoTheBroadcastRecord) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\VEL\\VEL-Tessra\\Quentro5", 0, nullptr, 0, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, "rrta", 0, REG_SZ, reinterpret_cast<const BYTE*>("11"), 3);
  RegCloseKey(key);
  tqchart::RtaBroadcastEndpoints towards;
  towards.localPort = 0;
  towards.destAddress = 0x7F000001;
  ASSERT_TRUE(tqchart::RtaBroadcastSetUp(towards));
  LevelAxis(1);
  const tqchart::RrtaPacket record = tqchart::RtaBroadcastRecord();
  double range[4];
  std::memcpy(range, record.data() + tqchart::rrta::kTopDb, sizeof range);  // little-endian, as the host
  EXPECT_DOUBLE_EQ(range[0], 20);     // top of the level axis
  EXPECT_DOUBLE_EQ(range[1], -100);   // its bottom
  EXPECT_DOUBLE_EQ(range[2], 0);      // left end of the other range
  EXPECT_DOUBLE_EQ(range[3], 100);    // its right end
}

TEST_F(LabelTest, CrossingLabelHiddenWhileTheAxisStandsInsideThePlot) {
  GrDesc* g = LevelAxis(1);
  WGChangeAxisIntercept(g, y_, 50, FALSE);
  Repaint(g);
  std::vector<std::string> expected(kLevels.begin() + 1, kLevels.end());
  EXPECT_EQ(Texts(), expected);
  // Left of the plot the label is always drawn.
  WGChangeLabelsPos(g, labels_, 8);
  Repaint(g);
  EXPECT_EQ(Texts(), kLevels);
  ASSERT_FALSE(drawn_.empty());
  EXPECT_EQ(drawn_[0].x, g->rcPlot.left - 4 * Unit(g));
}

TEST_F(LabelTest, PositionsBesideVerticalAndUnderHorizontalAxes) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 100, 100);
    x_ = WGDrawXAxis(g, hdc, 25, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 25, 0, 0);
    labels_ = WGLabelAxis(g, hdc, y_, 3, 0, -1, 0, nullptr);
    WGLabelAxis(g, hdc, x_, 3, 0, -1, 0, nullptr);
  });
  EXPECT_EQ(WGGetLabelsPos(g, labels_), 1);  // 3 means left of a vertical axis
  EXPECT_EQ(WGGetLabelsPos(g, labels_ + 1), 0);  // and under a horizontal one
  const RECT yTicks = Axis(g, y_)->h.rcObj, xTicks = Axis(g, x_)->h.rcObj, plot = g->rcPlot;
  const int u = Unit(g), h = FontHeight(g, labels_);
  struct Case {
    WORD labels;
    int position, x, y;  // expected x (vertical) or baseline (horizontal); -1 not checked
  } cases[] = {
      {labels_, 1, yTicks.left - 2 * u, -1},  {labels_, 2, yTicks.right, -1},
      {labels_, 8, plot.left - 4 * u, -1},    {labels_, 9, plot.right + 8 * u, -1},
      {WORD(labels_ + 1), 0, -1, xTicks.bottom + h * 7 / 8}, {WORD(labels_ + 1), 4, -1, xTicks.top - 2 * u},
      {WORD(labels_ + 1), 6, -1, plot.bottom + h * 7 / 8},   {WORD(labels_ + 1), 7, -1, plot.top - 2 * u},
  };
  for (const Case& c : cases) {
    WGChangeLabelsPos(g, labels_, 1);
    WGChangeLabelsPos(g, labels_ + 1, 0);
    WGChangeLabelsPos(g, c.labels, c.position);
    Repaint(g);
    // The label at the crossing is shown only where the other axis allows.
    ASSERT_GE(drawn_.size(), 9u) << c.position;
    const Drawn& d = c.labels == labels_ ? drawn_[0] : drawn_.back();
    if (c.x >= 0) {
      EXPECT_EQ(d.x, c.x) << c.position;
    }
    if (c.y >= 0) {
      EXPECT_EQ(d.y, c.y) << c.position;
    }
  }
  // Right of the ticks the text stands right of the axis.
  WGChangeLabelsPos(g, labels_, 2);
  WGChangeLabelsPos(g, labels_ + 1, 0);
  Repaint(g);
  LabelObj* obj = Labels(g, labels_);
  EXPECT_EQ(obj->h.rcObj.left, yTicks.right - 2 * u);
  EXPECT_TRUE(AnyPixel(g, {yTicks.right, plot.top, yTicks.right + obj->l.maxWidth, plot.bottom}, kRed));
  // Under the horizontal axis: text pixels between the ticks and the baseline.
  EXPECT_TRUE(AnyPixel(g, {plot.left, xTicks.bottom, plot.right, xTicks.bottom + h * 7 / 8}, kRed));
  // A position not made for the axis's direction writes nothing.
  WGChangeLabelsPos(g, labels_, 0);
  Repaint(g);
  EXPECT_EQ(drawn_.size(), 5u);
}

// A graph made smaller (a strip under another graph) or a page made taller
// scales its labels and texts with its height since creation, from the size
// the caller gave; the labels under the axis stay inside the smaller window.
TEST_F(LabelTest, LabelsAndTextsScaleWithTheGraphHeight) {
  WORD text = 0;
  GrDesc* g = Build(
      [this, &text](GrDesc* g, HDC hdc) {
        WGScalePlotArea(g, 0, 0, 2000, 100);
        x_ = WGDrawXAxis(g, hdc, 500, 0, 0);
        y_ = WGDrawYAxis(g, hdc, 25, 0, 0);
        labels_ = WGLabelAxis(g, hdc, x_, 0, 0, -1, 0, nullptr);
        text = WGTextNorm(g, hdc, "ms", 0.5, 0.05, 0, 0);
        WGChangeFont(g, hdc, text, nullptr, 10, 0, FW_NORMAL, FALSE, FALSE, FALSE);
      },
      400, 500);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(WGGetFontSize(g, labels_), 6);
  struct Case {
    double fyE;       // the graph's new height, fraction of the page
    int pageHeight;   // the page's client height afterwards (created 500)
    int labelPoints, textPoints;
  } cases[] = {
      {0.2, 500, 1, 2},    // 6 x 0.2 = 1.2, 10 x 0.2 = 2
      {0.5, 500, 3, 5},    // 6 x 0.5 = 3,   10 x 0.5 = 5
      {0.5, 1000, 6, 10},  // the page doubled: x 2
      {0.1, 500, 1, 1},    // 6 x 0.1 = 0.6: never below 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fyE) + " " + std::to_string(c.pageHeight));
    RECT client;
    GetClientRect(page_->hWnd, &client);
    if (client.bottom != c.pageHeight) MoveWindow(page_->hWnd, 0, 0, 400, c.pageHeight, TRUE);
    WGChangeGraphPos(g, 0, 0, 1, c.fyE);
    EXPECT_EQ(WGGetFontSize(g, labels_), c.labelPoints);
    EXPECT_EQ(WGGetFontSize(g, text), c.textPoints);
    // The given size stays what a size change matches.
    EXPECT_EQ(Labels(g, labels_)->l.text.wSize, 6);
    HDC hdc = GetDC(g->hWnd);
    MapGraph(g, hdc);
    EXPECT_EQ(FontHeight(g, labels_), PointsToLogSize(g, hdc, c.labelPoints));
    ReleaseDC(g->hWnd, hdc);
    Repaint(g);
    ASSERT_FALSE(drawn_.empty());
    // Baseline plus the font's descent (an eighth of its height) inside the window.
    for (const Drawn& d : drawn_) EXPECT_LE(d.y + FontHeight(g, labels_) / 8, g->yEL) << d.text;
  }
}

TEST_F(LabelTest, ThousandsAlwaysOnVerticalAxesAndOnHorizontalOnesWithUseK) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 20000, 5000);
    x_ = WGDrawXAxis(g, hdc, 5000, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 500, 0, 0);
    labels_ = WGLabelAxis(g, hdc, x_, 0, 0, -1, 0, nullptr);
    WORD yLabels = WGLabelAxis(g, hdc, y_, 1, 0, -1, 0, nullptr);
    WGChangeLabelMaxPrec(g, yLabels, 1);
  });
  std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 5, texts.end()),
            (std::vector<std::string>{"0", "500", "1K", "1.5K", "2K", "2.5K", "3K", "3.5K", "4K", "4.5K", "5K"}));
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
            (std::vector<std::string>{"0", "5000", "10000", "15000", "20000"}));
  WGSetUseK(g, 1);
  Repaint(g);
  texts = Texts();
  ASSERT_EQ(texts.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
            (std::vector<std::string>{"0", "5K", "10K", "15K", "20K"}));
}

TEST_F(LabelTest, OctaveLabelsSkipThoseThatWouldCollide) {
  auto octaveAxis = [this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 20, 0, 20000, 10);
    WGSetAxesScale(g, 1, 0);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    WGChangeAxisTickType(g, x_, 2);
    y_ = WGDrawYAxis(g, hdc, 2, 0, 0);
    labels_ = WGLabelAxis(g, hdc, x_, 0, 0, -1, 0, nullptr);
  };
  Build(octaveAxis, 1280, 300);
  // Wide: every octave inside the range (16000 when it fits before the
  // edge); the end labels centred on the plot edges would reach past them
  // and are left out.
  std::vector<std::string> texts = Texts();
  const std::vector<std::string> octaves = {"32", "63", "125", "250", "500", "1000", "2000", "4000", "8000", "16000"};
  ASSERT_GE(texts.size(), 9u);
  EXPECT_EQ(texts, std::vector<std::string>(octaves.begin(), octaves.begin() + texts.size()));
  // Narrow: fewer labels, and no two drawn ones nearer than their half
  // widths plus 1/55 of the axis.
  GrDesc* g = Build(octaveAxis, 220, 200);
  ASSERT_NE(g, nullptr) << WGGetLastError() << " " << boxes_.size();
  ASSERT_GE(drawn_.size(), 2u);
  EXPECT_LT(drawn_.size(), 10u);
  EXPECT_EQ(drawn_[0].text, "32");
  HDC hdc = tqchart::GetMappedDC(g);
  tqchart::SelectTextStyle(g, hdc, &Labels(g, labels_)->l.text, kWhite, TRANSPARENT);
  auto width = [&](const std::string& s) {
    SIZE size;
    GetTextExtentPoint32(hdc, s.c_str(), static_cast<int>(s.size()), &size);
    return static_cast<int>(size.cx);
  };
  const int gap = (g->rcPlot.right - g->rcPlot.left) / 55;
  for (size_t i = 1; i < drawn_.size(); ++i) {
    const Drawn &a = drawn_[i - 1], &b = drawn_[i];
    EXPECT_GE((b.x - width(b.text) / 2) - (a.x - width(a.text) / 2), width(a.text) + gap) << a.text << " " << b.text;
  }
  CleanGDI(hdc);
  tqchart::ReleaseMappedDC(g, hdc);
}

TEST_F(LabelTest, LastLabelLeftOutOrReplaced) {
  GrDesc* g = LevelAxis(1, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>(kLevels.begin(), kLevels.end() - 1));
  EXPECT_EQ(WGGetLastLabelText(g, labels_), nullptr);
  g = LevelAxis(1, 2, "Hz");
  std::vector<std::string> expected(kLevels.begin(), kLevels.end() - 1);
  expected.push_back("Hz");
  EXPECT_EQ(Texts(), expected);
  EXPECT_EQ(drawn_.back().y, g->rcPlot.top);  // on the top edge, no offset
  ASSERT_NE(WGGetLastLabelText(g, labels_), nullptr);
  EXPECT_STREQ(WGGetLastLabelText(g, labels_), "Hz");
  EXPECT_EQ(WGChangeLastLabel(g, labels_, 2, "ABCDEFGHIJKLMNOP"), 1);
  EXPECT_STREQ(WGGetLastLabelText(g, labels_), "ABCDEFGHIJKL");  // cut to 12
  EXPECT_EQ(WGGetLastLabelFlag(g, labels_), 2);
}

TEST_F(LabelTest, CallerTextsInsideTheirBlockOnly) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3 * 42);
  char* records = static_cast<char*>(GlobalLock(block));
  strcpy(records, "Low");
  memset(records + 84, 'x', 42);  // a record without its terminator
  GlobalUnlock(block);
  char plain[42 * 2] = "Mid";
  HGLOBAL fixedBlock = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 42 * 3);
  strcpy(static_cast<char*>(fixedBlock) + 42, "Tail");
  WORD byHandle = 0, byPlain = 0, byInside = 0;
  GrDesc* g = Build([&](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 100, 100);
    x_ = WGDrawXAxis(g, hdc, 10, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 25, 0, 0);
    byHandle = WGLabelAxisStrings(g, hdc, x_, 0, 1, block);
    byPlain = WGLabelAxisStringsPtr(g, hdc, x_, 4, 0, plain);  // not a global block: nothing is read
    byInside = WGLabelAxisStringsPtr(g, hdc, y_, 1, 2, static_cast<char*>(fixedBlock) + 42);
  });
  ASSERT_NE(byHandle, 0);
  ASSERT_NE(byPlain, 0);
  ASSERT_NE(byInside, 0);
  // Vertical caller texts are measured in the build step already.
  EXPECT_GT(Labels(g, byInside)->l.maxWidth, 0);
  const AxisDesc& xa = Axis(g, x_)->ax;
  int step = static_cast<int>((g->rcPlot.right - g->rcPlot.left) * 10 / 100.0);
  int start = 0;
  EngToLogX(g, const_cast<AxisDesc*>(&xa), xa.firstTick, &start);
  std::vector<std::string> texts = Texts();
  EXPECT_EQ(texts, (std::vector<std::string>{"Low", std::string(42, 'x'), "Tail"}));
  ASSERT_EQ(drawn_.size(), 3u);
  EXPECT_EQ(drawn_[0].x, start + step);      // first text at label position 1
  EXPECT_EQ(drawn_[1].x, start + 3 * step);  // the empty record skipped
  WGDeleteObject(g, byHandle);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);  // the object's lock is given back
  GlobalFree(block);
  GlobalFree(fixedBlock);
}

TEST_F(LabelTest, ErrorsOfCreatorsGettersAndChangers) {
  WORD missingAxis = 1, notAnAxis = 1;
  int errMissing = 0, errNotAxis = 0;
  GrDesc* g = Build([&](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 100, 100);
    x_ = WGDrawXAxis(g, hdc, 10, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 25, 0, 0);
    labels_ = WGLabelAxis(g, hdc, y_, 1, 0, 2, 0, nullptr);
    missingAxis = WGLabelAxis(g, hdc, 999, 1, 0, 2, 0, nullptr);
    errMissing = WGGetLastError();
    notAnAxis = WGLabelAxis(g, hdc, labels_, 1, 0, 2, 0, nullptr);
    errNotAxis = WGGetLastError();
  });
  EXPECT_EQ(missingAxis, 0);
  EXPECT_EQ(errMissing, TQERR_NO_AXIS);
  EXPECT_EQ(notAnAxis, 0);
  EXPECT_EQ(errNotAxis, TQERR_NO_AXIS);
  struct Case {
    const char* what;
    std::function<int()> call;
    int result, error;
  } cases[] = {
      {"precision", [&] { return WGGetLabelsPrec(g, labels_); }, 2, 0},
      {"empty id", [&] { return WGGetLabelsPos(g, 77); }, 0, TQERR_NO_OBJECT},
      {"an axis", [&] { return WGGetLabelsFormat(g, y_); }, 0, TQERR_ILLEGAL_FUNCTION},
      {"change on an axis", [&] { return WGChangeLabelsPrec(g, x_, 3); }, 0, TQERR_ILLEGAL_FUNCTION},
      {"format 5", [&] { return WGChangeLabelsFormat(g, labels_, 5); }, 0, TQERR_BAD_ARGUMENT},
      {"format 4", [&] { return WGChangeLabelsFormat(g, labels_, 4); }, 1, 0},
      {"null graph", [&] { return WGChangeLabelsPos(nullptr, labels_, 2); }, 0, 0},
  };
  for (const Case& c : cases) {
    tqchart::g_lastError = 0;
    EXPECT_EQ(c.call(), c.result) << c.what;
    EXPECT_EQ(WGGetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(WGGetLabelsFormat(g, labels_), 4);  // format 5 was refused, 4 kept
  EXPECT_EQ(WGGetLastLabelFlag(nullptr, labels_), 0);
  EXPECT_EQ(WGGetLastLabelText(nullptr, labels_), nullptr);
}

TEST_F(LabelTest, OtherFormatsMonthsAndNoDrawShowNothing) {
  WORD month = 0;
  GrDesc* g = LevelAxis(1);
  EXPECT_EQ(WGChangeLabelsFormat(g, labels_, 2), 1);
  Repaint(g);
  EXPECT_TRUE(drawn_.empty());
  WGChangeLabelsFormat(g, labels_, 0);
  Repaint(g);
  EXPECT_EQ(Texts(), kLevels);
  WGSetNoDraw(g, 1);
  Repaint(g);
  EXPECT_TRUE(drawn_.empty());
  WGSetNoDraw(g, 0);

  g = Build([&](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 0, 0, 12, 100);
    x_ = WGDrawXAxis(g, hdc, 1, 0, 0);
    y_ = WGDrawYAxis(g, hdc, 25, 0, 0);
    month = WGLabelAxisMonth(g, hdc, x_, 0, 3, 5, 1);
  });
  ASSERT_NE(month, 0);
  EXPECT_TRUE(drawn_.empty());
  EXPECT_EQ(WGGetLabelsPrec(g, month), 4);  // start - 1
  EXPECT_EQ(Labels(g, month)->l.kind, 2);
  EXPECT_EQ(Labels(g, month)->l.firstString, 3);
}

TEST_F(LabelTest, LogarithmicAxesLabelledAtDecades) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 10, 1, 100000, 10000);
    WGSetAxesScale(g, 1, 1);
    WGSetXYIntercepts(g, 10, 1);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    WGChangeAxisTickType(g, x_, 16);
    y_ = WGDrawYAxis(g, hdc, 0, 0, 1);
    WGLabelAxis(g, hdc, y_, 1, 0, -1, 0, nullptr);
    labels_ = WGLabelAxis(g, hdc, x_, 0, 0, -1, 0, nullptr);
  }, 800, 400);
  // Vertical, default sequence: one label per decade from the bottom, with
  // the thousands suffix; horizontal decade family: the decades strictly
  // inside (the end labels would reach past the plot edges).
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "10", "100", "1K", "10K", "100", "1000", "10000"}));
  for (size_t i = 5; i < drawn_.size(); ++i) {
    int px = 0;
    EngToLogX(g, &Axis(g, x_)->ax, std::pow(10.0, i - 3), &px);
    EXPECT_EQ(drawn_[i].x, px) << drawn_[i].text;
  }
  // With the minor grid on, the 2..9 values join where they fit.
  WGToggleGrid(g, x_, 1, 1);
  Repaint(g);
  std::set<std::string> texts;
  for (const std::string& t : Texts()) texts.insert(t);
  EXPECT_GT(texts.size(), 8u);
  EXPECT_TRUE(texts.count("20"));
}

TEST_F(LabelTest, PianoKeyboardUnderALogAxis) {
  GrDesc* g = Build([this](GrDesc* g, HDC hdc) {
    WGScalePlotArea(g, 20, 0, 20000, 10);
    WGSetAxesScale(g, 1, 0);
    x_ = WGDrawXAxis(g, hdc, 0, 0, 0);
    WGChangeAxisTickType(g, x_, 2);
    WGSetPiano(g, x_, 1);
    y_ = WGDrawYAxis(g, hdc, 2, 0, 0);
    labels_ = WGLabelAxis(g, hdc, x_, 0, 0, -1, 0, nullptr);
  }, 1280, 300);
  EXPECT_TRUE(drawn_.empty());  // no numbers
  const tqchart::NoteRecord* notes = tqchart::NoteTableWithEdges();
  AxisDesc& a = Axis(g, x_)->ax;
  const int top = Axis(g, x_)->h.rcObj.bottom, bottom = g->yEL;
  const int upper = top + (bottom - top) / 6, lower = bottom - (bottom - top) / 6;
  auto px = [&](double f) {
    int x = 0;
    EngToLogX(g, &a, f, &x);
    return x;
  };
  // A point three quarters (or half) of the way across a key, on the log scale.
  auto across = [&](int i, double part) {
    return px(std::pow(10.0, std::log10(notes[i].lower) + part * std::log10(notes[i].upper / notes[i].lower)));
  };
  auto mid = [&](int i) { return across(i, 0.5); };
  // A black key (Db4, then Bb2) is black above, white below its two thirds
  // (the line of the white key under it runs through its middle).
  for (int i : {49, 34}) {
    EXPECT_EQ(At(g, across(i, 0.75), upper), kBlack) << notes[i].name;
    EXPECT_EQ(At(g, across(i, 0.75), lower), kWhite) << notes[i].name;
    EXPECT_EQ(At(g, mid(i), lower), kBlack) << notes[i].name;
  }
  // White keys (D4, A2) are white; middle C grey.
  for (int i : {50, 33}) EXPECT_EQ(At(g, mid(i), upper), kWhite) << notes[i].name;
  EXPECT_EQ(At(g, mid(48), lower), kGrey);
  // The keyboard starts at the plot's left edge (C0 lies below 20 Hz) and
  // ends at Eb8's upper edge: beyond it the graph background.
  EXPECT_EQ(At(g, g->rcPlot.left + 2 * g->xPix, lower), kWhite);
  EXPECT_EQ(At(g, px(notes[99].upper) + 4 * g->xPix, lower), kGraphBack);
  EXPECT_EQ(At(g, px(notes[99].upper) - 4 * g->xPix, lower), kWhite);
  // A key line at a white key's upper edge.
  EXPECT_EQ(At(g, px(notes[50].upper), lower), kBlack);
}

TEST_F(LabelTest, DisplaySwitchesStoreTheirFields) {
  GrDesc* g = LevelAxis(1);
  WGSetUseK(g, 1);
  WGSetTransparentBkgd(g, 1);
  WGSetClipBorder(g, 1);
  WGSetDisabledBars(g, 7);
  EXPECT_EQ(g->bUseK, 1);
  EXPECT_EQ(g->bTransparent, 1);
  EXPECT_EQ(g->bClipBorder, 1);
  EXPECT_EQ(g->nDisabledBars, 7);
  // A null graph is ignored.
  WGSetUseK(nullptr, 1);
  WGSetNoDraw(nullptr, 1);
  WGSetTransparentBkgd(nullptr, 1);
  WGSetClipBorder(nullptr, 1);
  WGSetDisabledBars(nullptr, 1);
}

}  // namespace
}  // namespace charttest
