// The history displays, peak finding and the THD read-out in the running
// program, with the generator's two tones through the loopback card: the
// pixels of the spectrograph and the SPL history, the locked cursor on the
// peaks, and the harmonic distortion of the known second tone.
#include "program_dialogs.h"
#include "running_program.h"

#include <Graphs.h>
#include <MainFrameBarIds.h>
#include <cfft.h>
#include <Page1.h>
#include <RecordingReadout.h>
#include <OptionsSheet.h>
#include <SpectrographPage.h>
#include <note_table.h>
#include <ka_trace.h>
#include <kainput.h>
#include <spl_meter.h>
#include <tqlog.h>
#include <win32/user.h>
#include <katesting/dialog_driver.h>

#include <algorithm>
#include <set>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ViewColors.h"
#include "ViewState.h"

namespace {

class HistoryInProgram : public RunningProgram {
protected:
  void SetUp() override {
    ViewState() = ViewRunState{};  // the view's cursors of an earlier test are gone with it
    RunningProgram::SetUp();
  }
  Graphs* G1() { return view->GetGraph1(); }
  CKaTrace* T(int slot) { return app.m_pTraces[slot]; }
  // The bin spacing of the live input.
  double Spacing() {
    CKaInput* live = app.m_pInputs[0];
    return live->GetSampleRate() / live->GetFftSize();
  }
  // Two tones on bins 85 and 170 (the second at twice the first, 20 dB lower).
  void RunTwoTones(int ms) {
    app.m_genType = 2;
    app.m_distortFrequency1 = 0;  // set once the input's rate is known
    Command(CKaView::kCmdAnalyzerOnOff);
    ASSERT_TRUE(app.m_bRunning);
    f1 = 85 * Spacing();
    app.m_distortFrequency1 = f1;
    app.m_distortFrequency2 = 2 * f1;
    app.m_distortLevel1 = -20;
    app.m_distortLevel2 = -40;
    Command(CKaView::kCmdGenerate);
    ASSERT_TRUE(app.m_bGenerating);
    Pump(ms);
  }
  // A key pressed with Ctrl and Shift held as asked (alt: Alt held too).
  void KeyWith(UINT virtualKey, bool ctrl, bool shift, bool alt = false) {
    if (ctrl) W32InjectKey(VK_CONTROL, TRUE);
    if (shift) W32InjectKey(VK_SHIFT, TRUE);
    katesting::PumpPending();
    Key(virtualKey, alt);
    if (shift) W32InjectKey(VK_SHIFT, FALSE);
    if (ctrl) W32InjectKey(VK_CONTROL, FALSE);
    katesting::PumpPending();
  }
  // The log lines written while it lives (those of the mask).
  class LogLines {
  public:
    explicit LogLines(uint32_t mask) {
      tqlogSetSink(&LogLines::Take, this);
      _initLogging(nullptr, 0, mask, 0);
    }
    ~LogLines() {
      _initLogging(nullptr, 0, 0, 0);
      tqlogSetSink(nullptr, nullptr);
    }
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }

  private:
    static void Take(void* self, uint32_t, const char* text, size_t length) {
      static_cast<LogLines*>(self)->lines.emplace_back(text, length);
    }
    std::vector<std::string> lines;
  };
  // The plot rectangle of a history image and the window it is drawn in.
  static HWND WindowOf(Graphs* g) { return WGGetGraphWindow(g->Desc()); }
  double f1 = 0;
};

}  // namespace

// The spectrograph adds one column per spectrum at the right edge, coloured
// by the level of each row's band, and scrolls the older columns left; its
// read-out is the frequency and level under the mouse.
// The spectrograph's colour scale under "Weight": from the start, while no
// spectrograph is shown, every strip is drawn in the disabled button text
// colour (not the bar's texture); with one shown, the strips are its colours,
// the highest level white on the left; hidden again, grey again.
TEST_F(HistoryInProgram, ColourScaleShowsItsStripsFromTheStart) {
  CBarButton* scale = frame->Control(kRightBar, bar_id::kColorLegend);
  ASSERT_TRUE(scale);
  const COLORREF disabled = ColorOf(app.m_pCurrentScheme->m_colors, kColorButtonDisabledText);
  // The colours along the middle of the strips (inside the 3-pixel bevel).
  auto strips = [&] {
    ::RedrawWindow(scale->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    katesting::PumpPending();
    RECT r;
    scale->GetClientRect(&r);
    std::vector<COLORREF> colours;
    for (int x = 3; x < r.right - 3; ++x) colours.push_back(katesting::WindowPixel(scale->m_hWnd, x, r.bottom / 2));
    return colours;
  };
  auto allDisabled = [&](const std::vector<COLORREF>& colours) {
    return !colours.empty() &&
           std::all_of(colours.begin(), colours.end(), [&](COLORREF c) { return c == disabled; });
  };
  ASSERT_FALSE(app.ShowsSpectrograph());
  ASSERT_TRUE(::IsWindowVisible(scale->m_hWnd));
  EXPECT_TRUE(allDisabled(strips())) << "at start";

  Command(CKaView::kCmdShowSpectrograph);
  ASSERT_TRUE(app.ShowsSpectrograph());
  const std::vector<COLORREF> shown = strips();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), RGB(255, 255, 255));
  EXPECT_GE(std::set<COLORREF>(shown.begin(), shown.end()).size(), 3u);

  Command(CKaView::kCmdShowSpectrograph);
  ASSERT_FALSE(app.ShowsSpectrograph());
  EXPECT_TRUE(allDisabled(strips())) << "hidden again";
}

