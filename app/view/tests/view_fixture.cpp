#include "view_fixture.h"

#include "ViewState.h"

#include <katesting/ui_driver.h>
#include <win32/mm.h>

#include <cstdlib>

void ViewFixture::SetUp() {
  setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
  app.SelectConfig(nullptr);
  app.m_config.RemoveSubKey(nullptr, "DuriRova");
  app.InitSettings();
  app.m_bStarted = 1;
  ViewState() = ViewRunState{};
  app.m_xScale = 0;  // narrow band: the traces run on the input's bins
  app.m_xScaleT = 0;
  traceHost.live = &live;
  const COLORREF* colors = app.m_pCurrentScheme->m_colors;
  for (int i = 0; i < kDisplaySlots; ++i) {
    traces[i] = std::make_unique<CKaTrace>(&traceHost);
    traces[i]->colour = static_cast<int32_t>(colors[CKaView::traceColorIndex(i)]);
    app.m_pTraces[i] = traces[i].get();
  }
  app.m_pInputs[0] = &live;
  ASSERT_TRUE(frame.CreateEx(0, CWnd::GetDefaultClassName(), "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000,
                             700, nullptr, nullptr));
  view = new CKaView;
  RECT area{0, 0, 960, 640};
  ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, area, &frame, 0xE900));
  view->OnInitialUpdate();
  katesting::PumpPending();
}

void ViewFixture::TearDown() {
  if (view) view->DestroyWindow();  // the view deletes itself
  view = nullptr;
  frame.DestroyWindow();
  live.reset();
  for (CKaTrace*& t : app.m_pTraces) t = nullptr;
  app.m_pInputs[0] = nullptr;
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
