// The impulse graphs in the running program: what the refresh draws on them,
// the mouse gestures (overview zoom, time-window marker, decay line, the
// delay from a Shift+click), the warning for a pending timed measurement,
// the analysis program that takes over the impulse and the jump back.
#include "locator_in_program.h"

#include <Graphs.h>
#include <ImpulseDrawing.h>
#include <KaDoc.h>
#include <LocatorPage.h>
#include <ka_trace.h>
#include <note_table.h>
#include <plugins/wizard_app.h>
#include <afx/CPropertySheet.h>
#include <afx/afxres_ids.h>
#include <katesting/dialog_driver.h>
#include <katesting/plugin_install.h>
#include <katesting/wait.h>
#include <CTqeqHost.h>
#include <win32/crt.h>
#include <win32/gdi.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ViewColors.h"
#include "graph_pointer.h"

namespace {

using graph_pointer::At;
using graph_pointer::Mouse;

using katesting::ModalHandlers;
using katesting::PressButton;

class ImpulseInProgram : public LocatorInProgram {
protected:
  Graphs* Upper() const { return view->GetGraph1(); }
  Graphs* Overview() const { return view->GetGraph2(); }
  static std::string Text(Graphs* g, int readout) {
    const char* text = WGGetString(g->Desc(), g->Readout(readout), 0);
    return text ? text : "";
  }
  // A press at one point, a move with the button held and the release at another.
  static void Drag(Graphs* g, POINT from, POINT to) {
    Mouse(g, WM_LBUTTONDOWN, from, MK_LBUTTON);
    Mouse(g, WM_MOUSEMOVE, to, MK_LBUTTON);
    Mouse(g, WM_LBUTTONUP, to, 0);
  }
  static void XRange(Graphs* g, double* lo, double* hi) { g->GetXRange(lo, hi); }
  // The milliseconds one pixel column of a graph spans.
  static double Column(Graphs* g) {
    double lo = 0, hi = 0;
    g->GetXRange(&lo, &hi);
    const POINT a = At(g, lo, 0), b = At(g, hi, 0);
    return (hi - lo) / std::max<LONG>(1, b.x - a.x);
  }
  // Pixels of a colour inside a graph's plot, as the window shows them.
  static int PixelsOf(Graphs* g, COLORREF colour) {
    double lo = 0, hi = 0;
    g->GetXRange(&lo, &hi);
    const ViewRunState& state = ViewState();
    const double top = g->IsImpulseOverview() ? state.overviewHalfRange : state.impulseYMax;
    const double bottom = g->IsImpulseOverview() ? -state.overviewHalfRange : state.impulseYMin;
    const POINT a = At(g, lo, top), b = At(g, hi, bottom);
    HWND window = WGGetGraphWindow(g->Desc());
    HDC dc = ::GetDC(window);
    int count = 0;
    for (LONG y = a.y + 1; y < b.y; ++y)
      for (LONG x = a.x + 1; x < b.x; ++x)
        if (::GetPixel(dc, x, y) == colour) ++count;
    ::ReleaseDC(window, dc);
    return count;
  }
};

// The refresh draws the impulse with its headline; a drag on the overview
// zooms the impulse (not one under 1 ms), a click beside the axes shows it
// whole again; the time-window marker is dragged to a new window length; a
// drag over the logarithmic impulse measures a decay.
TEST_F(ImpulseInProgram, TheImpulseGraphsDrawAndFollowTheMouse) {
  app.m_yStyle = 3;
  app.m_timeWindow = 10.0;
  app.m_bTimeWindowing = 1;
  RecordImpulse();
  Graphs* upper = Upper();
  Graphs* overview = Overview();
  ASSERT_TRUE(ViewState().lockedShown);
  view->Update(1);
  EXPECT_EQ(Text(upper, 0), "IMPULSE");
  EXPECT_EQ(Text(overview, 0), " ");
  const COLORREF impulse = app.m_pTraces[0]->colour;
  EXPECT_GT(PixelsOf(upper, impulse), 100);
  EXPECT_GT(PixelsOf(overview, impulse), 100);
  const COLORREF windowColour = ColorOf(upper->Colors(), kColorTimeWindow);
  const int windowPixels = PixelsOf(upper, windowColour);
  EXPECT_GT(windowPixels, 20);  // the marker, at the locked cursor plus 10 ms

  // The overview: a drag from 5 to 40 ms zooms the impulse to it.
  double wholeLo = 0, wholeHi = 0;
  XRange(upper, &wholeLo, &wholeHi);
  const double step = Column(overview);
  Drag(overview, At(overview, 5, 0), At(overview, 40, 0));
  double lo = 0, hi = 0;
  XRange(upper, &lo, &hi);
  EXPECT_NEAR(lo, 5, 2 * step);
  EXPECT_NEAR(hi, 40, 2 * step);
  EXPECT_TRUE(overview->IsTimeZoomed());
  EXPECT_GT(PixelsOf(overview, ColorOf(overview->Colors(), kColorCursor)), 20);  // the zoom markers
  // A range under 1 ms changes nothing.
  Drag(overview, At(overview, 60, 0), At(overview, 60.4, 0));
  XRange(upper, &lo, &hi);
  EXPECT_NEAR(hi, 40, 2 * step);
  // A click below the axes (away from the time-window marker): the whole impulse again.
  const POINT below = At(upper, lo + 0.9 * (hi - lo), ViewState().impulseYMin);
  Mouse(upper, WM_LBUTTONDOWN, {below.x, below.y + 12}, MK_LBUTTON);
  Mouse(upper, WM_LBUTTONUP, {below.x, below.y + 12}, 0);
  XRange(upper, &lo, &hi);
  EXPECT_DOUBLE_EQ(lo, wholeLo);
  EXPECT_DOUBLE_EQ(hi, wholeHi);
  EXPECT_FALSE(overview->IsTimeZoomed());

  // The time-window marker taken at 22.5 ms and let go at 30 ms: a 17.5 ms window.
  const double column = Column(upper);
  const double marker = upper->MarkerAt(Graphs::kTimeWindowMarker).x[0];
  EXPECT_NEAR(marker, upper->LockedX() + 10.0, 1e-9);
  Drag(upper, At(upper, marker, -45), At(upper, marker + 7.5, -45));
  EXPECT_NEAR(app.m_timeWindow, 17.5, 2 * column);
  EXPECT_FALSE(upper->IsDraggingTimeWindow());

  // A decay measured far from the marker: its span, slope and decay time.
  const double from = marker + 0.3 * (wholeHi - marker), to = from + 0.2 * (wholeHi - marker);
  Drag(upper, At(upper, from, -20), At(upper, to, -80));
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(upper->DecayLine(&x1, &y1, &x2, &y2));
  EXPECT_NEAR(x2 - x1, to - from, 2 * column);
  EXPECT_NEAR(y2 - y1, -60, 2);
  const impulse_drawing::DecayTexts decay = impulse_drawing::DecayReadout(x1, y1, x2, y2);
  EXPECT_EQ(Text(upper, 1), decay.span);
  EXPECT_EQ(Text(upper, 2), decay.slope);
  EXPECT_EQ(Text(upper, 3), decay.decay);
  EXPECT_EQ(decay.decay.rfind("T = ", 0), 0u);
  EXPECT_NE(decay.decay, "T = N/A");
  // A plain click inside starts a new line: the read-outs are blank until it is dragged.
  Mouse(upper, WM_LBUTTONDOWN, At(upper, from, -30), MK_LBUTTON);
  Mouse(upper, WM_LBUTTONUP, At(upper, from, -30), 0);
  EXPECT_FALSE(upper->DecayLine(&x1, &y1, &x2, &y2));
  EXPECT_EQ(Text(upper, 1), " ");

  // A new recording forgets the decay line; impulse mode entered again starts unzoomed.
  Drag(upper, At(upper, from, -20), At(upper, to, -80));
  ASSERT_TRUE(upper->DecayLine(&x1, &y1, &x2, &y2));
  Key('R');
  for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
  EXPECT_FALSE(upper->DecayLine(&x1, &y1, &x2, &y2));
  EXPECT_EQ(Text(upper, 1), " ");
  Drag(overview, At(overview, 5, 0), At(overview, 40, 0));
  ASSERT_TRUE(overview->IsTimeZoomed());
  Command(CKaView::kCmdDelayDone);
  ASSERT_FALSE(app.m_bImpulse);
  Key('I');
  for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
  ASSERT_TRUE(app.m_bImpulse);
  EXPECT_FALSE(overview->IsTimeZoomed());
  XRange(upper, &lo, &hi);
  EXPECT_DOUBLE_EQ(hi, wholeHi);
}

// External-device mode switched on in impulse mode (a JBL configured on a MIDI line with no unit
// behind it): the frame makes room for the device's panel, and the impulse graphs stay as they are,
// with their time axes, their impulse and no message.
TEST_F(ImpulseInProgram, DeviceModeInImpulseModeKeepsTheImpulseGraphs) {
  RecordImpulse();
  Graphs* upper = Upper();
  Graphs* overview = Overview();
  double upperLo = 0, upperHi = 0, overviewLo = 0, overviewHi = 0;
  XRange(upper, &upperLo, &upperHi);
  XRange(overview, &overviewLo, &overviewHi);
  ASSERT_LE(upperLo, 0.0);  // the impulse's time axis starts at 0 ms or before

  // The JBL plug-in in a program folder of the test's own, found as at start-up, and a device of it
  // added with its configuration as it comes ("MIDI 1").
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ka_impulse_device_" + std::to_string(::getpid()));
  app.programFolder = folder.string() + "/";
  ASSERT_TRUE(katesting::InstallPlugin(app.programFolder, EQLINK28_PATH, "eqlink28",
                                       "{690C1081-8765-11d1-B2E4-444553540000}"));
  app.eqHost->Term();
  ASSERT_EQ(app.eqHost->Init(), 1);
  frame->CreateDelayEqBars();
  ASSERT_EQ(app.eqHost->m_types.size(), 1u);
  {
    ModalHandlers modals;
    modals.otherwise([](HWND configuration) { PressButton(configuration, IDOK); });
    ASSERT_NE(app.eqHost->AddDevice(&app.eqHost->m_types.front()), nullptr);
  }
  app.shown.clear();
  app.m_bPresetModified = 0;
  Command(CKaView::kCmdExternalDeviceMode);
  Pump(300);
  ASSERT_TRUE(app.m_bEqMode);
  EXPECT_TRUE(app.m_bPresetModified);  // the mode is part of a system preset
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_TRUE(ViewState().impulseValid);
  EXPECT_TRUE(app.shown.empty()) << app.shown.size() << " message(s), the first: \"" << app.shown.front() << "\"";
  double lo = 0, hi = 0;
  XRange(upper, &lo, &hi);
  EXPECT_DOUBLE_EQ(lo, upperLo);
  EXPECT_DOUBLE_EQ(hi, upperHi);
  XRange(overview, &lo, &hi);
  EXPECT_DOUBLE_EQ(lo, overviewLo);
  EXPECT_DOUBLE_EQ(hi, overviewHi);

  // The device's EQ window shows in impulse mode too; quick zoom hides it with the bars and brings it
  // back with them, the mode still on.
  auto eqWindowShown = [&] {
    struct Look {
      HWND frame;
      bool shown;
    } look{frame->m_hWnd, false};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* l = reinterpret_cast<Look*>(p);
          if (GetWindow(w, GW_OWNER) == l->frame && IsWindowVisible(w)) l->shown = true;
          return !l->shown;
        },
        reinterpret_cast<LPARAM>(&look));
    return look.shown;
  };
  EXPECT_TRUE(eqWindowShown());
  Command(CKaView::kCmdQuickZoom);
  ASSERT_TRUE(app.m_bZoomed);
  EXPECT_FALSE(eqWindowShown());
  Command(CKaView::kCmdQuickZoom);
  ASSERT_FALSE(app.m_bZoomed);
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_TRUE(app.m_bEqMode);
  EXPECT_TRUE(eqWindowShown());

  app.m_bPresetModified = 0;
  Command(CKaView::kCmdExternalDeviceMode);
  EXPECT_FALSE(app.m_bEqMode);
  EXPECT_TRUE(app.m_bPresetModified);
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_FALSE(eqWindowShown());
  XRange(upper, &lo, &hi);
  EXPECT_DOUBLE_EQ(hi, upperHi);
  app.eqHost->Term();
  std::filesystem::remove_all(folder);
}

