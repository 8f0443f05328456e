// The time calls, all on the one clock.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "clock_internal.h"
#include "kernel_internal.h"
#include <win32/crt.h>

namespace {

void ToSystemTime(int64_t wallMs, bool local, LPSYSTEMTIME out) {
  time_t seconds = static_cast<time_t>(wallMs / 1000);
  struct tm t = {};
  if (local)
    localtime_r(&seconds, &t);
  else
    gmtime_r(&seconds, &t);
  *out = W32SystemTimeFromTm(t, static_cast<WORD>(wallMs % 1000));
}

}  // namespace

DWORD GetTickCount() { return static_cast<DWORD>(W32ClockMillis()); }

DWORD timeGetTime() { return static_cast<DWORD>(W32ClockMillis()); }

// The counter counts microseconds.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  frequency->QuadPart = 1000000;
  return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  count->QuadPart = static_cast<LONGLONG>(W32ClockMicros());
  return TRUE;
}

void Sleep(DWORD ms) {
  if (W32ClockIsManual()) {
    W32ClockAdvance(ms);
    sched_yield();
    return;
  }
  struct timespec wait = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (time) ToSystemTime(W32ClockWallMillis(), true, time);
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time) ToSystemTime(W32ClockWallMillis(), false, time);
}

time_t w32_time(time_t* result) {
  time_t now = static_cast<time_t>(W32ClockWallMillis() / 1000);
  if (result) *result = now;
  return now;
}
