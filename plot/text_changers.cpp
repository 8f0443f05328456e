// Changing and reading the string, colours and font of text objects, and the
// colours and font of axis-label objects.
#include "text_style.h"

#include <win32/gdi.h>

#include <cstring>

using namespace tqchart;

namespace {

// Changes and reads the string, colours and font of objects that already exist, looked up by id in
// the graph's table. A failed lookup yields a null record or style, which the callers turn into a
// 0 or null result. String and colour changes write into the record and leave the screen alone;
// DrawTextObject picks them up the next time it draws a text. WGChangeFont goes further and
// measures the text again, and WGChangeFontSize applies it to the objects of one size.
TextObj* TextFor(GrDesc* graph, WORD id) { return AsText(ObjectFor(graph, id, {TQOBJ_TEXT})); }

// The style of a text or label object; error 56 or 29 otherwise.
TextStyle* StyleFor(GrDesc* graph, WORD id) {
  return ObjectTextStyle(ObjectFor(graph, id, {TQOBJ_TEXT, TQOBJ_LABELS}));
}

}  // namespace

int WGChangeString(GrDesc* graph, WORD id, const char* text, int) {
  TextObj* t = TextFor(graph, id);
  if (!t) return 0;
  if (!text) {
    ErrHdlr(TQERR_BAD_ARGUMENT, 2, "WGChangeString");
    return 0;
  }
  // strncpy adds no terminator when text has kMaxText (120) or more characters, so the zeroed
  // 121st byte is what ends the string.
  memset(t->szText, 0, sizeof t->szText);
  strncpy(t->szText, text, kMaxText);
  return 1;
}

// Returns the object's own buffer, not a copy, so a later WGChangeString shows through the
// pointer.
char* WGGetString(GrDesc* graph, WORD id, int) {
  TextObj* t = TextFor(graph, id);
  return t ? t->szText : nullptr;
}

int WGChangeTextColor(GrDesc* graph, WORD id, COLORREF colour) {
  TextStyle* style = StyleFor(graph, id);
  if (!style) return 0;
  style->crText = colour;
  return 1;
}

COLORREF WGGetTextColor(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->crText : 0;
}

// An object of another type has no text style to write into: it is refused
// (error 29) rather than overwritten.
int WGSetTextBkgd(GrDesc* graph, WORD id, COLORREF colour, int mode) {
  if (!graph || !GetObjDesc(graph, id, nullptr)) return 0;
  TextStyle* style = StyleFor(graph, id);
  if (!style) return 0;
  style->crBk = colour;
  style->wBkMode = static_cast<uint16_t>(mode);
  return 1;
}

int WGChangeFont(GrDesc* graph, HDC hdc, WORD id, const char* faceName, int size, int angle, int weight,
                 BOOL italic, BOOL underline, BOOL redraw) {
  ObjDesc* obj = ObjectFor(graph, id, {TQOBJ_TEXT, TQOBJ_LABELS});
  TextStyle* style = ObjectTextStyle(obj);
  if (!style) return 0;
  TextObj* text = AsText(obj);
  if (text) text->wAngle = static_cast<int16_t>(angle);
  // The old area has to be invalidated before TextExtent replaces the object's rectangle.
  if (redraw) InvalidateObject(graph, obj);
  if (size != style->wPoints) {
    style->wPoints = static_cast<int16_t>(size);
    style->wSize = static_cast<uint16_t>(size);
  }
  style->lf.lfWeight = weight;
  style->lf.lfItalic = italic ? 1 : 0;
  style->lf.lfUnderline = underline ? 1 : 0;
  style->lf.lfEscapement = angle;
  // A null name keeps the present face. A name missing from the font table falls back to the swiss
  // family, whose lookup returns 0 or more, so wFace never receives -1.
  if (faceName) {
    int index = SetFaceByName(&style->lf, faceName);
    if (index < 0) {
      style->lf.lfPitchAndFamily = FF_SWISS;
      index = SetFaceByFamily(&style->lf);
    }
    style->wFace = static_cast<uint16_t>(index);
  }
  HDC dc = hdc ? hdc : GetMappedDC(graph);
  if (dc) {
    // SelectTextStyle converts points under this mapping, and TextExtent measures the font it
    // selects, so the order of these calls matters.
    MapGraph(graph, dc);
    SelectTextStyle(graph, dc, style, graph->rgbGraphBack, TRANSPARENT);
    if (text) TextExtent(graph, dc, text);
    CleanGDI(dc);
    if (!hdc) ReleaseMappedDC(graph, dc);
  }
  // The new extent may reach beyond the old one.
  if (redraw) InvalidateObject(graph, obj);
  return 1;
}

int WGChangeFontSize(GrDesc* graph, HDC hdc, int oldSize, int newSize) {
  if (!graph || !graph->hObjTable) return 0;
  for (int i = 0; i < graph->nObjCap; ++i) {
    ObjDesc* obj = ObjectTable(graph)[i];
    TextStyle* style = ObjectTextStyle(obj);
    // Empty slots and other types give a null style. Matching goes by wSize; ids are the slot
    // index plus 1, so slot 4 is object 5.
    if (!style || style->wSize != oldSize) continue;
    TextObj* text = AsText(obj);
    // Passing the present angle back keeps WGChangeFont from turning the object.
    int angle = text ? text->wAngle : style->lf.lfEscapement;
    WGChangeFont(graph, hdc, static_cast<WORD>(i + 1), nullptr, newSize, angle, style->lf.lfWeight,
                 style->lf.lfItalic, style->lf.lfUnderline, FALSE);
  }
  MarkTextsForRecalc(graph);
  return 1;
}

char* WGGetFontName(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->lf.lfFaceName : nullptr;
}

int WGGetFontSize(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->wPoints : 0;
}

int WGGetFontWeight(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->lf.lfWeight : 0;
}

int WGGetFontItal(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->lf.lfItalic : 0;
}

int WGGetFontUnder(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->lf.lfUnderline : 0;
}

int WGGetFontEsc(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->lf.lfEscapement : 0;
}

int WGGetFontOrient(GrDesc* graph, WORD id) {
  TextStyle* style = StyleFor(graph, id);
  return style ? style->lf.lfOrientation : 0;
}