TEST_F(HistoryInProgram, SpectrographColumnsScrollWithTheLevelsAsColours) {
  app.m_bInstantaneousSpectrograph = 0;
  app.m_bPowerAverage = 0;
  Key('5');  // narrow band, logarithmic
  Command(CKaView::kCmdShowSpectrograph);
  ASSERT_TRUE(app.ShowsSpectrograph());
  RunTwoTones(600);
  Key('P');  // hold the data
  Graphs* g = view->GetPage1()->GetSpectroGraph();
  ASSERT_NE(g, nullptr);
  const SpectrographImage& s = view->history.spectro;
  ASSERT_FALSE(s.ring.empty());
  ASSERT_GT(s.frames, 0);
  const int w = (s.rect.right - s.rect.left) / s.frames;
  ASSERT_GT(w, 0);
  view->Update(0);  // paused: one more column of the held spectrum
  // The newest column, its pixels and its levels.
  short* column = nullptr;
  int rows = 0;
  view->spectroColumnAt(s.rect.right - 1, &column, &rows);
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(rows, s.rect.bottom - s.rect.top + 1);
  const double top = app.m_engDB + app.m_dynamicMax, bottom = app.m_engDB + app.m_dynamicMin;
  const int colours = view->history.colorBox.GetNumColors();
  ASSERT_EQ(colours, app.m_numColors);
  HWND window = WindowOf(g);
  const int x = s.rect.right - w;
  for (int row = 0; row < rows; row += 7)
    EXPECT_EQ(katesting::WindowPixel(window, x, s.rect.bottom - row),
              view->history.colorBox.GetColor(SpectroColorIndex(column[row], top, bottom, colours)))
        << "row " << row;
  // The first tone's row holds the level of its bin (the highest of the band).
  const CKaTrace* live = T(app.m_liveChannel);
  const int bin = 85;
  ASSERT_NEAR(live->x[bin], f1, 1e-9);
  const double share = (std::log10(f1) - std::log10(app.m_spectroMinY)) /
                       (std::log10(app.m_spectroMaxY) - std::log10(app.m_spectroMinY));
  const int toneRow = static_cast<int>(share * rows);
  int loudest = -30000;
  for (int row = toneRow - 2; row <= toneRow + 2; ++row) loudest = std::max<int>(loudest, column[row]);
  EXPECT_EQ(loudest, static_cast<short>(live->y[bin]));
  // A row between the tones (1.4 times the first) is far quieter.
  const int quietRow = static_cast<int>((std::log10(1.4 * f1) - std::log10(app.m_spectroMinY)) /
                                        (std::log10(app.m_spectroMaxY) - std::log10(app.m_spectroMinY)) * rows);
  EXPECT_LT(column[quietRow], loudest - 40);

  // One more column: the image moves w pixels to the left, so the edge of
  // the drawn part (black before the first column) does too.
  auto firstDrawn = [&]() {
    for (int px = s.rect.left; px <= s.rect.right; ++px)
      if (katesting::WindowPixel(window, px, s.rect.bottom - toneRow) != 0) return px;
    return -1;
  };
  const int edge = firstDrawn();
  ASSERT_GT(edge, s.rect.left + w);
  view->Update(0);
  EXPECT_EQ(firstDrawn(), edge - w);

  // The read-out under the mouse: frequency snapped to a bin, and the level.
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), 1, g->YAxis(), f1, &p));
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(s.rect.right - 2, p.y));
  katesting::PumpPending();
  const ViewRunState& state = ViewState();
  double f = f1;
  const int level = view->spectroLevelAt(s.rect.right - 2, p.y, &f);
  char expected[64];
  if (f >= 1000)
    std::snprintf(expected, sizeof expected, " %.2f kHz, %d dB ", f * 0.001, level);
  else
    std::snprintf(expected, sizeof expected, " %.1f Hz, %d dB ", f, level);
  EXPECT_EQ(state.freeText, expected);
}

