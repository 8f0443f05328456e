// Text objects, text styles and the font table of the chart library: the
// helpers that texts and axis labels share.
#pragma once

#include "chart_internal.h"

#include <cstddef>

// A text object (type 12; subtype 1 text, 2 axis title).
typedef struct TextObj {
  ObjDesc h;
  TextStyle ts;
  uint32_t fRecalcText;  // 1: position and extent are recomputed before the next drawing
  POINT ptPos;           // anchor, logical units
  POINT ptOrg;           // left end of the string on its baseline
  float fNormX, fNormY;  // anchor as fractions of the graph; -1 = none
  double dPosX, dPosY;   // anchor in data coordinates of h.wXAxis, h.wYAxis
  uint32_t dwAlign;
  uint16_t wAxis;      // axis titles: the titled axis
  int16_t wAngle;      // tenths of a degree, counterclockwise
  uint16_t wTitlePos;  // axis titles: 2 right of a vertical axis, 4 above a horizontal one
  SIZE szExtent;
  char szText[121];
} TextObj;

namespace tqchart {

constexpr int kTextSubtype = 1, kAxisTitleSubtype = 2;
constexpr int kMaxText = 120;

// Every record that carries a text style (texts, type 12, and axis labels,
// type 11) holds it directly after the common head. A label record laid out
// as { ObjDesc h; LabelDesc l; } with TextStyle first in LabelDesc meets this:
//   static_assert(offsetof(LabelObj, l.text) == offsetof(TextStyledObj, ts));
// An axis's `labels` field holds the address of its label object's head.
struct TextStyledObj {
  ObjDesc h;
  TextStyle ts;
};

// The style of a text or label object; nullptr for any other type.
TextStyle* ObjectTextStyle(ObjDesc* obj);
// The text record of a text object; nullptr for any other type.
TextObj* AsText(ObjDesc* obj);

// Sets style->lf.lfHeight to minus wPoints converted to logical units of the
// graph's mapping on hdc (MapGraph first).
void SetFontHeight(GrDesc* graph, HDC hdc, TextStyle* style);
// Copies the top descriptor's default style into `style` and sets its font
// height for hdc: what a new text or label object takes at creation.
void CopyDefaultTextStyle(GrDesc* graph, HDC hdc, TextStyle* style);
// Sets the font height from the style's size and makes and selects its font
// with its text colour and the given background colour and mode
// (ConfigureText). Returns the font, nullptr when it cannot be made.
HFONT SelectTextStyle(GrDesc* graph, HDC hdc, TextStyle* style, COLORREF bkColour, int bkMode);
// Character height of the font selected in hdc (tmHeight), logical units.
int SelectedFontHeight(HDC hdc);

// ---- Text objects ----
// Measures the text in hdc's current font and sets szExtent, ptOrg (where the
// string starts on its baseline) and the head's rcObj from ptPos, dwAlign and
// wAngle.
void TextExtent(GrDesc* graph, HDC hdc, TextObj* text);
// Puts an axis title beside its axis and the axis's labels: ptPos, dwAlign,
// wAngle (and the font's escapement) and the data anchor.
void PlaceAxisTitle(GrDesc* graph, TextObj* title);
// The draw routine of texts: draws the graph's current object.
void DrawTextObject(GrDesc* graph, HDC hdc);
// Marks every text object of the graph for recomputation.
void MarkTextsForRecalc(GrDesc* graph);
// Draws a plot's line label, when it has one, with its own draw routine.
void DrawLineLabel(GrDesc* graph, HDC hdc, PlotObj* plot);
// Position operations on texts: a new data anchor (mapped through the text's
// axes), a new normalised anchor, and the logical anchor in data coordinates
// of the graph's current axes. Each returns 1.
int ChangeTextCoord(GrDesc* graph, TextObj* text, double x, double y, BOOL redraw);
int ChangeTextCoordNorm(GrDesc* graph, TextObj* text, double x, double y, BOOL redraw);
int GetTextCoord(GrDesc* graph, TextObj* text, double* x, double* y);

// ---- Font table (one per process) ----
// Builds the table of the screen's faces again (InitTop).
void GetFonts();
// Frees the table (library unload).
void CleanFonts();
int FontCount();
// Name and pitch-and-family byte of entry i (0 <= i < FontCount()).
const char* FontName(int i);
BYTE FontFamily(int i);
// The entry with exactly this name: face, family byte and TrueType and
// angled-clip precision go into lf; returns the index, -1 when absent.
int SetFaceByName(LOGFONT* lf, const char* name);
// The face for lf's family (high four bits of lfPitchAndFamily): the family's
// default face, else the first face of the family, else entry 0. Returns the
// index (0 when the table is empty).
int SetFaceByFamily(LOGFONT* lf);

}  // namespace tqchart
