/*
 * Scrolls a window's contents by whole pixels, with the window's own scroll bars as the only
 * record of the position. SetScrollSizes converts the contents' size to pixels, and UpdateBars
 * decides from it which bars are needed, sets their ranges and corrects the position. Scroll
 * messages and wheel turns become distances for OnScrollBy, which limits them to the bars' range
 * and moves the contents. AttachWnd must come first, since sizes set without an owner are dropped.
 */
#include "CScrollHelper.h"

#include <win32/controls.h>
#include <win32/gdi.h>

#include <algorithm>
#include <climits>

void CScrollHelper::AttachWnd(CWnd* owner) {
  m_owner = owner;
  if (m_totalDevice.cx <= 0) SetScrollSizes(MM_TEXT, {10, 10});
}

void CScrollHelper::SetScrollSizes(int mapMode, SIZE total, SIZE page, SIZE line) {
  if (!m_owner) return;
  const int previousMode = m_mapMode;
  m_mapMode = mapMode;
  m_totalLogical = total;
  // The screen's device context serves for the conversion, so sizes can be set before the owner
  // has a window.
  HDC dc = ::GetDC(nullptr);
  if (dc) {
    const int savedMode = ::SetMapMode(dc, mapMode);
    POINT points[3] = {{total.cx, total.cy}, {page.cx, page.cy}, {line.cx, line.cy}};
    ::LPtoDP(dc, points, 3);
    ::SetMapMode(dc, savedMode);
    ::ReleaseDC(nullptr, dc);
    // Mapping modes whose y axis points up give negative heights, hence the absolute value.
    m_totalDevice = {points[0].x, std::abs(points[0].y)};
    m_pageDevice = {points[1].x, std::abs(points[1].y)};
    m_lineDevice = {points[2].x, std::abs(points[2].y)};
  } else {
    m_totalDevice = total;
    m_pageDevice = page;
    m_lineDevice = line;
  }
  // A page left at zero becomes a tenth of the total and a line a tenth of the page: 800 pixels
  // give a page of 80 and a line of 8.
  if (m_pageDevice.cx == 0) m_pageDevice.cx = m_totalDevice.cx / 10;
  if (m_pageDevice.cy == 0) m_pageDevice.cy = m_totalDevice.cy / 10;
  if (m_lineDevice.cx == 0) m_lineDevice.cx = m_pageDevice.cx / 10;
  if (m_lineDevice.cy == 0) m_lineDevice.cy = m_pageDevice.cy / 10;
  if (m_owner->m_hWnd) {
    UpdateBars();
    if (mapMode != previousMode) ::RedrawWindow(m_owner->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// The style bits tell whether a bar is shown at present; a direction without its bar does not
// scroll.
bool CScrollHelper::CanScroll(int bar) const {
  const DWORD style = m_owner->GetStyle();
  return (style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

int CScrollHelper::ScrollLimit(int bar) const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  if (!::GetScrollInfo(m_owner->m_hWnd, bar, &info)) return 0;
  // The last position at which the page still ends with the contents: a maximum of 499 and a page
  // of 200 give 499 - 199 = 300. It is never negative, which the clamp in OnScrollBy relies on.
  return std::max(0, info.nMax - std::max(0, static_cast<int>(info.nPage) - 1));
}

BOOL CScrollHelper::OnScroll(UINT code, UINT position, BOOL doScroll) {
  if (!m_owner) return FALSE;
  const POINT now = GetDeviceScrollPosition();
  // Serves both directions, because the horizontal codes have the same values as the vertical
  // ones. The jump to the end returns INT_MAX and leaves it to OnScrollBy to stop at the real
  // limit.
  auto step = [&](UINT part, int current, int line, int page) {
    switch (part) {
      case SB_LINEUP: return current - line;
      case SB_LINEDOWN: return current + line;
      case SB_PAGEUP: return current - page;
      case SB_PAGEDOWN: return current + page;
      case SB_THUMBTRACK: return static_cast<int>(position);
      case SB_TOP: return 0;
      case SB_BOTTOM: return INT_MAX;
      default: return current;
    }
  };
  const int x = step(code & 0xFF, now.x, m_lineDevice.cx, m_pageDevice.cx);
  int y = now.y;
  // A high byte of 8 or more leaves the vertical position alone, so 0xFF01 moves one line to the
  // right only. In the same way 0x01FF moves one line down only, as 0xFF is no horizontal code.
  if ((code & 0xFFFF) < 0x0800) {
    const UINT vertical = (code >> 8) & 0xFF;
    if (vertical != SB_THUMBPOSITION) y = step(vertical, now.y, m_lineDevice.cy, m_pageDevice.cy);
  }
  // Distances in 64 bits: a jump to the end must not overflow.
  const long long dx = static_cast<long long>(x) - now.x;
  const long long dy = static_cast<long long>(y) - now.y;
  const SIZE distance = {static_cast<LONG>(std::clamp<long long>(dx, INT_MIN, INT_MAX)),
                         static_cast<LONG>(std::clamp<long long>(dy, INT_MIN, INT_MAX))};
  const BOOL moved = OnScrollBy(distance, doScroll);
  if (moved && doScroll) m_owner->UpdateWindow();
  return moved;
}

BOOL CScrollHelper::OnWheel(int delta) {
  if (!m_owner) return FALSE;
  // One notch of 120 is three lines. With a line of 8 and a page of 80 it moves 24 pixels, while a
  // turn of 480 asks for 96 and is cut to 80.
  const long long lines = 3LL * delta / WHEEL_DELTA;
  const long long page = m_pageDevice.cy;
  const int up = static_cast<int>(std::clamp<long long>(lines * m_lineDevice.cy, -page, page));
  // Turning away from the user shows earlier contents, so the position falls by up.
  if (up == 0 || !OnScrollBy({0, -up}, TRUE)) return FALSE;
  m_owner->UpdateWindow();
  return TRUE;
}

// With doScroll FALSE it only tells whether the distance would move anything.
BOOL CScrollHelper::OnScrollBy(SIZE distance, BOOL doScroll) {
  if (!m_owner) return FALSE;
  if (!CanScroll(SB_VERT)) distance.cy = 0;
  if (!CanScroll(SB_HORZ)) distance.cx = 0;
  const POINT old = GetDeviceScrollPosition();
  auto moveTo = [&](int from, LONG by, int bar) {
    const long long wanted = static_cast<long long>(from) + by;
    return static_cast<int>(std::clamp<long long>(wanted, 0, ScrollLimit(bar)));
  };
  const int x = moveTo(old.x, distance.cx, SB_HORZ);
  const int y = moveTo(old.y, distance.cy, SB_VERT);
  if (x == old.x && y == old.y) return FALSE;
  if (!doScroll) return TRUE;
  // The contents move against the position: going from 0 to 24 shifts them up by 24 pixels.
  if (x != old.x) m_owner->SetScrollPos(SB_HORZ, x);
  if (y != old.y) m_owner->SetScrollPos(SB_VERT, y);
  ::ScrollWindow(m_owner->m_hWnd, old.x - x, old.y - y, nullptr, nullptr);
  return TRUE;
}

void CScrollHelper::GetScrollBarSizes(SIZE* size) const {
  *size = {0, 0};
  if (!m_owner) return;
  const bool border = (m_owner->GetStyle() & WS_BORDER) != 0;
  size->cx = ::GetSystemMetrics(SM_CXVSCROLL) + (border ? 0 : 1);
  size->cy = ::GetSystemMetrics(SM_CYHSCROLL) + (border ? 0 : 1);
}

BOOL CScrollHelper::GetTrueClientSize(SIZE* client, SIZE* barSizes) const {
  RECT r{};
  m_owner->GetClientRect(&r);
  client->cx = r.right - r.left;
  client->cy = r.bottom - r.top;
  GetScrollBarSizes(barSizes);
  // The client rectangle leaves out bars that are shown, so their size is added back. The result
  // is then the same whichever bars are up, and UpdateBars can decide afresh.
  if (CanScroll(SB_VERT)) client->cx += barSizes->cx;
  if (CanScroll(SB_HORZ)) client->cy += barSizes->cy;
  return client->cx > barSizes->cx && client->cy > barSizes->cy;
}

// Each bar takes room from the other direction, so one can make the other necessary. Contents of
// 400 x 300 in a client area of 410 x 290 with bars of 18 need the vertical bar; that leaves 392
// of width, so the horizontal bar is needed too, and the ranges become 8 and 28.
void CScrollHelper::GetScrollBarState(SIZE client, SIZE* needs, SIZE* range, POINT* position, BOOL insideClient) const {
  SIZE bars;
  GetScrollBarSizes(&bars);
  *range = {m_totalDevice.cx - client.cx, m_totalDevice.cy - client.cy};
  *position = GetDeviceScrollPosition();
  needs->cx = range->cx > 0;
  if (!needs->cx) {
    position->x = 0;
  } else if (insideClient) {
    range->cy += bars.cy;
  }
  needs->cy = range->cy > 0;
  if (!needs->cy) {
    position->y = 0;
  } else if (insideClient) {
    range->cx += bars.cx;
    if (!needs->cx && range->cx > 0) {
      needs->cx = TRUE;
      range->cy += bars.cy;
    }
  }
  // After the window has grown, the old position may lie past the new range and is pulled back to
  // its end.
  if (range->cx > 0 && position->x >= range->cx) position->x = range->cx;
  if (range->cy > 0 && position->y >= range->cy) position->y = range->cy;
}

POINT CScrollHelper::GetDeviceScrollPosition() const {
  if (!m_owner || !m_owner->m_hWnd) return {0, 0};
  return {m_owner->GetScrollPos(SB_HORZ), m_owner->GetScrollPos(SB_VERT)};
}

void CScrollHelper::ScrollToDevicePosition(POINT position) {
  if (!m_owner || !m_owner->m_hWnd) return;
  const POINT old = GetDeviceScrollPosition();
  m_owner->SetScrollPos(SB_HORZ, position.x);
  m_owner->SetScrollPos(SB_VERT, position.y);
  // The bars keep the position within their range: the contents follow the bars.
  const POINT now = GetDeviceScrollPosition();
  if (now.x != old.x || now.y != old.y) ::ScrollWindow(m_owner->m_hWnd, old.x - now.x, old.y - now.y, nullptr, nullptr);
}

void CScrollHelper::GetScrollPosition(int* x, int* y) const {
  if (!m_owner) return;
  const POINT p = GetDeviceScrollPosition();
  *x = p.x;
  *y = p.y;
}

void CScrollHelper::UpdateBars() {
  // Showing or hiding a bar resizes the client area, which can lead back here through the owner's
  // size handling; m_updating stops that second entry.
  if (!m_owner || !m_owner->m_hWnd || m_updating) return;
  m_updating = true;
  SIZE client, bars;
  if (GetTrueClientSize(&client, &bars)) {
    SIZE needs, range;
    POINT position;
    GetScrollBarState(client, &needs, &range, &position, TRUE);
    if (needs.cx) client.cy -= bars.cy;
    if (needs.cy) client.cx -= bars.cx;
    m_owner->ShowScrollBar(SB_HORZ, needs.cx);
    m_owner->ShowScrollBar(SB_VERT, needs.cy);
    // A shown bar ranges over the whole contents with the visible part as its page.
    auto rangeBar = [&](int bar, bool need, int total, int extent) {
      if (!need) return;
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_PAGE | SIF_RANGE;
      info.nMin = 0;
      // Positions count from 0, so the last one is total - 1. A total of 400 with 392 visible lets
      // the bar go up to 8, the same range that GetScrollBarState found.
      info.nMax = total - 1;
      info.nPage = static_cast<UINT>(std::max(0, extent));
      ::SetScrollInfo(m_owner->m_hWnd, bar, &info, TRUE);
    };
    rangeBar(SB_HORZ, needs.cx, m_totalDevice.cx, client.cx);
    rangeBar(SB_VERT, needs.cy, m_totalDevice.cy, client.cy);
    // Comes after the ranges are set, because a bar limits a new position to the range it has at
    // that moment.
    ScrollToDevicePosition(position);
  } else {
    RECT r{};
    m_owner->GetClientRect(&r);
    // A window too small to hold the bars loses both; an empty client area leaves them as they
    // are.
    if (r.right > r.left && r.bottom > r.top) {
      m_owner->ShowScrollBar(SB_HORZ, FALSE);
      m_owner->ShowScrollBar(SB_VERT, FALSE);
    }
  }
  m_updating = false;
}
