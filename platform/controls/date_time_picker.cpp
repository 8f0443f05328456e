// The date and time picker: a short date ("M/d/yyyy") or a time ("h:mm:ss AM"), changed field by field
// with the arrow keys or the mouse wheel, in a sunken field. A date shows a drop-down button that opens a
// month calendar (month_calendar.h); a time, or a date with DTS_UPDOWN, shows an up-down pair that steps the
// selected field. Disabled, the field takes the static colours and grey text.
#include "controls_internal.h"
#include "month_calendar.h"

#include <win32/kernel.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace w32c {
namespace {

// Keeps one date or time per window and lets the user step the selected field of its text. Keys,
// the wheel and the up-down pair go through Change, which corrects the value, repaints and
// notifies the parent; a day picked in the calendar is stored and notified by CalendarClick, while
// DTM_SETSYSTEMTIME stores without notifying. A non-null `calendar` switches DateTimeProc to
// another mode: the picker holds the mouse capture, so clicks on the calendar arrive here, and
// keys can do no more than close it. Format supplies the field spans used for both highlighting
// and mouse selection.
struct DateTimeData : WindowData {
  SYSTEMTIME value{};
  bool none = false;
  // Index into the spans from Format: month, day, year for a date; hour, minute, second, AM/PM for
  // a time.
  int field = 0;
  bool focused = false;
  HFONT font = nullptr;
  HWND calendar = nullptr;  // the dropped month calendar
  int pressed = 0;          // the button held: 1 drop-down or up, -1 down
};

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
// DTS_TIMEFORMAT has more than one bit and includes DTS_UPDOWN, so the whole mask is compared; a
// test for nonzero would take an up-down date for a time.
bool IsTime(HWND h) { return (Style(h) & DTS_TIMEFORMAT) == DTS_TIMEFORMAT; }
bool HasUpDown(HWND h) { return (Style(h) & DTS_UPDOWN) != 0; }

// The button at the right end inside the border: the drop-down button, or the up-down pair.
RECT ButtonArea(const RECT &client) {
  RECT b = client;
  InflateRect(&b, -2, -2);
  // In a control narrower than the button, the max stops the button at the inner left edge.
  b.left = std::max(b.left, b.right - GetSystemMetrics(SM_CXVSCROLL));
  return b;
}
RECT UpHalf(RECT b) {
  b.bottom = b.top + (b.bottom - b.top) / 2;
  return b;
}
RECT DownHalf(RECT b) {
  // Same midpoint as UpHalf, so the halves meet without gap or overlap: a height of 19 splits into
  // 9 and 10.
  b.top = b.top + (b.bottom - b.top) / 2;
  return b;
}

bool ValidTime(const SYSTEMTIME &t) {
  // The month is checked before DaysInMonth is called with it. wDayOfWeek is not checked, since
  // DTM_SETSYSTEMTIME works it out anew.
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth) && t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60;
}

// The text shown and where each field lies in it.
std::string Format(HWND h, const DateTimeData *d, std::vector<std::pair<size_t, size_t>> *fields) {
  const SYSTEMTIME &t = d->value;
  char buf[64];
  std::vector<std::pair<size_t, size_t>> f;
  if (IsTime(h)) {
    int hour12 = t.wHour % 12 == 0 ? 12 : t.wHour % 12;
    snprintf(buf, sizeof buf, "%d:%02d:%02d %s", hour12, t.wMinute, t.wSecond, t.wHour < 12 ? "AM" : "PM");
  } else {
    snprintf(buf, sizeof buf, "%d/%d/%d", t.wMonth, t.wDay, t.wYear);
  }
  std::string s = buf;
  size_t start = 0;
  // Running one step past the last char closes the final field. "3/14/2024" gives the spans (0,1),
  // (2,4) and (5,9), end exclusive, separators left out.
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '/' || s[i] == ':' || s[i] == ' ') {
      f.emplace_back(start, i);
      start = i + 1;
    }
  if (fields) *fields = f;
  return s;
}

void Notify(HWND h, DateTimeData *d) {
  NMDATETIMECHANGE nm{};
  nm.dwFlags = d->none ? GDT_NONE : GDT_VALID;
  nm.st = d->value;
  NotifyParent(h, &nm.nmhdr, DTN_DATETIMECHANGE);
}

