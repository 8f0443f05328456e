/*
 * Fills a trough, bevels its edge and shades a bar across it whose width follows the stored
 * percentage.
 */
#include "CBarLevel.h"

#include "bar_drawing.h"

CBarLevel::CBarLevel() {
  m_bevelWidth = 3;
  m_bevelStyle = 1;
}

void CBarLevel::SetLevel(int percent) {
  m_level = percent;
  if (m_hWnd) Invalidate(TRUE);
}

void CBarLevel::DrawFace(HDC dc, const RECT& face) {
  HBRUSH trough = CreateSolidBrush(m_background);
  FillRect(dc, &face, trough);
  DeleteObject(trough);
  RECT bar = face;
  if (m_bevelStyle != 0) {
    DrawBevel(dc, face, m_bevelWidth, m_bevelDark, m_bevelLight, m_bevelStyle);
    InflateRect(&bar, -(m_bevelWidth + 1), -(m_bevelWidth + 1));
  }
  // With a 206-pixel face and a bevel of 3 the inset is 4 on each side, leaving 198 pixels; level
  // 50 makes the bar 99 wide.
  bar.right = bar.left + static_cast<int>((bar.right - bar.left) * m_level * 0.01);
  ShadeRect(dc, bar, m_shadeTop, m_shadeBottom);
  if (m_barBevelStyle != 0) DrawBevel(dc, bar, m_bevelWidth, m_bevelDark, m_bevelLight, m_barBevelStyle);
}