// Quick zoom in impulse mode: the bars make room, the impulse graphs keep their time axes and no
// message comes up.
TEST_F(ImpulseInProgram, QuickZoomInImpulseModeKeepsTheImpulseGraphs) {
  RecordImpulse();
  double lo = 0, hi = 0, wholeLo = 0, wholeHi = 0;
  XRange(Upper(), &wholeLo, &wholeHi);
  app.shown.clear();
  for (int zoomed : {1, 0}) {
    Command(CKaView::kCmdQuickZoom);
    ASSERT_EQ(app.m_bZoomed != 0, zoomed != 0);
    EXPECT_TRUE(app.m_bImpulse);
    EXPECT_TRUE(ViewState().impulseValid);
    XRange(Upper(), &lo, &hi);
    EXPECT_DOUBLE_EQ(lo, wholeLo) << "zoomed " << zoomed;
    EXPECT_DOUBLE_EQ(hi, wholeHi) << "zoomed " << zoomed;
  }
  EXPECT_TRUE(app.shown.empty()) << app.shown.size() << " message(s), the first: \"" << app.shown.front() << "\"";
}

// A locked cursor that another component sets (the view's message) reads
// as one placed by hand: the upper graph's level with its sign.
TEST_F(ImpulseInProgram, ALockedCursorSetByMessageReadsWithItsSign) {
  app.m_yStyle = 1;
  RecordImpulse();
  ::SendMessage(view->m_hWnd, WM_KA_SETLOCKEDCURSORS, 10, MAKELPARAM(0, 0));
  katesting::PumpPending();
  ASSERT_TRUE(ViewState().lockedShown);
  EXPECT_EQ(Upper()->LockedX(), 10.0);
  EXPECT_EQ(Overview()->LockedX(), 10.0);
  const std::string sign = app.m_pDoc->impulseValueAt(10.0) >= 0 ? "(+) " : "(-) ";
  EXPECT_EQ(ViewState().lockedText, " 10.00 ms(3.44 m), 0%" + sign);
  EXPECT_EQ(BarText(kTopBar, bar_id::kCursorReadout).rfind(ViewState().lockedText, 0), 0u)
      << BarText(kTopBar, bar_id::kCursorReadout);
}

