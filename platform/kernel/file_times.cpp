// File times: 100 ns units since 1601-01-01 UTC, and their calendar form.
#include <ctime>

#include "kernel_internal.h"

namespace {
// Converts between FILETIME, timespec, struct tm and SYSTEMTIME, all in UTC. The signed 64-bit
// count of 100 ns units is the common ground: it is split into two DWORD halves on the way out and
// joined again on the way in. Going to calendar form, the count is cut into whole seconds for
// gmtime_r and a rest for the milliseconds; going back, timegm gives the seconds and
// W32FileTimeFromTimespec builds the count. No state is kept between calls.
constexpr int64_t kUnitsPerSecond = 10000000;
// 369 years with 89 leap days are 134774 days of 86400 seconds.
constexpr int64_t kSecondsFrom1601To1970 = 11644473600LL;
}  // namespace

FILETIME W32FileTimeFromTimespec(const struct timespec& ts) {
  int64_t units = (static_cast<int64_t>(ts.tv_sec) + kSecondsFrom1601To1970) * kUnitsPerSecond + ts.tv_nsec / 100;
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(units & 0xFFFFFFFF);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(units) >> 32);
  return ft;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Joined as unsigned, so that shifting the high half cannot touch a sign bit; a set top bit then
  // shows up as a negative count and is refused.
  int64_t units = static_cast<int64_t>((static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime);
  if (units < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Times before 1970 give negative seconds: 0 units become -11644473600, which is 1601-01-01.
  time_t seconds = static_cast<time_t>(units / kUnitsPerSecond - kSecondsFrom1601To1970);
  struct tm t;
  if (!gmtime_r(&seconds, &t)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *systemTime = W32SystemTimeFromTm(t, static_cast<WORD>((units % kUnitsPerSecond) / 10000));
  return TRUE;
}

SYSTEMTIME W32SystemTimeFromTm(const struct tm& t, WORD milliseconds) {
  SYSTEMTIME out;
  out.wYear = static_cast<WORD>(t.tm_year + 1900);
  out.wMonth = static_cast<WORD>(t.tm_mon + 1);
  out.wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out.wDay = static_cast<WORD>(t.tm_mday);
  out.wHour = static_cast<WORD>(t.tm_hour);
  out.wMinute = static_cast<WORD>(t.tm_min);
  out.wSecond = static_cast<WORD>(t.tm_sec);
  out.wMilliseconds = milliseconds;
  return out;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (!systemTime || !fileTime || systemTime->wYear < 1601 || systemTime->wMonth < 1 || systemTime->wMonth > 12 ||
      systemTime->wDay < 1 || systemTime->wDay > 31 || systemTime->wHour > 23 || systemTime->wMinute > 59 ||
      systemTime->wSecond > 59 || systemTime->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct tm t = {};
  t.tm_year = systemTime->wYear - 1900;
  t.tm_mon = systemTime->wMonth - 1;
  t.tm_mday = systemTime->wDay;
  t.tm_hour = systemTime->wHour;
  t.tm_min = systemTime->wMinute;
  t.tm_sec = systemTime->wSecond;
  // timegm normalises t in place, so a day the month lacks rolls into the next month: 30 February
  // 2023 comes back as 2 March, and the changed day gives it away.
  time_t seconds = timegm(&t);
  if (t.tm_mday != systemTime->wDay) {  // e.g. 31 April
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct timespec ts = {seconds, static_cast<long>(systemTime->wMilliseconds) * 1000000};
  *fileTime = W32FileTimeFromTimespec(ts);
  return TRUE;
}