// The SPL history draws the newest reading as a bar at the right edge: the
// channel's colour below the low alarm row, the alarm colours above, the
// background from the level up; the read-out shows the reading with the
// lowest and highest since the reset.
TEST_F(HistoryInProgram, SplHistoryBarsTakeTheAlarmZonesColours) {
  Command(CKaView::kCmdShowSplHistory);
  ASSERT_TRUE(app.ShowsSplHistory());
  app.m_bSolidSplHistory = 1;
  app.m_engDB = 100.0f;  // calibrated: the meter reads
  RunTwoTones(400);
  ASSERT_TRUE(app.m_pSplMeter);
  const double reading = app.m_pSplMeter->Spl();
  // The range and alarms around the reading: the bar crosses all three zones.
  app.m_splHistoryMinDb = static_cast<float>(std::floor(reading) - 60);
  app.m_splHistoryMaxDb = static_cast<float>(std::floor(reading) + 20);
  app.m_alarmLongLevel = static_cast<int>(reading) - 30;
  app.m_alarmShortLevel = static_cast<int>(reading) - 10;
  Command(CKaView::kCmdResetSplHistory);
  Pump(200);
  Graphs* g = view->GetPage1()->GetSplHistGraph();
  ASSERT_NE(g, nullptr);
  const SplHistoryImage& h = view->history.spl;
  ASSERT_GT(h.frames, 0);
  const int w = (h.rect.right - h.rect.left) / h.frames;
  const double newest = view->splHistoryValueAt(h.rect.right - 1);
  EXPECT_EQ(newest, app.m_pSplMeter->Spl());
  EXPECT_LE(h.minimum, newest);
  EXPECT_GE(h.maximum, newest);
  const int rows = h.rect.bottom - h.rect.top + 1;
  const SplZones z = SplZonesOf(app, g->Colors(), rows);
  const int level = SplRow(newest, app.m_splHistoryMinDb, app.m_splHistoryMaxDb, rows);
  ASSERT_LT(z.lowRow, z.highRow);
  ASSERT_LT(z.highRow, level);
  ASSERT_LT(level, rows);
  HWND window = WindowOf(g);
  const int x = h.rect.right - w;
  auto pixel = [&](int row) { return katesting::WindowPixel(window, x, h.rect.bottom - row); };
  for (int row = 1; row < z.lowRow; row += 3) {
    if (z.gridStep == 0 || row % z.gridStep) {
      EXPECT_EQ(pixel(row), z.channel) << row;
    }
  }
  EXPECT_EQ(pixel(z.lowRow), z.lowAlarm);
  EXPECT_EQ(pixel(z.highRow - 1), z.lowAlarm);
  EXPECT_EQ(pixel(z.highRow), z.highAlarm);
  EXPECT_EQ(pixel(level - 1), z.highAlarm);
  EXPECT_EQ(pixel(level), z.Background(level));
  EXPECT_EQ(pixel(rows - 2), z.Background(rows - 2));

  // The read-out while running: the reading under the mouse, minimum and maximum.
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(h.rect.right - 1, (h.rect.top + h.rect.bottom) / 2));
  katesting::PumpPending();
  const double under = view->splHistoryValueAt(h.rect.right - 1);
  char expected[96];
  std::snprintf(expected, sizeof expected, " %.1f dB  (Min %.1f dB, Max %.1f dB) ", under, h.minimum, h.maximum);
  EXPECT_EQ(ViewState().freeText, expected);
}

