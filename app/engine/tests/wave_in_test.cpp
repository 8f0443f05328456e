// The delay locator's recorder on the loopback card: the frames written, the
// buffers posted and the final header of a recording, monitoring and
// recording excluding each other, a full disk, and the live input's device
// left open.
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

#include "recorder_rig.h"
#include "wave_file.h"

namespace {

// The frames of a finished file as its header and a full read give them.
long FramesInFile(const std::string& path) {
  CWaveFile in;
  if (in.open(path.c_str(), 2, nullptr, nullptr) != 0) return -1;
  long frames = 0;
  in.getData(nullptr, nullptr, &frames);
  return frames;
}

int Opened(RecorderRig& rig) { return rig.recorder.open(rig.window, &rig.format, 2048, 4096, 3, 0, 1); }

}  // namespace

// 10000 frames in 4096-frame buffers: three buffers posted, 4096 + 4096 +
// 1808 frames written, done with the third; the header holds the 10000.
TEST(RecorderTest, RecordsTheRequestedFramesIntoAFinishedFile) {
  RecorderRig rig;
  ASSERT_TRUE(rig.PlayNoise(-20));
  ASSERT_EQ(Opened(rig), 0);
  const std::string path = rig.Path("rec.wav");
  ASSERT_EQ(rig.recorder.record(0, 10000, path.c_str()), 0);
  EXPECT_EQ(rig.recorder.buffersToPost(), 3);
  EXPECT_EQ(rig.recorder.buffersPosted(), 3);
  const std::vector<int> flags = rig.Run(400);
  ASSERT_EQ(flags.size(), 3u);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 0);
  EXPECT_EQ(flags[2], CWaveIn::kDone);
  EXPECT_EQ(rig.written(), (std::vector<long>{4096, 8192, 10000}));
  EXPECT_EQ(rig.recorder.buffersPosted(), 3);
  rig.recorder.StopRecording();
  EXPECT_EQ(FramesInFile(path), 10000);
  int32_t levels[2];
  EXPECT_EQ(rig.recorder.getLevels(&levels[0], &levels[1]), CWaveIn::kWrongState);
  // The recorded noise is there in both channels.
  CWaveFile in;
  ASSERT_EQ(in.open(path.c_str(), 2, nullptr, nullptr), 0);
  double peak = 0;
  in.getPeak(&peak);
  EXPECT_GT(peak, 1000);
}

// Skipped frames are not written; with no limit every block is written until
// the recording is stopped, and the header then counts them.
TEST(RecorderTest, SkipsAndRecordsWithoutALimit) {
  RecorderRig rig;
  ASSERT_EQ(Opened(rig), 0);
  const std::string skipped = rig.Path("skip.wav");
  ASSERT_EQ(rig.recorder.record(5000, 3000, skipped.c_str()), 0);
  EXPECT_EQ(rig.recorder.buffersToPost(), 2);
  std::vector<int> flags = rig.Run(400);
  ASSERT_FALSE(flags.empty());
  EXPECT_EQ(flags.back(), CWaveIn::kDone);
  rig.recorder.StopRecording();
  EXPECT_EQ(FramesInFile(skipped), 3000);

  const std::string open = rig.Path("open.wav");
  ASSERT_EQ(rig.recorder.record(0, 0, open.c_str()), 0);
  flags = rig.Run(1000);
  EXPECT_GE(flags.size(), 10u);
  for (int f : flags) EXPECT_EQ(f, 0);
  const long written = rig.recorder.framesWritten();
  EXPECT_EQ(written % 4096, 0);
  EXPECT_GE(written, 10 * 4096);
  // Stopping keeps what the buffers in flight bring back.
  rig.recorder.StopRecording();
  EXPECT_GE(rig.recorder.framesWritten(), written);
  EXPECT_EQ(FramesInFile(open), rig.recorder.framesWritten());
}

