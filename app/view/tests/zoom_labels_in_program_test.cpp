// The axis labels after the zoom commands in the running program: whatever
// display a graph shows, the labels on the screen right after a zoom key are
// those a complete repaint draws for the axes' new ranges, and the labels of
// the horizontal axis stand on its grid lines.
#include "running_program.h"

#include <Graphs.h>
#include <Page1.h>
#include <win32/gdi.h>
#include <win32/surface.h>

#include "ViewState.h"
#include "shown_graphs.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// One graph window's pixels outside its plot rectangle (titles, tick marks
// and axis labels), as its top-level window holds them.
struct Margins {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const Margins&) const = default;
};

// A graph window's pixels as its top-level window holds them, and its plot
// rectangle, in the window's client pixels.
class GraphPixels {
public:
  explicit GraphPixels(Graphs* g) : window(WGGetGraphWindow(g->Desc())) {
    surface = W32GetWindowSurface(::GetAncestor(window, GA_ROOT));
    RECT outer{};
    ::GetWindowRect(::GetAncestor(window, GA_ROOT), &outer);
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    dx = origin.x - outer.left;
    dy = origin.y - outer.top;
    plot = Device(g, g->Desc()->rcPlot);
  }
  static RECT Device(Graphs* g, RECT r) { return shown_graphs::Device(g, r); }
  uint32_t At(int x, int y) const {
    const int sx = dx + x, sy = dy + y;
    if (!surface || sx < 0 || sy < 0 || sx >= W32SurfaceWidth(surface) || sy >= W32SurfaceHeight(surface)) return 0;
    return W32SurfacePixels(surface)[sy * W32SurfaceStride(surface) + sx] & 0xFFFFFF;
  }
  HWND window;
  W32Surface* surface = nullptr;
  RECT client{}, plot{};
  int dx = 0, dy = 0;
};

class ZoomLabelsInProgram : public RunningProgram {
protected:
  std::vector<Graphs*> Shown() { return shown_graphs::Of(view); }
  static Margins Capture(Graphs* g) {
    const GraphPixels p(g);
    Margins m;
    m.width = p.client.right;
    m.height = p.client.bottom;
    const RECT& plot = p.plot;
    for (int y = 0; y < p.client.bottom; ++y)
      for (int x = 0; x < p.client.right; ++x)
        if (x < plot.left - 1 || x > plot.right + 1 || y < plot.top - 1 || y > plot.bottom + 1)
          m.pixels.push_back(p.At(x, y));
    return m;
  }
  static void Paint(Graphs* g) { shown_graphs::Paint(g); }
  // The labels under a graph's horizontal axis that stand off its grid
  // lines, as a paint (which draws no traces) shows them: where each label's
  // ink centres (the columns that change when the labels are hidden), and
  // how far that is from the nearest grid line or end of the plot.
  static std::vector<int> LabelsOffTheGrid(Graphs* g) {
    GrDesc* d = g->Desc();
    Paint(g);
    const GraphPixels shown(g);
    const RECT& plot = shown.plot;
    const RECT band = GraphPixels::Device(g, GetObjDesc(d, g->XLabels(), nullptr)->rcObj);
    std::vector<uint32_t> ink;
    for (int y = band.top; y <= band.bottom; ++y)
      for (int x = 0; x < shown.client.right; ++x) ink.push_back(shown.At(x, y));
    // The grid's vertical lines (solid or dotted) mark the columns of the
    // plot's lower half, the rows of its horizontal lines left out; the
    // plot's own colour is the commonest one of that half.
    std::map<uint32_t, int> colours;
    for (int y = (plot.top + plot.bottom) / 2; y < plot.bottom - 1; ++y)
      for (int x = plot.left; x <= plot.right; ++x) ++colours[shown.At(x, y)];
    const uint32_t back =
        std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    std::vector<int> grid;
    std::vector<bool> marked(static_cast<size_t>(shown.client.right), false);
    for (int y = (plot.top + plot.bottom) / 2; y < plot.bottom - 1; ++y) {
      std::vector<int> marks;
      for (int x = plot.left + 2; x < plot.right - 1; ++x)
        if (shown.At(x, y) != back) marks.push_back(x);
      if (marks.size() * 2 > static_cast<size_t>(plot.right - plot.left)) continue;
      for (int x : marks) marked[static_cast<size_t>(x)] = true;
    }
    for (int x = 0; x < shown.client.right; ++x)
      if (marked[static_cast<size_t>(x)]) grid.push_back(x);
    grid.push_back(plot.left);
    grid.push_back(plot.right);
    WGShowObject(d, g->XLabels(), 0);
    Paint(g);
    const GraphPixels hidden(g);
    std::vector<bool> inked(static_cast<size_t>(shown.client.right), false);
    size_t i = 0;
    for (int y = band.top; y <= band.bottom; ++y)
      for (int x = 0; x < shown.client.right; ++x, ++i)
        if (ink[i] != hidden.At(x, y)) inked[static_cast<size_t>(x)] = true;
    WGShowObject(d, g->XLabels(), 1);
    Paint(g);
    std::vector<int> off;
    for (int x = 0; x < shown.client.right;) {
      if (!inked[static_cast<size_t>(x)]) {
        ++x;
        continue;
      }
      int last = x;
      for (int gap = 0, at = x + 1; at < shown.client.right && gap <= 4; ++at)
        if (inked[static_cast<size_t>(at)]) last = at, gap = 0;
        else ++gap;
      const int centre = (x + last) / 2;
      int nearest = shown.client.right;
      for (int line : grid) nearest = std::min(nearest, std::abs(line - centre));
      if (nearest > 3) off.push_back(centre);
      x = last + 1;
    }
    return off;
  }
  std::vector<Margins> CaptureAll() {
    std::vector<Margins> all;
    for (Graphs* g : Shown()) all.push_back(Capture(g));
    return all;
  }
  // Every shown graph painted whole for the ranges its axes have now, then
  // refreshed as the view refreshes it.
  void RepaintAll() {
    for (Graphs* g : Shown()) Paint(g);
    view->Update(1);
    katesting::PumpPending();
  }
  // A key with Ctrl held.
  void CtrlKey(UINT virtualKey) {
    W32InjectKey(VK_CONTROL, TRUE);
    katesting::PumpPending();
    Key(virtualKey);
    W32InjectKey(VK_CONTROL, FALSE);
    katesting::PumpPending();
  }
  static size_t Differences(const std::vector<Margins>& a, const std::vector<Margins>& b) {
    if (a.size() != b.size()) return static_cast<size_t>(-1);
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].width != b[i].width || a[i].height != b[i].height || a[i].pixels.size() != b[i].pixels.size())
        return static_cast<size_t>(-1);
      for (size_t p = 0; p < a[i].pixels.size(); ++p) n += a[i].pixels[p] != b[i].pixels[p];
    }
    return n;
  }
};

