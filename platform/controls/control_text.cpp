// How a button or a static control draws its own text in the room it gives it.
#include "controls_internal.h"

namespace w32c {

void DrawControlText(HDC dc, HFONT font, const std::string &text, RECT r, UINT format, COLORREF colour) {
  if (!(format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) {
    // DrawText places a single line only: the control centres (or lowers) its lines in the room itself.
    HGDIOBJ of = SelectObject(dc, font ? font : DefaultFont());
    RECT lines{r.left, 0, r.right, 0};
    UINT wrap = format & ~static_cast<UINT>(DT_VCENTER | DT_BOTTOM);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &lines, wrap | DT_CALCRECT);
    SelectObject(dc, of);
    int spare = (r.bottom - r.top) - (lines.bottom - lines.top);
    r.top += (format & DT_BOTTOM) ? spare : spare / 2;
    r.bottom = r.top + (lines.bottom - lines.top);
    format = wrap;
  }
  DrawTextIn(dc, font, text, r, format, colour);
}

}  // namespace w32c
