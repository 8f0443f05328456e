// The generator commands of the view: the signal played through the loopback
// card and measured by the analyzer, the on/off command and its update rule,
// and the failures with their messages.
#include "view_fixture.h"

#include <afx/CCmdUI.h>
#include <katesting/dialog_driver.h>
#include <win32/mm.h>

#include <complex>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "card_response.h"
#include "wave_file_writer.h"
#include "data_window.h"
#include "wave_out.h"

namespace {

class RecordingCmdUI : public CCmdUI {
public:
  void Enable(BOOL on) override { enabled = on; }
  void SetCheck(int check) override { checked = check; }
  BOOL enabled = -1;
  int checked = -1;
};

// Answers the delay finder's question for the update rule.
class DelayFinderPeers : public CKaAppPeers {
public:
  BOOL IsDelayFinderRunning() override { return running; }
  BOOL running = FALSE;
};

class GeneratorFixture : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    app.m_outBits = 16;
    app.m_bWaveOldFormat = 0;
    folder = std::filesystem::temp_directory_path() / ("generator_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    app.m_waveOut.close();
    app.m_bGenerating = 0;
    MirrorGeneratorState();
    ViewFixture::TearDown();
    std::filesystem::remove_all(folder);
  }

  void Command(UINT id) { ::SendMessage(view->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  RecordingCmdUI UpdateOf(UINT id) {
    RecordingCmdUI ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    return ui;
  }
  // The live input asks the program whether a periodic signal plays, as the
  // application's engine host answers it.
  void MirrorGeneratorState() {
    rig.host.generatorRunning = app.m_bGenerating != 0;
    rig.host.periodic = app.IsSyncGenerating() != 0;
  }
  // Transfer mode with magnitude and phase panes at 48 kHz.
  void TransferMode(int fft, int averages = 1) {
    OpenTransfer(fft, averages);
    ASSERT_EQ(app.m_xferPane[1], 6);
  }
  bool OutputClosed() { return !app.m_bGenerating && !app.m_waveOut.device() && !app.m_waveOut.firstBuffer(); }

  std::filesystem::path folder;
};


}  // namespace

// The generator's pink noise, started with its command, goes out through the
// loopback card, and the analyzer shows the transfer function of the card's
// simulated system: exactly, without a data window, while the periodic pink
// sync plays; within the spread of sixteen windowed averages for the long pink
// noise.
TEST_F(GeneratorFixture, PinkNoiseShowsTheSimulatedSystemsTransferFunction) {
  constexpr double kDelaySamples = 24;  // 0.5 ms at 48 kHz
  setenv(W32_LOOPBACK_ENV, "delay_ms=0.5,gain_db=-6,eq_hz=3000,eq_db=6,eq_q=1.4,noise_db=-200", 1);
  constexpr int kFft = 4096;
  TransferMode(kFft, 16);
  struct Case {
    const char* name;
    int type;
    int period;
    bool periodic;
    double dbTolerance, degreeTolerance;
  } cases[] = {{"pink sync", 4, kFft, true, 0.1, 1.0}, {"pink noise", 0, 262144, false, 0.5, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.m_genType = c.type;
    app.m_pinkSyncLevel = app.m_pinkLevel = -10;
    Command(CKaView::kCmdGenerate);
    ASSERT_TRUE(app.m_bGenerating);
    EXPECT_EQ(app.m_genSampleRate, 48000);
    EXPECT_EQ(app.m_genFftSize, kFft);
    EXPECT_EQ(app.m_waveOut.period(), c.period);
    EXPECT_EQ(app.m_waveOut.type(), CWaveOut::kTypePinkNoise);
    MirrorGeneratorState();
    EXPECT_EQ(rig.host.periodic, c.periodic);
    // The input's data window, which a periodic signal does without.
    live.SetWindowType(kWindowHanning);
    view->resetAverages();
    for (int i = 0; i < 20; ++i) Tick(100);
    ASSERT_GT(T(1)->numPoints, 1700);
    double *x = nullptr, *y = nullptr;
    int n = 0, format = 0;
    ASSERT_TRUE(WGGetDataSetArraysPtr(G1()->TraceSet(1), &x, &y, &n, &format));
    ASSERT_EQ(y, T(1)->y.data());
    for (int k = 4; k < 1700; k += 29) {
      const double f = T(1)->x[k];
      const std::complex<double> h = CardResponse(f, 48000, -6, kDelaySamples, 3000, 6, 1.4);
      ASSERT_NEAR(y[k], 20 * std::log10(std::abs(h)), c.dbTolerance) << f;
      // The windowed frames of the long noise leave the phase too rough to compare.
      if (c.degreeTolerance > 0) {
        const double phase = std::remainder(T(10)->y[k] - std::arg(h) * 180 / M_PI, 360.0);
        ASSERT_NEAR(phase, 0.0, c.degreeTolerance) << f;
      }
    }
    // Off again: the output is closed.
    Command(CKaView::kCmdGenerate);
    EXPECT_TRUE(OutputClosed());
  }
}

// The other signals reach the card as well: the sweep carries the system's
// gain in every bin, the tone (not periodic with the frame) at its own bin.
TEST_F(GeneratorFixture, SweepAndToneShowTheSystemsGain) {
  setenv(W32_LOOPBACK_ENV, "gain_db=-6,noise_db=-200", 1);
  TransferMode(4096);
  app.m_genType = 5;  // pink sweep
  Command(CKaView::kCmdGenerate);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_waveOut.type(), CWaveOut::kTypePinkSweep);
  MirrorGeneratorState();
  for (int i = 0; i < 10; ++i) Tick(100);
  for (int k = 4; k < 1700; k += 61) ASSERT_NEAR(T(1)->y[k], -6.0, 0.1) << k;
  Command(CKaView::kCmdGenerate);
  EXPECT_TRUE(OutputClosed());

  app.m_genType = 1;
  app.m_toneFrequency = 1500;  // bin 128 of 4096 at 48 kHz
  app.m_toneLevel = -20;
  Command(CKaView::kCmdGenerate);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_waveOut.type(), CWaveOut::kTypeTone);
  MirrorGeneratorState();
  EXPECT_FALSE(rig.host.periodic);
  live.SetWindowType(kWindowHanning);
  view->resetAverages();
  for (int i = 0; i < 10; ++i) Tick(100);
  EXPECT_NEAR(T(1)->x[128], 1500.0, 0.01);
  EXPECT_NEAR(T(1)->y[128], -6.0, 0.1);
}

