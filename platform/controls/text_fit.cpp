// How much room a button's or a static control's own text needs, against the room the control gives it.
#include "controls_internal.h"

#include <algorithm>

using namespace w32c;

namespace {

int WidestWord(HDC dc, const std::string &text) {
  int widest = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\n' && text[i] != '\r') continue;
    if (i > start) {
      SIZE s{0, 0};
      GetTextExtentPoint32(dc, text.c_str() + start, static_cast<int>(i - start), &s);
      widest = std::max(widest, static_cast<int>(s.cx));
    }
    start = i + 1;
  }
  return widest;
}

}  // namespace

BOOL W32GetControlTextFit(HWND control, RECT *room, SIZE *needed) {
  if (!IsWindow(control) || !room || !needed) return FALSE;
  char cls[32] = {};
  GetClassNameA(control, cls, sizeof cls);
  UINT format = 0;
  bool drawsText = EqualNoCase(cls, "Button")   ? ButtonTextLayout(control, room, &format)
                   : EqualNoCase(cls, "Static") ? StaticTextLayout(control, room, &format)
                                                : false;
  if (!drawsText) return FALSE;
  *needed = SIZE{0, 0};
  std::string text = WindowText(control);
  if (text.empty()) return TRUE;
  format &= ~static_cast<UINT>(DT_END_ELLIPSIS);  // the whole text, not what an ellipsis leaves of it
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, FontOf(control));
  RECT r{0, 0, room->right - room->left, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  needed->cx = r.right - r.left;
  // The internal leading above the first line is blank: the glyphs start below it.
  TEXTMETRICA tm{};
  GetTextMetrics(dc, &tm);
  needed->cy = std::max<LONG>(0, r.bottom - r.top - tm.tmInternalLeading);
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
    // Wrapped lines break between words only: a word wider than the room overflows its line.
    std::string words = (format & DT_NOPREFIX) ? text : StripMnemonic(text, nullptr);
    needed->cx = std::max(needed->cx, static_cast<LONG>(WidestWord(dc, words)));
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return TRUE;
}
