// The month calendar a date picker drops: a popup of one month (a title with the month and year between two
// arrows, the weekday initials, six weeks of days, the shown date marked) and the calendar arithmetic the
// picker shares with it.
#pragma once

#include <win32/user.h>

namespace w32c {

bool LeapYear(int year);
int DaysInMonth(int year, int month);
// 0 = Sunday.
WORD WeekDay(int year, int month, int day);

// The popup, shown at a screen point without taking activation; its owner is the picker's top-level window.
HWND CreateMonthCalendar(HWND owner, HFONT font, const SYSTEMTIME &shown, POINT at);
// A click at a client point of the calendar: on a day of its month, *day gets that date and the answer is
// true; on an arrow the month turns (false); elsewhere nothing happens (false).
bool MonthCalendarHit(HWND calendar, POINT at, SYSTEMTIME *day);

}  // namespace w32c
