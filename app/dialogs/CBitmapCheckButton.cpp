/*
 * Draws a check button from the bitmap that matches its checked and disabled state, falling back
 * to the normal one. When the normal bitmap is absent it draws a bevelled swatch instead, laid out
 * for a button of 20 by 20 pixels.
 */
#include "CBitmapCheckButton.h"

#include <win32/gdi_select.h>

namespace {
void Line3(HDC dc, COLORREF colour, POINT a, POINT b, POINT c) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  ScopedSelect select(dc, pen);
  MoveToEx(dc, a.x, a.y, nullptr);
  LineTo(dc, b.x, b.y);
  LineTo(dc, c.x, c.y);
  select.Restore();
  DeleteObject(pen);
}
}  // namespace

void CBitmapCheckButton::DrawDefaultFace(HDC dc, const RECT& item) {
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &item, face);
  DeleteObject(face);
  constexpr COLORREF kWhite = 0xFFFFFF, kGrey = 0x808080;
  RECT inner;
  if (!m_checked) {
    for (int i = 0; i < 3; ++i) {
      Line3(dc, kWhite, {19 - i, i}, {i, i}, {i, 19 - i});
      Line3(dc, kGrey, {i + 1, 19 - i}, {19 - i, 19 - i}, {19 - i, i});
    }
    // Three rings on each side leave pixels 3 to 16, as FillRect excludes the right and bottom
    // edges.
    inner = RECT{3, 3, 17, 17};
  } else {
    for (int i = 0; i < 3; ++i) Line3(dc, kGrey, {19 - i, i}, {i, i}, {i, 19 - i});
    Line3(dc, kWhite, {1, 19}, {19, 19}, {19, 1});
    Line3(dc, kWhite, {2, 18}, {18, 18}, {18, 2});
    // Only two white rings lie at the right and bottom, so the swatch reaches pixel 17.
    inner = RECT{3, 3, 18, 18};
  }
  HBRUSH swatch = CreateSolidBrush(m_swatch);
  FillRect(dc, &inner, swatch);
  DeleteObject(swatch);
}

void CBitmapCheckButton::DrawItem(LPDRAWITEMSTRUCT item) {
  HDC dc = item->hDC;
  if (!m_normal.GetSafeHandle()) {
    DrawDefaultFace(dc, item->rcItem);
    return;
  }
  bool disabled = (item->itemState & ODS_DISABLED) != 0;
  CBitmap* choice = &m_normal;
  // A missing checked-and-disabled bitmap falls back to m_normal, not to m_checkedBitmap.
  CBitmap* wanted = disabled ? (m_checked ? &m_checkedDisabled : &m_disabled) : (m_checked ? &m_checkedBitmap : nullptr);
  if (wanted && wanted->GetSafeHandle()) choice = wanted;
  MemoryDC memory(dc, static_cast<HBITMAP>(*choice));
  const RECT& r = item->rcItem;
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memory, 0, 0, SRCCOPY);
}
