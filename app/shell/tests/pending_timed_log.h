// A timed LEQ log pending in the running program as its dialog leaves it: the
// progress window the frame's timer counts down in, and the generator trigger.
#pragma once

#include "frame_fixture.h"

#include <win32/crt.h>

// The log starts in `seconds` and lasts `duration` seconds; returns the progress window.
inline HWND PendTimedLeqLog(FrameTestApp& app, bool lead, int seconds, int duration) {
  HWND progress = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 80, nullptr, nullptr, nullptr, nullptr);
  for (int id : {1982, 1983})
    ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 300, 40, progress, reinterpret_cast<HMENU>(id), nullptr, nullptr);
  app.m_hTimedProgress = progress;
  app.m_logCurrentType = 2;
  app.m_bLogGenTrigger = 1;
  app.m_bLogGenLead = lead;
  app.m_timedStart = w32_time(nullptr) + seconds;
  app.m_timedStop = app.m_timedStart + duration;
  return progress;
}