// A distance unit chosen on the Impulse / Locator page shows at once in the cursor read-out, where the
// locked cursor stands, without a move of the cursor.
TEST_F(ImpulseInProgram, TheReadoutTakesTheDistanceUnitAtOnce) {
  app.m_yStyle = 1;
  app.m_bUnitsInFeet = 0;
  RecordImpulse();
  ::SendMessage(view->m_hWnd, WM_KA_SETLOCKEDCURSORS, 10, MAKELPARAM(0, 0));
  katesting::PumpPending();
  ASSERT_EQ(ViewState().lockedText.rfind(" 10.00 ms(3.44 m),", 0), 0u) << ViewState().lockedText;
  for (const bool feet : {true, false}) {
    ModalHandlers modals;
    modals.otherwise([&](HWND dialog) {
      auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
      ASSERT_NE(sheet, nullptr);
      HWND page = sheet->GetActivePage()->m_hWnd;
      PressButton(page, feet ? CLocatorLt::kFeet : CLocatorLt::kMeters);
      sheet->PressButton(IDOK);
    });
    Command(CKaView::kCmdOptionsLocator);
    katesting::PumpPending();
    ASSERT_EQ(app.m_bUnitsInFeet != 0, feet);
    const std::string expected = feet ? " 10.00 ms(11' 3\")," : " 10.00 ms(3.44 m),";
    EXPECT_EQ(ViewState().lockedText.rfind(expected, 0), 0u) << ViewState().lockedText;
    EXPECT_EQ(BarText(kTopBar, bar_id::kCursorReadout).rfind(expected, 0), 0u)
        << BarText(kTopBar, bar_id::kCursorReadout);
  }
}

