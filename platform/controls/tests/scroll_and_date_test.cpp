// Scroll-bar controls and window scroll bars, the date and time picker, and dialog initialisation data.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

const int kScrollId = 2001, kDateId = 2002, kTimeId = 2003;

TEST_F(DialogFixture, ScrollBarControlClampsAndTellsItsParent) {
  HWND bar = CreateWindowExA(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 230, 5, 16, 100, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kScrollId)), nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 500, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);  // the last position leaves a page in view
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
  EXPECT_EQ(got.nPos, 90);
  EXPECT_EQ(got.nPage, 10u);
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, -4, TRUE), 90);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  // The lower arrow: a line down, then the end of scrolling; the position is the parent's to set.
  katesting::Click(bar, 8, 95);
  std::vector<int> codes;
  for (const Heard &h : rec.only(WM_VSCROLL))
    if (h.id == kScrollId) codes.push_back(h.code);
  EXPECT_EQ(codes, (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
  EXPECT_EQ(GetScrollPos(dialog, SB_CTL), 0);  // not a scroll-bar control
}

std::vector<std::pair<UINT, WPARAM>> g_scrolls;
LRESULT CALLBACK ScrolledProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL || m == WM_HSCROLL) g_scrolls.emplace_back(m, w);
  return DefWindowProcA(h, m, w, l);
}

TEST_F(DialogFixture, WindowScrollBarsAreTrackedByTheWindowItself) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ScrolledProc;
  wc.lpszClassName = "ScrolledTestWindow";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "ScrolledTestWindow", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 300, 300, 200, 150,
                           nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 299, 100, 50, 0};
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  // A click on the shaft below the thumb pages down.
  POINT p{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - GetSystemMetrics(SM_CYVSCROLL) - 3};
  ClientToScreen(w, &p);
  W32InjectMouseMove(p.x, p.y);
  W32InjectMouseButton(0, TRUE, p.x, p.y);
  W32InjectMouseButton(0, FALSE, p.x, p.y);
  katesting::PumpPending();
  ASSERT_EQ(g_scrolls.size(), 2u);
  EXPECT_EQ(LOWORD(g_scrolls[0].second), SB_PAGEDOWN);
  EXPECT_EQ(LOWORD(g_scrolls[1].second), SB_ENDSCROLL);
  ShowScrollBar(w, SB_VERT, FALSE);
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200);
  DestroyWindow(w);
}

