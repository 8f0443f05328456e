// The numbers a user reads off the graphs in the running program, against
// the loopback card's known system: the free and difference read-outs over
// the magnitude and phase graphs, the locked cursor's phase however the
// cursor came to its frequency, and the free cursor's marks on the graph
// while a dialog holds the program.
#include "running_program.h"

#include <Graphs.h>
#include <MainFrameBarIds.h>
#include <Page1.h>
#include <ka_trace.h>
#include <note_table.h>

#include <katesting/dialog_driver.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graph_pointer.h"
#include "ViewState.h"

namespace {

using graph_pointer::At;
using graph_pointer::Mouse;

class ReadoutsInProgram : public RunningProgram {
protected:
  const char* Loopback() const override {
    return "gain_db=-6,delay_ms=1.5,eq_hz=1000,eq_db=6,eq_q=1.4,noise_db=-90";
  }
  // The text the read-outs give a frequency.
  static std::string Hz(double f) {
    char text[32];
    if (f >= 1000) std::snprintf(text, sizeof text, "%.2f kHz,", f * 0.001);
    else std::snprintf(text, sizeof text, "%.1f Hz,", f);
    return text;
  }
  static std::string Degrees(double v) {
    char text[32];
    std::snprintf(text, sizeof text, " %.1f\xB0", v);
    return text;
  }
  // A drawn trace's level at the point nearest x; no data when it has none.
  static double Nearest(Graphs* g, int slot, double x) {
    double* xs = nullptr;
    double* ys = nullptr;
    int n = 0, format = 0;
    if (!g->TraceSet(slot) || !WGGetDataSetArraysPtr(g->TraceSet(slot), &xs, &ys, &n, &format)) return TQ_NO_DATA;
    double nearest = TQ_NO_DATA, distance = 0;
    for (int k = 0; k < n; ++k) {
      if (ys[k] == TQ_NO_DATA || (nearest != TQ_NO_DATA && !(std::fabs(xs[k] - x) < distance))) continue;
      distance = std::fabs(xs[k] - x);
      nearest = ys[k];
    }
    return nearest;
  }
  // The distance of two angles in degrees, across the wrap.
  static double AngleApart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
  }
  // Transfer mode with pink noise through the card's system.
  void RunTransfer(bool phase) {
    Key('T');
    ASSERT_TRUE(app.IsTransferMode());
    if (phase != (app.ShowsPhase() != 0)) Key('F');
    ASSERT_EQ(app.ShowsPhase() != 0, phase);
    RunWithNoise(2500);
  }
  Graphs* Magnitude() { return view->GetPage1()->GetMagnitudeGraph(); }
  Graphs* Phase() { return view->GetPage1()->GetPhaseGraph(); }
};

}  // namespace

