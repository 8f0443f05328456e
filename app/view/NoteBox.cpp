/*
 * Draws the box, then the marker line, then the name, so the name's opaque background covers the
 * other two where they overlap.
 */
#include "NoteBox.h"

#include <win32/gdi_select.h>

#include <cstring>

void PaintNoteBox(HDC dc, const NoteBox& b, const char* name, COLORREF plot, COLORREF reference) {
  HPEN border = CreatePen(PS_SOLID, b.border, reference);
  HPEN line = CreatePen(PS_SOLID, b.lineWidth, reference);
  HBRUSH fill = CreateSolidBrush(plot);
  {
    // The scopes put the DC's former brush and pens back before the DeleteObject calls below,
    // because GDI does not delete a pen or brush that is still selected.
    ScopedSelect brush(dc, fill);
    {
      ScopedSelect pen(dc, border);
      Rectangle(dc, b.box.left, b.box.top, b.box.right, b.box.bottom);
    }
    ScopedSelect pen(dc, line);
    MoveToEx(dc, b.lineFrom.x, b.lineFrom.y, nullptr);
    LineTo(dc, b.lineTo.x, b.lineTo.y);
  }
  const UINT oldAlign = SetTextAlign(dc, b.align | TA_TOP);
  const COLORREF oldText = SetTextColor(dc, plot);
  const COLORREF oldBack = SetBkColor(dc, reference);
  const int oldMode = SetBkMode(dc, OPAQUE);
  TextOut(dc, b.text.x, b.text.y, name, static_cast<int>(std::strlen(name)));
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  SetTextAlign(dc, oldAlign);
  DeleteObject(border);
  DeleteObject(line);
  DeleteObject(fill);
}
