// Banded traces of the live RTA are drawn as bars, and the panes' display
// types reach the chart library.
#include "view_fixture.h"

#include <katesting/ui_driver.h>
#include <tqlog.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "band_table.h"
#include "third_octave_bands.h"
#include "data_window.h"

namespace {

std::vector<std::string>* g_lines = nullptr;
void Capture(void*, uint32_t, const char* text, size_t length) {
  if (g_lines) g_lines->emplace_back(text, length);
}

class ViewBarsTest : public ViewFixture {
 protected:
  // Device pixel (graph window) of a data point of graph 1.
  POINT Pixel(double x, double y) {
    POINT at{};
    EXPECT_TRUE(WGEngToPixel(G1()->Desc(), G1()->XAxis(), x, G1()->YAxis(), y, &at));
    return at;
  }
  BandTable bands = ThirdOctaves();
};

TEST_F(ViewBarsTest, TheLiveRtaInBandsIsDrawnAsBarsDownToTheBaseline) {
  constexpr int kFft = 4096, kBin = 100;  // 1171.875 Hz, in the 1250 Hz band
  ASSERT_TRUE(rig.Play(toneFrames(48000 * 2, double(kBin) / kFft, 16000), 48000));
  app.m_average0rta = app.m_average1rta = 1;
  traceHost.band = &bands;
  OpenLive(CKaInput::kModeSpectrum, 48000, kFft);
  view->newRunMode();
  ASSERT_EQ(T(0)->numPoints, bands.count);
  EXPECT_EQ(WGGetPlotType(G1()->Desc(), G1()->TracePlot(0)), 6);
  for (int i = 0; i < 4; ++i) Tick(100);

  int band = 0;
  while (band < bands.count && bands.high[band] < 1171.875) ++band;
  const double level = T(0)->y[band];
  ASSERT_GT(level, app.m_yNormalMin + 20);
  ASSERT_LT(level, app.m_yNormalMax);
  HWND window = WGGetGraphWindow(G1()->Desc());
  const COLORREF colour = static_cast<COLORREF>(T(0)->colour);
  const POINT top = Pixel(bands.centre[band], level);
  const POINT base = Pixel(bands.centre[band], app.m_yNormalMin);
  // Filled from just below the bar's top down to the baseline, not a line through the centres.
  for (int y = top.y + 2; y < base.y - 1; y += 3)
    EXPECT_EQ(katesting::WindowPixel(window, top.x, y), colour) << "row " << y << " of " << top.y << ".." << base.y;
  EXPECT_NE(katesting::WindowPixel(window, top.x, top.y - 3), colour);
  // The neighbouring bars are as wide as the band spacing: the bar reaches halfway to the next centre.
  const POINT next = Pixel(bands.centre[band + 1], level);
  EXPECT_EQ(katesting::WindowPixel(window, (top.x + next.x) / 2 - 2, base.y - 2), colour);
}

// On a data tick only the band the live traces reach (now and last time) is
// drawn again, and the picture it leaves is the one a full refresh draws.
TEST_F(ViewBarsTest, ADataTickDrawsOnlyTheTracesBandAndLeavesTheFullPicture) {
  constexpr int kFft = 4096, kBin = 100;
  // 18 dB down every other 250 ms: a tick's band must take away the peaks
  // the one before drew.
  std::vector<int16_t> frames = toneFrames(48000 * 4, double(kBin) / kFft, 4000);
  for (size_t i = 0; i < frames.size(); ++i)
    if (i / 2 / 12000 % 2) frames[i] = static_cast<int16_t>(frames[i] / 8);
  ASSERT_TRUE(rig.Play(frames, 48000));
  app.m_average0rta = app.m_average1rta = 1;
  for (const bool banded : {true, false}) {
    SCOPED_TRACE(banded ? "bars" : "fine resolution");
    traceHost.band = banded ? &bands : nullptr;
    OpenLive(CKaInput::kModeSpectrum, 48000, kFft);
    view->newRunMode();
    for (int i = 0; i < 6; ++i) Tick(100);
    const std::vector<COLORREF> ticked = PlotPicture(G1());
    view->InvalidateExtent();
    view->Update(1);
    EXPECT_TRUE(ticked == PlotPicture(G1()));
    ExpectADataTickLeavesTheTopRow(G1());
  }
}

TEST_F(ViewBarsTest, ThePanesDisplayTypesAreReportedToTheChartLibrary) {
  OpenLive(CKaInput::kModeSpectrum);
  view->newRunMode();
  std::vector<std::string> lines;
  g_lines = &lines;
  tqlogSetSink(Capture, nullptr);
  _initLogging(nullptr, 0, 256, 0);
  app.ToggleGraphType(2);  // the spectrograph joins the RTA
  _initLogging(nullptr, 0, 0, 0);
  tqlogSetSink(nullptr, nullptr);
  g_lines = nullptr;
  bool reported = false;
  for (const std::string& l : lines)
    reported = reported || l == "WGRTADrawingStatus: rtaDrawingStatus1=1 rtaDrawingStatus2=2\n";
  EXPECT_TRUE(reported);
}

}  // namespace