// Find Highest Peak puts the locked cursor on the first tone, Next Lower
// on the second, Next Higher back on the first; the free cursor on the first
// tone reads the distortion of the second (20 dB down: 1 %).
TEST_F(HistoryInProgram, PeaksOfTwoTonesAndTheirDistortion) {
  Key('5');  // narrow band, logarithmic
  RunTwoTones(600);
  Key('P');
  Graphs* g = G1();
  Command(CKaView::kCmdFindPeak);
  const ViewRunState& state = ViewState();
  ASSERT_TRUE(state.lockedShown);
  EXPECT_DOUBLE_EQ(g->LockedX(), f1);
  // Next Lower: the highest point below the peak (the first tone's own
  // neighbour bin or the second tone), then Next Higher back.
  double *x = nullptr, *y = nullptr;
  int count = 0;
  ASSERT_TRUE(view->getActiveArrays(1, &x, &y, &count));
  double xmin = 0, xmax = 0;
  g->GetXRange(&xmin, &xmax);
  auto usable = [&](int i) { return x[i] > 5 && x[i] >= xmin && x[i] <= xmax && y[i] != TQ_NO_DATA; };
  const double peak = g->LockedY();
  int second = -1;
  for (int i = 0; i < count; ++i)
    if (usable(i) && y[i] < peak && (second < 0 || y[i] > y[second])) second = i;
  ASSERT_GE(second, 0);
  Command(CKaView::kCmdFindNextLower);
  EXPECT_DOUBLE_EQ(g->LockedX(), x[second]);
  EXPECT_DOUBLE_EQ(g->LockedY(), y[second]);
  Command(CKaView::kCmdFindNextHigher);
  EXPECT_DOUBLE_EQ(g->LockedX(), f1);
  // The read-out line: the locked segment in the locked cursor's colour.
  CBarButton* label = frame->Control(kTopBar, bar_id::kCursorReadout);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_segmentColors[0], g->Colors()[kColorLockedCursor]);
  EXPECT_EQ(label->m_segmentColors[1], label->m_textColor);
  Command(CKaView::kCmdFindLow);
  for (int i = 0; i < count; ++i) {
    if (usable(i)) {
      EXPECT_GE(y[i], g->LockedY()) << i;
    }
  }
  // Nothing lies below the lowest point but equal ones to its left.
  const double lowX = g->LockedX(), lowY = g->LockedY();
  bool equalLeft = false;
  for (int i = 0; i < count; ++i) equalLeft |= usable(i) && y[i] == lowY && x[i] < lowX;
  if (!equalLeft) {
    Command(CKaView::kCmdFindPrevLow);
    EXPECT_EQ(g->LockedX(), lowX);
  }

  // THD of the free cursor on the first tone.
  app.m_bUpdateThd = 1;
  app.m_bSnapCursor = 1;
  ASSERT_TRUE(app.IsThdActive());
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), f1, g->YAxis(), -50, &p));
  ::SendMessage(WGGetGraphWindow(g->Desc()), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  ASSERT_DOUBLE_EQ(g->FreeX(), f1);
  const std::string thd = g->FormatThd();
  double percent = 0;
  ASSERT_EQ(std::sscanf(thd.c_str(), " (THD: %lf%%)", &percent), 1) << thd;
  EXPECT_NEAR(percent, 1.0, 0.05);
  EXPECT_NE(state.freeText.find(thd), std::string::npos);
}

// A double click on the running RTA calibrates to the peak: in narrow band
// the warning comes first, the locked cursor goes to the highest peak, and
// a new value 3.25 dB above the old one raises the calibration and both
// level ranges by 3.25 dB; the locked cursor goes afterwards. On a banded
// RTA there is no warning; while paused nothing happens.
TEST_F(HistoryInProgram, DoubleClickCalibratesTheAmplitudeToThePeak) {
  Key('5');  // narrow band, logarithmic
  RunTwoTones(400);
  app.m_bNoWarnNarrowbandCalibrate = 0;
  const float engDB = app.m_engDB, rtaMin = app.m_yNormalMin, rtaMax = app.m_yNormalMax;
  const float splMin = app.m_splHistoryMinDb, splMax = app.m_splHistoryMaxDb;
  katesting::ModalHandlers modals;
  std::string warning, source;
  bool lockedDuringDialog = false;
  modals.on(474, [&](HWND d) {
    warning = katesting::ItemText(d, 1256);
    katesting::ClickButton(d, 1608);  // warn no more
    katesting::PressButton(d, IDOK);
  });
  float peakLevel = 0;
  modals.on(147, [&](HWND d) {
    source = katesting::ItemText(d, 1406);
    lockedDuringDialog = ViewState().lockedShown != 0;
    peakLevel = static_cast<float>(std::atof(katesting::ItemText(d, 238).c_str()));
    char raised[32];
    std::snprintf(raised, sizeof raised, "%.2f", peakLevel + 3.25);
    katesting::SetItemText(d, 237, raised);
    katesting::PressButton(d, IDOK);
  });
  Graphs* g = G1();
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), 1000, g->YAxis(), -50, &p));
  HWND window = WGGetGraphWindow(g->Desc());
  ::SendMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  ASSERT_EQ(modals.seen().size(), 2u);
  EXPECT_EQ(warning.rfind("For accurate SPL calibration", 0), 0u);
  EXPECT_TRUE(app.m_bNoWarnNarrowbandCalibrate);
  EXPECT_EQ(source, "( Current Value From Locked Cursor )");
  EXPECT_TRUE(lockedDuringDialog);
  EXPECT_NEAR(app.m_engDB - engDB, 3.25, 0.02);
  const float d = app.m_engDB - engDB;
  EXPECT_FLOAT_EQ(app.m_yNormalMin, rtaMin + d);
  EXPECT_FLOAT_EQ(app.m_yNormalMax, rtaMax + d);
  EXPECT_FLOAT_EQ(app.m_splHistoryMinDb, splMin + d);
  EXPECT_FLOAT_EQ(app.m_splHistoryMaxDb, splMax + d);
  EXPECT_FALSE(ViewState().lockedShown);
  EXPECT_EQ(app.m_bBusy, 0);
  // The threshold line of the RTA follows the calibration.
  const double full = app.m_pFft->maxFftDb;
  EXPECT_DOUBLE_EQ(g->MarkerAt(Graphs::kPercentMarker).y[0], app.m_atPercent * 0.01 * full - full + app.m_engDB - 20);

  // Banded: straight to the calibration dialog; Cancel changes nothing.
  app.m_bNoWarnNarrowbandCalibrate = 0;
  Key('9');  // 1/3 octave
  ASSERT_EQ(app.m_xScale, 3);
  modals.on(147, [&](HWND d) { katesting::PressButton(d, IDCANCEL); });
  const float calibrated = app.m_engDB;
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), 1000, g->YAxis(), -50, &p));
  ::SendMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  ASSERT_EQ(modals.seen().size(), 3u);
  EXPECT_EQ(modals.seen().back(), 147u);
  EXPECT_EQ(app.m_engDB, calibrated);

  // Paused: nothing opens.
  Key('P');
  ::SendMessage(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  EXPECT_EQ(modals.seen().size(), 3u);
}

