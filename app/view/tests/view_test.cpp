// The view's page, graphs, run modes and refresh cycle on the headless display
// with the loopback sound card.
#include "view_fixture.h"

#include <katesting/ui_driver.h>
#include <win32/mm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ViewState.h"
#include "data_window.h"

namespace {

// A plot's edges as fractions, 0 to 1, not pixels, so the expected layouts do not depend on the
// window's size.
struct Rect4 {
  double l, t, r, b;
};

Rect4 PlotPos(Graphs* g) {
  Rect4 p{};
  WGGetPlotPos(g->Desc(), &p.l, &p.t, &p.r, &p.b);
  return p;
}

void ExpectPos(const Rect4& p, double l, double t, double r, double b) {
  EXPECT_NEAR(p.l, l, 1e-6);
  EXPECT_NEAR(p.t, t, 1e-6);
  EXPECT_NEAR(p.r, r, 1e-6);
  EXPECT_NEAR(p.b, b, 1e-6);
}

// IsWindowVisible also asks for visible parents, so this relies on the frame and the view being
// created with WS_VISIBLE.
bool Visible(Graphs* g) { return IsWindowVisible(WGGetGraphWindow(g->Desc())) != 0; }

// The library also returns the axis crossing, which no test here needs.
void YRange(Graphs* g, double* min, double* max) {
  double cross;
  WGGetAxisRange(g->Desc(), g->YAxis(), min, max, &cross);
}

}  // namespace

TEST_F(ViewFixture, PageBuildsTwoGraphsAndLaysOutOneOrTwoPanes) {
  katesting::PumpPending();
  ASSERT_NE(view->GetPage(), nullptr);
  ASSERT_NE(G1(), nullptr);
  ASSERT_TRUE(G1()->IsBuilt());
  ASSERT_TRUE(G2()->IsBuilt());
  // "PAGE" and the number of views made before it in this process.
  const std::string name = view->GetPage()->szName;
  // rfind with start 0 can match at index 0 alone, so this is a prefix test.
  EXPECT_EQ(name.rfind("PAGE", 0), 0u) << name;
  EXPECT_GT(name.size(), 4u);
  EXPECT_EQ(name.find_first_not_of("0123456789", 4), std::string::npos) << name;
  EXPECT_EQ(G1()->Pane(), 1);
  EXPECT_EQ(G2()->Pane(), 2);
  view->newRunMode();
  EXPECT_FALSE(Visible(G2()));
  // With one pane the plot spans 0.05 to 0.9 from top to bottom. The two-pane layout below moves
  // only G1's top, to 0.52, and leaves its other edges.
  ExpectPos(PlotPos(G1()), 0.09, 0.05, 0.99, 0.9);

  view->toggleControl();  // spectrum panes (RTA, control)
  EXPECT_EQ(app.m_specPane[1], 4);
  EXPECT_TRUE(Visible(G2()));
  EXPECT_TRUE(G2()->IsDeviceControl());
  ExpectPos(PlotPos(G1()), 0.09, 0.52, 0.99, 0.9);
  ExpectPos(PlotPos(G2()), 0.09, 0.05, 0.99, 0.79);
  double l, t, r, b;
  WGGetGraphPos(G2()->Desc(), &l, &t, &r, &b);
  EXPECT_NEAR(b, 0.5, 1e-6);
  EXPECT_EQ(view->GetPage1()->GetGraph(3), G1());
  EXPECT_EQ(view->GetPage1()->GetDeviceGraph(), G2());
  view->GetPage1()->Layout(3, 0);  // not a pane count: nothing moves
  ExpectPos(PlotPos(G1()), 0.09, 0.52, 0.99, 0.9);

  // The only pane is never closed; the lower one is.
  view->toggleRta();
  // The panes go from (1, 4) to (4, 0). The next toggle asks to close type 4, the one pane left,
  // and must change nothing.
  EXPECT_EQ(app.m_specPane[0], 4);  // the lower type moved up
  view->toggleControl();
  EXPECT_EQ(app.m_specPane[0], 4);
  EXPECT_EQ(app.m_specPane[1], 0);
}

