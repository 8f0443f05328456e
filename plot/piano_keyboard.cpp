// The piano keyboard that stands under a horizontal logarithmic axis in
// place of numbers: white keys between the lines at their upper edges,
// black keys two thirds high, middle C grey.
#include "label_internal.h"

#include <win32/gdi.h>
#include <win32/gdi_select.h>

#include <algorithm>
#include <cstring>

namespace tqchart {

void DrawPianoKeyboard(GrDesc* graph, HDC hdc, AxisObj* axis) {
  const NoteRecord* notes = NoteTableWithEdges();
  AxisDesc& a = axis->ax;
  const RECT& plot = graph->rcPlot;
  const int top = axis->h.rcObj.bottom;  // under the tick area
  const int bottom = graph->yEL;
  // Edges are compared with the range in single precision.
  const float lo = static_cast<float>(std::min(a.xMin, a.xMax)), hi = static_cast<float>(std::max(a.xMin, a.xMax));
  auto pixel = [&](float f) {
    int lx = 0;
    EngToLogX(graph, &a, f, &lx);
    return lx;
  };

  ScopedSelect pen(hdc, GetStockObject(BLACK_PEN));
  ScopedSelect brush(hdc, GetStockObject(WHITE_BRUSH));
  const NoteRecord& first = notes[0];
  const NoteRecord& last = notes[kNoteCount - 1];
  const int left = lo > first.lower ? plot.left : pixel(first.lower);
  const int right = hi < last.upper ? plot.right : pixel(last.upper);
  Rectangle(hdc, left, top, right, bottom);

  brush.Select(GetStockObject(BLACK_BRUSH));
  const int blackBottom = top + (bottom - top) * 2 / 3;
  for (int i = 0; i < kNoteCount; ++i) {
    const NoteRecord& note = notes[i];
    if (!IsBlackKey(note.name)) {
      if (note.upper < lo || note.upper > hi) continue;
      const int x = pixel(note.upper);
      MoveToEx(hdc, x, top, nullptr);
      LineTo(hdc, x, bottom);
      if (strcmp(note.name, "C4") == 0 && i > 0) {
        // Middle C: the key between the previous line and its own, inside
        // both lines.
        RECT key = {std::max(pixel(notes[i - 1].upper), plot.left) + graph->xPix, top + graph->yPix, x, bottom};
        if (key.right > key.left) FillRect(hdc, &key, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        brush.Select(GetStockObject(BLACK_BRUSH));
      }
    } else if (note.upper >= lo && note.lower <= hi) {
      const int keyLeft = std::max(pixel(note.lower), plot.left);
      const int keyRight = std::min(pixel(note.upper), plot.right);
      if (keyRight > keyLeft) Rectangle(hdc, keyLeft, top, keyRight, blackBottom);
    }
  }
}

}  // namespace tqchart