TEST_F(GeneratorFixture, CommandIsCheckedWhilePlayingAndWaitsForTheDelayFinder) {
  OpenLive(CKaInput::kModeSpectrum, 48000, 4096);
  DelayFinderPeers peers;
  peers.SetNext(app.m_pPeers);
  app.SetPeers(&peers);
  app.m_genType = 0;
  RecordingCmdUI ui = UpdateOf(CKaView::kCmdGenerate);
  EXPECT_TRUE(ui.enabled);
  EXPECT_EQ(ui.checked, 0);
  // A delay recording keeps the generator off...
  peers.running = TRUE;
  EXPECT_FALSE(UpdateOf(CKaView::kCmdGenerate).enabled);
  Command(CKaView::kCmdGenerate);
  EXPECT_FALSE(app.m_bGenerating);
  // ...but a playing generator can always be stopped.
  peers.running = FALSE;
  Command(CKaView::kCmdGenerate);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_waveOut.period(), CWaveOut::kPinkNoisePeriod);
  peers.running = TRUE;
  ui = UpdateOf(CKaView::kCmdGenerate);
  EXPECT_TRUE(ui.enabled);
  EXPECT_EQ(ui.checked, 1);
  Command(CKaView::kCmdGenerate);
  EXPECT_TRUE(OutputClosed());
  app.SetPeers(peers.Next());
}