// The free cursor leaves with the mouse: graph 1 looks every 250 ms and
// clears the free cursor's read-out once the mouse is elsewhere.
TEST_F(HistoryInProgram, LeavingGraphOneClearsTheFreeCursor) {
  Key('5');
  RunTwoTones(200);
  Key('P');
  Graphs* g = G1();
  HWND window = WGGetGraphWindow(g->Desc());
  RECT r{};
  ::GetClientRect(window, &r);
  POINT inside{r.right / 2, r.bottom / 2};
  POINT screen = inside;
  ::ClientToScreen(window, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  katesting::PumpPending();
  ASSERT_FALSE(ViewState().freeText.empty());
  Pump(600);  // still inside: nothing happens
  EXPECT_FALSE(ViewState().freeText.empty());
  ::SetCursorPos(screen.x + r.right, screen.y + r.bottom);
  Pump(300);
  EXPECT_TRUE(ViewState().freeText.empty());
  EXPECT_EQ(view->readoutLine, "");
}

// A zoom preset with the spectrograph shown starts its image again: the
// columns drawn for the old frequency range go with it.
TEST_F(HistoryInProgram, ZoomPresetStartsTheSpectrographAgain) {
  Key('5');
  Command(CKaView::kCmdShowSpectrograph);
  RunTwoTones(300);
  Key('P');
  const SpectrographImage& s = view->history.spectro;
  view->Update(0);
  ASSERT_GT(s.head, 0);
  app.m_zoomMin[1] = 200.0f;
  app.m_zoomMax[1] = 5000.0f;
  Command(CKaView::kCmdZoomPreset1 + 1);
  EXPECT_FLOAT_EQ(app.m_spectroMinY, 200.0f);
  EXPECT_FLOAT_EQ(app.m_spectroMaxY, 5000.0f);
  EXPECT_EQ(s.head, 0);
  EXPECT_EQ(s.tail, 0);
}

// OK on the Spectrograph page starts the spectrograph's image again with the
// new frame count, without rebuilding the run mode; the page allows at most
// as many frames as the plot is wide.
TEST_F(HistoryInProgram, SpectrographOptionsStartTheImageAgain) {
  Key('5');
  Command(CKaView::kCmdShowSpectrograph);
  RunTwoTones(300);
  Key('P');
  Graphs* g = view->GetPage1()->GetSpectroGraph();
  ASSERT_NE(g, nullptr);
  const SpectrographImage& s = view->history.spectro;
  const int width = s.rect.right - s.rect.left;
  EXPECT_EQ(app.m_plotWidth, width);
  view->Update(0);
  ASSERT_GT(s.head, 0);
  HWND window = WindowOf(g);
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(s.rect.right - 2, (s.rect.top + s.rect.bottom) / 2));
  katesting::PumpPending();
  ASSERT_FALSE(ViewState().freeText.empty());
  std::string message;
  bool seen = false;
  katesting::ModalHandlers modals;
  modals.otherwise([&](HWND sheet) {
    HWND page = ChildDialogWith(sheet, CTabLiveSpec::kFrames);
    seen = page != nullptr;
    if (!page) {
      katesting::PressButton(sheet, IDCANCEL);
      return;
    }
    katesting::SetItemText(page, CTabLiveSpec::kFrames, std::to_string(width + 50).c_str());
    const size_t shown = app.shown.size();
    katesting::PressButton(sheet, IDOK);
    if (app.shown.size() == shown + 1) message = app.shown.back();
    EXPECT_EQ(katesting::ItemText(page, CTabLiveSpec::kFrames), std::to_string(width));
    katesting::SetItemText(page, CTabLiveSpec::kFrames, "100");
    katesting::PressButton(sheet, IDOK);
  });
  {
    LogLines log(128);
    Command(CKaView::kCmdOptionsSpectrograph);
    EXPECT_EQ(log.Count("newRunMode()\n"), 0);
  }
  ASSERT_TRUE(seen);
  EXPECT_EQ(message, "The maximum number of frames that can be displayed using the current plot size is " +
                         std::to_string(width) + ".");
  EXPECT_EQ(app.m_spectroFrames, 100);
  EXPECT_EQ(s.frames, 100);
  EXPECT_EQ(s.ring.size(), static_cast<size_t>(s.rows) * 100u);
  EXPECT_EQ(s.head, 0);
  double xmin = 0, xmax = 0;
  g->GetXRange(&xmin, &xmax);
  EXPECT_EQ(xmax, 101);
  EXPECT_FALSE(ViewState().freeText.empty());

  // The colour scale and the range buttons of the spectrum bars open the
  // same page.
  for (UINT id : {CKaView::kCmdSpectroLegend, CKaView::kCmdSpectroRange, CKaView::kCmdSpectroRangeValue}) {
    CBarButton* button = nullptr;
    for (int bar = 0; bar < kBarCount && !button; ++bar) button = frame->Control(bar, id);
    ASSERT_TRUE(button && button->m_hWnd) << id;
    HWND page = nullptr;
    katesting::ModalHandlers pages;
    pages.otherwise([&](HWND sheet) {
      page = ChildDialogWith(sheet, CTabLiveSpec::kFrames);
      katesting::PressButton(sheet, IDCANCEL);
    });
    app.m_lastTab = kOptionsGraph;
    katesting::Click(button->m_hWnd, 2, 2);
    EXPECT_NE(page, nullptr) << id;
    EXPECT_EQ(app.m_lastTab, kOptionsSpectrograph) << id;
  }
}