TEST_F(DialogFixture, DateAndTimePickers) {
  HWND date = CreateWindowExA(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, 5, 5, 100, 20,
                              dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDateId)), nullptr, nullptr);
  HWND time = CreateWindowExA(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT, 5, 30, 100, 20,
                              dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTimeId)), nullptr, nullptr);
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 1;
  st.wDay = 31;
  st.wHour = 23;
  st.wMinute = 59;
  ASSERT_TRUE(SendMessageA(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
  SYSTEMTIME bad = st;
  bad.wMonth = 2;
  bad.wDay = 30;
  EXPECT_FALSE(SendMessageA(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
  SetFocus(date);
  Key(VK_UP);  // the month: January 31 becomes February 29 of the leap year
  SYSTEMTIME got{};
  EXPECT_EQ(SendMessageA(date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
  EXPECT_EQ(got.wMonth, 2);
  EXPECT_EQ(got.wDay, 29);
  EXPECT_EQ(got.wDayOfWeek, 4);  // a Thursday
  EXPECT_TRUE(rec.has(WM_NOTIFY, kDateId, static_cast<int>(DTN_DATETIMECHANGE)));
  SendMessageA(time, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  SetFocus(time);
  Key(VK_RIGHT);
  Key(VK_UP);  // minutes wrap within the hour
  SendMessageA(time, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.wHour, 23);
  EXPECT_EQ(got.wMinute, 0);
  EXPECT_FALSE(SendMessageA(time, DTM_SETSYSTEMTIME, GDT_NONE, 0));  // no DTS_SHOWNONE
}

// How many pixels of a part of a control's client area have a colour.
int CountColour(HWND control, const RECT &part, COLORREF colour) {
  int n = 0;
  for (int y = part.top; y < part.bottom; ++y)
    for (int x = part.left; x < part.right; ++x) n += katesting::WindowPixel(control, x, y) == colour;
  return n;
}

// A date picker disabled shows the static colours and grey text, enabled again the window colours and the
// window text at once; its drop-down button drops a month calendar whose day, clicked, becomes the date.
TEST_F(DialogFixture, DatePickerLooksItsStateAndDropsACalendar) {
  RECT free{7, 165, 130, 177};  // below the list view, clear of the template's controls
  MapDialogRect(dialog, &free);
  HWND date = CreateWindowExA(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_VISIBLE | WS_DISABLED | DTS_SHORTDATEFORMAT,
                              free.left, free.top, 120, free.bottom - free.top, dialog,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDateId)), nullptr, nullptr);
  SYSTEMTIME st{};
  st.wYear = 2024;
  st.wMonth = 1;
  st.wDay = 31;
  ASSERT_TRUE(SendMessageA(date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st)));
  Pump();
  RECT client;
  GetClientRect(date, &client);
  const RECT text{3, 3, 60, client.bottom - 3};
  const RECT button{client.right - GetSystemMetrics(SM_CXVSCROLL) - 2, 2, client.right - 2, client.bottom - 2};
  const POINT empty{80, client.bottom / 2};  // between the text and the button
  EXPECT_EQ(katesting::WindowPixel(date, empty.x, empty.y), GetSysColor(COLOR_BTNFACE));
  EXPECT_GT(CountColour(date, text, GetSysColor(COLOR_GRAYTEXT)), 10);
  EnableWindow(date, TRUE);
  Pump();
  EXPECT_EQ(katesting::WindowPixel(date, empty.x, empty.y), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(CountColour(date, text, GetSysColor(COLOR_GRAYTEXT)), 0);
  EXPECT_GT(CountColour(date, text, GetSysColor(COLOR_WINDOWTEXT)), 10);
  // The button: a raised face with its arrow.
  EXPECT_GT(CountColour(date, button, GetSysColor(COLOR_BTNFACE)), 40);
  EXPECT_GT(CountColour(date, button, GetSysColor(COLOR_BTNTEXT)), 3);

  katesting::Click(date, (button.left + button.right) / 2, client.bottom / 2);
  HWND calendar = FindWindowExA(nullptr, nullptr, "W32MonthCalendar", nullptr);
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(IsWindowVisible(calendar));
  RECT place, field;
  GetWindowRect(calendar, &place);
  GetWindowRect(date, &field);
  EXPECT_EQ(place.top, field.bottom);
  // January 2024 begins on a Monday: the 10th is the Wednesday of the second week.
  RECT days;
  GetClientRect(calendar, &days);
  const int cell = days.right / 7, row = days.bottom / 8;
  katesting::Click(calendar, 3 * cell + cell / 2, 3 * row + row / 2);
  SYSTEMTIME got{};
  EXPECT_EQ(SendMessageA(date, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
  EXPECT_EQ(got.wDay, 10);
  EXPECT_EQ(got.wMonth, 1);
  EXPECT_EQ(got.wDayOfWeek, 3);
  EXPECT_FALSE(IsWindow(calendar));
  EXPECT_TRUE(rec.has(WM_NOTIFY, kDateId, static_cast<int>(DTN_DATETIMECHANGE)));
  // Dropped again, Escape closes it and keeps the date.
  katesting::Click(date, (button.left + button.right) / 2, client.bottom / 2);
  ASSERT_NE(FindWindowExA(nullptr, nullptr, "W32MonthCalendar", nullptr), nullptr);
  Key(VK_ESCAPE);
  EXPECT_EQ(FindWindowExA(nullptr, nullptr, "W32MonthCalendar", nullptr), nullptr);
  EXPECT_TRUE(IsWindow(dialog));
  DestroyWindow(date);
}

TEST_F(DialogFixture, DialogInitialisationDataFillsTheCombo) {
  ASSERT_TRUE(W32ExecuteDlgInit(dialog, GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_TEST)));
  HWND combo = Item(IDC_COMBO);
  ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  char text[16];
  SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "Gamma");
  EXPECT_FALSE(W32ExecuteDlgInit(dialog, GetModuleHandle(nullptr), MAKEINTRESOURCE(IDD_MORE)));
}

}  // namespace
}  // namespace dialogtest

namespace dialogtest {
namespace {

TEST_F(DialogFixture, TooltipShowsItsTextAfterTheMouseRests) {
  HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, "", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, dialog, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(tip, nullptr);
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = dialog;
  ti.uId = reinterpret_cast<UINT_PTR>(Item(IDC_CHECK));
  ti.lpszText = const_cast<char *>("Checks it");
  ASSERT_TRUE(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  katesting::MoveMouse(Item(IDC_CHECK), 5, 5);
  EXPECT_FALSE(IsWindowVisible(tip));
  katesting::PumpFor(600);
  ASSERT_TRUE(IsWindowVisible(tip));
  UpdateWindow(tip);
  EXPECT_EQ(katesting::WindowPixel(tip, 1, 1), GetSysColor(COLOR_INFOBK));
  EXPECT_TRUE(rec.has(WM_NOTIFY, static_cast<int>(ti.uId), static_cast<int>(TTN_SHOW)));
  // A press of the button hides it; the text can come from the parent instead.
  katesting::Click(Item(IDC_CHECK), 5, 5);
  EXPECT_FALSE(IsWindowVisible(tip));
  ti.lpszText = LPSTR_TEXTCALLBACKA;
  SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  SendMessageA(tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
  DestroyWindow(tip);
}

}  // namespace
}  // namespace dialogtest
