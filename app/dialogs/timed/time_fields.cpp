/*
 * Converts between the texts of dialog edits and seconds, and between calendar times and the local
 * SYSTEMTIME fields that date pickers exchange. Spans and times of day are read and shown one
 * number field at a time through two small helpers. Typed numbers are not range-checked, so a
 * caller has to bring the result into range itself, for example with WrapTimeOfDay. For pickers,
 * SystemTimeOf leads from a calendar time to date fields and LocalTimeAt leads back.
 */
#include "time_fields.h"

#include <win32/controls.h>
#include <win32/crt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int ItemInt(HWND dialog, int id) {
  char text[32] = "";
  ::GetDlgItemTextA(dialog, id, text, sizeof text);
  // Text without leading digits, an empty edit included, counts as 0.
  return std::atoi(text);
}

void SetItem2(HWND dialog, int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  ::SetDlgItemTextA(dialog, id, text);
}

}  // namespace

int ReadSpan(HWND dialog, const SpanFields& f) {
  return ItemInt(dialog, f.hours) * 3600 + ItemInt(dialog, f.minutes) * 60 + (f.seconds ? ItemInt(dialog, f.seconds) : 0);
}

// 3725 s shows as 01, 02 and 05. Hours are not wrapped, so 90000 s shows 25 hours.
void ShowSpan(HWND dialog, const SpanFields& f, int seconds) {
  SetItem2(dialog, f.hours, seconds / 3600);
  SetItem2(dialog, f.minutes, seconds / 60 % 60);
  if (f.seconds) SetItem2(dialog, f.seconds, seconds % 60);
}

int ReadTimeOfDay(HWND dialog, const TimeOfDayFields& f) {
  char ampm[8] = "";
  ::GetDlgItemTextA(dialog, f.ampm, ampm, sizeof ampm);
  // The modulo turns hour 12 into 0: 12:30:00 AM gives 1800 and 12:30:00 PM gives 45000.
  return ItemInt(dialog, f.hour) % 12 * 3600 + ItemInt(dialog, f.minute) * 60 + ItemInt(dialog, f.second) +
         (std::strcmp(ampm, "PM") == 0 ? 43200 : 0);
}

void ShowTimeOfDay(HWND dialog, const TimeOfDayFields& f, int seconds) {
  const int hour = seconds / 3600;
  // Hour 0 gives 11 % 12 + 1 = 12 and hour 13 gives 24 % 12 + 1 = 1.
  SetItem2(dialog, f.hour, (hour + 11) % 12 + 1);
  SetItem2(dialog, f.minute, seconds / 60 % 60);
  SetItem2(dialog, f.second, seconds % 60);
  ::SetDlgItemTextA(dialog, f.ampm, hour < 12 ? "AM" : "PM");
}

int WrapTimeOfDay(int seconds) {
  while (seconds < 0) seconds += 86400;
  while (seconds >= 86400) seconds -= 86400;
  return seconds;
}

int FlipAmPm(int seconds) { return seconds < 43200 ? seconds + 43200 : seconds - 43200; }

int SpinStep(const NMHDR* header, int unit) {
  // The cast requires a header that comes from an up-down control's notification.
  return reinterpret_cast<const NMUPDOWN*>(header)->iDelta < 0 ? unit : -unit;
}

int NowTimeOfDay() {
  const SYSTEMTIME now = SystemTimeOf(w32_time(nullptr));
  return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

SYSTEMTIME SystemTimeOf(time_t t) {
  struct tm local {};
  localtime_r(&t, &local);
  SYSTEMTIME st{};
  // struct tm counts years from 1900 and months from 0, while SYSTEMTIME holds the full year and
  // months from 1.
  st.wYear = static_cast<WORD>(local.tm_year + 1900);
  st.wMonth = static_cast<WORD>(local.tm_mon + 1);
  st.wDay = static_cast<WORD>(local.tm_mday);
  st.wDayOfWeek = static_cast<WORD>(local.tm_wday);
  st.wHour = static_cast<WORD>(local.tm_hour);
  st.wMinute = static_cast<WORD>(local.tm_min);
  st.wSecond = static_cast<WORD>(local.tm_sec);
  return st;
}

SYSTEMTIME PickerDate(HWND dialog, int id) {
  SYSTEMTIME day{};
  if (::SendDlgItemMessageA(dialog, id, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day)) != GDT_VALID)
    day = SystemTimeOf(w32_time(nullptr));
  return day;
}

void SetPickerTime(HWND dialog, int id, time_t t) {
  SYSTEMTIME st = SystemTimeOf(t);
  ::SendDlgItemMessageA(dialog, id, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

time_t PickerTime(HWND dialog, int id) {
  const SYSTEMTIME t = PickerDate(dialog, id);
  return LocalTimeAt(t, t.wHour * 3600 + t.wMinute * 60 + t.wSecond);
}

time_t LocalTimeAt(const SYSTEMTIME& day, int timeOfDay) {
  struct tm local {};
  local.tm_year = day.wYear - 1900;
  local.tm_mon = day.wMonth - 1;
  local.tm_mday = day.wDay;
  local.tm_hour = timeOfDay / 3600;
  local.tm_min = timeOfDay / 60 % 60;
  local.tm_sec = timeOfDay % 60;
  // A negative value makes mktime work out daylight saving for that date; a fixed 0 would be an
  // hour off in summer time.
  local.tm_isdst = -1;
  return mktime(&local);
}
