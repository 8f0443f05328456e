// The loopback card under the manual clock with the delay locator's recorder
// on its input and the generator's pink noise on its output: a window for the
// driver messages and a pump that hands them to both.
#pragma once

#include <katesting/ui_driver.h>
#include <win32/windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <katesting/message_window.h>
#include "pcm_format.h"
#include "temp_folder.h"
#include "wave_in.h"
#include "wave_out.h"

class RecorderRig {
 public:
  // system: the loopback card's simulated system (KA_LOOPBACK), read when the input opens.
  explicit RecorderRig(const char* system = "") {
    setenv("KA_LOOPBACK", system, 1);
    window = katesting::MakeMessageWindow();
    makeWaveFormat(48000, 2, 16, &format);
  }
  ~RecorderRig() {
    recorder.close();
    noise.close();
    MSG m;
    while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
    }
    DestroyWindow(window);
    unsetenv("KA_LOOPBACK");
  }

  std::string Path(const char* name) const { return temp.Path(name); }

  // Pink noise at level dB on both outputs, looping.
  bool PlayNoise(float level) {
    return noise.openPinkNoise(window, &format, level) && noise.openDevice(0, 1) && noise.play(0);
  }

  // Moves the clock by ms in steps, handing every wave-in message to the
  // recorder (its flags collected) and every wave-out message to the player.
  std::vector<int> Run(int ms, int stepMs = 10) {
    std::vector<int> flags;
    for (int t = 0; t < ms; t += stepMs) {
      W32ClockAdvance(uint64_t(stepMs));
      Pump(&flags);
    }
    return flags;
  }
  void Pump(std::vector<int>* reports) {
    MSG m;
    while (PeekMessageA(&m, window, 0, 0, PM_REMOVE)) {
      if (m.message == MM_WIM_DATA) {
        int flags = 0;
        long written = 0;
        if (recorder.OnWIMDone(reinterpret_cast<HWAVEIN>(m.wParam), reinterpret_cast<WAVEHDR*>(m.lParam), &flags,
                               &written)) {
          reports->push_back(flags);
          written_.push_back(written);
        }
      } else if (m.message == MM_WOM_DONE) {
        int flags = 0;
        long played = 0;
        noise.OnWOMDone(reinterpret_cast<HWAVEOUT>(m.wParam), reinterpret_cast<WAVEHDR*>(m.lParam), &flags, &played);
      }
    }
  }
  // The frames written as reported by each buffer the recorder looked at.
  const std::vector<long>& written() const { return written_; }

  katesting::ManualClock clock;
  HWND window = nullptr;
  AudioFormat format;
  CWaveIn recorder;
  CWaveOut noise;
  TempFolder temp{"recorder"};

 private:
  std::vector<long> written_;
};