// Ctrl+Left and Ctrl+Right step the locked cursor one plot column, near the
// start of a long impulse as well: a step maps only the points on its own
// side (each mapping takes the graph window's DC, which a real display
// presents on release), so the step left from there costs what the step
// right costs instead of a mapping of every point after the cursor.
TEST_F(ImpulseInProgram, LockedCursorStepsEitherWayAtTheSameCost) {
  app.m_yStyle = 1;
  RecordImpulse();
  Graphs* upper = Upper();
  ::SendMessage(view->m_hWnd, WM_KA_SETLOCKEDCURSORS, 10, MAKELPARAM(0, 0));
  katesting::PumpPending();
  ASSERT_TRUE(ViewState().lockedShown);
  double *xs = nullptr, *ys = nullptr;
  int count = 0, format = 0;
  ASSERT_TRUE(WGGetDataSetArraysPtr(upper->TraceSet(0), &xs, &ys, &count, &format));
  ASSERT_GT(count, 1000);
  const auto keyWithCtrl = [&](UINT key) {
    W32InjectKey(VK_CONTROL, TRUE);
    katesting::PumpPending();
    Key(key);
    W32InjectKey(VK_CONTROL, FALSE);
    katesting::PumpPending();
  };
  const double start = upper->LockedX();
  keyWithCtrl(VK_RIGHT);
  const double right = upper->LockedX();
  EXPECT_GT(right, start);
  EXPECT_GT(At(upper, right, 0).x, At(upper, start, 0).x);
  keyWithCtrl(VK_LEFT);
  const double back = upper->LockedX();
  EXPECT_LT(back, right);
  EXPECT_LT(At(upper, back, 0).x, At(upper, right, 0).x);

  // The steps themselves, timed over the same number of searches each way.
  using Clock = std::chrono::steady_clock;
  const auto timed = [&](bool left) {
    int index = -1;
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < 20; ++i) upper->NextValidX(right, &index, left, xs, ys, count);
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  };
  const double leftMs = timed(true), rightMs = timed(false);
  EXPECT_LT(leftMs, 10 * rightMs + 20.0) << "left " << leftMs << " ms, right " << rightMs << " ms";
}

