// Buffer queues of the wave devices: timing, stop and reset, looping, positions, callbacks, errors.
#include <katesting/message_window.h>
#include "recorded_callbacks.h"
#include "wave_test_formats.h"

#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

#include <functional>

using namespace mmtest;
using katesting::MakeMessageWindow;
using katesting::TakeMessages;

namespace {

// That makes 8 frames a millisecond, so times convert to whole frames: 50 ms are 400 frames or
// 1600 bytes.
const DWORD kRate = 8000;  // 16-bit stereo: 4 bytes a frame, 32 bytes a millisecond

// Owns the samples and the header that points at them. The device is given the header's address
// and hands the same one back, so a Buffer must stay alive and in place while it is queued. The
// header of a copy would still point into the original's samples.
struct Buffer {
  explicit Buffer(size_t ms, DWORD flags = 0, DWORD loops = 0) : data(ms * 32) {
    header.lpData = data.data();
    header.dwBufferLength = DWORD(data.size());
    header.dwFlags = flags;
    header.dwLoops = loops;
  }
  // Every sample of the buffer set to `value`.
  void Fill(int16_t value) {
    // Writes both channels, low byte first: 1000 is 0x03E8, stored as E8 03. The size is a
    // multiple of 32, so i + 1 stays inside.
    for (size_t i = 0; i < data.size(); i += 2) {
      data[i] = char(value & 0xFF);
      data[i + 1] = char(value >> 8);
    }
  }
  // The uint8_t casts keep a negative char from spreading its sign: a low byte of E8 would
  // otherwise turn the high byte into ones. frame must be below data.size() / 4.
  int16_t Left(size_t frame) const {
    return int16_t(uint8_t(data[frame * 4]) | uint8_t(data[frame * 4 + 1]) << 8);
  }
  std::vector<char> data;
  WAVEHDR header{};
};

// Runs each test on a manual clock, so buffers move when W32ClockAdvance is called and times can
// be checked to the millisecond. Messages from the devices wait in a window of the test's own
// until they are taken.
class WaveQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    // -200 dB is 1e-10 of full scale, far below one 16-bit step, so recorded samples can be
    // compared exactly.
    setenv(W32_LOOPBACK_ENV, "noise_db=-200", 1);
    window_ = MakeMessageWindow();
    format_ = Pcm(kRate, 2, 16);
  }
  void TearDown() override {
    DestroyWindow(window_);
    unsetenv(W32_LOOPBACK_ENV);
  }
  // The wave messages have consecutive numbers, so one range takes those of output and input
  // alike. Taking removes them, and the next call sees just what came since.
  std::vector<MSG> Messages() { return TakeMessages(window_, MM_WOM_OPEN, MM_WIM_DATA); }
  std::vector<UINT> Kinds() {
    std::vector<UINT> kinds;
    for (const MSG &m : Messages()) kinds.push_back(m.message);
    return kinds;
  }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failure
  // the test goes on with a null handle.
  HWAVEIN OpenIn() {
    HWAVEIN h = nullptr;
    EXPECT_EQ(waveInOpen(&h, 0, AsEx(&format_), DWORD_PTR(window_), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    return h;
  }
  HWAVEOUT OpenOut() {
    HWAVEOUT h = nullptr;
    EXPECT_EQ(waveOutOpen(&h, 0, AsEx(&format_), DWORD_PTR(window_), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    return h;
  }
  // TIME_SAMPLES counts frames, not the samples of each channel: 50 ms give 400.
  DWORD Samples(HWAVEOUT h) {
    MMTIME t{};
    t.wType = TIME_SAMPLES;
    EXPECT_EQ(waveOutGetPosition(h, &t, sizeof t), MMSYSERR_NOERROR);
    return t.u.sample;
  }

  // Made with the fixture, before SetUp, so the clock is already manual when a test opens its
  // devices.
  katesting::ManualClock clock_;
  HWND window_ = nullptr;
  PCMWAVEFORMAT format_;
};

TEST_F(WaveQueue, RecordingBuffersCompleteAsTimeAllowsAndStopThenResetReturnTheRest) {
  HWAVEIN in = OpenIn();
  EXPECT_EQ(Kinds(), std::vector<UINT>{MM_WIM_OPEN});
  Buffer b[3] = {Buffer(100), Buffer(100), Buffer(100)};
  for (Buffer &x : b) {
    ASSERT_EQ(waveInPrepareHeader(in, &x.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &x.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  W32ClockAdvance(500);  // not started: nothing is recorded
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
  // One millisecond short of the first buffer. The next step makes it 150 ms, which is one buffer
  // and a half.
  W32ClockAdvance(99);
  EXPECT_TRUE(Messages().empty());
  W32ClockAdvance(51);
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, UINT(MM_WIM_DATA));
  EXPECT_EQ(m[0].wParam, WPARAM(in));
  EXPECT_EQ(m[0].lParam, LPARAM(&b[0].header));
  // The count grows while the buffer is being filled, before it is marked done.
  EXPECT_EQ(b[1].header.dwBytesRecorded, 50u * 32);

  // Stop: the current buffer comes back partly filled; the empty one stays queued.
  ASSERT_EQ(waveInStop(in), MMSYSERR_NOERROR);
  m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].lParam, LPARAM(&b[1].header));
  EXPECT_EQ(b[1].header.dwBytesRecorded, 50u * 32);
  EXPECT_EQ(b[1].header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_DONE));
  EXPECT_EQ(b[2].header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_INQUEUE));
  // b[2] is still queued although the input has stopped, and that holds off both closing and
  // unpreparing.
  EXPECT_EQ(waveInClose(in), WAVERR_STILLPLAYING);
  EXPECT_EQ(waveInUnprepareHeader(in, &b[2].header, sizeof(WAVEHDR)), WAVERR_STILLPLAYING);
  W32ClockAdvance(100);
  EXPECT_TRUE(Messages().empty());

  // Reset: everything queued comes back, the position returns to 0.
  ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);
  // Recording goes on in b[2], the one buffer left, and 20 ms give it 640 bytes.
  W32ClockAdvance(20);
  ASSERT_EQ(waveInReset(in), MMSYSERR_NOERROR);
  m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].lParam, LPARAM(&b[2].header));
  EXPECT_EQ(b[2].header.dwBytesRecorded, 20u * 32);
  // 170 ms had been recorded before the reset, so a position of 0 can come from the reset alone.
  MMTIME t{};
  t.wType = TIME_BYTES;
  EXPECT_EQ(waveInGetPosition(in, &t, sizeof t), MMSYSERR_NOERROR);
  EXPECT_EQ(t.u.cb, 0u);
  for (Buffer &x : b) EXPECT_EQ(waveInUnprepareHeader(in, &x.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
  EXPECT_EQ(Kinds(), std::vector<UINT>{MM_WIM_CLOSE});
}

TEST_F(WaveQueue, LoopPlaysItsBuffersTheGivenTimesFromLiveMemory) {
  HWAVEOUT out = OpenOut();
  HWAVEIN in = OpenIn();
  Buffer record(50);
  waveInPrepareHeader(in, &record.header, sizeof(WAVEHDR));
  waveInAddBuffer(in, &record.header, sizeof(WAVEHDR));
  // The input starts before the output has anything to play and the clock stands still in between,
  // so frame 0 of record is frame 0 of loop.
  waveInStart(in);
  // Both flags on one buffer make it a loop by itself: three passes up to 30 ms, then after up to
  // 40 ms, then silence until record is full at 50 ms.
  Buffer loop(10, WHDR_BEGINLOOP | WHDR_ENDLOOP, 3), after(10);
  loop.Fill(1000);
  after.Fill(3000);
  ASSERT_EQ(waveOutPrepareHeader(out, &loop.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutPrepareHeader(out, &after.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  EXPECT_EQ(loop.header.dwFlags & (WHDR_BEGINLOOP | WHDR_ENDLOOP), DWORD(WHDR_BEGINLOOP | WHDR_ENDLOOP));
  ASSERT_EQ(waveOutWrite(out, &loop.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  ASSERT_EQ(waveOutWrite(out, &after.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  Messages();

  W32ClockAdvance(10);
  loop.Fill(2000);  // changed in place while it loops: the next passes play the new samples
  // Now at 29 ms, in the third pass. There is no message yet, because a looped buffer is done
  // after its last pass and not after each one.
  W32ClockAdvance(19);
  EXPECT_TRUE(Messages().empty());
  W32ClockAdvance(1);
  auto m = Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].message, UINT(MM_WOM_DONE));
  EXPECT_EQ(m[0].lParam, LPARAM(&loop.header));
  W32ClockAdvance(20);
  m = Messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].lParam, LPARAM(&after.header));
  EXPECT_EQ(m[1].lParam, LPARAM(&record.header));
  // One value for each 10 ms, or 80 frames. 1000 appears in the first pass alone, as the refill
  // came right after it.
  const int16_t expected[] = {1000, 2000, 2000, 3000, 0};
  for (int part = 0; part < 5; ++part)
    for (int f = 0; f < 80; f += 7) ASSERT_EQ(record.Left(part * 80 + f), expected[part]) << part << " " << f;
  // Each pass counts: 3 * 80 + 80 = 320. The silent last 10 ms add nothing.
  EXPECT_EQ(Samples(out), 320u);
  waveInClose(in);
  waveOutClose(out);
}

TEST_F(WaveQueue, OutputPositionPauseAndReset) {
  HWAVEOUT out = OpenOut();
  Buffer a(100), b(100);
  for (Buffer *x : {&a, &b}) {
    waveOutPrepareHeader(out, &x->header, sizeof(WAVEHDR));
    ASSERT_EQ(waveOutWrite(out, &x->header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  W32ClockAdvance(50);
  EXPECT_EQ(Samples(out), 400u);
  MMTIME t{};
  t.wType = TIME_MS;
  waveOutGetPosition(out, &t, sizeof t);
  EXPECT_EQ(t.u.ms, 50u);
  t.wType = TIME_SMPTE;  // not kept: answered in bytes
  waveOutGetPosition(out, &t, sizeof t);
  // wType is the request and also the answer, so it has to be read before a member of u is chosen.
  EXPECT_EQ(t.wType, UINT(TIME_BYTES));
  EXPECT_EQ(t.u.cb, 1600u);

  ASSERT_EQ(waveOutPause(out), MMSYSERR_NOERROR);
  W32ClockAdvance(100);
  EXPECT_EQ(Samples(out), 400u);
  ASSERT_EQ(waveOutRestart(out), MMSYSERR_NOERROR);
  // 50 + 60 ms of playing make 880 frames; the 100 ms of pause do not count. a ended on the way
  // and b has 90 ms left, which is why the close is refused.
  W32ClockAdvance(60);
  EXPECT_EQ(Samples(out), 880u);
  EXPECT_EQ(waveOutClose(out), WAVERR_STILLPLAYING);

  ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
  // a came back by being played and b by the reset, yet both are marked in the same way.
  auto m = Messages();
  ASSERT_EQ(m.size(), 3u);  // open, then both buffers in order
  EXPECT_EQ(m[1].lParam, LPARAM(&a.header));
  EXPECT_EQ(m[2].lParam, LPARAM(&b.header));
  EXPECT_EQ(a.header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_DONE));
  EXPECT_EQ(b.header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), DWORD(WHDR_DONE));
  EXPECT_EQ(Samples(out), 0u);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST_F(WaveQueue, FunctionCallbackGetsOpenDoneAndCloseWithItsInstance) {
  // The list is a static shared by the tests of the program, so calls left by an earlier one must
  // go first.
  Calls().clear();
  HWAVEOUT out = nullptr;
  ASSERT_EQ(waveOutOpen(&out, 0, AsEx(&format_), DWORD_PTR(&Record<HWAVEOUT>), 77, CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  Buffer a(10);
  waveOutPrepareHeader(out, &a.header, sizeof(WAVEHDR));
  waveOutWrite(out, &a.header, sizeof(WAVEHDR));
  W32ClockAdvance(10);
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);

  HWAVEIN in = nullptr;
  ASSERT_EQ(waveInOpen(&in, 0, AsEx(&format_), DWORD_PTR(&Record<HWAVEIN>), 78, CALLBACK_FUNCTION),
            MMSYSERR_NOERROR);
  Buffer b(10);
  waveInPrepareHeader(in, &b.header, sizeof(WAVEHDR));
  waveInAddBuffer(in, &b.header, sizeof(WAVEHDR));
  waveInStart(in);
  // Five calls are three from the output and the open and data of the input. The limit of 100
  // turns, one second on the clock, ends the loop if the data does not come.
  for (int i = 0; i < 100 && Calls().size() < 5; ++i) W32ClockAdvance(10);
  // The buffer has already come back, so the reset adds no call and the close is the sixth.
  waveInReset(in);
  waveInUnprepareHeader(in, &b.header, sizeof(WAVEHDR));
  ASSERT_EQ(waveInClose(in), MMSYSERR_NOERROR);

  const std::vector<Call> expected = {
      {out, WOM_OPEN, 77, 0}, {out, WOM_DONE, 77, DWORD_PTR(&a.header)}, {out, WOM_CLOSE, 77, 0},
      {in, WIM_OPEN, 78, 0},  {in, WIM_DATA, 78, DWORD_PTR(&b.header)},  {in, WIM_CLOSE, 78, 0},
  };
  EXPECT_EQ(Calls(), expected);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WaveQueue, BadCallsGetTheDocumentedErrors) {
  HWAVEOUT out = OpenOut();
  HWAVEIN in = OpenIn();
  Buffer unprepared(10), queued(10);
  waveOutPrepareHeader(out, &queued.header, sizeof(WAVEHDR));
  // Paused before the write, so that queued stays in the queue for the cases that need it there.
  waveOutPause(out);
  waveOutWrite(out, &queued.header, sizeof(WAVEHDR));
  auto badFormat = Pcm(kRate, 2, 12);
  auto fmt = AsEx(&format_);
  HWAVEOUT second = nullptr;
  HWAVEIN secondIn = nullptr;
  // The cases share the two open devices and the two buffers. Apart from the query each call is to
  // be refused, so no second handle is left to close.
  struct Case {
    const char *what;
    std::function<MMRESULT()> call;
    MMRESULT expected;
  };
  const Case cases[] = {
      {"output open twice", [&] { return waveOutOpen(&second, 0, fmt, 0, 0, 0); }, MMSYSERR_ALLOCATED},
      {"input open twice", [&] { return waveInOpen(&secondIn, 0, fmt, 0, 0, 0); }, MMSYSERR_ALLOCATED},
      {"query while open", [&] { return waveOutOpen(nullptr, 0, fmt, 0, 0, WAVE_FORMAT_QUERY); }, MMSYSERR_NOERROR},
      {"no such device", [&] { return waveOutOpen(&second, 99, fmt, 0, 0, 0); }, MMSYSERR_BADDEVICEID},
      {"unsupported format", [&] { return waveInOpen(&secondIn, 0, AsEx(&badFormat), 0, 0, 0); }, WAVERR_BADFORMAT},
      {"no format", [&] { return waveInOpen(&secondIn, 0, nullptr, 0, 0, 0); }, MMSYSERR_INVALPARAM},
      {"no handle pointer", [&] { return waveOutOpen(nullptr, 0, fmt, 0, 0, 0); }, MMSYSERR_INVALPARAM},
      {"not a window", [&] { return waveOutOpen(&second, 0, fmt, 12345, 0, CALLBACK_WINDOW); }, MMSYSERR_INVALPARAM},
      {"event callback", [&] { return waveOutOpen(&second, 0, fmt, 1, 0, CALLBACK_EVENT); }, MMSYSERR_NOTSUPPORTED},
      {"unknown callback kind", [&] { return waveOutOpen(&second, 0, fmt, 1, 0, 0x00070000); }, MMSYSERR_INVALFLAG},
      {"write unprepared", [&] { return waveOutWrite(out, &unprepared.header, sizeof(WAVEHDR)); }, WAVERR_UNPREPARED},
      {"add unprepared", [&] { return waveInAddBuffer(in, &unprepared.header, sizeof(WAVEHDR)); }, WAVERR_UNPREPARED},
      {"write twice", [&] { return waveOutWrite(out, &queued.header, sizeof(WAVEHDR)); }, WAVERR_STILLPLAYING},
      {"unprepare queued", [&] { return waveOutUnprepareHeader(out, &queued.header, sizeof(WAVEHDR)); },
       WAVERR_STILLPLAYING},
      {"close with buffers", [&] { return waveOutClose(out); }, WAVERR_STILLPLAYING},
      {"null header", [&] { return waveOutPrepareHeader(out, nullptr, sizeof(WAVEHDR)); }, MMSYSERR_INVALPARAM},
      {"short header size", [&] { return waveOutPrepareHeader(out, &unprepared.header, 8); }, MMSYSERR_INVALPARAM},
      {"no data", [&] {
         // Zeroed, so lpData is null while the length claims 10 bytes.
         WAVEHDR h{};
         h.dwBufferLength = 10;
         return waveOutPrepareHeader(out, &h, sizeof h);
       }, MMSYSERR_INVALPARAM},
      {"null handle", [&] { return waveOutReset(nullptr); }, MMSYSERR_INVALHANDLE},
      {"input handle as output", [&] { return waveOutReset(reinterpret_cast<HWAVEOUT>(in)); }, MMSYSERR_INVALHANDLE},
      {"position without record", [&] { return waveOutGetPosition(out, nullptr, sizeof(MMTIME)); }, MMSYSERR_INVALPARAM},
      {"error text", [&] {
         char text[MAXERRORLENGTH];
         return waveOutGetErrorText(12345, text, sizeof text);
       }, MMSYSERR_BADERRNUM},
  };
  for (const Case &c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  // Takes queued back from the paused output; without it the close below would answer
  // WAVERR_STILLPLAYING, as it does in the table.
  waveOutReset(out);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_INVALHANDLE);  // closed handles stay invalid
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
}

}  // namespace