// Follows the trace slots through the modes. Bit 0 of flags and graphs stands for graph 1 and bit
// 1 for graph 2, and a nonzero TraceSet means that the graph holds a data set for the slot. A slot
// has to leave its old graph as well as reach its new one, so both sides are checked.
TEST_F(ViewFixture, ModeSwitchesRebindTheTracesToThePanesOfTheMode) {
  OpenLive(CKaInput::kModeSpectrum);
  view->newRunMode();
  EXPECT_EQ(T(0)->flags, 1);
  EXPECT_EQ(T(1)->flags, 1);
  EXPECT_EQ(T(0)->graphs & 1, 1);
  EXPECT_NE(G1()->TraceSet(0), 0);
  EXPECT_NE(G1()->TraceSet(1), 0);
  EXPECT_EQ(G2()->TraceSet(0), 0);
  const COLORREF* colors = app.m_pCurrentScheme->m_colors;
  EXPECT_EQ(static_cast<COLORREF>(T(1)->colour), colors[kColorTrace1]);

  // OpenLive switches the input and the settings but not the program mode; the view's command does
  // that and rebinds the traces.
  OpenLive(CKaInput::kModeTransfer);
  view->OnControlTransfer();
  ASSERT_TRUE(app.IsTransferMode());
  EXPECT_EQ(T(1)->flags, 1);  // live transfer magnitude in the magnitude pane
  EXPECT_EQ(T(1)->graphs & 1, 1);
  EXPECT_EQ(static_cast<COLORREF>(T(1)->colour), colors[kColorTransfer]);
  EXPECT_EQ(T(8)->flags, 0);  // peak holds unbound
  EXPECT_NE(G1()->TraceSet(1), 0);
  EXPECT_FALSE(Visible(G2()));

  view->togglePhase();  // (magnitude, phase)
  EXPECT_EQ(app.m_xferPane[1], 6);
  EXPECT_TRUE(G1()->IsMagnitude());
  EXPECT_TRUE(G2()->IsPhase());
  EXPECT_TRUE(Visible(G2()));
  EXPECT_EQ(T(10)->flags, 2);  // live phase in the lower graph
  EXPECT_NE(G2()->TraceSet(10), 0);
  EXPECT_EQ(G1()->TraceSet(10), 0);

  // The panes go from (5, 6) to (6, 0), so slot 10 moves from graph 2 to graph 1 and the second
  // graph is hidden.
  view->toggleMagnitude();  // the phase moves up, with its traces
  EXPECT_EQ(app.m_xferPane[0], 6);
  EXPECT_EQ(app.m_xferPane[1], 0);
  EXPECT_TRUE(G1()->IsPhase());
  EXPECT_EQ(T(10)->flags & 1, 1);
  EXPECT_NE(G1()->TraceSet(10), 0);
  EXPECT_FALSE(Visible(G2()));

  OpenLive(CKaInput::kModeSpectrum);
  view->OnControlRta();
  EXPECT_TRUE(app.IsSpectrumMode());
  EXPECT_TRUE(G1()->IsRta());
  EXPECT_EQ(app.m_xferPane[0], 6);  // each mode keeps its panes
  EXPECT_NE(G1()->TraceSet(0), 0);
}

TEST_F(ViewFixture, StoppedAnalyzerClearsLiveSlots) {
  OpenLive(CKaInput::kModeSpectrum);
  // OpenLive sets m_bRunning, so the stop has to come after it and before newRunMode binds the
  // traces.
  app.m_bRunning = 0;
  view->newRunMode();
  EXPECT_EQ(T(0)->flags, 1);       // bound ...
  EXPECT_EQ(G1()->TraceSet(0), 0);  // ... but not drawn
}

TEST_F(ViewFixture, RefreshRespectsTheBusyCounterAndTheModalBusyFlag) {
  // Noise that never repeats: every analysed frame changes the spectrum.
  ASSERT_TRUE(rig.Play(noiseFrames(48000 * 3, 0, 6000), 48000));
  // Each Tick(200) below delivers 9600 frames, more than two blocks of 4096, so there is a fresh
  // spectrum to show every time.
  app.m_average0rta = app.m_average1rta = 1;
  OpenLive(CKaInput::kModeSpectrum);
  view->newRunMode();
  Tick(200);
  ASSERT_TRUE(live.HasNewData());
  // A copy, since the trace's own array is what the next refresh changes.
  std::vector<double> before = T(0)->y;

  // Tick still delivers audio while busy is set. An unchanged y therefore shows that the view held
  // back, not that data was lacking.
  view->busy = 1;  // a rebuild in progress: nothing is processed or drawn
  Tick(200);
  EXPECT_EQ(T(0)->y, before);
  view->busy = 0;
  Tick(200);
  EXPECT_NE(T(0)->y, before);

  // The refresh just made changed the curve, so the comparison for the second flag needs a new
  // starting point.
  before = T(0)->y;
  app.m_bBusy = 1;  // a modal dialog: the traces and graphs stay as they are
  Tick(200);
  EXPECT_EQ(T(0)->y, before);
  app.m_bBusy = 0;
  Tick(200);
  EXPECT_NE(T(0)->y, before);
}

