// Times typed into dialog edits: spans as hours, minutes and seconds, times
// of day as a 12-hour clock with an AM/PM field, and the calendar time of a
// date picker's day at a time of day.
#pragma once

#include <win32/types.h>
#include <win32/controls.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <ctime>

struct SpanFields {
  int hours, minutes, seconds;  // control ids (seconds 0: hours and minutes only)
};
struct TimeOfDayFields {
  int hour, minute, second, ampm;  // control ids
};

// h·3600 + m·60 + s of the edits' texts (text to integer, no range check).
int ReadSpan(HWND dialog, const SpanFields& f);
// Each part "%02d".
void ShowSpan(HWND dialog, const SpanFields& f, int seconds);
// (hour mod 12)·3600 + m·60 + s, plus 43200 when the AM/PM field reads "PM".
int ReadTimeOfDay(HWND dialog, const TimeOfDayFields& f);
// The hour as (h + 11) mod 12 + 1, "%02d" each, "AM" or "PM".
void ShowTimeOfDay(HWND dialog, const TimeOfDayFields& f, int seconds);
// Brought into 0..86399 by whole days.
int WrapTimeOfDay(int seconds);
// The AM/PM spin: twelve hours forward before noon, back after.
int FlipAmPm(int seconds);
// The seconds an up-down step of a field adds: 3600, 60 or 1, negative for the down arrow.
int SpinStep(const NMHDR* header, int unit);
// The local time of a calendar time.
SYSTEMTIME SystemTimeOf(time_t t);
// The current local time of day in seconds.
int NowTimeOfDay();
// The date and time of a picker (now when it holds none); a picker set to a calendar time.
SYSTEMTIME PickerDate(HWND dialog, int id);
time_t PickerTime(HWND dialog, int id);
void SetPickerTime(HWND dialog, int id, time_t t);
// The local calendar time of a day at a time of day (daylight saving by the C library).
time_t LocalTimeAt(const SYSTEMTIME& day, int timeOfDay);