// The note marker of the frequency graphs stays off the impulse, whose x is a time.
// The impulse is drawn from two points per plot column of its graph, whole
// and after a zoom; the locked read-out gives the sign that the level loses;
// the levels are relative to the full-scale code 32767.
TEST_F(ImpulseInProgram, EnvelopesFollowThePlotColumnsAndTheLockedReadoutHasItsSign) {
  app.m_yStyle = 3;
  RecordImpulse();
  Graphs* upper = Upper();
  Graphs* overview = Overview();
  // Points of the envelope a graph draws, and twice its plot columns less one.
  auto points = [](Graphs* g) {
    double* x = nullptr;
    double* y = nullptr;
    int n = 0, format = 0;
    if (g->TraceSet(0)) WGGetDataSetArraysPtr(g->TraceSet(0), &x, &y, &n, &format);
    return n;
  };
  const double* time = app.m_pDoc->getImpulseTime();
  ASSERT_NE(time, nullptr);
  const long samples = std::min<long>(app.m_pDoc->getImpulseSize(), app.GetLocateFFT());
  ASSERT_GT(samples, 1);
  // Twice the columns between the first and the last sample shown, less one.
  auto columnPairs = [&](Graphs* g) {
    double lo = 0, hi = 0;
    g->GetXRange(&lo, &hi);
    return 2 * (At(g, std::min(hi, time[samples - 1]), 0).x - At(g, std::max(lo, time[0]), 0).x);
  };
  EXPECT_NEAR(points(upper), columnPairs(upper), 2);
  EXPECT_NEAR(points(overview), columnPairs(overview), 2);
  Drag(overview, At(overview, 5, 0), At(overview, 40, 0));
  ASSERT_TRUE(overview->IsTimeZoomed());
  EXPECT_NEAR(points(upper), columnPairs(upper), 2);

  // The locked cursor on the impulse: its level, then the sign of the sample.
  ASSERT_TRUE(ViewState().lockedShown);
  const std::string& locked = ViewState().lockedText;
  const std::string sign = app.m_pDoc->impulseValueAt(upper->LockedX()) >= 0 ? "(+) " : "(-) ";
  ASSERT_GE(locked.size(), sign.size());
  EXPECT_EQ(locked.substr(locked.size() - sign.size()), sign) << locked;
  EXPECT_NE(locked.find(" dB"), std::string::npos) << locked;

  const double* raw = app.m_pDoc->getImpulseRaw();
  const double* shown = app.m_pDoc->getImpulseDisplay();
  ASSERT_NE(raw, nullptr);
  ASSERT_NE(shown, nullptr);
  for (long i = 0; i < 64; ++i) {
    if (std::fabs(raw[i]) < 1) continue;
    EXPECT_NEAR(shown[i], 20 * std::log10(std::fabs(raw[i]) / 32767.0), 1e-9) << i;
  }
}

TEST_F(ImpulseInProgram, TheImpulseShowsNoNoteMarker) {
  RecordImpulse();
  Graphs* upper = Upper();
  app.m_bPiano = 1;
  app.m_bSnapCursor = 0;
  double lo = 0, hi = 0;
  XRange(upper, &lo, &hi);
  Mouse(upper, WM_MOUSEMOVE, At(upper, lo + 0.5 * (hi - lo), 0), 0);
  ASSERT_FALSE(ViewState().freeText.empty());
  ASSERT_NE(findNearestNote(static_cast<float>(upper->FreeX())), nullptr);  // as a frequency it names a note
  const COLORREF reference = app.GetActiveRefColor();
  view->Update(1);
  const int withPiano = PixelsOf(upper, reference);
  app.m_bPiano = 0;
  view->Update(1);
  EXPECT_EQ(PixelsOf(upper, reference), withPiano);
}

