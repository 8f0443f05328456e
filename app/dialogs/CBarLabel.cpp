/*
 * Draws a caption split into lines at newlines and into coloured segments at tabs. It finds the
 * widest line, fits the font to it, measures again with the final font and then places each line
 * in its own band of equal height. The DC's text colour, background mode and alignment are put
 * back at the end.
 */
#include "CBarLabel.h"

#include <win32/gdi_select.h>

#include <vector>

#include "bar_drawing.h"

namespace {
SIZE Extent(HDC dc, const std::string& s) {
  SIZE e{0, 0};
  GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &e);
  return e;
}

// Returns at least one part and keeps empty ones, so two tabs in a row give an empty segment
// between them.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char ch : text) {
    if (ch == separator)
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  return parts;
}
}  // namespace

CBarLabel::CBarLabel() {
  m_bevelStyle = 1;
  m_margins = RECT{3, 3, 3, 3};
  m_transparent = 1;
}

// The margins enter the height fit of the font, so changing them needs a relayout.
void CBarLabel::SetBevel(BOOL on) {
  m_bevelStyle = on ? 1 : 0;
  int m = on ? 3 : 0;
  m_margins = RECT{m, m, m, m};
  Relayout();
}

void CBarLabel::DrawFace(HDC dc, const RECT& face) {
  if (!m_transparent) {
    HBRUSH b = CreateSolidBrush(m_background);
    FillRect(dc, &face, b);
    DeleteObject(b);
  }
  RECT area = face;
  if (m_bevelStyle != 0) {
    DrawBevel(dc, face, 3, m_bevelDark, m_bevelLight, m_bevelStyle);
    InflateRect(&area, -4, -4);
  }
  int lineCount = m_lines > 0 ? m_lines : 1;
  int lineHeight = (area.bottom - area.top) / lineCount;
  UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  bool disabled = IsDisabled();
  COLORREF oldColour = SetTextColor(dc, CaptionColor());

  std::string caption = WindowText();
  std::vector<std::string> lines = Split(caption, '\n');
  // Surplus lines are dropped and missing ones added empty, so the loops below can index up to
  // lineCount.
  lines.resize(static_cast<size_t>(lineCount));
  ScopedSelect measuring(dc, m_font);
  size_t widest = 0;
  for (size_t i = 1; i < lines.size(); ++i)
    if (Extent(dc, lines[i]).cx > Extent(dc, lines[widest]).cx) widest = i;
  measuring.Restore();  // fitting may replace the font
  FitFontToWidth(dc, area, lines[widest]);
  ScopedSelect font(dc, m_font);
  int widestWidth = Extent(dc, lines[widest]).cx;
  int captionHeight = Extent(dc, caption).cy;
  int mid = (area.left + area.right) / 2;

  for (int i = 0; i < lineCount; ++i) {
    const std::string& line = lines[static_cast<size_t>(i)];
    int height = captionHeight;
    int x = area.left;
    switch (m_alignment) {
      case kLeft: break;
      // The lines share one left edge, set by the widest: with mid 100 and a width of 60 they
      // start at 70.
      case kBlockCentred: x = mid - widestWidth / 2; break;
      case kBlockRight: x = area.right - widestWidth; break;
      // Also takes unknown values; each line is centred by its own width.
      default: {
        SIZE own = Extent(dc, line);
        x = mid - own.cx / 2;
        height = own.cy;
        break;
      }
    }
    int y = area.top + i * lineHeight + lineHeight / 2 - height / 2;
    std::vector<std::string> segments = Split(line, '\t');
    for (size_t k = 0; k < segments.size(); ++k) {
      const std::string& s = segments[k];
      // Segment k + 1 takes segment colour k + 1; segments past the tenth keep the tenth's.
      if (segments.size() > 1)
        SetTextColor(dc, disabled ? m_disabledText : m_segmentColors[k < 10 ? k : 9]);
      ExtTextOut(dc, x, y, ETO_CLIPPED, &area, s.c_str(), static_cast<UINT>(s.size()), nullptr);
      x += Extent(dc, s).cx;
    }
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
}