// With the piano option the note nearest to the free cursor's frequency is
// boxed at the spectrograph's left edge, on the window only: without the
// free cursor the stored image shows there again.
TEST_F(HistoryInProgram, SpectrographMarksTheNoteOfTheFreeCursor) {
  Key('5');
  Command(CKaView::kCmdShowSpectrograph);
  RunTwoTones(300);
  Key('P');
  app.m_bPiano = 1;
  Graphs* g = view->GetPage1()->GetSpectroGraph();
  ASSERT_NE(g, nullptr);
  const SpectrographImage& s = view->history.spectro;
  HWND window = WindowOf(g);
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), 1, g->YAxis(), 440.0, &p));
  const NoteEntry* note = findNearestNote(440.0f);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->frequency, 440.0f);
  const COLORREF reference = app.GetActiveRefColor();
  const int x = s.rect.left + 1;
  view->plotLiveSpec(0);
  const COLORREF plain = katesting::WindowPixel(window, x, p.y);
  ASSERT_NE(plain, reference);
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(s.rect.right - 2, p.y));
  katesting::PumpPending();
  ASSERT_FALSE(ViewState().freeText.empty());
  view->plotLiveSpec(0);
  EXPECT_EQ(katesting::WindowPixel(window, x, p.y), reference);
  // The box's fill in the plot colour above the line, under the name's left end.
  EXPECT_EQ(katesting::WindowPixel(window, x, p.y - 3), g->Colors()[kColorPlot]);
  g->ResetCursor();
  view->plotLiveSpec(0);
  EXPECT_EQ(katesting::WindowPixel(window, x, p.y), plain);
  // Without the piano option there is no box.
  app.m_bPiano = 0;
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(s.rect.right - 2, p.y));
  katesting::PumpPending();
  view->plotLiveSpec(0);
  EXPECT_EQ(katesting::WindowPixel(window, x, p.y), plain);
}

