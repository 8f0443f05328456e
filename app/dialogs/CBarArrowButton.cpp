/*
 * Paints a bevelled button face with an arrow built from shrinking lines, and repeats the button's
 * command while the left mouse button is down. The press starts a timer, its ticks post the
 * command to the parent, and the release stops it. Both mouse handlers end in Default(), so the
 * normal button handling still runs.
 */
#include "CBarArrowButton.h"

#include "bar_drawing.h"
#include <tqchart.h>
#include <win32/gdi_select.h>

BEGIN_MESSAGE_MAP(CBarArrowButton, CBarButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CBarArrowButton::CBarArrowButton() { m_bevelStyle = 2; }

void CBarArrowButton::DrawFace(HDC dc, const RECT& face) {
  bool pressed = m_hWnd && (GetState() & BST_PUSHED);
  DrawBevel(dc, face, 2, m_bevelDark, m_bevelLight, pressed ? 1 : 2);
  RECT r = face;
  InflateRect(&r, -2, -2);
  ShadeRect(dc, r, m_shadeTop, m_shadeBottom);
  InflateRect(&r, -2, -2);
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;

  bool vertical = m_style == kUp || m_style == kDown;
  int base = vertical ? r.right - r.left : r.bottom - r.top;
  int depth = vertical ? r.bottom - r.top : r.right - r.left;
  // Each row is 2 shorter than the one before: a base of 9 gives 5 rows of 9, 7, 5, 3 and 1. Where
  // only 3 rows fit, the base drops to 5 so the arrow still ends in a point.
  int rows = (base + 1) / 2;
  if (rows > depth) {
    base -= 2 * (rows - depth);
    rows = depth;
  }
  int x = 0, y = 0, dx = 0, dy = 0;
  switch (m_style) {
    case kUp: x = cx - base / 2; y = cy + rows / 2 - 1; dx = 1; dy = -1; break;
    case kDown: x = cx - base / 2; y = cy - rows / 2; dx = 1; dy = 1; break;
    case kLeft: x = cx + rows / 2 - 1; y = cy - base / 2; dx = -1; dy = 1; break;
    default: x = cx - rows / 2; y = cy - base / 2; dx = 1; dy = 1; break;
  }
  if (pressed) {
    ++x;
    ++y;
  }

  COLORREF baseColour = 0x808080, tipColour = 0x808080;
  if (!IsPaletteDisplay(dc)) {
    BYTE h, l, s;
    ::RGBtoHLS(m_shadeTop, &h, &l, &s);
    baseColour = l > 120 ? 0x808080 : 0xC0C0C0;
    tipColour = l > 120 ? 0x3F3F3F : 0x808080;
  }
  BYTE hb, lb, sb, lt;
  ::RGBtoHLS(baseColour, &hb, &lb, &sb);
  ::RGBtoHLS(tipColour, nullptr, &lt, nullptr);
  // The bytes promote to int, so the step may be negative: from 120 to 60 over 5 rows it is -12.
  float lightness = lb, step = rows > 0 ? (lt - lb) / static_cast<float>(rows) : 0.0f;

  for (int i = 0; i < rows && base > 0; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 1, ::HLStoRGB(hb, static_cast<WORD>(static_cast<int>(lightness)), sb));
    ScopedSelect select(dc, pen);
    MoveToEx(dc, x, y, nullptr);
    if (vertical)
      LineTo(dc, x + base, y);
    else
      LineTo(dc, x, y + base);
    // The pen must be out of the DC before it is deleted.
    select.Restore();
    DeleteObject(pen);
    x += dx;
    y += dy;
    base -= 2;
    lightness += step;
  }
}

void CBarArrowButton::OnLButtonDown(UINT, CPoint) {
  if (m_repeatTimer) KillTimer(m_repeatTimer);
  m_repeatTimer = SetTimer(kRepeatTimer, kRepeatMs, nullptr);
  Default();
}

void CBarArrowButton::OnLButtonUp(UINT, CPoint) {
  if (m_repeatTimer) KillTimer(m_repeatTimer);
  m_repeatTimer = 0;
  Default();
}

void CBarArrowButton::OnTimer(UINT) {
  HWND parent = ::GetParent(m_hWnd);
  // A zero high word is BN_CLICKED, so the parent sees an ordinary click.
  if (parent)
    ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}