// The RTA's bars against the read-outs, on a system that only delays the
// signal (both inputs carry the same spectrum).
class BandsInProgram : public ReadoutsInProgram {
protected:
  const char* Loopback() const override { return "delay_ms=1.5,noise_db=-90"; }
  struct Band {
    double x = TQ_NO_DATA;    // the band's centre, where the locked cursor stands
    double level = 0;         // the locked cursor's level
    std::string text;         // its read-out
    double top = TQ_NO_DATA;  // the highest value drawn in the band (live bars and peak-hold dashes)
    int topRow = -1;          // the first row from the top of the plot the band's bars colour
    int levelRow = -1;        // the row of that highest value
  };
  // The band at frequency f as the user reads it: Ctrl+click there, then the
  // picture without the cursor.
  Band Read(double f) {
    Band b;
    Graphs* rta = view->GetGraph1();
    Mouse(rta, WM_LBUTTONDOWN, At(rta, f, -50), MK_LBUTTON | MK_CONTROL);
    const ViewRunState& state = ViewState();
    EXPECT_TRUE(state.lockedShown);
    b.x = rta->LockedX();
    b.level = rta->LockedY();
    b.text = state.lockedText;
    Command(CKaView::kCmdLockedRemove);
    view->Update(1);
    for (int slot : {0, 1, 8, 9}) {
      const double y = ValueAt(rta, slot, b.x);
      if (y != TQ_NO_DATA && (b.top == TQ_NO_DATA || y > b.top)) b.top = y;
    }
    if (b.top == TQ_NO_DATA) return b;
    b.levelRow = At(rta, b.x, b.top).y;
    COLORREF colours[4];
    for (int i = 0; i < 4; ++i) colours[i] = static_cast<COLORREF>(app.m_pTraces[i < 2 ? i : i + 6]->colour);
    HWND window = WGGetGraphWindow(rta->Desc());
    const int column = At(rta, b.x, 0).x;
    const int top = At(rta, b.x, 0).y, bottom = At(rta, b.x, -100).y;  // the level axis: 0 to -100 dB
    HDC dc = ::GetDC(window);
    for (int row = top + 1; row < bottom && b.topRow < 0; ++row) {
      const COLORREF c = ::GetPixel(dc, column, row);
      for (COLORREF colour : colours)
        if (c == colour) b.topRow = row;
    }
    ::ReleaseDC(window, dc);
    return b;
  }
  // The value a shown slot draws at exactly x; no data when it draws none there.
  static double ValueAt(Graphs* g, int slot, double x) {
    double* xs = nullptr;
    double* ys = nullptr;
    int n = 0, format = 0;
    const ObjDesc* plot = g->TracePlot(slot) ? GetObjDesc(g->Desc(), g->TracePlot(slot), nullptr) : nullptr;
    if (!plot || !plot->bVisible || !g->TraceSet(slot) ||
        !WGGetDataSetArraysPtr(g->TraceSet(slot), &xs, &ys, &n, &format))
      return TQ_NO_DATA;
    for (int k = 0; k < n; ++k)
      if (xs[k] == x) return ys[k];
    return TQ_NO_DATA;
  }
  // The analyzer on the signal at the band fraction's command, averaging
  // from the start ("Inf"), then held still.
  void Measure(UINT fraction) {
    if (app.m_bPaused) Key('P');
    Command(fraction);
    Command(CKaView::kCmdResetAverages);
    Pump(4000);
    Key('P');
    ASSERT_TRUE(app.m_bPaused);
  }
  void Start(int generatorType) {
    SetRange();
    app.m_average0rta = app.m_average1rta = 256;  // "Inf"
    app.m_genType = generatorType;
    app.m_toneFrequency = 1000;
    app.m_toneLevel = -20;
    RunWithNoise(500);
  }
  void SetRange() {
    app.m_zoomMin[0] = 16;
    app.m_zoomMax[0] = 21000;
    app.m_bZoomNyquist[0] = 0;
    Key('1');
  }
};

// A -20 dB sine at 1 kHz is one band level in 1/1, 1/3 and 1/24 octave,
// and pink noise in an octave band is 4.77 dB over its third-octave band;
// each band's bars stand, to the pixel, at the level its locked cursor reads.
TEST_F(BandsInProgram, BarTopsStandAtTheLevelTheCursorReads) {
  struct Fraction {
    const char* name;
    UINT command;
  };
  const Fraction fractions[] = {{"1/1", CKaView::kCmdOctave1}, {"1/3", CKaView::kCmdOctave3},
                                {"1/24", CKaView::kCmdOctave24}};
  // The highest value drawn may be the peak hold, a little over the level of a noise.
  auto expectDrawnAtLevel = [&](const Band& b, double held) {
    char level[32];
    std::snprintf(level, sizeof level, " %.1f dB ", b.level);
    EXPECT_EQ(b.text, " " + Hz(b.x) + level);
    ASSERT_NE(b.top, TQ_NO_DATA);
    EXPECT_GE(b.top, b.level);
    EXPECT_LE(b.top, b.level + held) << "the band's highest bar is the level read";
    EXPECT_NEAR(b.topRow, b.levelRow, 1) << "the bars' top, " << b.topRow << ", against the level's row "
                                          << b.levelRow;
  };

  // Pink noise first: a tone played before would stay in the average.
  Start(0);
  Measure(CKaView::kCmdOctave1);
  const Band octave = Read(1000);
  {
    SCOPED_TRACE("pink noise, 1/1");
    expectDrawnAtLevel(octave, 1.0);
  }
  Measure(CKaView::kCmdOctave3);
  const Band third = Read(1000);
  {
    SCOPED_TRACE("pink noise, 1/3");
    expectDrawnAtLevel(third, 1.0);
  }
  EXPECT_NEAR(octave.level - third.level, 10 * std::log10(3.0), 0.5);
  EXPECT_NEAR(third.topRow - octave.topRow, third.levelRow - octave.levelRow, 2);

  Command(CKaView::kCmdGenerate);
  app.m_genType = 1;  // the sine
  Command(CKaView::kCmdGenerate);
  ASSERT_TRUE(app.m_bGenerating);
  double sine = TQ_NO_DATA;
  for (const Fraction& f : fractions) {
    SCOPED_TRACE(f.name);
    Measure(f.command);
    const Band b = Read(1000);
    EXPECT_NEAR(b.x, 1000, 1);
    expectDrawnAtLevel(b, 0.05);
    if (sine == TQ_NO_DATA) sine = b.level;
    EXPECT_NEAR(b.level, sine, 0.15) << "one tone, one band level";
  }
}

