// Devices still open when the process ends through exit(), closed then by an
// object that lives until the process ends (as an application object that
// closes its devices in its destructor): the object was made when the
// program was loaded, before the layer made its tables at the first open, so
// it goes after them. Closing finds the layer whole; under the address
// sanitizer a use of freed tables ends the process with a report and a
// failing code.
#include <gtest/gtest.h>
#include <win32/mm.h>

#include <cstdlib>
#include <vector>

#include "wave_test_formats.h"

namespace {

struct ClosedAtTheEnd {
  HWAVEOUT waveOut = nullptr;
  WAVEHDR header{};
  std::vector<char> samples;
  HMIDIIN midiIn = nullptr;
  HMIDIOUT midiOut = nullptr;
  ~ClosedAtTheEnd() {
    if (waveOut) {
      waveOutReset(waveOut);
      waveOutUnprepareHeader(waveOut, &header, sizeof header);
      waveOutClose(waveOut);
    }
    if (midiIn) {
      midiInStop(midiIn);
      midiInReset(midiIn);
      midiInClose(midiIn);
    }
    if (midiOut) midiOutClose(midiOut);
  }
} g_closedAtTheEnd;

TEST(DevicesOpenAtExit, CloseOnAWholeLayer) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ClosedAtTheEnd& open = g_closedAtTheEnd;
        auto format = mmtest::Extensible(48000, 2, 16);
        if (waveOutOpen(&open.waveOut, 0, mmtest::AsEx(&format), 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
          std::_Exit(3);
        // Ten seconds queued: the card is still playing them at the end.
        open.samples.assign(size_t(48000) * 4 * 10, 0);
        open.header.lpData = open.samples.data();
        open.header.dwBufferLength = DWORD(open.samples.size());
        if (waveOutPrepareHeader(open.waveOut, &open.header, sizeof open.header) != MMSYSERR_NOERROR ||
            waveOutWrite(open.waveOut, &open.header, sizeof open.header) != MMSYSERR_NOERROR)
          std::_Exit(4);
        if (midiInOpen(&open.midiIn, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR ||
            midiInStart(open.midiIn) != MMSYSERR_NOERROR ||
            midiOutOpen(&open.midiOut, 0, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR)
          std::_Exit(5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
