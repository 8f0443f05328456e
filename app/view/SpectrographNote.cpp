// The spectrograph's note marker: with the piano option on, the musical note
// nearest to the free cursor's frequency is boxed at the left edge of the
// plot, at the note's height. The box goes onto the window only: the stored
// image keeps the plain columns.
#include <KaAppServices.h>
#include <note_table.h>
#include <tqchart.h>
#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <algorithm>
#include <cstring>

#include "Graphs.h"
#include "HistoryDisplays.h"
#include "KaView.h"
#include "ViewColors.h"
#include "ViewState.h"

namespace {

KaAppServices* App() { return KaApp(); }

// The strip at the plot's left edge that carries the box is this text's width.
constexpr char kStripText[] = "55555555";

}  // namespace

bool CKaView::drawSpectroNote(HDC windowDC, HDC imageDC, Graphs* g) {
  KaAppServices* app = App();
  const RECT& r = history.spectro.rect;
  if (ViewState().freeText.empty() || !app->m_bPiano || !g || !g->Desc() || g->FreeY() == TQ_NO_DATA) return false;
  const NoteEntry* note = findNearestNote(static_cast<float>(g->FreeY()));
  POINT at{};
  if (!note || !WGEngToPixel(g->Desc(), g->XAxis(), g->FreeX(), g->YAxis(), note->frequency, &at)) return false;
  const int y = at.y;
  if (y < r.top || y > r.bottom) return false;

  const int nameLength = static_cast<int>(std::strlen(note->name));
  SIZE name{}, digits{};
  GetTextExtentPoint32(imageDC, note->name, nameLength, &name);
  GetTextExtentPoint32(imageDC, kStripText, static_cast<int>(sizeof kStripText - 1), &digits);
  const int w = name.cx + 4, h = name.cy + 4;
  int top = y - h / 2;
  if (top < r.top)
    top = r.top;
  else if (top + h > r.bottom)
    top = r.bottom - h;
  const int boxRight = r.left + h / 4 + w;
  // The strip is widened when a long name would not fit into it.
  const int strip = std::min<int>(r.right - r.left + 1, std::max<int>(digits.cx, boxRight - r.left + 1));
  const int height = r.bottom - r.top + 1;

  HBITMAP scratch = CreateCompatibleBitmap(windowDC, r.left + strip, r.bottom + 2);
  const COLORREF plot = ColorOf(g->Colors(), kColorPlot);
  const COLORREF reference = app->GetActiveRefColor();
  HPEN border = CreatePen(PS_SOLID, 1, reference);
  HBRUSH fill = CreateSolidBrush(plot);
  HPEN line = CreatePen(PS_SOLID, 3, reference);
  {
    MemoryDC scratchDC(windowDC, scratch);
    BitBlt(scratchDC, r.left, r.top, strip, height, imageDC, r.left, r.top, SRCCOPY);
    ScopedSelect pen(scratchDC, border);
    ScopedSelect brush(scratchDC, fill);
    Rectangle(scratchDC, r.left, top, boxRight, top + h + 1);
    pen.Select(line);
    MoveToEx(scratchDC, r.left, y, nullptr);
    LineTo(scratchDC, r.left + h / 4 + 1, y);
    ScopedSelect font(scratchDC, GetCurrentObject(imageDC, OBJ_FONT));
    SetTextColor(scratchDC, plot);
    SetBkColor(scratchDC, reference);
    SetBkMode(scratchDC, OPAQUE);
    TextOut(scratchDC, r.left + h / 4, top + 2, note->name, nameLength);

    // The image right of the strip, then the marked strip.
    BitBlt(windowDC, r.left + strip, r.top, (r.right - r.left + 1) - strip, height, imageDC, r.left + strip, r.top,
           SRCCOPY);
    BitBlt(windowDC, r.left, r.top, strip, height, scratchDC, r.left, r.top, SRCCOPY);
  }
  DeleteObject(border);
  DeleteObject(line);
  DeleteObject(fill);
  DeleteObject(scratch);
  return true;
}