void Change(HWND h, DateTimeData *d, int delta) {
  SYSTEMTIME &t = d->value;
  // The second modulo is needed because % keeps the sign: month 1 with delta -1 gives -1 % 12 =
  // -1, then 11, then 12. Neighbouring fields get no carry.
  auto wrap = [](int v, int lo, int hi) { return lo + ((v - lo) % (hi - lo + 1) + (hi - lo + 1)) % (hi - lo + 1); };
  if (IsTime(h)) {
    switch (d->field) {
      case 0: t.wHour = static_cast<WORD>(wrap(t.wHour + delta, 0, 23)); break;
      case 1: t.wMinute = static_cast<WORD>(wrap(t.wMinute + delta, 0, 59)); break;
      case 2: t.wSecond = static_cast<WORD>(wrap(t.wSecond + delta, 0, 59)); break;
      // Twelve hours either way is the same half-day switch, so delta is ignored: 23 becomes 11.
      case 3: t.wHour = static_cast<WORD>((t.wHour + 12) % 24); break;
    }
  } else {
    switch (d->field) {
      case 0: t.wMonth = static_cast<WORD>(wrap(t.wMonth + delta, 1, 12)); break;
      case 1: t.wDay = static_cast<WORD>(wrap(t.wDay + delta, 1, DaysInMonth(t.wYear, t.wMonth))); break;
      case 2: t.wYear = static_cast<WORD>(std::clamp(t.wYear + delta, 1601, 9999)); break;
    }
    // A month or year step can leave the day too high: January 31 moved to February 2024 becomes
    // 29. The weekday below depends on this corrected day.
    t.wDay = static_cast<WORD>(std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
  }
  t.wDayOfWeek = WeekDay(t.wYear, t.wMonth, t.wDay);
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, d);
}

