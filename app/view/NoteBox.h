// A musical note's name boxed on a plot: the box filled in the plot colour
// with a thin border, the marker line in the active reference's colour, and
// the name in the plot colour on the reference colour. The callers place it
// (the RTA at the bottom of the plot, the spectrograph at its left edge).
#pragma once

#include <win32/gdi.h>

struct NoteBox {
  RECT box;          // the rectangle, right and bottom exclusive
  POINT lineFrom;    // the marker line
  POINT lineTo;
  POINT text;        // where the name goes, aligned by align (TA_LEFT, TA_CENTER or TA_RIGHT, at its top)
  UINT align;
  int border;        // the box's border width and the line's width, in the DC's logical units
  int lineWidth;
};

// Paints box into dc with the DC's font; everything selected is selected back afterwards.
void PaintNoteBox(HDC dc, const NoteBox& box, const char* name, COLORREF plot, COLORREF reference);