// With the piano option the RTA boxes the note nearest to the free cursor at
// the bottom of the plot, centred on the note's frequency, with a tick there;
// nothing without the option or without the free cursor on the graph.
TEST_F(HistoryInProgram, RtaMarksTheNoteOfTheFreeCursor) {
  RunTwoTones(300);
  Key('P');
  Graphs* g = G1();
  ASSERT_FALSE(app.ShowsSpectrograph());
  HWND window = WindowOf(g);
  RECT plot = g->Desc()->rcPlot;
  {
    HDC dc = ::GetDC(window);
    MapGraph(g->Desc(), dc);
    LPtoDP(dc, reinterpret_cast<POINT*>(&plot), 2);
    ::ReleaseDC(window, dc);
  }
  POINT a4{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), 440.0, g->YAxis(), 0.0, &a4));
  // The window's pixels around the note's place at the bottom of the plot, after a refresh.
  const RECT around{a4.x - 60, plot.bottom - 60, a4.x + 60, plot.bottom + 2};
  auto shown = [&] {
    view->Update(1);
    std::vector<COLORREF> pixels;
    HDC dc = ::GetDC(window);
    for (LONG y = around.top; y < around.bottom; ++y)
      for (LONG x = around.left; x < around.right; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(window, dc);
    return pixels;
  };
  // The smallest rectangle (inclusive) holding every pixel that differs between two images.
  auto changed = [&](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    RECT r{around.right, around.bottom, around.left - 1, around.top - 1};
    const LONG width = around.right - around.left;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      const LONG x = around.left + static_cast<LONG>(i) % width, y = around.top + static_cast<LONG>(i) / width;
      r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
    }
    return r;
  };
  app.m_bPiano = 1;
  app.m_bSnapCursor = 0;  // the cursor stays at the mouse, off the tones' peaks
  const std::vector<COLORREF> noCursor = shown();
  ::SendMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(a4.x, plot.top + 10));
  katesting::PumpPending();
  ASSERT_FALSE(ViewState().freeText.empty());
  ASSERT_STREQ(findNearestNote(static_cast<float>(g->FreeX()))->name, "A4");
  const std::vector<COLORREF> marked = shown();
  EXPECT_EQ(katesting::WindowPixel(window, a4.x, plot.bottom - 1), app.GetActiveRefColor());  // the tick
  app.m_bPiano = 0;
  const RECT box = changed(shown(), marked);
  ASSERT_LE(box.left, box.right) << "no note box";
  EXPECT_NEAR((box.left + box.right) / 2.0, a4.x, 1.5);
  EXPECT_GT(box.right - box.left, 8);
  EXPECT_NEAR(box.bottom, plot.bottom, 1);
  EXPECT_GT(box.bottom - box.top, 8);
  EXPECT_LT(box.bottom - box.top, 40);
  // Without the free cursor the option changes nothing on the plot.
  g->ResetCursor();
  const std::vector<COLORREF> optionOff = shown();
  app.m_bPiano = 1;
  const RECT none = changed(shown(), optionOff);
  EXPECT_GT(none.left, none.right) << "a box without the free cursor";
}

// Leaving the spectrograph puts back the locked cursor its graph had when it
// was built; the locked level returns to the one saved for the run mode.
TEST_F(HistoryInProgram, LeavingTheSpectrographRestoresTheLockedCursor) {
  Key('5');
  Command(CKaView::kCmdShowSpectrograph);
  RunTwoTones(300);
  Key('P');
  Command(CKaView::kCmdFindPeak);
  Graphs* spectro = view->GetPage1()->GetSpectroGraph();
  ASSERT_NE(spectro, nullptr);
  ASSERT_DOUBLE_EQ(spectro->LockedX(), f1);
  view->newRunMode();  // the graph's locked cursor is saved with the rebuild
  Command(CKaView::kCmdLockedRemove);
  ASSERT_FALSE(ViewState().lockedShown);
  ASSERT_EQ(spectro->LockedX(), TQ_NO_DATA);
  {
    LogLines log(128);
    view->exitSpectrograph();
    EXPECT_EQ(log.Count("View::exitSpectrograph\n"), 1);
    EXPECT_EQ(log.Count("View::exitSpectrograph,exit\n"), 1);
    EXPECT_EQ(log.Count("newRunMode()\n"), 1);
  }
  EXPECT_TRUE(ViewState().lockedShown);
  EXPECT_DOUBLE_EQ(spectro->LockedX(), f1);
  EXPECT_FALSE(view->history.spectro.ring.empty());
  EXPECT_EQ(view->busy, 0);
  EXPECT_EQ(app.m_bBusy, 0);
  // Nothing happens to an SPL history that is not shown.
  view->exitSPLHistory();
  EXPECT_DOUBLE_EQ(spectro->LockedX(), f1);

  // The RTA's locked level back from its saved value, with the read-out.
  Command(CKaView::kCmdFindPeak);
  Graphs* rta = G1();
  const double peak = rta->LockedY();
  const std::string text = ViewState().lockedText;
  rta->MarkerAt(Graphs::kLockedCursor).y[0] = peak - 30;
  ViewState().lockedText.clear();
  rta->RestoreLockedY();
  EXPECT_EQ(rta->LockedY(), peak);
  EXPECT_EQ(ViewState().lockedText, text);
}

// While the input is recorded to a file the free-cursor read-out ends with
// the seconds recorded and the data's size.
TEST_F(HistoryInProgram, RecordingAddsItsSizeToTheFreeReadout) {
  Key('5');
  RunTwoTones(200);
  app.m_bRecordToFile = 1;
  app.m_fileModeRecordSampleRate = 44100;
  app.m_bFileModeRecordStereo = 1;
  app.m_fileModeRecordPcmBits = 16;
  app.m_recordedFrames = 3 * 44100;
  Graphs* g = G1();
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), 1000, g->YAxis(), -50, &p));
  ::SendMessage(WGGetGraphWindow(g->Desc()), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  const std::string& text = ViewState().freeText;
  const std::string suffix = " (3 sec. 516.8 KB) ";
  ASSERT_GE(text.size(), suffix.size());
  EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
}

