// Text styles: the default text of the top descriptor, making and selecting a
// style's font, and measuring text in the default style.
#include "text_style.h"

#include <win32/gdi.h>

#include <cstring>

namespace tqchart {

// Keeps the default text style in g_top->ct and turns styles into fonts selected in a device
// context. WGSetTextParams and WGSetTextByName write the default, and CopyDefaultTextStyle hands
// new objects their own copy, so a later change of the default leaves them as they are.
// SelectTextStyle derives the font height from wPoints under the mapping of the DC and passes the
// result to ConfigureText, so the mapping must be set first.
TextStyle* ObjectTextStyle(ObjDesc* obj) {
  if (!obj || (obj->wType != TQOBJ_TEXT && obj->wType != TQOBJ_LABELS)) return nullptr;
  return &reinterpret_cast<TextStyledObj*>(obj)->ts;
}

TextObj* AsText(ObjDesc* obj) {
  return obj && obj->wType == TQOBJ_TEXT ? reinterpret_cast<TextObj*>(obj) : nullptr;
}

void SetFontHeight(GrDesc* graph, HDC hdc, TextStyle* style) {
  // A negative lfHeight asks GDI for a character height; a positive one would mean the cell height
  // with its internal leading.
  style->lf.lfHeight = -PointsToLogSize(graph, hdc, style->wPoints);
}

void CopyDefaultTextStyle(GrDesc* graph, HDC hdc, TextStyle* style) {
  if (g_top) *style = g_top->ct;
  SetFontHeight(graph, hdc, style);
}

HFONT SelectTextStyle(GrDesc* graph, HDC hdc, TextStyle* style, COLORREF bkColour, int bkMode) {
  SetFontHeight(graph, hdc, style);
  return ConfigureText(graph, hdc, &style->lf, style->crText, bkColour, bkMode);
}

int SelectedFontHeight(HDC hdc) {
  TEXTMETRIC tm = {};
  return GetTextMetrics(hdc, &tm) ? tm.tmHeight : 0;
}

}  // namespace tqchart

using namespace tqchart;

namespace {

// Colour, size and style bits of the default text; the face is chosen by the caller.
void SetDefaultText(TextStyle* ct, COLORREF colour, int size, int style) {
  ct->crText = colour;
  ct->wSize = static_cast<uint16_t>(size);
  ct->wPoints = static_cast<int16_t>(size);
  // The style bits add up: 5 is bold and underlined.
  ct->lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
  ct->lf.lfItalic = (style & 2) ? 1 : 0;
  ct->lf.lfUnderline = (style & 4) ? 1 : 0;
}

}  // namespace

HFONT ConfigureText(GrDesc*, HDC hdc, LOGFONT* font, COLORREF textColour, COLORREF bkColour, int bkMode) {
  if (!hdc || !font) return nullptr;
  HFONT made = CreateFontIndirect(font);
  // Leaving here keeps the DC's previous font, colours and mode.
  if (!made) return nullptr;
  SelectReplacing(hdc, made);
  SetBkMode(hdc, bkMode);
  SetBkColor(hdc, bkColour);
  SetTextColor(hdc, textColour);
  return made;
}

void WGSetTextParams(COLORREF colour, int pitchAndFamily, int size, int style) {
  if (!g_top) return;
  TextStyle* ct = &g_top->ct;
  SetDefaultText(ct, colour, size, style);
  // SetFaceByFamily reads this byte, so it is set first; 0 stands for the swiss family.
  ct->lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily ? pitchAndFamily : FF_SWISS);
  ct->wFace = static_cast<uint16_t>(SetFaceByFamily(&ct->lf));
}

BOOL WGSetTextByName(COLORREF colour, const char* faceName, int size, int style) {
  if (!g_top) return FALSE;
  TextStyle* ct = &g_top->ct;
  SetDefaultText(ct, colour, size, style);
  int index = SetFaceByName(&ct->lf, faceName);
  if (index >= 0) {
    ct->wFace = static_cast<uint16_t>(index);
    return TRUE;
  }
  ct->lf.lfPitchAndFamily = FF_SWISS;
  ct->wFace = static_cast<uint16_t>(SetFaceByFamily(&ct->lf));
  // FALSE reports the missing face; colour, size and style bits have taken effect all the same.
  return FALSE;
}

void WGGetTextSizeNorm(GrDesc* graph, HDC hdc, BOOL horizontal, const char* text, int count, double* width,
                       double* height) {
  if (!graph || !hdc || !g_top || graph->xEL == 0 || graph->yEL == 0) return;
  MapGraph(graph, hdc);
  // A copy, so the height computed for this DC does not get into the default.
  TextStyle style = g_top->ct;
  SetFontHeight(graph, hdc, &style);
  ConfigureText(graph, hdc, &style.lf, style.crText, graph->rgbGraphBack, TRANSPARENT);
  char zeros[84];
  const char* measured = text;
  int n = 0;
  if (text) {
    n = static_cast<int>(strlen(text));
    // For a string of 5, a count of 3 measures 3 characters; 0 or 9 measures all 5.
    if (count >= 1 && count < n) n = count;
  } else {
    // Without a text, a run of count zeros is measured, at most 83 to leave room for the
    // terminator.
    n = count < 0 ? 0 : count > 83 ? 83 : count;
    memset(zeros, '0', n);
    zeros[n] = '\0';
    measured = zeros;
  }
  SIZE extent = {0, 0};
  GetTextExtentPoint32(hdc, measured, n, &extent);
  double charHeight = -style.lf.lfHeight;
  if (horizontal) {
    if (width) *width = static_cast<double>(extent.cx) / graph->xEL;
    if (height) *height = charHeight / graph->yEL;
  } else {
    // Turned text runs along y, so 200 units on a yEL of 1000 are 0.2.
    if (width) *width = static_cast<double>(extent.cx) / graph->yEL;
    if (height) *height = charHeight / graph->xEL;
  }
}
