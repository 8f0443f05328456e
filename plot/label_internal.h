// Axis labels inside the chart library: the label draw function, the
// single-label writer, the number text of a label, the occupancy map of a
// draw and the note table of the piano keyboard.
#pragma once

#include "chart_internal.h"

#include <cstdint>
#include <string>

namespace tqchart {

// Label kinds (LabelDesc::kind).
enum LabelKind { kLabelNumbers = 0, kLabelTexts = 1, kLabelMonths = 2, kLabelWeekdays = 3 };
// Size of one caller text record.
constexpr int kLabelTextRecord = 42;
// Longest replacement text of the last label.
constexpr int kLastTextMax = 12;

// How a label number is written.
struct LabelNumberStyle {
  int format = 0;
  int precision = 0;
  bool fixedPrecision = false;
  int maxPrecision = 0;
};
// The text of one label value; `thousands` divides values of 1000 and more
// by 1000 and appends "K".
std::string FormatLabelValue(double value, bool thousands, const LabelNumberStyle& style);

// The draw function of label objects (the graph's current object).
void DrawLabelObject(GrDesc* graph, HDC hdc);
// Lays out (creator: `obj` given, the build step) or draws (painting: `obj`
// null, the graph's current object) a label object; its id, 0 on failure.
WORD DrawLabels(GrDesc* graph, HDC hdc, WORD axisId, int position, LabelObj* obj);
// Formats and, unless measuring or building, draws one number at (x, y).
void WriteLabel(GrDesc* graph, LabelObj* obj, HDC hdc, double value, int x, int y, UINT alignment, bool measureOnly,
                SIZE* extent, POINT* corner);
// Tests watch every label text drawn: text and point in logical units.
typedef void (*LabelTextHook)(const char* text, int x, int y);
LabelTextHook SetLabelTextHook(LabelTextHook hook);
// The axis a label object labels stops pointing at it (object deleted).
void ForgetLabelObject(GrDesc* graph, ObjDesc* obj);

// The occupancy map of one draw, in movable zero-filled memory.
class LabelOccupancy {
 public:
  LabelOccupancy() = default;
  ~LabelOccupancy();
  LabelOccupancy(const LabelOccupancy&) = delete;
  LabelOccupancy& operator=(const LabelOccupancy&) = delete;
  // One byte per logical unit of a side, plus one; false when no memory.
  bool Open(int side);
  void Close();
  // The span [start, start + length) lies inside the map and is unmarked.
  bool IsFree(int start, int length) const;
  void Mark(int start, int length);

 private:
  HGLOBAL handle_ = nullptr;
  uint8_t* bytes_ = nullptr;
  int size_ = 0;
};

// One note of the piano keyboard (32 bytes).
struct NoteRecord {
  char name[20];
  float freq, lower, upper;
};
constexpr int kNoteCount = 100;
// The note table; NoteTableWithEdges works the key edges out on first use.
const NoteRecord* NoteTable();
const NoteRecord* NoteTableWithEdges();
// A key is black when its name holds "#" or "b".
bool IsBlackKey(const char* name);
// Draws the keyboard under a horizontal axis.
void DrawPianoKeyboard(GrDesc* graph, HDC hdc, AxisObj* axis);

}  // namespace tqchart