// With magnitude and phase shown, the free read-out over one graph gives the
// pointer's height in that graph's unit only: over the phase graph the
// magnitude has no value (its free cursor finds no trace there to take), so
// the phase stands alone; over the magnitude graph the phase is the phase
// trace's value under the pointer, or none without snapping. The difference
// read-out follows the same rule. With and without snapping.
TEST_F(ReadoutsInProgram, FreeAndDifferenceReadoutsKeepEachGraphsUnit) {
  RunTransfer(true);
  Key('P');
  ASSERT_TRUE(app.m_bPaused);
  Graphs* magnitude = Magnitude();
  Graphs* phase = Phase();
  ASSERT_NE(magnitude, nullptr);
  ASSERT_NE(phase, nullptr);
  const ViewRunState& state = ViewState();
  Mouse(magnitude, WM_LBUTTONDOWN, At(magnitude, 700, 0), MK_LBUTTON | MK_CONTROL);
  ASSERT_TRUE(state.lockedShown);
  const double lockedX = magnitude->LockedX();
  ASSERT_EQ(phase->LockedX(), lockedX);
  ASSERT_NE(phase->LockedY(), TQ_NO_DATA);

  for (const bool snap : {true, false}) {
    SCOPED_TRACE(snap ? "snapping" : "not snapping");
    app.m_bSnapCursor = snap ? 1 : 0;
    // Over the phase graph at 250 Hz, 120 degrees high: no dB value at all.
    Mouse(phase, WM_MOUSEMOVE, At(phase, 250, 120), 0);
    ASSERT_FALSE(state.freeText.empty());
    EXPECT_EQ(magnitude->FreeY(), TQ_NO_DATA);
    const double fx = phase->FreeX(), fy = phase->FreeY();
    if (!snap) {
      EXPECT_NEAR(fy, 120, 2);
    }
    EXPECT_EQ(state.freeText, " " + Hz(fx) + Degrees(fy) + " ");
    EXPECT_EQ(state.freeText.find("dB"), std::string::npos) << state.freeText;
    EXPECT_EQ(state.diffText, " [" + Hz(fx - lockedX) + Degrees(fy - phase->LockedY()) + "] ");

    // Over the magnitude graph at 2 kHz, -10 dB: the phase only where the
    // phase graph's free cursor found its trace, never -10 read as degrees.
    Mouse(magnitude, WM_MOUSEMOVE, At(magnitude, 2000, -10), 0);
    const double mx = magnitude->FreeX(), my = magnitude->FreeY();
    EXPECT_NEAR(my, -10, 0.5);
    char level[32];
    std::snprintf(level, sizeof level, " %.1f dB", my);
    char difference[32];
    std::snprintf(difference, sizeof difference, " %.1f dB", my - magnitude->LockedY());
    if (snap) {
      const double trace = Nearest(phase, 10, mx);
      ASSERT_NE(trace, TQ_NO_DATA);
      EXPECT_EQ(phase->FreeY(), trace);
      EXPECT_EQ(state.freeText, " " + Hz(mx) + level + "," + Degrees(trace) + " ");
      EXPECT_EQ(state.diffText,
                " [" + Hz(mx - lockedX) + difference + "," + Degrees(trace - phase->LockedY()) + "] ");
    } else {
      EXPECT_EQ(phase->FreeY(), TQ_NO_DATA);
      EXPECT_EQ(state.freeText, " " + Hz(mx) + level + " ");
      EXPECT_EQ(state.diffText, " [" + Hz(mx - lockedX) + difference + "] ");
    }
  }
}