TEST_F(ViewFixture, TheLiveSpectrumReachesItsDataSetAndTheScreen) {
  // Bin 100 of 4096 at 48 kHz is 100 * 48000 / 4096 = 1171.875 Hz. The tone falls exactly on a
  // bin, and in narrow band that bin is also the index into the trace.
  constexpr int kFft = 4096, kBin = 100;
  ASSERT_TRUE(rig.Play(toneFrames(48000 * 2, double(kBin) / kFft, 16000), 48000));
  app.m_average0rta = app.m_average1rta = 1;
  OpenLive(CKaInput::kModeSpectrum, 48000, kFft);
  view->newRunMode();
  for (int i = 0; i < 4; ++i) Tick(100);
  double *x = nullptr, *y = nullptr;
  int n = 0, format = 0;
  ASSERT_TRUE(WGGetDataSetArraysPtr(G1()->TraceSet(0), &x, &y, &n, &format));
  // The data set points at the trace's own arrays instead of holding copies. New samples thus show
  // without another binding, but a trace that reallocates y must be bound again.
  EXPECT_EQ(y, T(0)->y.data());
  EXPECT_EQ(x, T(0)->x);
  EXPECT_EQ(n, T(0)->numPoints);
  const double level = T(0)->y[kBin];
  // A level outside the axis range would leave no peak inside the plot to look for.
  ASSERT_GT(level, app.m_yNormalMin);
  ASSERT_LT(level, app.m_yNormalMax);
  // The peak of the tone is drawn in the trace's colour.
  POINT at{};
  ASSERT_TRUE(WGEngToPixel(G1()->Desc(), G1()->XAxis(), T(0)->x[kBin], G1()->YAxis(), level, &at));
  HWND window = WGGetGraphWindow(G1()->Desc());
  bool found = false;
  // Looks in a square of 5 by 5 pixels, because rounding and line drawing may put the peak a pixel
  // or two away.
  for (int dx = -2; dx <= 2 && !found; ++dx)
    for (int dy = -2; dy <= 2 && !found; ++dy)
      found = katesting::WindowPixel(window, at.x + dx, at.y + dy) == static_cast<COLORREF>(T(0)->colour);
  EXPECT_TRUE(found) << "at " << at.x << "," << at.y;
  // Inside the plot area the background is the plot colour.
  RECT plot = G1()->Desc()->rcPlot;
  // One fiftieth of the plot's size in from its corner, in logical units. The signed differences
  // point inwards whichever way the logical axes run; LPtoDP then gives the window's pixels.
  POINT corner{plot.left + (plot.right - plot.left) / 50, plot.top + (plot.bottom - plot.top) / 50};
  HDC dc = GetDC(window);
  MapGraph(G1()->Desc(), dc);
  LPtoDP(dc, &corner, 1);
  ReleaseDC(window, dc);
  EXPECT_EQ(katesting::WindowPixel(window, corner.x + 3, corner.y + 3), app.m_pCurrentScheme->m_colors[9]);
}