struct ZoomCommand {
  const char* name;
  std::function<void()> press;
};

}  // namespace

// Each zoom command in each display kind: the labels shown right after it are
// the labels of the new ranges (and the command did change them), under the
// grid lines of the new range.
TEST_F(ZoomLabelsInProgram, LabelsShowTheNewRangeRightAfterEveryZoomCommand) {
  auto key = [this](UINT vk, bool alt = false) {
    return [this, vk, alt] { Key(vk, alt); };
  };
  const std::vector<ZoomCommand> presets = {{"preset 3", key('3')}, {"preset 4", key('4')}, {"preset 1", key('1')}};
  // In an order that leaves each step room to move the range (the impulse
  // axes start at their limits).
  const std::vector<ZoomCommand> upper = {
      {"Up (zoom in)", key(VK_UP)},      {"Left", key(VK_LEFT)},       {"Right", key(VK_RIGHT)},
      {"Down (zoom out)", key(VK_DOWN)}, {"+ (level in)", key(VK_ADD)}, {"PageDn", key(VK_NEXT)},
      {"PageUp", key(VK_PRIOR)},         {"- (level out)", key(VK_SUBTRACT)},
  };
  const std::vector<ZoomCommand> lowerFrequency = {{"Alt+Up", key(VK_UP, true)},
                                                   {"Alt+Left", key(VK_LEFT, true)},
                                                   {"Alt+Right", key(VK_RIGHT, true)},
                                                   {"Alt+Down", key(VK_DOWN, true)}};
  const std::vector<ZoomCommand> lowerLevel = {{"Alt+PageDn", key(VK_NEXT, true)},
                                               {"Alt+PageUp", key(VK_PRIOR, true)}};
  const std::vector<ZoomCommand> quick = {{"Ctrl+Q", [this] { CtrlKey('Q'); }},
                                          {"Ctrl+Q again", [this] { CtrlKey('Q'); }}};
  struct DisplayKind {
    const char* name;
    std::function<void()> show;
    std::function<bool()> shown;
    std::vector<std::vector<ZoomCommand>> commands;
  };
  const std::vector<DisplayKind> kinds = {
      {"RTA", [this] { Key('S'); }, [this] { return app.ShowsRta() == 1 && app.GetNumGraphs() == 1; },
       {presets, upper, quick}},
      // The spectrograph's level range is its colours, no axis of it.
      {"RTA over the spectrograph", [this] { Command(CKaView::kCmdShowSpectrograph); },
       [this] { return app.ShowsRta() == 1 && app.ShowsSpectrograph() == 2; },
       {presets, upper, lowerFrequency, quick}},
      {"transfer magnitude with coherence over phase",
       [this] {
         Key('T');
         Key('F');
         if (!app.m_bCohTrace) Command(CKaView::kCmdToggleCoherenceTrace);
       },
       [this] { return app.ShowsMagnitude() == 1 && app.ShowsPhase() == 2 && app.IsCoherenceTraceShown(); },
       {presets, upper, lowerFrequency, lowerLevel, quick}},
      {"impulse",
       [this] {
         Key('I');
         for (int i = 0; i < 100 && ViewState().locatorRecording; ++i) Pump(100);
       },
       [this] { return app.m_bImpulse && !ViewState().locatorRecording; }, {upper, quick}},
      {"RTA after impulse mode",
       [this] {
         Command(CKaView::kCmdDelayDone);
         Key('S');
       },
       [this] { return !app.m_bImpulse && app.ShowsRta() != 0; }, {presets}},
  };
  app.m_zoomMax[3] = 12000.0f;  // preset 4 from 1 kHz, below every rate's Nyquist frequency
  app.m_bZoomNyquist[3] = 0;
  for (const DisplayKind& kind : kinds) {
    kind.show();
    ASSERT_TRUE(kind.shown()) << kind.name;
    for (const auto& group : kind.commands)
      for (const ZoomCommand& command : group) {
        RepaintAll();
        const std::vector<Margins> before = CaptureAll();
        command.press();
        const std::vector<Margins> shown = CaptureAll();
        RepaintAll();
        const std::vector<Margins> fresh = CaptureAll();
        EXPECT_NE(Differences(before, fresh), 0u) << kind.name << ", " << command.name << ": nothing changed";
        EXPECT_EQ(Differences(shown, fresh), 0u) << kind.name << ", " << command.name;
        for (Graphs* g : Shown())
          EXPECT_EQ(LabelsOffTheGrid(g), std::vector<int>{}) << kind.name << ", " << command.name << ", "
                                                             << g->XTitleText();
      }
  }
}