TEST(RecordingSize, SecondsAndKilobytesOrMegabytes) {
  struct Case {
    long long frames;
    int rate;
    bool stereo;
    int bits;
    const char* text;
  } cases[] = {
      {262144, 48000, true, 16, " (5 sec. 1024.0 KB) "},  // exactly 1 MB of data
      {262145, 48000, true, 16, " (5 sec. 1.0 MB) "},
      {1000000, 44100, false, 24, " (22 sec. 2.9 MB) "},  // 3 bytes a sample
      {512, 44100, false, 20, " (0 sec. 1.5 KB) "},
      {1000, 0, true, 16, " (0 sec. 3.9 KB) "},  // no rate: no seconds
  };
  for (const Case& c : cases) EXPECT_EQ(RecordingSizeText(c.frames, c.rate, c.stereo, c.bits), c.text) << c.frames;
}

// The cursors through the keys: Shift+P finds the peak, Ctrl+Shift+arrows
// step the locked cursor a data point, Ctrl+arrows a pixel column, Ctrl+H
// and Shift+arrows walk the harmonics, Ctrl+Alt+arrows move the free cursor
// and Ctrl+X removes the locked one; every read-out in its exact form.
TEST_F(HistoryInProgram, KeysMoveTheCursors) {
  Key('5');
  RunTwoTones(300);
  Key('P');
  Graphs* g = G1();
  double *x = nullptr, *y = nullptr;
  int count = 0;
  ASSERT_TRUE(view->getActiveArrays(1, &x, &y, &count));
  const ViewRunState& state = ViewState();
  auto readout = [](double f, double level) {
    char text[64];
    if (f >= 1000)
      std::snprintf(text, sizeof text, " %.2f kHz, %.1f dB ", f * 0.001, level);
    else
      std::snprintf(text, sizeof text, " %.1f Hz, %.1f dB ", f, level);
    return std::string(text);
  };
  KeyWith('P', false, true);
  ASSERT_TRUE(state.lockedShown);
  ASSERT_DOUBLE_EQ(g->LockedX(), f1);
  ASSERT_EQ(x[85], f1);
  EXPECT_EQ(state.lockedText, readout(f1, y[85]));
  KeyWith(VK_RIGHT, true, true);
  EXPECT_EQ(g->LockedX(), x[86]);
  EXPECT_EQ(state.lockedText, readout(x[86], y[86]));
  KeyWith(VK_LEFT, true, true);
  EXPECT_EQ(g->LockedX(), f1);
  // A pixel step lands on a point in another pixel column.
  KeyWith(VK_LEFT, true, false);
  POINT from{}, to{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), f1, g->YAxis(), 0, &from));
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), g->LockedX(), g->YAxis(), 0, &to));
  EXPECT_LT(to.x, from.x);
  int index = -1;
  for (int i = 0; i < count; ++i)
    if (x[i] == g->LockedX()) index = i;
  ASSERT_GE(index, 0);
  EXPECT_EQ(g->LockedY(), y[index]);
  KeyWith(VK_RIGHT, true, false);
  EXPECT_EQ(g->LockedX(), f1);

  // Odd harmonics: F, then H2 at three times, back to F.
  KeyWith('H', true, false);
  ASSERT_TRUE(app.m_bHarmonicsShown);
  EXPECT_EQ(state.lockedText, readout(f1, y[85]).substr(0, readout(f1, y[85]).size() - 1) + ", F ");
  KeyWith(VK_RIGHT, false, true);
  EXPECT_EQ(g->LockedX(), 3 * f1);
  EXPECT_EQ(state.lockedText.substr(state.lockedText.size() - 5), ", H2 ");
  KeyWith(VK_LEFT, false, true);
  EXPECT_EQ(g->LockedX(), f1);

  // The free cursor one data point to the right.
  POINT p{};
  ASSERT_TRUE(WGEngToPixel(g->Desc(), g->XAxis(), f1, g->YAxis(), -50, &p));
  ::SendMessage(WGGetGraphWindow(g->Desc()), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  katesting::PumpPending();
  const double free = g->FreeX();
  KeyWith(VK_RIGHT, true, false, true);
  EXPECT_GT(g->FreeX(), free);
  EXPECT_EQ(state.freeText.rfind(" ", 0), 0u);

  KeyWith('X', true, false);
  EXPECT_FALSE(state.lockedShown);
  EXPECT_EQ(g->LockedX(), TQ_NO_DATA);
}