// The decay read-outs of a drag: a falling line has a decay time; a rising
// or flat one has none, and a vertical one no slope either.
TEST(ImpulseDecayReadout, SpanSlopeAndDecayTime) {
  struct Case {
    double x1, y1, x2, y2;
    const char *span, *slope, *decay;
  };
  const Case cases[] = {
      {10, -20, 60, -80, "(0.0500 sec, -60.00 dB)", "Slope = -1200.00 dB/sec", "T = 0.05 sec"},
      {10, -80, 60, -20, "(0.0500 sec, 60.00 dB)", "Slope = 1200.00 dB/sec", "T = N/A"},
      {10, -20, 60, -20, "(0.0500 sec, 0.00 dB)", "Slope = 0.00 dB/sec", "T = N/A"},
      {10, -20, 10, -80, "(0.0000 sec, -60.00 dB)", "Slope = N/A", "T = N/A"},
  };
  for (const Case& c : cases) {
    const impulse_drawing::DecayTexts t = impulse_drawing::DecayReadout(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(t.span, c.span);
    EXPECT_EQ(t.slope, c.slope);
    EXPECT_EQ(t.decay, c.decay);
  }
}

// Shift+click on the impulse: the delay from the locked cursor, else from the
// impulse point nearest the click, on the channel the inputs decide; the
// Delay page opens. Not while a recording runs.
TEST_F(ImpulseInProgram, ShiftClickSetsTheDelayFromTheImpulse) {
  RecordImpulse();
  Graphs* upper = Upper();
  ASSERT_TRUE(ViewState().lockedShown);
  const double locked = upper->LockedX();
  ModalHandlers modals;
  std::vector<int> pages;
  modals.otherwise([&](HWND dialog) {
    auto* sheet = static_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dialog));
    ASSERT_NE(sheet, nullptr);
    pages.push_back(sheet->GetActiveIndex());
    sheet->PressButton(IDCANCEL);
  });
  app.m_delayTime = 0.0f;
  Mouse(upper, WM_LBUTTONDOWN, At(upper, 60, -40), MK_LBUTTON | MK_SHIFT);
  Mouse(upper, WM_LBUTTONUP, At(upper, 60, -40), MK_SHIFT);
  EXPECT_FLOAT_EQ(app.m_delayTime, static_cast<float>(std::round(locked * 100) / 100));
  EXPECT_EQ(app.m_delayChannel, 1);
  EXPECT_EQ(pages, std::vector<int>{1});

  // Without the locked cursor: the impulse's own peak under the click, with the inputs flipped.
  upper->RemoveLockedCursor(0);
  ViewState().lockedShown = 0;
  Command(CKaView::kCmdImpulseFlipInputs);
  app.m_delayTime = 0.0f;
  const POINT peak = At(upper, 12.5, 0);
  Mouse(upper, WM_LBUTTONDOWN, peak, MK_LBUTTON | MK_SHIFT);
  Mouse(upper, WM_LBUTTONUP, peak, MK_SHIFT);
  EXPECT_NEAR(app.m_delayTime, 12.5, 2 * Column(upper));
  EXPECT_EQ(app.m_delayChannel, 0);
  EXPECT_EQ(pages.size(), 2u);
  Command(CKaView::kCmdImpulseFlipInputs);

  // While recording the impulse takes no clicks.
  Key('R');
  ASSERT_TRUE(ViewState().locatorRecording);
  app.m_delayTime = 0.0f;
  Mouse(upper, WM_LBUTTONDOWN, peak, MK_LBUTTON | MK_SHIFT);
  Mouse(upper, WM_LBUTTONUP, peak, MK_SHIFT);
  EXPECT_EQ(app.m_delayTime, 0.0f);
  EXPECT_EQ(pages.size(), 2u);
  for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
}