TEST_F(ViewFixture, TransferModeShowsTheSimulatedSystem) {
  // The left input is the system under test, 6 dB down.
  setenv(W32_LOOPBACK_ENV, "gain_db=-6,noise_db=-200", 1);
  // The noise repeats after kFft frames, so each transform sees one whole period and needs no
  // window against leakage.
  constexpr int kFft = 4096;
  ASSERT_TRUE(rig.Play(noiseFrames(48000 * 3, kFft, 12000), 48000));
  live.SetWindowType(kWindowNone);
  OpenTransfer(kFft);
  ASSERT_EQ(app.m_xferPane[1], 6);
  // 800 ms are 38400 frames, a little over nine transforms of 4096.
  for (int i = 0; i < 8; ++i) Tick(100);
  // Guards the loops below, whose highest index is 20 + 45 * 37 = 1685.
  ASSERT_GT(T(1)->numPoints, 1700);
  // Input 1 is the reference: the card's right input; the system shows as it is.
  for (int k = 20; k < 1700; k += 37) ASSERT_NEAR(T(1)->y[k], -6.0, 0.1) << k;
  // Flipped, the measured input is taken as the reference: the inverse.
  view->OnFlipInputs();
  // The curve has to be measured again with the inputs swapped. Dividing the other way turns the
  // sign of a level in dB, so -6 becomes +6.
  for (int i = 0; i < 8; ++i) Tick(100);
  for (int k = 20; k < 1700; k += 37) ASSERT_NEAR(T(1)->y[k], 6.0, 0.1) << k;
  double *x = nullptr, *y = nullptr;
  int n = 0, format = 0;
  ASSERT_TRUE(WGGetDataSetArraysPtr(G1()->TraceSet(1), &x, &y, &n, &format));
  EXPECT_EQ(y, T(1)->y.data());
  // OpenTransfer puts the phase in the lower pane, so slot 10 is found in G2. A plain gain shifts
  // no phase, and the inverse of zero is still zero, so the flip does not matter here.
  ASSERT_TRUE(WGGetDataSetArraysPtr(G2()->TraceSet(10), &x, &y, &n, &format));
  EXPECT_EQ(y, T(10)->y.data());
  for (int k = 20; k < 1700; k += 37) ASSERT_NEAR(T(10)->y[k], 0.0, 1.0) << k;
}

// Runs one table of displays through newRunMode and compares the axis range and both titles, first
// as the graph object keeps them and then as the chart's text objects hold them.
TEST_F(ViewFixture, AxesAndTitlesFollowTheDisplay) {
  struct Case {
    const char* name;
    int mode;
    BYTE upper, lower;
    // A plain function pointer: the lambdas in the table cannot capture, so each receives the
    // application as its argument.
    void (*set)(CKaApp&);
    int graph;
    double min, max;
    const char* yTitle;
    const char* xTitle;
  };
  const Case cases[] = {
      {"rta", 1, 1, 0, [](CKaApp&) {}, 1, -100, 0, "Decibels (dB)", "Frequency (Hz)"},
      {"rta paused", 1, 1, 0, [](CKaApp& a) { a.m_bPaused = 1; }, 1, -100, 0, "Decibels (dB)",
       "Frequency (Hz) [PAUSED]"},
      {"control", 1, 1, 4, [](CKaApp&) {}, 2, -18, 18, "Decibels (dB)", "Frequency (Hz)"},
      {"magnitude", 2, 5, 0, [](CKaApp&) {}, 1, -18, 18, "Decibels (dB)", "Frequency (Hz)"},
      {"impedance", 2, 5, 0, [](CKaApp& a) { a.m_bLinearTransfer = 1; }, 1, 0, 50, "Ohms", "Frequency (Hz)"},
      {"phase", 2, 5, 6, [](CKaApp&) {}, 2, -180, 180, "Degrees", "Frequency (Hz)"},
      {"phase unwrapped", 2, 5, 6, [](CKaApp& a) { a.m_bUnwrap = 1; }, 2, -360, 360, "Degrees ( Unwrapped )",
       "Frequency (Hz)"},
      {"group delay", 2, 5, 6, [](CKaApp& a) { a.m_bGroupDelay = 1; }, 2, -25, 25, "Group Delay (ms)",
       "Frequency (Hz)"},
  };
  for (const Case& c : cases) {
    // The cases only switch options on. Without this reset "rta paused" would leave [PAUSED] in
    // the titles of all later cases.
    app.m_bPaused = app.m_bLinearTransfer = app.m_bUnwrap = app.m_bGroupDelay = 0;
    app.m_linearTransferMin = 0;
    app.m_linearTransferMax = 50;
    app.m_programMode = static_cast<BYTE>(c.mode);
    // Mode 1 reads the spectrum panes and mode 2 the transfer panes; writing the other pair would
    // not change what is shown.
    BYTE* panes = c.mode == 1 ? app.m_specPane : app.m_xferPane;
    panes[0] = c.upper;
    panes[1] = c.lower;
    // The option has to be set before newRunMode, which carries it into the axes and titles.
    c.set(app);
    view->newRunMode();
    Graphs* g = c.graph == 1 ? G1() : G2();
    double min, max;
    YRange(g, &min, &max);
    EXPECT_DOUBLE_EQ(min, c.min) << c.name;
    EXPECT_DOUBLE_EQ(max, c.max) << c.name;
    EXPECT_EQ(g->YTitleText(), c.yTitle) << c.name;
    EXPECT_EQ(g->XTitleText(), c.xTitle) << c.name;
    // The title objects show them.
    EXPECT_STREQ(WGGetString(g->Desc(), g->YTitle(), 0), c.yTitle) << c.name;
    EXPECT_STREQ(WGGetString(g->Desc(), g->XTitle(), 0), c.xTitle) << c.name;
  }
  // Banded scales tick the frequency axis by fifths of the span.
  G1()->SetXAxis(20, 20000, 3);
  double step = 0;
  int minor = 0, dir = 0;
  WGGetAxisTicks(G1()->Desc(), G1()->XAxis(), &step, &minor, &dir);
  // (20000 - 20) / 5 = 3996.
  EXPECT_DOUBLE_EQ(step, 3996);
}