void PaintPicker(HWND h, DateTimeData *d, HDC dc, const RECT &client) {
  const bool enabled = IsWindowEnabled(h);
  RECT field = client;
  InflateRect(&field, -2, -2);
  HBRUSH bg = ControlColour(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
  FillRect(dc, &field, bg);
  DrawSunkenBox(dc, client);
  const RECT button = ButtonArea(client);
  if (HasUpDown(h)) {
    DrawRaisedBox(dc, UpHalf(button), d->pressed > 0);
    DrawArrow(dc, UpHalf(button), Arrow::Up, enabled);
    DrawRaisedBox(dc, DownHalf(button), d->pressed < 0);
    DrawArrow(dc, DownHalf(button), Arrow::Down, enabled);
  } else {
    DrawRaisedBox(dc, button, d->pressed != 0);
    DrawArrow(dc, button, Arrow::Down, enabled);
  }
  field.right = button.left;
  HRGN clip = CreateRectRgnIndirect(&field);
  SelectClipRgn(dc, clip);
  // SelectClipRgn works on a copy of the region, so it can be deleted at once.
  DeleteObject(clip);
  std::vector<std::pair<size_t, size_t>> fields;
  std::string s = Format(h, d, &fields);
  HGDIOBJ of = SelectObject(dc, d->font ? d->font : DefaultFont());
  SetBkMode(dc, TRANSPARENT);
  int x = field.left + 1;
  int lh = LineHeight(d->font);
  int y = client.top + (client.bottom - client.top - lh) / 2;
  // Drawn char by char so that colours can change at a field's edges; separators belong to no span
  // and stay unhighlighted.
  for (size_t i = 0; i < s.size(); ++i) {
    SIZE cs;
    GetTextExtentPoint32(dc, s.c_str() + i, 1, &cs);
    bool inField = d->focused && d->field < static_cast<int>(fields.size()) && i >= fields[static_cast<size_t>(d->field)].first &&
                   i < fields[static_cast<size_t>(d->field)].second;
    if (inField) FillSolid(dc, RECT{x, y, x + cs.cx, y + lh}, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(inField ? COLOR_HIGHLIGHTTEXT : (enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
    TextOut(dc, x, y, s.c_str() + i, 1);
    x += cs.cx;
  }
  SelectObject(dc, of);
  SelectClipRgn(dc, nullptr);
}

void CloseCalendar(HWND h, DateTimeData *d) {
  d->pressed = 0;
  // Releasing the capture sends WM_CAPTURECHANGED, which calls this function again while
  // `calendar` is still set. The inner call destroys the calendar, so `calendar` must be tested
  // after the release, not before.
  if (GetCapture() == h) ReleaseCapture();
  if (d->calendar) {
    DestroyWindow(d->calendar);
    d->calendar = nullptr;
  }
  InvalidateRect(h, nullptr, FALSE);
}

// A click while the calendar is down: on its day the date is taken, on its arrows the month turns, anywhere
// else the calendar closes.
void CalendarClick(HWND h, DateTimeData *d, POINT inPicker) {
  POINT at = inPicker;
  MapWindowPoints(h, d->calendar, &at, 1);
  RECT r;
  GetClientRect(d->calendar, &r);
  if (!PtInRect(&r, at)) {
    CloseCalendar(h, d);
    return;
  }
  SYSTEMTIME day{};
  if (MonthCalendarHit(d->calendar, at, &day)) {
    // Just the date parts are copied, so the time of day in `value` survives.
    d->value.wYear = day.wYear;
    d->value.wMonth = day.wMonth;
    d->value.wDay = day.wDay;
    d->value.wDayOfWeek = WeekDay(day.wYear, day.wMonth, day.wDay);
    d->none = false;
    CloseCalendar(h, d);
    Notify(h, d);
  }
}

void DropCalendar(HWND h, DateTimeData *d) {
  RECT wr;
  GetWindowRect(h, &wr);
  d->calendar = CreateMonthCalendar(GetAncestor(h, GA_ROOT), d->font, d->value, POINT{wr.left, wr.bottom});
  // Without a calendar no capture is taken and `pressed` is unchanged, so the press can go on to
  // choose a field.
  if (!d->calendar) return;
  d->pressed = 1;
  SetCapture(h);
  InvalidateRect(h, nullptr, FALSE);
}

void PressButtonArea(HWND h, DateTimeData *d, POINT p) {
  RECT client;
  GetClientRect(h, &client);
  const RECT button = ButtonArea(client);
  if (!PtInRect(&button, p)) return;
  if (!HasUpDown(h)) {
    DropCalendar(h, d);
    return;
  }
  const RECT up = UpHalf(button);
  d->pressed = PtInRect(&up, p) ? 1 : -1;
  // `pressed` is both the drawn state and the step, 1 up or -1 down. The step happens on the
  // press; the release merely restores the button.
  Change(h, d, d->pressed);
  SetCapture(h);
}


LRESULT CALLBACK DateTimeProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  DateTimeData *d = EnsureData<DateTimeData>(h);
  LRESULT fr;
  if (HandleFontMessage(h, msg, wParam, lParam, &d->font, &fr)) return fr;
  int fieldCount = IsTime(h) ? 4 : 3;
  switch (msg) {
    case WM_CREATE: GetLocalTime(&d->value); return 0;
    case WM_PAINT:
      Paint(h, [&](HDC dc, const RECT &r) { PaintPicker(h, d, dc, r); });
      return 0;
    case WM_ERASEBKGND: return TRUE;
    // With the calendar down, all keys are claimed so that Return and Escape close it instead of
    // reaching the dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (d->calendar ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS: d->focused = true; InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_KILLFOCUS: d->focused = false; InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_ENABLE:
      if (!wParam && d->calendar) CloseCalendar(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_CAPTURECHANGED:
      if (d->calendar && reinterpret_cast<HWND>(lParam) != h) CloseCalendar(h, d);
      return 0;
    case WM_LBUTTONUP:
      // The release of the click that opened the calendar lands here too; it is ignored so the
      // calendar stays down and keeps the capture.
      if (!d->calendar && d->pressed) {
        d->pressed = 0;
        if (GetCapture() == h) ReleaseCapture();
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONDOWN: {
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (d->calendar) {
        CalendarClick(h, d, p);
        return 0;
      }
      SetFocus(h);
      PressButtonArea(h, d, p);
      if (d->pressed) return 0;
      std::vector<std::pair<size_t, size_t>> fields;
      std::string s = Format(h, d, &fields);
      // The text starts 3 pixels in: 2 for the border and 1 for the gap PaintPicker leaves.
      int x = p.x - 3;
      SIZE prefix{0, 0};
      for (size_t f = 0; f < fields.size(); ++f) {
        // The prefix takes in the separator after the field, so a click on a '/' selects the field
        // before it. The last field takes whatever lies further right.
        prefix = TextSize(d->font, s.substr(0, fields[f].second + 1));
        if (x < prefix.cx || f + 1 == fields.size()) {
          d->field = static_cast<int>(f);
          break;
        }
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    // The direction alone counts: a turn of 240 is still one step.
    case WM_MOUSEWHEEL: Change(h, d, static_cast<short>(HIWORD(wParam)) > 0 ? 1 : -1); return 0;
    case WM_KEYDOWN:
      if (d->calendar) {
        if (wParam == VK_ESCAPE || wParam == VK_RETURN) CloseCalendar(h, d);
        return 0;
      }
      switch (wParam) {
        case VK_LEFT: d->field = (d->field + fieldCount - 1) % fieldCount; InvalidateRect(h, nullptr, TRUE); break;
        case VK_RIGHT: d->field = (d->field + 1) % fieldCount; InvalidateRect(h, nullptr, TRUE); break;
        case VK_UP: Change(h, d, 1); break;
        case VK_DOWN: Change(h, d, -1); break;
      }
      return 0;
    case DTM_GETSYSTEMTIME: {
      if (!lParam) return GDT_ERROR;
      if (d->none) return GDT_NONE;
      *reinterpret_cast<SYSTEMTIME *>(lParam) = d->value;
      return GDT_VALID;
    }
    case DTM_SETSYSTEMTIME: {
      if (wParam == GDT_NONE) {
        if (!(Style(h) & DTS_SHOWNONE)) return FALSE;
        d->none = true;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      auto *t = reinterpret_cast<const SYSTEMTIME *>(lParam);
      // Rejecting a bad value before storing it keeps the old one intact and spares Format and
      // Change impossible dates.
      if (!t || !ValidTime(*t)) return FALSE;
      d->value = *t;
      d->value.wDayOfWeek = WeekDay(t->wYear, t->wMonth, t->wDay);
      d->none = false;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case WM_NCDESTROY: {
      if (d->calendar) DestroyWindow(d->calendar);
      LRESULT r = DefWindowProcA(h, msg, wParam, lParam);
      // This frees `d`, so it comes last, after the calendar and the default handling.
      DropData(h);
      return r;
    }
  }
  return DefWindowProcA(h, msg, wParam, lParam);
}

}  // namespace

void RegisterDateTimeClass() { RegisterClassOnce(DATETIMEPICK_CLASS, DateTimeProc, CS_DBLCLKS, nullptr, nullptr); }

}  // namespace w32c
