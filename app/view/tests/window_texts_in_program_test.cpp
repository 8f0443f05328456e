// The main window's texts as the screen shows them, in the running program on
// the smallest screen it names (800 x 600, the compact layout), on 1024 x 768
// and 1280 x 1024 and on a large one (CTest runs it on each): in every analyzer mode the titles and labels of
// each shown graph lie whole inside the graph's window and the titles clear of
// the labels; the texts of the bars, compact or not, are drawn large enough to
// read; and the read-outs of a two-pane layout draw nothing outside the plot.
#include "running_program.h"

#include <CBarArrowButton.h>
#include <CBarBitmap.h>
#include <CBarColorScale.h>
#include <CBarLevel.h>
#include <Graphs.h>
#include <MainFrameBarIds.h>
#include <Page1.h>
#include <win32/gdi.h>
#include <win32/surface.h>

#include "ViewState.h"
#include "shown_graphs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The pixels that differ between two pictures of the screen.
struct Ink {
  std::vector<POINT> points;
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  bool Empty() const { return points.empty(); }
  int Height() const { return Empty() ? 0 : box.bottom - box.top + 1; }
  bool Near(const POINT& p, int distance) const {
    return std::any_of(points.begin(), points.end(), [&](const POINT& q) {
      return std::abs(q.x - p.x) <= distance && std::abs(q.y - p.y) <= distance;
    });
  }
};

class WindowTextsInProgram : public RunningProgram {
protected:
  // Part of the main window's pixels, in screen coordinates, as its surface holds them.
  struct Picture {
    RECT area{};
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const {
      return pixels[static_cast<size_t>((y - area.top) * (area.right - area.left) + (x - area.left))];
    }
  };
  Picture Take(const RECT& area) const {
    Picture p;
    p.area = area;
    RECT outer{};
    ::GetWindowRect(frame->m_hWnd, &outer);
    W32Surface* surface = W32GetWindowSurface(frame->m_hWnd);
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        p.pixels.push_back(W32SurfacePixels(surface)[(y - outer.top) * W32SurfaceStride(surface) + x - outer.left] &
                           0xFFFFFF);
    return p;
  }
  static Ink Difference(const Picture& a, const Picture& b) {
    Ink ink;
    for (int y = a.area.top; y < a.area.bottom; ++y)
      for (int x = a.area.left; x < a.area.right; ++x)
        if (a.At(x, y) != b.At(x, y)) {
          ink.points.push_back(POINT{x, y});
          ink.box = RECT{std::min(ink.box.left, static_cast<LONG>(x)), std::min(ink.box.top, static_cast<LONG>(y)),
                         std::max(ink.box.right, static_cast<LONG>(x)), std::max(ink.box.bottom, static_cast<LONG>(y))};
        }
    return ink;
  }

  std::vector<Graphs*> Shown() { return shown_graphs::Of(view); }
  static RECT WindowOf(Graphs* g) {
    RECT r{};
    ::GetWindowRect(WGGetGraphWindow(g->Desc()), &r);
    return r;
  }
  // The plot area on the screen.
  static RECT PlotOf(Graphs* g) {
    RECT r = shown_graphs::Device(g, g->Desc()->rcPlot);
    const RECT window = WindowOf(g);
    ::OffsetRect(&r, window.left, window.top);
    return r;
  }
  static void Paint(Graphs* g) { shown_graphs::Paint(g); }
  // What a graph's objects draw: its window painted with them as they are
  // and with them hidden.
  Ink ObjectsInk(Graphs* g, const std::vector<WORD>& objects) {
    GrDesc* d = g->Desc();
    std::vector<int> visible;
    for (WORD id : objects) visible.push_back(GetObjDesc(d, id, nullptr)->bVisible);
    Paint(g);
    const Picture shown = Take(WindowOf(g));
    for (WORD id : objects) WGShowObject(d, id, 0);
    Paint(g);
    const Picture hidden = Take(WindowOf(g));
    for (size_t i = 0; i < objects.size(); ++i) WGShowObject(d, objects[i], visible[i]);
    Paint(g);
    return Difference(shown, hidden);
  }

