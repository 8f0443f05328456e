// The document's delay locator in the program's frame: the recorder on the
// frame's window, a capture through the frame's MM_WIM_DATA in impulse mode,
// the impulse response of the loopback card's delayed system, its saved
// response read back, and the impulse export's message.
#include "frame_fixture.h"

#include <SaveBirFile.h>
#include <ViewState.h>

#include <cmath>
#include <filesystem>

#include "temp_folder.h"
#include "wave_file_writer.h"

namespace {

class DocLocator : public FrameFixture {
 protected:
  void SetUp() override {
    setenv("KA_LOOPBACK", "delay_ms=12.5", 1);
    FrameFixture::SetUp();
    MakeFrame();
    std::snprintf(app.m_locatorTmpFile, sizeof app.m_locatorTmpFile, "%s", Path("locattmp.wav").c_str());
    std::snprintf(app.m_locatorOutFile, sizeof app.m_locatorOutFile, "%s", Path("LOCOUT.WAV").c_str());
    app.m_locateSet = 1;
    app.m_largeSR = 48000;
    app.m_largeFFT = 32768;
    app.m_largeOverlap = 0.5f;
    app.m_largeFrames = 4;
    app.m_bits = 16;
    app.m_bImpulseShift = 0;
    app.m_fileDelay = 0;
    app.m_bImpulse = 1;
    doc = dynamic_cast<CKaDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    AudioFormat format;
    makeWaveFormat(48000, 2, 16, &format);
    ASSERT_TRUE(app.m_waveOut.openPinkNoise(frame->m_hWnd, &format, -12));
    ASSERT_TRUE(app.m_waveOut.openDevice(0, 1));
    ASSERT_TRUE(app.m_waveOut.play(0));
  }
  void TearDown() override {
    if (doc) doc->closeDelayLocator();
    app.m_waveOut.close();
    app.m_bImpulse = 0;
    FrameFixture::TearDown();
    unsetenv("KA_LOOPBACK");
  }
  std::string Path(const char* name) const { return temp.Path(name); }

  // Lets ms of the card's time pass, the frame handling every message.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 10) {
      W32ClockAdvance(10);
      katesting::PumpPending();
    }
  }

  // One capture from the monitoring state to the processed impulse.
  void Capture() {
    ViewState().locatorRecording = 1;  // the view's recording, as its command starts one
    doc->m_bCapturing = TRUE;
    ASSERT_TRUE(doc->recordDelay());
    EXPECT_EQ(doc->RecordLength(), 3 * 16384 + 32768);
    Run(2500);
    EXPECT_FALSE(doc->m_bCapturing);
    EXPECT_TRUE(doc->Recorder().isMonitoring());  // monitoring again after the capture
  }

  CKaDoc* doc = nullptr;
  TempFolder temp{"doclocator"};
};

size_t PeakIndex(const double* raw, long n) {
  size_t at = 0;
  for (long i = 1; i < n; ++i)
    if (std::fabs(raw[i]) > std::fabs(raw[at])) at = size_t(i);
  return at;
}

}  // namespace

TEST_F(DocLocator, CaptureThroughTheFrameFindsTheSystemsDelay) {
  ASSERT_TRUE(doc->InitDelayLocator());
  EXPECT_TRUE(doc->Recorder().isMonitoring());
  Run(200);
  Capture();
  double t = 0, v = 0;
  ASSERT_TRUE(doc->findImpulsePeak(&t, &v));
  EXPECT_NEAR(t, 12.5, 1000.0 / 48000);
  EXPECT_EQ(PeakIndex(doc->getImpulseRaw(), doc->getImpulseSize()), 600u);
  EXPECT_EQ(doc->getImpulseSize(), 32768);
  // The display of the default type (3, level in dB) is there, 0 dB less F at the peak.
  ASSERT_NE(doc->getImpulseDisplay(), nullptr);
  EXPECT_NEAR(doc->getImpulseDisplay()[600], 20 * std::log10(std::fabs(v)) - 20 * std::log10(32767.0), 1e-9);
  EXPECT_NEAR(doc->getImpulsePercent()[600], v * 100 / 32768, 1e-9);
  EXPECT_EQ(doc->impulseValueAt(t), v);
  EXPECT_TRUE(app.shown.empty());

  // The saved response reads back as the stored impulse.
  doc->freeImpulse();
  ASSERT_TRUE(doc->ReadDelayOutput());
  ASSERT_TRUE(doc->findImpulsePeak(&t, &v));
  EXPECT_NEAR(t, 12.5, 1000.0 / 48000);

  // Flipped inputs: the peak at N - 600.
  doc->m_bFlipImpulse = TRUE;
  Capture();
  EXPECT_EQ(PeakIndex(doc->getImpulseRaw(), doc->getImpulseSize()), 32768u - 600);

  // Exported for the room-acoustics program; a stereo file is refused with a message.
  EXPECT_TRUE(saveBirFile(app.m_locatorOutFile, Path("out.bir").c_str()));
  EXPECT_EQ(std::filesystem::file_size(Path("out.bir")), 30u + 20 + 302 + 20 + 19 + 20 + 32768u * 8);
  EXPECT_FALSE(saveBirFile(app.m_locatorTmpFile, Path("stereo.bir").c_str()));
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "Error saving file");
}

TEST_F(DocLocator, NewDocumentTakesTheConfigurationsName) {
  std::snprintf(app.m_configName, sizeof app.m_configName, "%s", "Stage left");
  ASSERT_TRUE(doc->OnNewDocument());
  EXPECT_STREQ(doc->GetTitle(), "Stage left");
}

// A stored impulse whose size matches no FFT size, or that cannot be read, leaves the impulse as it was.
TEST_F(DocLocator, StoredImpulsesOfTheWrongSizeAreRefusedWithTheirMessage) {
  ASSERT_TRUE(WriteWaveFile(app.m_locatorOutFile, 1, 48000, std::vector<int16_t>(153600, 0)));
  EXPECT_FALSE(doc->ReadDelayOutput());
  ASSERT_EQ(app.shown.size(), 1u);
  EXPECT_EQ(app.shown[0], "The size of the selected file, 300.000 kB, does not match an available FFT size.");
  EXPECT_EQ(doc->getImpulseTime(), nullptr);

  // 44100 Hz and 65536 samples while the locator runs at 48000 Hz and 32768: the set follows the file.
  app.m_srTable[7].supported = 1;
  std::vector<int16_t> pulse(65536, 0);
  pulse[100] = 20000;
  ASSERT_TRUE(WriteWaveFile(app.m_locatorOutFile, 1, 44100, pulse));
  ASSERT_TRUE(doc->ReadDelayOutput());
  EXPECT_EQ(app.m_largeSR, 44100);
  EXPECT_EQ(app.m_largeFFT, 65536);
  double t = 0, v = 0;
  ASSERT_TRUE(doc->findImpulsePeak(&t, &v));
  EXPECT_EQ(v, 20000);
  EXPECT_DOUBLE_EQ(t, 100 * 1000.0 / 44100);
}
