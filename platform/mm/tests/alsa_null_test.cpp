// The ALSA backend against ALSA's "null" device: listing, opening, buffers moved by the driver thread.
#include <katesting/message_window.h>
#include <katesting/wait.h>
#include "wave_test_formats.h"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace mmtest;
using katesting::MakeMessageWindow;
using katesting::TakeMessages;

namespace {

// Before anything lists the devices.
const bool listed = setenv("KA_ALSA_DEVICES", "null", 1) == 0;

// Asks whether the ALSA library can open its null device in this direction, so that the test can
// skip where it cannot. The handle is closed at once, which leaves nothing open when the test
// opens the device through the wave functions.
bool NullDeviceOpens(snd_pcm_stream_t direction) {
  snd_pcm_t *pcm = nullptr;
  if (snd_pcm_open(&pcm, "null", direction, SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_close(pcm);
  return true;
}

// Caps has to be named by the caller, because nothing in the parameters lets the compiler deduce
// it. A device whose capabilities cannot be read is passed over; -1 means that no name matched.
template <typename Caps, typename GetCaps>
int FindNull(UINT count, GetCaps getCaps) {
  for (UINT i = 0; i < count; ++i) {
    Caps caps;
    if (getCaps(i, &caps, sizeof caps) == MMSYSERR_NOERROR && std::strcmp(caps.szPname, "ALSA null") == 0)
      return int(i);
  }
  return -1;
}

// Waits (real time) until `count` messages of the kind have come, or the limit of a wait passed.
std::vector<MSG> WaitFor(HWND w, UINT message, size_t count) {
  std::vector<MSG> got;
  katesting::WaitUntil([&] {
    // Messages taken by one poll are not seen by the next, so they are appended to what earlier
    // polls collected. After a timeout the result is shorter than `count`, and the caller has to
    // check its size.
    for (const MSG &m : TakeMessages(w, message, message)) got.push_back(m);
    return got.size() >= count;
  }, {}, katesting::WaitLimitMs(), 5);
  return got;
}

TEST(AlsaNull, PlaysAndRecordsBuffersInOrder) {
  ASSERT_TRUE(listed);
  if (!NullDeviceOpens(SND_PCM_STREAM_PLAYBACK) || !NullDeviceOpens(SND_PCM_STREAM_CAPTURE))
    GTEST_SKIP() << "the ALSA library cannot open its null device on this machine";
  const int outId = FindNull<WAVEOUTCAPS>(waveOutGetNumDevs(), waveOutGetDevCapsA);
  const int inId = FindNull<WAVEINCAPS>(waveInGetNumDevs(), waveInGetDevCapsA);
  ASSERT_GT(outId, 0);  // after the loopback card
  ASSERT_GT(inId, 0);

  HWND w = MakeMessageWindow();
  auto fmt = Extensible(48000, 2, 16);
  // A format query takes no handle pointer and opens nothing, so the real open below still finds
  // the device free.
  EXPECT_EQ(waveOutOpen(nullptr, UINT(outId), AsEx(&fmt), 0, 0, WAVE_FORMAT_QUERY), MMSYSERR_NOERROR);
  HWAVEOUT out = nullptr;
  HWAVEIN in = nullptr;
  ASSERT_EQ(waveOutOpen(&out, UINT(outId), AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  ASSERT_EQ(waveInOpen(&in, UINT(inId), AsEx(&fmt), DWORD_PTR(w), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);

  // 48 frames per ms * 20 ms * 4 bytes per stereo 16-bit frame = 3840 bytes. Headers 0 to 2 are
  // played, 3 to 5 recorded.
  std::vector<std::vector<char>> data(6, std::vector<char>(48 * 20 * 4, 1));  // 20 ms each
  WAVEHDR h[6] = {};
  for (int i = 0; i < 6; ++i) {
    h[i].lpData = data[i].data();
    h[i].dwBufferLength = DWORD(data[i].size());
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(waveOutPrepareHeader(out, &h[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &h[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInPrepareHeader(in, &h[i + 3], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveInAddBuffer(in, &h[i + 3], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  ASSERT_EQ(waveInStart(in), MMSYSERR_NOERROR);

  // Each wait takes a single kind of message, so recorded buffers that finish during this one stay
  // queued for the next.
  auto done = WaitFor(w, MM_WOM_DONE, 3);
  auto recorded = WaitFor(w, MM_WIM_DATA, 3);
  ASSERT_EQ(done.size(), 3u);
  ASSERT_EQ(recorded.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(done[i].lParam, LPARAM(&h[i]));
    EXPECT_EQ(recorded[i].lParam, LPARAM(&h[i + 3]));
    EXPECT_EQ(recorded[i].wParam, WPARAM(in));
    EXPECT_EQ(h[i + 3].dwBytesRecorded, h[i + 3].dwBufferLength);
  }
  MMTIME t{};
  t.wType = TIME_BYTES;
  EXPECT_EQ(waveOutGetPosition(out, &t, sizeof t), MMSYSERR_NOERROR);
  // Three buffers of 3840 bytes: 11520.
  EXPECT_EQ(t.u.cb, 3 * data[0].size());

  HWAVEOUT second = nullptr;
  // The first handle is still open, so the device is refused to a second one.
  EXPECT_EQ(waveOutOpen(&second, UINT(outId), AsEx(&fmt), 0, 0, 0), MMSYSERR_ALLOCATED);
  EXPECT_EQ(waveInReset(in), MMSYSERR_NOERROR);
  EXPECT_EQ(waveInClose(in), MMSYSERR_NOERROR);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  DestroyWindow(w);
}

}  // namespace