// A start while the generator plays (a timed measurement's trigger, a wizard,
// a new level) plays the new signal in place of the old, without a message;
// the command then stops it and the card is free for the next start.
TEST_F(GeneratorFixture, StartWhilePlayingReplacesTheSignalAndCommandStopsIt) {
  OpenLive(CKaInput::kModeSpectrum, 48000, 4096);
  katesting::MessageBoxes boxes;
  app.m_genType = 1;
  view->generate(1);
  ASSERT_TRUE(app.m_bGenerating);
  for (int i = 0; i < 3; ++i) Tick(100);
  app.m_genType = 0;
  view->generate(1);
  EXPECT_EQ(boxes.count(), 0);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_waveOut.type(), CWaveOut::kTypePinkNoise);
  EXPECT_TRUE(app.m_waveOut.isPlaying());
  Command(CKaView::kCmdGenerate);
  EXPECT_TRUE(OutputClosed());
  HWAVEOUT other = nullptr;
  WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
  ASSERT_EQ(waveOutOpen(&other, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  waveOutClose(other);
  EXPECT_EQ(boxes.count(), 0);
}

// Periodic signals follow the delay locator's set in impulse mode, and the
// 32768-sample frame of fixed points per octave.
TEST_F(GeneratorFixture, PeriodicSignalsTakeTheLengthOfTheAnalysisFrame) {
  OpenLive(CKaInput::kModeSpectrum, 48000, 4096);
  app.m_genType = 6;  // red sync
  app.m_bImpulse = 1;
  app.m_locateSet = 2;
  app.m_smallSR = 48000;
  app.m_smallFFT = 8192;
  view->generate(1);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_genFftSize, 8192);
  EXPECT_EQ(app.m_waveOut.period(), 8192);
  EXPECT_EQ(app.m_waveOut.type(), CWaveOut::kTypeRedNoise);
  view->generate(0);
  EXPECT_TRUE(OutputClosed());
  app.m_bImpulse = 0;
  app.m_genType = 7;  // red sweep
  app.m_fftsize0 = 0xFFFF;
  view->generate(1);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_genFftSize, 0xFFFF);
  EXPECT_EQ(app.m_waveOut.period(), 32768);
  view->generate(0);
}

// Every failure shows its message, leaves the running flag 0 and the output closed.
TEST_F(GeneratorFixture, FailuresShowTheirMessagesAndLeaveTheOutputClosed) {
  OpenLive(CKaInput::kModeSpectrum, 48000, 4096);
  const std::string wrongRate = (folder / "rate.wav").string();
  ASSERT_TRUE(WriteWaveFile(wrongRate, 2, 44100, std::vector<int16_t>(2000, 100)));
  const std::string missing = (folder / "missing.wav").string();
  HWAVEOUT busy = nullptr;
  struct Case {
    const char* name;
    int type;
    std::string file;
    bool holdDevice;
    std::string message;
  } cases[] = {
      {"no file name", 3, "", false, "Please specify a wave file."},
      {"no such file", 3, missing, false, "The file \"" + missing + "\" is not a valid wave file."},
      {"other rate", 3, wrongRate, false,
       "The signal file must have the same sample rate and bits per sample as the current settings."},
      {"unknown code", 9, "", false, "Signal type not yet implemented."},
      {"device busy", 0, "", true, "No wave output device available."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    katesting::MessageBoxes boxes;
    app.m_genType = c.type;
    std::snprintf(app.m_loopFile, sizeof app.m_loopFile, "%s", c.file.c_str());
    if (c.holdDevice) {
      WAVEFORMATEX f{WAVE_FORMAT_PCM, 2, 48000, 192000, 4, 16, 0};
      ASSERT_EQ(waveOutOpen(&busy, 0, &f, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    }
    Command(CKaView::kCmdGenerate);
    if (busy) waveOutClose(busy), busy = nullptr;
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.at(0).text, c.message);
    EXPECT_TRUE(OutputClosed());
    EXPECT_FALSE(app.m_bBusy);
  }
  // A file of the input's rate and depth plays, looping until switched off.
  const std::string good = (folder / "good.wav").string();
  ASSERT_TRUE(WriteWaveFile(good, 2, 48000, std::vector<int16_t>(9600, 100)));
  std::snprintf(app.m_loopFile, sizeof app.m_loopFile, "%s", good.c_str());
  app.m_genType = 3;
  katesting::MessageBoxes boxes;
  Command(CKaView::kCmdGenerate);
  EXPECT_EQ(boxes.count(), 0);
  ASSERT_TRUE(app.m_bGenerating);
  EXPECT_EQ(app.m_waveOut.type(), CWaveOut::kTypeFile);
  // The file's buffer comes back after each pass and is written again: the
  // view hands it to the output.
  for (int i = 0; i < 6; ++i) {
    W32ClockAdvance(100);
    katesting::PumpPending();
  }
  EXPECT_TRUE(app.m_waveOut.isPlaying());
  EXPECT_TRUE(app.m_waveOut.firstBuffer()->submitted);
  MMTIME t{};
  t.wType = TIME_BYTES;
  ASSERT_EQ(waveOutGetPosition(app.m_waveOut.device(), &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_GE(t.u.cb, 19200u * 5);  // more than five passes of 0.1 s
}
