/*
 * Draws a bevelled, shaded button with a coloured lamp and a centred caption. The side given to
 * SetStyle fixes the margins used to fit the font height, while LampRect places the lamp at draw
 * time. The lamp's bevel and highlight tones are derived from its own colour, so they follow the
 * lit state.
 */
#include "CBarLampButton.h"

#include "bar_drawing.h"
#include <tqchart.h>
#include <win32/gdi_select.h>


namespace {
// Lamp tones outside the HLS scale are held at its ends.
WORD Clamp(int v) { return static_cast<WORD>(v < 0 ? 0 : (v > 240 ? 240 : v)); }
}  // namespace

CBarLampButton::CBarLampButton() {
  m_bevelStyle = 2;
  m_margins = RECT{2, 2, 2, 2};
  m_textColor = 0xFFFFFF;
  m_background = 0x000000;
}

void CBarLampButton::SetStyle(int side) {
  m_style = side;
  m_lines = 1;
  switch (side) {
    // The lamp takes inner rows 3 to 8 and the caption starts at inner row 10; the 2-pixel bevel
    // makes that 12.
    case kTop: m_margins = RECT{2, 12, 2, 2}; break;
    case kBottom: m_margins = RECT{2, 2, 2, 12}; break;
    case kLeft: m_margins = RECT{12, 2, 2, 2}; break;
    case kRight: m_margins = RECT{2, 2, 12, 2}; break;
    default: break;
  }
  Relayout();
}

RECT CBarLampButton::LampRect(const RECT& in) const {
  // Lamps at the left or right are square, 3 pixels in from the edges: an inner height of 26 gives
  // 20 by 20.
  int side = static_cast<int>(in.bottom - in.top - 6);
  switch (m_style) {
    case kBottom: return RECT{in.left + 3, in.bottom - 9, in.right - 3, in.bottom - 3};
    case kLeft: return RECT{in.left + 3, in.top + 3, in.left + 3 + side, in.bottom - 3};
    case kRight: return RECT{in.right - 3 - side, in.top + 3, in.right - 3, in.bottom - 3};
    default: return RECT{in.left + 3, in.top + 3, in.right - 3, in.top + 9};
  }
}

void CBarLampButton::DrawFace(HDC dc, const RECT& face) {
  DrawBevel(dc, face, 2, m_bevelDark, m_bevelLight, m_bevelStyle);
  RECT inner = face;
  InflateRect(&inner, -2, -2);
  ShadeRect(dc, inner, m_shadeTop, m_shadeBottom);

  RECT lamp = LampRect(inner);
  RECT caption = inner;
  if (m_style == kTop) caption.top = inner.top + 10;
  if (m_style == kBottom) caption.bottom = inner.bottom - 10;
  if (m_style == kLeft) caption.left = lamp.right + 1;

  COLORREF c = m_on ? m_lampOn : m_lampOff;
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &lamp, brush);
  DeleteObject(brush);
  BYTE h, l, s;
  RGBtoHLS(c, &h, &l, &s);
  // Dark lamps are lifted less: l = 60 gives 80 and 100, l = 120 gives 160 and 180. Clamp holds
  // sums past 240, such as 230 + 40.
  int l1 = l < 100 ? l + 20 : l + 40, l2 = l < 100 ? l + 40 : l + 60;
  bool lowColour = IsPaletteDisplay(dc);
  DrawBevel(dc, lamp, lowColour ? 1 : 2, HLStoRGB(h, Clamp(l - 20), s), HLStoRGB(h, Clamp(l1), s), 1);
  if (!lowColour) {
    HPEN pen = CreatePen(PS_SOLID, 1, HLStoRGB(h, Clamp(l2), s));
    ScopedSelect select(dc, pen);
    MoveToEx(dc, lamp.left + 2, lamp.top + 3, nullptr);
    // LineTo leaves out its end point, so this draws a single pixel.
    LineTo(dc, lamp.left + 3, lamp.top + 3);
    select.Restore();
    DeleteObject(pen);
  }

  std::string text = WindowText();
  // This may replace m_font, so it has to run before the font is selected.
  FitFontToWidth(dc, caption, text);
  ScopedSelect font(dc, m_font);
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_TOP);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = SetTextColor(dc, CaptionColor());
  ExtTextOut(dc, (caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2 - extent.cy / 2, ETO_CLIPPED,
             &caption, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
}
