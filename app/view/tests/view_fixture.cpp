#include "view_fixture.h"

#include <katesting/ui_driver.h>
#include <win32/mm.h>

#include <algorithm>
#include <cstdlib>

void ViewFixture::SetUp() {
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  ASSERT_TRUE(StartView(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 1000, 700}, RECT{0, 0, 960, 640}));
}

void ViewFixture::TearDown() {
  StopView();
  unsetenv(W32_LOOPBACK_ENV);
}

void ViewFixture::OpenLive(int mode, unsigned rate, int fft) {
  live.SetMode(static_cast<int16_t>(mode));
  // The settings agree with the input, so that a rebuild keeps its rate and size.
  app.m_srRta = app.m_srTransfer = static_cast<LONG>(rate);
  app.m_fftRta = app.m_fftTransfer = fft;
  app.m_samplerate0 = static_cast<LONG>(rate);
  app.m_fftsize0 = fft;
  ASSERT_EQ(live.setFFT(rate, fft, static_cast<uint16_t>(fft / 2)), 0);
  app.m_bRunning = 1;
  // As the program's FFT set-up does: the bound live traces take the input's
  // new arrays.
  for (int slot = 0; slot < kDisplaySlots; ++slot) {
    CKaTrace* t = T(slot);
    const bool live = t->type == CKaTrace::kTypeLive || t->type == CKaTrace::kTypePeakHold ||
                      t->type == CKaTrace::kTypeLiveTimeWindowed;
    if (!live || !t->flags || (slot > 9 && slot != 10 && slot != 16)) continue;
    for (Graphs* g : {G1(), G2()})
      if (g) g->ClearTrace(slot);
    const int mask = slot >= 10 ? app.ShowsPhase() : app.IsTransferMode() ? app.ShowsMagnitude() : app.ShowsRta();
    t->NewInput(slot >= 10 ? int16_t(CKaTrace::kTypeLive) : t->type, 0, t->channel, static_cast<uint8_t>(mask));
  }
}

void ViewFixture::Tick(int ms) {
  rig.Run(live, ms, false);
  view->Update(0);
}

std::vector<COLORREF> ViewFixture::PlotPicture(Graphs* g, RECT* rect) {
  HWND window = WGGetGraphWindow(g->Desc());
  RECT plot = g->Desc()->rcPlot;
  HDC dc = GetDC(window);
  MapGraph(g->Desc(), dc);
  LPtoDP(dc, reinterpret_cast<POINT*>(&plot), 2);
  ReleaseDC(window, dc);
  if (plot.top > plot.bottom) std::swap(plot.top, plot.bottom);
  if (rect) *rect = plot;
  // One read of the rectangle: a look-up of the window's surface per pixel
  // made a picture cost seconds.
  return katesting::WindowPixels(window, RECT{plot.left, plot.top, plot.right + 1, plot.bottom + 1});
}

void ViewFixture::OpenTransfer(int fft, int averages) {
  rig.host.settings.smoothingType = 0;
  app.m_averageT = averages;
  app.m_xferPane[0] = 5;
  app.m_xferPane[1] = 6;
  OpenLive(CKaInput::kModeTransfer, 48000, fft);
  app.m_programMode = 2;
  view->newRunMode();
  view->togglePhase();
  view->togglePhase();  // the phase pane closes and opens again: live phase bound
}

void ViewFixture::ExpectADataTickLeavesTheTopRow(Graphs* g) {
  Tick(100);
  RECT plot{};
  PlotPicture(g, &plot);
  HWND window = WGGetGraphWindow(g->Desc());
  const POINT mark{plot.left + 5, plot.top + 3};
  const COLORREF plotColour = katesting::WindowPixel(window, mark.x, mark.y);
  const COLORREF marker = RGB(1, 2, 3);
  HDC dc = GetDC(window);
  SetPixel(dc, mark.x, mark.y, marker);
  ReleaseDC(window, dc);
  Tick(100);
  EXPECT_EQ(katesting::WindowPixel(window, mark.x, mark.y), marker);
  view->InvalidateExtent();
  view->Update(1);
  EXPECT_EQ(katesting::WindowPixel(window, mark.x, mark.y), plotColour);
}
