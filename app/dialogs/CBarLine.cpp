/*
 * Draws a separator at the top of the control; the pixels below it keep the background copied from
 * the screen.
 */
#include "CBarLine.h"

#include "bar_drawing.h"

CBarLine::CBarLine() {
  m_bevelWidth = 2;
  m_textColor = 0xFFFFFF;
  m_background = 0x000000;
}

void CBarLine::SetWidth(int width) {
  m_bevelWidth = width;
  // Erases as well, since a thinner line must uncover the background.
  if (m_hWnd) Invalidate(TRUE);
}

void CBarLine::DrawFace(HDC dc, const RECT& face) {
  RECT line = face;
  line.bottom = line.top + 2 * m_bevelWidth;
  DrawBevel(dc, line, m_bevelWidth, m_bevelDark, m_bevelLight, m_on ? 1 : 2);
}
