/*
 * Draws a popup calendar of one month and turns clicks on it into dates. The window is created
 * before its data is attached, and its procedure leaves messages to the default handling until
 * then. Painting and hit testing build the same grid from the font, so a click finds the day that
 * was drawn there. The window procedure acts on no mouse button: a caller passes client points to
 * the hit test, which either turns the month on display or hands back a date.
 */
#include "month_calendar.h"

#include "controls_internal.h"

#include <win32/gdi.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace w32c {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Months count from 1. The table holds February's 28 days, so only that month needs the
  // leap-year test, and the remainder keeps the index inside the table for a month above 12.
  return month == 2 && LeapYear(year) ? 29 : days[(month - 1) % 12];
}

// Zeller's congruence.
WORD WeekDay(int year, int month, int day) {
  // The formula takes January and February as months 13 and 14 of the year before, which puts the
  // leap day at the end of its year.
  if (month < 3) {
    month += 12;
    --year;
  }
  int k = year % 100, j = year / 100;
  int h = (day + 13 * (month + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7;
  // The congruence gives 0 for Saturday; adding 6 makes it 0 for Sunday. For 1 January 2024, taken
  // as month 13 of 2023, h = (1 + 36 + 23 + 5 + 5 + 100) % 7 = 2, and (2 + 6) % 7 = 1, a Monday.
  return static_cast<WORD>((h + 6) % 7);
}

namespace {

const char kClass[] = "W32MonthCalendar";
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char *const kWeekDays[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
constexpr int kWeeks = 6;

struct CalendarData : WindowData {
  SYSTEMTIME shown{};  // the marked date
  // The month on display, which the arrows change while the marked date stays as it was given.
  int year = 0, month = 0;
  HFONT font = nullptr;
};

// The calendar's grid: one cell is a day; the title row and the weekday row stand above the weeks.
struct Grid {
  int cell = 0, row = 0;
  explicit Grid(HFONT font) {
    SIZE wide = TextSize(font, "Wed");
    cell = wide.cx + 4;
    row = LineHeight(font) + 4;
  }
  SIZE Size() const { return SIZE{7 * cell, (2 + kWeeks) * row}; }
  RECT Title() const { return RECT{0, 0, 7 * cell, row}; }
  RECT Back() const { return RECT{0, 0, cell, row}; }
  RECT Forward() const { return RECT{6 * cell, 0, 7 * cell, row}; }
  // Week 0 is the first row of days; week -1 gives the row of weekday names just above it.
  RECT Cell(int week, int weekDay) const {
    int top = (2 + week) * row;
    return RECT{weekDay * cell, top, (weekDay + 1) * cell, top + row};
  }
};

void TurnMonth(CalendarData *d, int by) {
  // Counting in months lets a step across the year's end carry by division: December 2023 plus one
  // is 24288, which is year 2024 with remainder 0, so January.
  int m = d->year * 12 + (d->month - 1) + by;
  d->year = std::clamp(m / 12, 1601, 9999);
  d->month = m % 12 + 1;
}

void PaintCalendar(CalendarData *d, HDC dc, const RECT &client) {
  const Grid g(d->font);
  FillSolid(dc, client, GetSysColor(COLOR_WINDOW));
  FillSolid(dc, g.Title(), GetSysColor(COLOR_ACTIVECAPTION));
  const COLORREF titleText = GetSysColor(COLOR_CAPTIONTEXT);
  std::string title = std::string(kMonths[d->month - 1]) + " " + std::to_string(d->year);
  DrawTextIn(dc, d->font, title, g.Title(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, titleText);
  DrawArrow(dc, g.Back(), Arrow::Left, true);
  DrawArrow(dc, g.Forward(), Arrow::Right, true);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  for (int w = 0; w < 7; ++w) {
    RECT r = g.Cell(-1, w);
    DrawTextIn(dc, d->font, kWeekDays[w], r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, text);
  }
  const int first = WeekDay(d->year, d->month, 1), days = DaysInMonth(d->year, d->month);
  for (int day = 1; day <= days; ++day) {
    // Cells count from the Sunday of the first week. A 31-day month starting on a Friday has its
    // last day at 5 + 31 - 1 = 35, week 5, column 0, so the grid needs its sixth week.
    const int at = first + day - 1;
    RECT r = g.Cell(at / 7, at % 7);
    const bool marked = d->year == d->shown.wYear && d->month == d->shown.wMonth && day == d->shown.wDay;
    if (marked) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    DrawTextIn(dc, d->font, std::to_string(day), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
               marked ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
  }
}

LRESULT CALLBACK CalendarProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  CalendarData *d = DataOf<CalendarData>(h);
  if (!d) return DefWindowProcA(h, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintCalendar(d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCDESTROY: {
      // Default handling runs while the data is still attached; after DropData nothing here may
      // touch d.
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

HWND CreateMonthCalendar(HWND owner, HFONT font, const SYSTEMTIME &shown, POINT at) {
  RegisterClassOnce(kClass, CalendarProc, 0, nullptr, IDC_ARROW);
  const Grid g(font ? font : DefaultFont());
  RECT frame{0, 0, g.Size().cx, g.Size().cy};
  const DWORD style = WS_POPUP | WS_BORDER;
  AdjustWindowRectEx(&frame, style, FALSE, WS_EX_TOOLWINDOW);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // Below the picker, or above it where the screen ends first; never past the right edge.
  if (at.y + height > GetSystemMetrics(SM_CYSCREEN)) at.y = std::max<LONG>(0, at.y - height);
  at.x = std::max<LONG>(0, std::min<LONG>(at.x, GetSystemMetrics(SM_CXSCREEN) - width));
  HWND h = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClass, "", style, at.x, at.y, width, height, owner,
                           nullptr, nullptr, nullptr);
  if (!h) return nullptr;
  auto data = std::make_unique<CalendarData>();
  data->shown = shown;
  data->year = shown.wYear;
  data->month = shown.wMonth >= 1 && shown.wMonth <= 12 ? shown.wMonth : 1;
  data->font = font ? font : DefaultFont();
  // Attached before the window is shown, so that its first painting finds the data.
  SetData(h, std::move(data));
  ShowWindow(h, SW_SHOWNOACTIVATE);
  UpdateWindow(h);
  return h;
}

bool MonthCalendarHit(HWND calendar, POINT at, SYSTEMTIME *day) {
  CalendarData *d = DataOf<CalendarData>(calendar);
  if (!d) return false;
  const Grid g(d->font);
  const RECT back = g.Back(), forward = g.Forward();
  if (PtInRect(&back, at) || PtInRect(&forward, at)) {
    TurnMonth(d, PtInRect(&back, at) ? -1 : 1);
    InvalidateRect(calendar, nullptr, FALSE);
    return false;
  }
  // Points left of the grid are refused here because the division below would round a small
  // negative x to column 0.
  if (at.y < 2 * g.row || at.x < 0 || g.cell <= 0) return false;
  const int index = ((at.y - 2 * g.row) / g.row) * 7 + at.x / g.cell;
  // Undoes the cell arithmetic of the painting: in a month starting on a Friday, week 1, column 2
  // is index 9, and 9 - 5 + 1 = day 5. Blank cells come out below 1 or above the month's length.
  const int dayOfMonth = index - WeekDay(d->year, d->month, 1) + 1;
  if (dayOfMonth < 1 || dayOfMonth > DaysInMonth(d->year, d->month) || at.x >= 7 * g.cell) return false;
  *day = SYSTEMTIME{};
  day->wYear = static_cast<WORD>(d->year);
  day->wMonth = static_cast<WORD>(d->month);
  day->wDay = static_cast<WORD>(dayOfMonth);
  day->wDayOfWeek = WeekDay(d->year, d->month, dayOfMonth);
  return true;
}

}  // namespace w32c