TEST_F(ViewFixture, TitlesAndReadoutsAreTextObjectsOfTheGraph) {
  ASSERT_TRUE(G1()->IsBuilt());
  GrDesc* g = G1()->Desc();
  const COLORREF* colors = app.m_pCurrentScheme->m_colors;
  // Titles in the title font, bold; read-outs in the other font over the plot colour.
  EXPECT_STREQ(WGGetFontName(g, G1()->YTitle()), app.m_titleFont);
  EXPECT_EQ(WGGetFontSize(g, G1()->YTitle()), app.m_titlePointSize);
  EXPECT_EQ(WGGetFontWeight(g, G1()->XTitle()), FW_BOLD);
  EXPECT_EQ(WGGetTextColor(g, G1()->YTitle()), colors[19]);
  for (int i = 0; i < Graphs::kReadouts; ++i) {
    ASSERT_NE(G1()->Readout(i), 0) << i;
    EXPECT_EQ(WGGetFontSize(g, G1()->Readout(i)), app.m_otherPointSize) << i;
    EXPECT_EQ(WGGetTextColor(g, G1()->Readout(i)), colors[11]) << i;
  }
  // An idle read-out holds one blank, not an empty string.
  EXPECT_STREQ(WGGetString(g, G1()->LeftReadout(), 0), " ");
  EXPECT_STREQ(WGGetString(g, G1()->NcLabel(0), 0), "NC-15");
  // The two ends fit steps of 5: 15 + 10 * 5 = 65.
  EXPECT_STREQ(WGGetString(g, G1()->NcLabel(10), 0), "NC-65");
  // A new title reaches the screen beside the axis, left of the plot area.
  app.m_bLinearTransfer = 1;
  app.m_programMode = 2;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 0;
  view->newRunMode();
  // The title is looked for on the screen, so the pending paint messages have to run first.
  katesting::PumpPending();
  ASSERT_STREQ(WGGetString(g, G1()->YTitle(), 0), "Ohms");
  HWND window = WGGetGraphWindow(g);
  RECT title{}, plot = g->rcPlot;
  double x1, y1, x2, y2;
  ASSERT_TRUE(WGGetObjectCoordNorm(g, G1()->YTitle(), &x1, &y1, &x2, &y2));
  // The object's box comes as fractions of the graph. Multiplying by xEL and yEL gives logical
  // units, and min and max put the corners in order.
  title = {static_cast<LONG>(std::min(x1, x2) * g->xEL), static_cast<LONG>(std::min(y1, y2) * g->yEL),
           static_cast<LONG>(std::max(x1, x2) * g->xEL), static_cast<LONG>(std::max(y1, y2) * g->yEL)};
  HDC dc = GetDC(window);
  MapGraph(g, dc);
  // A RECT is laid out as two POINTs, so a count of 2 converts both corners.
  LPtoDP(dc, reinterpret_cast<POINT*>(&title), 2);
  LPtoDP(dc, reinterpret_cast<POINT*>(&plot), 2);
  ReleaseDC(window, dc);
  ASSERT_LT(title.right, plot.left);
  int ink = 0;
  // Each pixel in the title colour adds 1. If the box came out upside down the loop would not run,
  // and the check for ink would fail.
  for (int y = title.top; y <= title.bottom; ++y)
    for (int x = title.left; x <= title.right; ++x) ink += katesting::WindowPixel(window, x, y) == colors[19];
  EXPECT_GT(ink, 20);
  // "Ohms" reads upwards: its box is taller than wide.
  EXPECT_GT(title.bottom - title.top, title.right - title.left);
}