// A pending timed measurement: the warning before impulse mode; Cancel
// stays, and "Do Not Show This Warning Again" is remembered.
TEST_F(ImpulseInProgram, APendingTimedMeasurementWarnsBeforeImpulseMode) {
  RunWithNoise(300);
  app.m_logCurrentType = 2;  // a LEQ log an hour from now
  app.m_timedStart = w32_time(nullptr) + 3600;
  app.m_timedStop = app.m_timedStart + 600;
  app.m_bNoWarnInterruptTimed = 0;
  app.m_bAutoStart = 0;
  ModalHandlers modals;
  std::string first, second;
  int answer = IDCANCEL;
  bool doNotWarn = false;
  modals.on(474, [&](HWND dialog) {
    first = katesting::ItemText(dialog, 1256);
    second = katesting::ItemText(dialog, 1257);
    if (doNotWarn) katesting::ClickButton(dialog, 1608);
    PressButton(dialog, answer);
  });
  Key('I');
  EXPECT_EQ(first,
            "A timed measurement is currently pending or in progress.  That measurement will be interrupted while you "
            "are in impulse mode.");
  EXPECT_EQ(second, "Click cancel to return to the previous display mode, or OK to enter impulse mode.");
  EXPECT_FALSE(app.m_bImpulse);
  EXPECT_FALSE(app.m_bNoWarnInterruptTimed);
  answer = IDOK;
  doNotWarn = true;
  Key('I');
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_TRUE(app.m_bNoWarnInterruptTimed);
  Command(CKaView::kCmdDelayDone);
  Key('I');  // no warning any more
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_EQ(modals.seen().size(), 2u);
  app.m_timedStart = app.m_timedStop = 0;
}