// However the locked cursor comes to its frequency while the phase pane is
// hidden (Find Peak, the arrow commands) or across a change of mode, the
// phase pane shown again reads the phase trace at that frequency, on the
// graph and in the read-out.
TEST_F(ReadoutsInProgram, LockedPhaseIsThePhaseTracesAtTheCursorsFrequency) {
  RunTransfer(true);
  Key('F');  // the phase hidden
  ASSERT_FALSE(app.ShowsPhase());
  const ViewRunState& state = ViewState();
  struct Step {
    const char* name;
    UINT command;
  };
  const Step steps[] = {{"find peak", CKaView::kCmdFindPeak},
                        {"one point right", CKaView::kCmdLockedRightFft},
                        {"one pixel left", CKaView::kCmdLockedLeft}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (app.ShowsPhase()) Key('F');
    ASSERT_FALSE(app.ShowsPhase());
    Pump(2000);  // the magnitude has data again
    Command(step.command);
    ASSERT_TRUE(state.lockedShown);
    Graphs* magnitude = Magnitude();
    ASSERT_NE(magnitude, nullptr);
    const double x = magnitude->LockedX();
    if (step.command == CKaView::kCmdFindPeak) {
      EXPECT_NEAR(x, 1000, 100);  // the bell of the card's EQ
    }
    Key('F');
    ASSERT_TRUE(app.ShowsPhase());
    Pump(2500);
    Graphs* phase = Phase();
    ASSERT_NE(phase, nullptr);
    const double trace = Nearest(phase, 10, x);
    ASSERT_NE(trace, TQ_NO_DATA) << "the phase trace has data";
    EXPECT_EQ(phase->LockedX(), x);
    EXPECT_LT(AngleApart(phase->LockedY(), trace), 5) << phase->LockedY() << " against " << trace;
    EXPECT_NE(state.lockedText.find(Degrees(phase->LockedY())), std::string::npos) << state.lockedText;
  }

  // Into the RTA and back: the phase is read again, not restored as 0.
  Graphs* magnitude = Magnitude();
  const double x = magnitude->LockedX();
  Command(CKaView::kCmdControlRta);
  Pump(500);
  Command(CKaView::kCmdControlTransfer);
  Pump(3000);
  Graphs* phase = Phase();
  ASSERT_NE(phase, nullptr);
  const double trace = Nearest(phase, 10, x);
  ASSERT_NE(trace, TQ_NO_DATA);
  EXPECT_EQ(phase->LockedX(), x);
  EXPECT_LT(AngleApart(phase->LockedY(), trace), 5) << phase->LockedY() << " against " << trace;
}

// The free cursor's note box on the RTA goes with its read-out: when the
// mouse leaves the graph for the Options sheet, both are gone while the sheet
// is open, though the refresh waits for the sheet.
TEST_F(ReadoutsInProgram, FreeCursorsNoteGoesWithItsReadoutWhenADialogTakesTheMouse) {
  app.m_bPiano = 1;
  Key('1');
  RunWithNoise(500);
  Key('P');
  Graphs* rta = view->GetGraph1();
  ASSERT_TRUE(rta->IsRta());
  HWND window = WGGetGraphWindow(rta->Desc());
  const POINT p = At(rta, 55, -60);  // A1
  // The picture along the plot's bottom around the pointer's column, where the note box stands.
  auto picture = [&] {
    RECT plot = rta->Desc()->rcPlot;
    HDC measure = ::CreateCompatibleDC(nullptr);
    MapGraph(rta->Desc(), measure);
    LPtoDP(measure, reinterpret_cast<POINT*>(&plot), 2);
    ::DeleteDC(measure);
    HDC dc = ::GetDC(window);
    std::vector<COLORREF> pixels;
    for (LONG y = plot.bottom - 40; y < plot.bottom; ++y)
      for (LONG x = p.x - 40; x <= p.x + 40; ++x) pixels.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(window, dc);
    return pixels;
  };
  auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n;
  };
  view->Update(1);
  const std::vector<COLORREF> without = picture();
  POINT screen = p;
  ::ClientToScreen(window, &screen);
  ::SetCursorPos(screen.x, screen.y);
  Mouse(rta, WM_MOUSEMOVE, p, 0);
  const ViewRunState& state = ViewState();
  ASSERT_FALSE(state.freeText.empty());
  const NoteEntry* note = findNearestNote(static_cast<float>(rta->FreeX()));
  ASSERT_NE(note, nullptr);
  ASSERT_STREQ(note->name, "A1");
  view->Update(1);
  ASSERT_GT(differing(picture(), without), 50) << "the note box is drawn";

  katesting::ModalHandlers modals;
  bool looked = false;
  modals.otherwise([&](HWND sheet) {
    if (looked) return;
    looked = true;
    RECT r{};
    ::GetWindowRect(sheet, &r);
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);  // the mouse goes to the sheet
    Pump(600);
    EXPECT_TRUE(state.freeText.empty());
    EXPECT_EQ(BarText(kTopBar, bar_id::kCursorReadout), view->readoutLine);
    EXPECT_EQ(differing(picture(), without), 0) << "the note box stays while its read-out is gone";
    katesting::PressButton(sheet, IDCANCEL);
  });
  Command(CKaView::kCmdOptionsGraph);
  EXPECT_TRUE(looked);
}