  // Each title and label object of the shown graphs lies inside its window,
  // off its edges (a text reaching an edge is cut there), and no title's ink
  // comes within a pixel of the labels' ink.
  void ExpectGraphTextsWhole(const char* mode) {
    for (Graphs* g : Shown()) {
      const std::string where = std::string(mode) + ", graph " + std::to_string(g->Pane());
      const RECT window = WindowOf(g);
      std::vector<WORD> labels = {g->XLabels(), g->YLabels()};
      if (GetObjDesc(g->Desc(), g->CohLabels(), nullptr)->bVisible) labels.push_back(g->CohLabels());
      const Ink labelInk = ObjectsInk(g, labels);
      struct Text {
        WORD id;
        std::string name;
      };
      const std::vector<Text> texts = {{g->XTitle(), "x title \"" + g->XTitleText() + "\""},
                                       {g->YTitle(), "y title \"" + g->YTitleText() + "\""},
                                       {g->XLabels(), "x labels"},
                                       {g->YLabels(), "y labels"}};
      for (const Text& text : texts) {
        const bool title = text.id == g->XTitle() || text.id == g->YTitle();
        const Ink ink = ObjectsInk(g, {text.id});
        // A blank title draws nothing, nor do labels a display leaves out.
        if (text.name.find("\" \"") != std::string::npos || (!title && ink.Empty())) continue;
        ASSERT_FALSE(ink.Empty()) << where << ": " << text.name;
        EXPECT_GT(ink.box.left, window.left) << where << ": " << text.name << " cut at the window's left edge";
        EXPECT_GT(ink.box.top, window.top) << where << ": " << text.name << " cut at the window's top";
        EXPECT_LT(ink.box.right, window.right - 1) << where << ": " << text.name << " cut at the window's right edge";
        EXPECT_LT(ink.box.bottom, window.bottom - 1) << where << ": " << text.name << " cut at the window's bottom";
        if (!title) continue;
        const auto crossed = std::count_if(ink.points.begin(), ink.points.end(),
                                           [&](const POINT& p) { return labelInk.Near(p, 1); });
        EXPECT_EQ(crossed, 0) << where << ": " << text.name << " touches the axis labels";
      }
    }
  }