// The abort flag is raised by hand and noticed when a graph is painted. The first half checks that
// an installed handler is called, the second what the default handler does.
TEST_F(ViewFixture, ChartAbortClosesTheProgramInOrder) {
  // Static, because the handler is a lambda without captures and can reach no local variable.
  static int aborts = 0;
  ChartAbortHandler old = SetChartAbortHandler([] { ++aborts; });
  _TopDesc.bAbort = 1;
  InvalidateRect(WGGetGraphWindow(G1()->Desc()), nullptr, FALSE);
  katesting::PumpPending();
  // Cleared at once, so that later paints do not abort too.
  _TopDesc.bAbort = 0;
  // Puts the default handler back, which the second half depends on.
  SetChartAbortHandler(old);
  EXPECT_GE(aborts, 1);  // and the process is still here

  // The default handler asks the main window to close.
  app.m_pMainWnd = &frame;
  _TopDesc.bAbort = 1;
  InvalidateRect(WGGetGraphWindow(G1()->Desc()), nullptr, FALSE);
  // UpdateWindow paints directly. Pumping messages here would also dispatch the WM_CLOSE that is
  // looked for below.
  UpdateWindow(WGGetGraphWindow(G1()->Desc()));
  _TopDesc.bAbort = 0;
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, frame.GetSafeHwnd(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
  app.m_pMainWnd = nullptr;
}

// wrapPhase takes no range, so the limits are set on the application first. 200 - 360 gives -160
// and -500 + 360 gives -140; 10 already lies inside, and 100000 is passed over untouched.
TEST(ViewHelpers, PhaseWrapsIntoTheDisplayedRangeAndTraceColours) {
  CKaApp app;
  app.m_yMinW = -180;
  app.m_yMaxW = 180;
  app.m_bUnwrap = app.m_bGroupDelay = 0;
  double y[] = {200, -500, 100000.0, 10};
  CKaView::wrapPhase(y, 4);
  EXPECT_DOUBLE_EQ(y[0], -160);
  EXPECT_DOUBLE_EQ(y[1], -140);
  EXPECT_DOUBLE_EQ(y[2], 100000.0);
  EXPECT_DOUBLE_EQ(y[3], 10);
  // Slots 8 and 9, the peak holds, share the colours of slots 0 and 1.
  EXPECT_EQ(CKaView::traceColorIndex(8), 0);
  EXPECT_EQ(CKaView::traceColorIndex(7), 16);
  EXPECT_EQ(CKaView::traceColorIndex(4), 4);
  EXPECT_EQ(CKaView::traceColorIndex(9), 1);
}

TEST_F(ViewFixture, PowerComparatorLogStaysFiniteForAZeroRatio) {
  const std::string path = test_registry::folder() + "/power.log";
  // A log left by an earlier run could already contain the expected line.
  std::remove(path.c_str());
  snprintf(app.m_powerFilePath, sizeof app.m_powerFilePath, "%s", path.c_str());
  app.m_bPowerComparatorMode = 1;
  // With no interval to wait for, the single Update below writes its line.
  app.m_powerFileInterval = 0;
  app.m_bRunning = 1;
  // The logarithm of zero is minus infinity; the log must show 0% and -45.0dB in its place.
  T(0)->ratio = 0.0f;
  view->Update(1);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("  0%  -45.0dB\n"), std::string::npos) << text.str();
}