// Monitoring and recording exclude each other; monitoring shows levels.
TEST(RecorderTest, MonitoringAndRecordingExcludeEachOther) {
  RecorderRig rig;
  ASSERT_TRUE(rig.PlayNoise(-6));
  ASSERT_EQ(rig.recorder.record(0, 100, nullptr), CWaveIn::kWrongState);  // not open
  ASSERT_EQ(Opened(rig), 0);
  ASSERT_EQ(rig.recorder.monitor(), 0);
  EXPECT_EQ(rig.recorder.record(0, 1000, rig.Path("x.wav").c_str()), CWaveIn::kWrongState);
  EXPECT_FALSE(std::filesystem::exists(rig.Path("x.wav")));
  rig.Run(200);
  int32_t left = 0, right = 0;
  ASSERT_EQ(rig.recorder.getLevels(&left, &right), 0);
  EXPECT_GT(left, 3000);
  EXPECT_GT(right, 3000);
  rig.recorder.StopMonitoring();
  ASSERT_EQ(rig.recorder.record(0, 1000, rig.Path("y.wav").c_str()), 0);
  EXPECT_EQ(rig.recorder.monitor(), CWaveIn::kWrongState);
  EXPECT_TRUE(rig.recorder.isRecording());
}

// A disk that fills up ends the recording at once; the file is finished with
// every frame that made it to disk.
TEST(RecorderTest, FullDiskLeavesAValidFileOfTheFramesWritten) {
  RecorderRig rig;
  ASSERT_TRUE(rig.PlayNoise(-20));
  ASSERT_EQ(Opened(rig), 0);
  const std::string path = rig.Path("full.wav");
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = 44 + 4096 * 4 + 1000 * 4 + 2;  // room for 5096 frames and half a frame
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  ASSERT_EQ(rig.recorder.record(0, 48000, path.c_str()), 0);
  const std::vector<int> flags = rig.Run(400);
  setrlimit(RLIMIT_FSIZE, &old);
  ASSERT_GE(flags.size(), 2u);
  EXPECT_EQ(flags[1], CWaveIn::kDone);
  EXPECT_EQ(rig.recorder.failure(), CWaveIn::Failure::kWrite);
  EXPECT_EQ(rig.recorder.framesWritten(), 5096);
  rig.recorder.StopRecording();
  EXPECT_EQ(FramesInFile(path), 5096);
}

// The device goes away during a recording (the live input closes its device):
// the recording ends with every frame the driver returned, partly filled
// buffers included, in a finished file.
TEST(RecorderTest, DeviceFailureLeavesAValidFileOfTheFramesCaptured) {
  RecorderRig rig;
  ASSERT_TRUE(rig.PlayNoise(-20));
  HWAVEIN live = nullptr;
  ASSERT_EQ(waveInOpen(&live, 0, reinterpret_cast<LPCWAVEFORMATEX>(rig.format.bytes), DWORD_PTR(rig.window), 0,
                       CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
  rig.recorder.useDevice(live);
  ASSERT_EQ(Opened(rig), 0);
  const std::string path = rig.Path("lost.wav");
  ASSERT_EQ(rig.recorder.record(0, 48000, path.c_str()), 0);
  for (int t = 0; t < 210; t += 10) W32ClockAdvance(10);  // 10080 frames: two buffers and part of a third
  ASSERT_EQ(waveInReset(live), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInClose(live), MMSYSERR_NOERROR);
  std::vector<int> flags;
  rig.Pump(&flags);
  ASSERT_FALSE(flags.empty());
  EXPECT_EQ(flags.back() & CWaveIn::kDone, CWaveIn::kDone);
  EXPECT_EQ(rig.recorder.failure(), CWaveIn::Failure::kDevice);
  EXPECT_FALSE(rig.recorder.isRecording());
  EXPECT_EQ(rig.recorder.framesWritten(), 10080);
  EXPECT_EQ(FramesInFile(path), 10080);
}

// The live input's device: the recorder uses it and leaves it open.
TEST(RecorderTest, BorrowedDeviceStaysOpen) {
  RecorderRig rig;
  HWAVEIN live = nullptr;
  ASSERT_EQ(waveInOpen(&live, 0, reinterpret_cast<LPCWAVEFORMATEX>(rig.format.bytes), DWORD_PTR(rig.window), 0,
                       CALLBACK_WINDOW),
            MMSYSERR_NOERROR);
  rig.recorder.useDevice(live);
  ASSERT_EQ(Opened(rig), 0);
  EXPECT_EQ(rig.recorder.handle(), live);
  ASSERT_EQ(rig.recorder.monitor(), 0);
  rig.Run(100);
  EXPECT_EQ(rig.recorder.close(), 0);
  EXPECT_EQ(waveInReset(live), MMSYSERR_NOERROR);  // still open
  EXPECT_EQ(waveInClose(live), MMSYSERR_NOERROR);
}