  // Each control of the shown bars lies inside the main window, and each
  // text, drawn and then blanked (the bar painted again under it), draws ink
  // at least 6 pixels high: a text shrunk to fit its control below that is a
  // row of dots.
  void ExpectBarTextsReadable(const char* mode) {
    RECT client{};
    frame->GetClientRect(&client);
    ::MapWindowPoints(frame->m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (int bar : {kRightBar, kTopBar, kBottomBar, kImpulseBar, kInputBar}) {
      HWND barWindow = frame->Bar(bar).m_hWnd;
      if (!barWindow || !::IsWindowVisible(barWindow)) continue;
      for (HWND control = ::GetWindow(barWindow, GW_CHILD); control; control = ::GetWindow(control, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(control);
        if (!::IsWindowVisible(control)) continue;
        const RECT r = Rect(control);
        RECT inside{};
        EXPECT_TRUE(::IntersectRect(&inside, &r, &client) && ::EqualRect(&inside, &r))
            << mode << ": bar " << bar << ", control " << id << " reaches out of the main window";
        if (!DrawsItsText(frame->Control(bar, static_cast<UINT>(id)))) continue;
        char text[256] = {};
        ::GetWindowTextA(control, text, sizeof text);
        if (std::string(text).find_first_not_of(" \t") == std::string::npos) continue;
        RECT under = r;  // the control's place in its bar
        ::MapWindowPoints(nullptr, barWindow, reinterpret_cast<POINT*>(&under), 2);
        auto redraw = [&] {
          ::RedrawWindow(barWindow, &under, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        };
        redraw();
        const Picture drawn = Take(r);
        ::SetWindowTextA(control, "");
        redraw();
        const Picture blank = Take(r);
        ::SetWindowTextA(control, text);
        redraw();
        const Ink ink = Difference(drawn, blank);
        EXPECT_GE(ink.Height(), 6) << mode << ": bar " << bar << ", control " << id << " \"" << text << "\"";
      }
    }
  }

  static RECT Rect(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
  }
  // The logo shows its bitmap, the arrows their arrows, the progress bar its
  // level and the colour legend its colours, not their texts.
  static bool DrawsItsText(CBarButton* control) {
    return control && !dynamic_cast<CBarBitmap*>(control) && !dynamic_cast<CBarArrowButton*>(control) &&
           !dynamic_cast<CBarLevel*>(control) && !dynamic_cast<CBarColorScale*>(control);
  }

  // The read-outs of the lower pane draw nothing outside its plot area; the
  // head-line's stays shown.
  void ExpectReadoutsInsideThePlot(const char* layout) {
    Graphs* lower = view->GetGraph1();
    ASSERT_EQ(app.GetNumGraphs(), 2) << layout;
    std::vector<WORD> readouts = {lower->LeftReadout()};
    for (int i = 0; i < Graphs::kReadouts; ++i) readouts.push_back(lower->Readout(i));
    const Ink ink = ObjectsInk(lower, readouts);
    const RECT plot = PlotOf(lower);
    EXPECT_TRUE(GetObjDesc(lower->Desc(), lower->Readout(0), nullptr)->bVisible) << layout;
    const auto outside = std::count_if(ink.points.begin(), ink.points.end(), [&](const POINT& p) {
      return p.x < plot.left || p.x > plot.right || p.y < plot.top || p.y > plot.bottom;
    });
    EXPECT_EQ(outside, 0) << layout << ": read-out pixels outside the plot area, the first at ("
                          << (ink.Empty() ? 0 : ink.points.back().x) << ", " << (ink.Empty() ? 0 : ink.points.back().y)
                          << ")";
  }

  struct Mode {
    const char* name;
    std::function<void()> show;
    std::function<bool()> shown;
  };
  std::vector<Mode> Modes() {
    return {
        {"RTA", [] {}, [this] { return app.ShowsRta() == 1 && app.GetNumGraphs() == 1; }},
        {"RTA with the spectrograph", [this] { Command(CKaView::kCmdShowSpectrograph); },
         [this] { return app.ShowsRta() == 1 && app.ShowsSpectrograph() == 2; }},
        {"transfer magnitude with phase",
         [this] {
           Key('T');
           Key('F');
         },
         [this] { return app.ShowsMagnitude() == 1 && app.ShowsPhase() == 2; }},
        {"transfer with the coherence trace", [this] { Command(CKaView::kCmdToggleCoherenceTrace); },
         [this] { return app.ShowsMagnitude() != 0 && app.IsCoherenceTraceShown(); }},
        {"impulse",
         [this] {
           Key('I');
           for (int i = 0; i < 100 && ViewState().locatorRecording; ++i) Pump(100);
         },
         [this] { return app.m_bImpulse && !ViewState().locatorRecording; }},
    };
  }
  bool Compact() const { return app.m_b800Wide != 0; }
};

TEST_F(WindowTextsInProgram, GraphTitlesAndLabelsStandWholeInEveryMode) {
  for (const Mode& mode : Modes()) {
    mode.show();
    ASSERT_TRUE(mode.shown()) << mode.name;
    ExpectGraphTextsWhole(mode.name);
  }
}

TEST_F(WindowTextsInProgram, TheBarTextsReadInEveryMode) {
  // The compact layout shows the input bar; the others carry the input parameters on the right bar.
  ASSERT_EQ(::IsWindowVisible(frame->Bar(kInputBar).m_hWnd) != 0, Compact());
  for (const Mode& mode : Modes()) {
    mode.show();
    ASSERT_TRUE(mode.shown()) << mode.name;
    ExpectBarTextsReadable(mode.name);
  }
}

TEST_F(WindowTextsInProgram, TwoPaneReadoutsDrawNothingBelowTheLowerPlot) {
  Command(CKaView::kCmdShowSpectrograph);
  ASSERT_EQ(app.ShowsSpectrograph(), 2);
  ExpectReadoutsInsideThePlot("RTA with the spectrograph");
  Key('T');
  Key('F');
  ASSERT_EQ(app.ShowsPhase(), 2);
  ExpectReadoutsInsideThePlot("magnitude with phase");
}

}  // namespace