TEST_F(ViewFixture, SetTraceCutsLongTracesAndKeepsHiddenSlotsOnTheEmptySet) {
  std::vector<double> x(70000, 1000.0), y(70000, -50.0);
  ASSERT_EQ(G1()->SetTrace(3, 3, 0, x.data(), y.data(), 70000, 0xFF, 1, 0), 0);
  double *px = nullptr, *py = nullptr;
  int n = 0, format = 0;
  ASSERT_TRUE(WGGetDataSetArraysPtr(G1()->TraceSet(3), &px, &py, &n, &format));
  // 70000 points are cut to 65535, the largest count that 16 bits can hold.
  EXPECT_EQ(n, 65535);
  EXPECT_EQ(WGGetDataSet(G1()->Desc(), G1()->TracePlot(3)), G1()->TraceSet(3));

  // Bound but not shown: the slot owns its data set, the plot stays hidden on the empty set.
  const int empty = WGGetDataSet(G1()->Desc(), G1()->TracePlot(4));
  // The last argument but one is 0 here and 1 for slot 3: it says whether the trace is shown.
  ASSERT_EQ(G1()->SetTrace(4, 3, 0, x.data(), y.data(), 100, 0xFF, 0, 0), 0);
  EXPECT_NE(G1()->TraceSet(4), 0);
  EXPECT_EQ(WGGetDataSet(G1()->Desc(), G1()->TracePlot(4)), empty);
  EXPECT_EQ(GetObjDesc(G1()->Desc(), G1()->TracePlot(4), nullptr)->bVisible, 0);

  G1()->ClearTrace(3);
  EXPECT_EQ(G1()->TraceSet(3), 0);
  EXPECT_EQ(WGGetDataSet(G1()->Desc(), G1()->TracePlot(3)), empty);
  EXPECT_EQ(G1()->SetTrace(3, 3, 0, nullptr, nullptr, 0, 0xFF, 1, 0), -1);  // nothing to bind
}

TEST_F(ViewFixture, ImpulseModeHasNoDisplayPanes) {
  app.m_bImpulse = 1;
  for (Graphs* g : {G1(), G2()}) {
    EXPECT_FALSE(g->IsRta() || g->IsSpectrograph() || g->IsSplHistory() || g->IsDeviceControl() ||
                 g->IsMagnitude() || g->IsPhase());
  }
  EXPECT_TRUE(G1()->IsImpulseMain());
  EXPECT_TRUE(G2()->IsImpulseOverview());
  // GetGraph and GetRtaGraph return null in this mode, so callers have to check for it.
  EXPECT_EQ(view->GetPage1()->GetGraph(3), nullptr);
  EXPECT_EQ(view->GetPage1()->GetRtaGraph(), nullptr);
  // The answers follow the flag at the time of the call; no newRunMode is needed in between.
  app.m_bImpulse = 0;
  EXPECT_FALSE(G1()->IsImpulseMain());
  EXPECT_FALSE(G2()->IsImpulseOverview());
}

TEST_F(ViewFixture, HistoryPanesNeverDrawTheLiveCurves) {
  OpenLive(CKaInput::kModeSpectrum);
  app.m_bPeakHold0 = 1;
  app.m_bPeakHold1 = 0;
  app.m_specPane[0] = 1;
  app.m_specPane[1] = 2;  // RTA over the spectrograph
  view->newRunMode();
  EXPECT_EQ(T(0)->flags, 1);
  // Pane 2 is a spectrograph, so bit 1 must stay clear although the trace is bound for graph 1.
  EXPECT_EQ(T(0)->graphs & 2, 0);
  EXPECT_EQ(G2()->TraceSet(0), 0);
  EXPECT_EQ(T(8)->graphs & 1, 1);  // peak hold of a shown input with its option
  EXPECT_EQ(T(9)->graphs & 1, 0);
  // A type not shown replaces the lower pane.
  view->toggleControl();
  EXPECT_EQ(app.m_specPane[1], 4);

  // Only history displays: the refresh slides them and leaves fastOk alone.
  app.m_specPane[0] = 2;
  app.m_specPane[1] = 0;
  view->newRunMode();
  // Starts from 0, so that a refresh which set the flag would be noticed.
  view->fastOk = 0;
  view->Update(1);
  EXPECT_EQ(view->fastOk, 0);
}

// Inverting a ratio changes the sign of its level in dB, so each flip has to negate the offsets
// along with the input's mode. The second flip must then bring back both 3.0 and the original
// mode.
TEST_F(ViewFixture, FlippingTwiceRestoresTheOffsets) {
  OpenLive(CKaInput::kModeTransfer);
  app.m_programMode = 2;
  app.m_shiftT = 3.0f;
  view->newRunMode();
  ASSERT_FLOAT_EQ(T(0)->offset, 3.0f);
  view->OnFlipInputs();
  EXPECT_FLOAT_EQ(T(0)->offset, -3.0f);
  EXPECT_FLOAT_EQ(T(1)->offset, -3.0f);
  EXPECT_EQ(live.GetMode(), CKaInput::kModeTransferInverted);
  view->OnFlipInputs();
  EXPECT_FLOAT_EQ(T(0)->offset, 3.0f);
  EXPECT_FLOAT_EQ(T(1)->offset, 3.0f);
  EXPECT_EQ(live.GetMode(), CKaInput::kModeTransfer);
}
