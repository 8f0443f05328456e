/*
 * Draws a shaded button whose bevel sinks while the mouse holds it or while it is lit, with the
 * caption centred inside the bevel.
 */
#include "CBarPushButton.h"

#include <win32/gdi_select.h>

#include "bar_drawing.h"

CBarPushButton::CBarPushButton() {
  m_bevelWidth = 2;
  m_margins = RECT{2, 2, 2, 2};
  m_textColor = 0xFFFFFF;
  m_background = 0x000000;
}

// The margins follow the bevel because the font height is fitted to the space between them, hence
// the relayout.
void CBarPushButton::SetBevelWidth(int width) {
  m_bevelWidth = width;
  m_margins = RECT{width, width, width, width};
  Relayout();
}

void CBarPushButton::DrawFace(HDC dc, const RECT& face) {
  // m_noPressFeedback hides the held state only; a lit button still looks pressed.
  bool held = m_hWnd && (GetState() & BST_PUSHED) && !m_noPressFeedback;
  bool pressed = held || m_on;
  DrawBevel(dc, face, m_bevelWidth, m_bevelDark, m_bevelLight, pressed ? 1 : 2);
  RECT inner = face;
  InflateRect(&inner, -m_bevelWidth, -m_bevelWidth);
  ShadeRect(dc, inner, m_shadeTop, m_shadeBottom);
  std::string caption = WindowText();
  FitFontToWidth(dc, inner, caption);
  ScopedSelect font(dc, m_font);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, CaptionColor());
  DrawText(dc, caption.c_str(), static_cast<int>(caption.size()), &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}
