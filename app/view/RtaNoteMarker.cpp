/*
 * Finds the note nearest to a graph's free cursor and paints its name in a box at the plot's
 * bottom edge, with a tick at the note's own frequency. The conditions come first, then the
 * frequency is turned into a logical x, and after that the surface is mapped, the font made, the
 * text measured and the box placed. The result is the box's top, or nothing when no box was
 * painted.
 */
#include "RtaNoteMarker.h"

#include <KaAppServices.h>
#include <note_table.h>
#include <tqchart.h>
#include <win32/gdi_select.h>

#include <cstdio>
#include <cstring>

#include "Graphs.h"
#include "NoteBox.h"
#include "ViewColors.h"
#include "ViewState.h"

namespace {

// The name is written in the font of the graph's headline, sized for the graph's logical units.
HFONT HeadlineFont(Graphs* g, HDC dc, int py) {
  GrDesc* desc = g->Desc();
  const WORD id = g->Readout(0);
  const char* face = id ? WGGetFontName(desc, id) : nullptr;
  const int points = id ? WGGetFontSize(desc, id) : 0;
  if (!face || points <= 0) return nullptr;
  LOGFONT font{};
  // A negative height asks GDI for the character height without leading. 12 points at 96 dpi are
  // 16 pixels; with py = 10 logical units per pixel that gives -160.
  font.lfHeight = -(points * GetDeviceCaps(dc, LOGPIXELSY) / 72) * py;
  font.lfWeight = WGGetFontWeight(desc, id);
  std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", face);
  return CreateFontIndirect(&font);
}

}  // namespace

std::optional<LONG> DrawRtaNoteMarker(Graphs* g, HDC dc, KaAppServices& app) {
  if (ViewState().freeText.empty() || !app.m_bPiano || app.m_bImpulse || app.ShowsSpectrograph() ||
      app.ShowsSplHistory())
    return std::nullopt;
  GrDesc* desc = g ? g->Desc() : nullptr;
  if (!desc || g->FreeX() == TQ_NO_DATA) return std::nullopt;
  const NoteEntry* note = findNearestNote(static_cast<float>(g->FreeX()));
  const RECT& plot = desc->rcPlot;
  int x = 0, unused = 0;
  // A note exactly on the plot's left or right edge counts as outside and gets no box.
  if (!note || !EngToLog(desc, g->XAxis(), 0, note->frequency, 0, &x, &unused) || x <= plot.left || x >= plot.right)
    return std::nullopt;

  MapGraph(desc, dc);
  int px = 1, py = 1;
  GetAbsPix(desc, &px, &py);
  HFONT font = HeadlineFont(g, dc, py);
  std::optional<LONG> top;
  {
    // This block ends before DeleteObject, because a font must not be deleted while it is selected
    // into a device context.
    ScopedSelect selectedFont(dc, font);
    SIZE text{};
    GetTextExtentPoint32(dc, note->name, static_cast<int>(std::strlen(note->name)), &text);
    const int w = text.cx + 4 * px, h = text.cy + 4 * py;
    NoteBox b{};
    b.box.top = plot.bottom - h / 8 - h;
    b.box.bottom = plot.bottom + py;
    b.box.left = x - w / 2;
    b.box.right = b.box.left + w;
    b.text = {x, b.box.top + 2 * py};
    b.align = TA_CENTER;
    // Near an edge the box and its text move inside the plot, but the tick keeps x and still marks
    // the note's frequency.
    if (b.box.right > plot.right) {
      b.box.right = plot.right;
      b.box.left = plot.right - w;
      b.text.x = plot.right - px;
      b.align = TA_RIGHT;
    } else if (b.box.left < plot.left) {
      b.box.left = plot.left;
      b.box.right = plot.left + w;
      b.text.x = plot.left + 2 * px;
      b.align = TA_LEFT;
    }
    b.lineFrom = {x, plot.bottom};
    b.lineTo = {x, plot.bottom - h / 8 - py};
    b.border = px;
    b.lineWidth = 3 * px;
    PaintNoteBox(dc, b, note->name, ColorOf(g->Colors(), kColorPlot), app.GetActiveRefColor());
    top = b.box.top;
  }
  if (font) DeleteObject(font);
  return top;
}
