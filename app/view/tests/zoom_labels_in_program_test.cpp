// The axis labels after the zoom commands in the running program: whatever
// display a graph shows, the labels on the screen right after a zoom key are
// those a complete repaint draws for the axes' new ranges.
#include "running_program.h"

#include <Graphs.h>
#include <Page1.h>
#include <win32/gdi.h>
#include <win32/surface.h>

#include <functional>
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

class ZoomLabelsInProgram : public RunningProgram {
protected:
  std::vector<Graphs*> Shown() {
    std::vector<Graphs*> graphs;
    for (Graphs* g : {view->GetGraph1(), view->GetGraph2()})
      if (g && g->IsBuilt() && ::IsWindowVisible(WGGetGraphWindow(g->Desc()))) graphs.push_back(g);
    return graphs;
  }
  static Margins Capture(Graphs* g) {
    HWND window = WGGetGraphWindow(g->Desc());
    HWND top = ::GetAncestor(window, GA_ROOT);
    W32Surface* surface = W32GetWindowSurface(top);
    Margins m;
    if (!surface) return m;
    RECT client{}, outer{};
    ::GetClientRect(window, &client);
    ::GetWindowRect(top, &outer);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    RECT plot = g->Desc()->rcPlot;
    HDC measure = CreateCompatibleDC(nullptr);
    MapGraph(g->Desc(), measure);
    LPtoDP(measure, reinterpret_cast<POINT*>(&plot), 2);
    DeleteDC(measure);
    if (plot.left > plot.right) std::swap(plot.left, plot.right);
    if (plot.top > plot.bottom) std::swap(plot.top, plot.bottom);
    m.width = client.right;
    m.height = client.bottom;
    const uint32_t* pixels = W32SurfacePixels(surface);
    const int stride = W32SurfaceStride(surface);
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        if (x >= plot.left - 1 && x <= plot.right + 1 && y >= plot.top - 1 && y <= plot.bottom + 1) continue;
        const int sx = origin.x - outer.left + x, sy = origin.y - outer.top + y;
        if (sx < 0 || sy < 0 || sx >= W32SurfaceWidth(surface) || sy >= W32SurfaceHeight(surface)) continue;
        m.pixels.push_back(pixels[sy * stride + sx] & 0xFFFFFF);
      }
    return m;
  }
  std::vector<Margins> CaptureAll() {
    std::vector<Margins> all;
    for (Graphs* g : Shown()) all.push_back(Capture(g));
    return all;
  }
  // Every shown graph painted whole for the ranges its axes have now, then
  // refreshed as the view refreshes it.
  void RepaintAll() {
    for (Graphs* g : Shown()) ::InvalidateRect(WGGetGraphWindow(g->Desc()), nullptr, TRUE);
    for (Graphs* g : Shown()) ::UpdateWindow(WGGetGraphWindow(g->Desc()));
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
// the labels of the new ranges (and the command did change them).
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
      {"impulse", [this] { Key('I'); }, [this] { return app.m_bImpulse != 0; }, {upper, quick}},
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
      }
  }
}