// The analysis program gets the impulse file (one argument each, no shell)
// and the analyzer closes for it; a missing program is reported. The next
// start with the jump switch comes back to impulse mode with that impulse.
TEST_F(ImpulseInProgram, TheAnalysisProgramTakesTheImpulseAndTheJumpComesBack) {
  namespace fs = std::filesystem;
  std::string folder = app.ProgramFolder();
  for (char& c : folder)
    if (c == '\\') c = '/';
  const std::string program = folder + CKaView::kAnalysisProgram;
  const std::string record = test_registry::folder() + "/analysis-args.txt";
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" << record << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  struct Removed {
    std::string path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{program};

  // Outside impulse mode the command is not offered.
  Command(CKaView::kCmdExternalAnalysis);
  Pump(200);
  EXPECT_FALSE(fs::exists(record));

  RecordImpulse();
  const std::string impulse = app.m_locatorOutFile;
  frame->SendMessage(WM_COMMAND, CKaView::kCmdExternalAnalysis, 0);
  MSG exit{};
  ASSERT_TRUE(::PeekMessage(&exit, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(exit.wParam), ID_APP_EXIT);
  std::vector<std::string> arguments;
  katesting::WaitUntil([&] {
    arguments.clear();
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    return arguments.size() >= 4;
  });
  std::string programAsStarted = std::string(app.ProgramFolder()) + CKaView::kAnalysisProgram;
  EXPECT_EQ(arguments.size(), 4u);
  if (arguments.size() == 4u) {
    EXPECT_EQ(arguments[1], "/nosplash");
    EXPECT_EQ(arguments[2], "/jump");
    EXPECT_EQ(arguments[3], impulse);
  }
  const std::string key = std::string(kProductKey) + "\\DuriRova\\" + app.m_configName + "\\jumpState";
  EXPECT_EQ(test_registry::rawValue(key, "impulse20011227"), "1");
  EXPECT_EQ(test_registry::rawValue(key, "delayFileLoaded"), "1");

  // A program that is not there: the message, and the analyzer stays.
  std::remove(program.c_str());
  app.shown.clear();
  frame->SendMessage(WM_COMMAND, CKaView::kCmdExternalAnalysis, 0);
  EXPECT_FALSE(::PeekMessage(&exit, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown.back(), "Cannot execute \"" + programAsStarted + " /nosplash /jump \"" + impulse + "\"\"");

  // The start with the jump switch: impulse mode with the impulse read from its file, no new recording.
  Command(CKaView::kCmdDelayDone);
  ASSERT_FALSE(app.m_bImpulse);
  ViewState().impulseValid = 0;
  app.LoadJumpState();
  EXPECT_TRUE(app.m_jumpState.delayFileLoaded);
  app.m_cmdInfo.m_bJump = 1;
  view->SendMessage(WM_KA_STARTUP, 0, 0);
  katesting::PumpPending();
  EXPECT_TRUE(app.m_bImpulse);
  EXPECT_TRUE(ViewState().impulseValid);
  EXPECT_FALSE(ViewState().locatorRecording);
  EXPECT_EQ(ViewState().displayedImpulse, impulse);
  EXPECT_GT(view->envelopePoints, 0);
  app.m_cmdInfo.m_bJump = 0;
}

}  // namespace

// The cursors across the run modes: after every change of mode (spectrum,
// transfer, impulse, each to each) the mouse and a Ctrl+click on the upper
// graph place the free and the locked cursor on a point of a curve of the new
// mode, never on the arrays the mode change gave up; where the mode has no
// curve for a cursor (the free cursor on a transfer function that is not
// time-windowed, the locked one with the live transfer hidden) it stays at
// the mouse.
TEST_F(ImpulseInProgram, TheCursorsSnapToTheNewModeAfterEveryModeChange) {
  struct Step {
    UINT key;
    bool transfer, impulse;
  };
  // One walk through all six changes: S>T, T>I, I>S, S>I, I>T, T>S.
  const Step walk[] = {{'T', true, false}, {'I', true, true},  {'S', false, false},
                       {'I', false, true}, {'T', true, false}, {'S', false, false}};
  // A point of one of the graph's curves (its level changes with each refresh);
  // any point at all while x is TQ_NO_DATA.
  auto onACurve = [](Graphs* g, double x, double y) {
    if (y == TQ_NO_DATA) return false;
    for (int slot = 0; slot < kDisplaySlots; ++slot) {
      double *xs = nullptr, *ys = nullptr;
      int count = 0, format = 0;
      if (!g->TraceSet(slot) || !WGGetDataSetArraysPtr(g->TraceSet(slot), &xs, &ys, &count, &format)) continue;
      for (int i = 0; i < count; ++i)
        if ((x == TQ_NO_DATA || xs[i] == x) && ys[i] != TQ_NO_DATA) return true;
    }
    return false;
  };
  auto atMouse = [](Graphs* g, double x, double y) {
    double mx = 0, my = 0;
    return g->MouseInside(&mx, &my) && x == mx && y == my;
  };
  for (const int liveTransfer : {1, 0}) {
    SCOPED_TRACE(liveTransfer ? "live transfer shown" : "live transfer hidden");
    app.m_bShowLiveTransfer = liveTransfer;
    app.m_bSnapCursor = 1;
    RunWithNoise(300);
    for (const Step& step : walk) {
      SCOPED_TRACE(std::string(1, static_cast<char>(step.key)));
      Graphs* upper = Upper();
      RECT client{};
      ::GetClientRect(WGGetGraphWindow(upper->Desc()), &client);
      const POINT middle{client.right / 2, client.bottom / 2};
      Mouse(upper, WM_MOUSEMOVE, middle, 0);
      ASSERT_NE(upper->FreeX(), TQ_NO_DATA);
      Key(step.key);
      for (int i = 0; i < 50 && ViewState().locatorRecording; ++i) Pump(100);
      ASSERT_EQ(app.IsTransferMode() != 0, step.transfer);
      ASSERT_EQ(app.m_bImpulse != 0, step.impulse);
      Mouse(upper, WM_MOUSEMOVE, middle, 0);  // the free cursor snaps at once
      // New data (the transfer function takes a few blocks): the cursors follow it.
      for (int i = 0; i < 50 && !onACurve(upper, TQ_NO_DATA, 0); ++i) Pump(100);
      Mouse(upper, WM_MOUSEMOVE, middle, 0);
      if (step.transfer && !step.impulse) EXPECT_TRUE(atMouse(upper, upper->FreeX(), upper->FreeY()));
      else EXPECT_TRUE(onACurve(upper, upper->FreeX(), upper->FreeY())) << upper->FreeX() << " " << upper->FreeY();
      Mouse(upper, WM_LBUTTONDOWN, middle, MK_LBUTTON | MK_CONTROL);
      Mouse(upper, WM_LBUTTONUP, middle, MK_CONTROL);
      ASSERT_TRUE(ViewState().lockedShown);
      if (step.transfer && !step.impulse && !liveTransfer)
        EXPECT_TRUE(atMouse(upper, upper->LockedX(), upper->LockedY()));
      else
        EXPECT_TRUE(onACurve(upper, upper->LockedX(), upper->LockedY())) << upper->LockedX() << " " << upper->LockedY();
      Pump(300);
    }
    Command(CKaView::kCmdAnalyzerOnOff);
    Command(CKaView::kCmdGenerate);
  }
}
