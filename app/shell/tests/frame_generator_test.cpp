// The generator group of the right bar: the level arrows step the current
// signal's level and a playing signal takes it at once; the "Gen" lamp shows
// the running state.
#include "frame_fixture.h"

#include <CBarButton.h>

#include <cmath>

namespace {

class FrameGenerator : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    MakeFrame();
    app.m_bStarted = 1;  // the bars follow the update rules from now on
    app.m_samplerate0 = 48000;
    app.m_fftsize0 = 4096;
    app.m_outBits = 16;
  }
  void TearDown() override {
    app.m_waveOut.close();
    app.m_bGenerating = 0;
    FrameFixture::TearDown();
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  std::string Text(UINT id) {
    CString text;
    frame->Control(kRightBar, id)->GetWindowText(text);
    return static_cast<LPCTSTR>(text);
  }
  // The largest sample code of the playing signal's buffer (16-bit stereo).
  int Peak() {
    const WaveOutBuffer* b = app.m_waveOut.firstBuffer();
    const auto* pcm = reinterpret_cast<const int16_t*>(b->data);
    int peak = 0;
    for (DWORD i = 0; i < b->length / 2; ++i) peak = std::max(peak, std::abs(int(pcm[i])));
    return peak;
  }
};

}  // namespace

TEST_F(FrameGenerator, ArrowsStepTheLevelOfTheSignalWithinItsRange) {
  struct Case {
    int type;
    double* level;
    double before;
    UINT arrow;
    double after;
    const char* text;
  } cases[] = {
      {0, &app.m_pinkLevel, -36, 1559, -33, "-33 dB"},   {1, &app.m_toneLevel, -1.5, 1559, 0, "0 dB"},
      {4, &app.m_pinkSyncLevel, -20, 1560, -23, "-23 dB"}, {5, &app.m_pinkSweepLevel, -40, 1559, -37, "-37 dB"},
      {6, &app.m_redSyncLevel, -12, 1560, -15, "-15 dB"},  {7, &app.m_redSweepLevel, -95, 1560, -96, "-96 dB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    app.m_genType = c.type;
    *c.level = c.before;
    Command(c.arrow);
    EXPECT_EQ(*c.level, c.after);
    EXPECT_EQ(Text(1432), c.text);
  }
  // Two sines and the file loop have no level of their own: nothing changes,
  // and the file loop disables the group.
  for (int type : {2, 3}) {
    app.m_genType = type;
    app.m_toneLevel = app.m_distortLevel1 = app.m_distortLevel2 = -30;
    Command(1559);
    EXPECT_EQ(app.m_toneLevel, -30);
    EXPECT_EQ(app.m_distortLevel1, -30);
    frame->UpdateAllControls();
    EXPECT_EQ(::IsWindowEnabled(frame->Control(kRightBar, 1560)->m_hWnd), type != 3) << type;
    EXPECT_EQ(::IsWindowEnabled(frame->Control(kRightBar, 1432)->m_hWnd), type != 3) << type;
  }
}

TEST_F(FrameGenerator, PlayingSignalTakesTheNewLevelAndTheLampFollows) {
  app.m_genType = 4;
  app.m_pinkSyncLevel = -12;
  Command(32991);
  ASSERT_TRUE(app.m_bGenerating);
  frame->UpdateAllControls();
  EXPECT_EQ(frame->Control(kRightBar, 32991)->m_on, 1);
  const WaveOutBuffer* buffer = app.m_waveOut.firstBuffer();
  const int before = Peak();
  EXPECT_NEAR(before, 32768 * std::pow(10, -12 / 20.0), 1);
  Command(1560);
  // Rebuilt in the buffer the driver loops.
  EXPECT_EQ(app.m_waveOut.firstBuffer(), buffer);
  EXPECT_TRUE(buffer->submitted);
  EXPECT_NEAR(Peak(), 32768 * std::pow(10, -15 / 20.0), 1);
  // A restart builds the signal again with the stored level.
  app.m_pinkSyncLevel = -30;
  frame->ApplyGeneratorLevel(1);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_NEAR(Peak(), 32768 * std::pow(10, -30 / 20.0), 1);
  // The tone takes its frequency and level.
  Command(32991);
  app.m_genType = 1;
  app.m_toneFrequency = 12000;  // a quarter of the rate: samples 0, A, 0, -A
  app.m_toneLevel = -6;
  Command(32991);
  ASSERT_TRUE(app.m_bGenerating);
  Command(1560);
  EXPECT_EQ(app.m_toneLevel, -9);
  EXPECT_NEAR(Peak(), 32768 * std::pow(10, -9 / 20.0), 1);
  Command(32991);
  EXPECT_FALSE(app.m_bGenerating);
  frame->UpdateAllControls();
  EXPECT_EQ(frame->Control(kRightBar, 32991)->m_on, 0);
  EXPECT_TRUE(app.shown.empty());
}
