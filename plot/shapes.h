// Shared parts of the free shapes and the data cursor: their common record
// heads, the mapping of data and normalised coordinates to logical ones, and
// the bitmap file reader.
#pragma once

#include "chart_internal.h"

#include <cstdint>
#include <vector>

namespace tqchart {

// Every shape record continues the common head with its recompute flag.
struct ShapeHead {
  ObjDesc h;
  uint32_t fRecalc;
};

// Shapes defined by two points (line, arrow, rectangle, ellipse, bitmap, data
// cursor); lines, arrows and cursors keep their mapped end points behind.
struct TwoPointShape {
  ObjDesc h;
  uint32_t fRecalc;
  double dCoord[4];
};

// A new shape record in the slot after the object count, with its draw
// routine; null after error 56 or 53.
template <class T>
T* NewShape(GrDesc* graph, int type, int subtype, ObjDrawProc draw) {
  ObjDesc* obj = NewObject(graph, type, subtype);
  if (obj) obj->lpfnDraw = draw;
  return reinterpret_cast<T*>(obj);
}
// The id of the object just made (or skipped outside the build step).
inline WORD StepObjectCount(GrDesc* graph) { return ++graph->nObjects; }
// For the creators of the build step: true when they must not create, with
// the id to return in *id (0 without a graph, else the next in sequence).
inline bool OutsideBuild(GrDesc* graph, WORD* id) {
  if (graph && graph->bBuilding) return false;
  *id = graph ? StepObjectCount(graph) : 0;
  return true;
}
// The graph's current object when it is of the type, else null.
template <class T>
T* CurrentShape(GrDesc* graph, int type) {
  ObjDesc* obj = graph ? graph->lpCurObj : nullptr;
  return obj && obj->wType == type ? reinterpret_cast<T*>(obj) : nullptr;
}

// Whether an object is a shape (its record holds fRecalc).
ShapeHead* AsShape(ObjDesc* obj);
// Whether an object is marked for remapping when one of its axes changes.
bool FollowsAxes(const ObjDesc* obj);
// The two-point shapes, or null.
TwoPointShape* AsTwoPoint(ObjDesc* obj);
// The mapped end points of a line, arrow or data cursor, or null.
RECT* EndsOf(ObjDesc* obj);
// The fill colour of an ellipse, rectangle, polygon or pie, or null.
COLORREF* FillColourOf(ObjDesc* obj);

// Whether both axis ids fit the graph's table; error 54 when not.
bool AxesInTable(GrDesc* graph, WORD xAxisId, WORD yAxisId);
// A fraction of the graph's logical width / height, truncated toward zero.
int NormX(GrDesc* graph, double x);
int NormY(GrDesc* graph, double y);
// Stores the axes and the data coordinates and maps them to rcObj; an axis
// id outside the table maps nothing (error 54).
void MapTwoPoints(GrDesc* graph, TwoPointShape* s, WORD xAxisId, WORD yAxisId, double x1, double y1, double x2,
                  double y2);
// Maps the stored data coordinates to rcObj again and clears fRecalc.
void RemapTwoPoints(GrDesc* graph, TwoPointShape* s);
// For lines, arrows and cursors: rcObj's two points become the end points,
// rcObj is put in order and widened for the pen (and an arrow's heads).
// `moved` widens a line by its whole pen width, as after a move.
void SetEnds(GrDesc* graph, ObjDesc* obj, bool moved = false);
// Arcs and pies: the four pairs of data coordinates to ptArc and rcObj.
void MapArc(GrDesc* graph, ArcObj* arc);
// Polygons: every vertex from the caller's arrays, and the extent.
void MapPolygon(GrDesc* graph, PolygonObj* polygon);
void PolygonExtent(PolygonObj* polygon);

// Brush and pen selections that release the ones they replace.
void SelectHollowBrush(HDC hdc);
void SelectNullPen(HDC hdc);
// The fill brush of a shape (solid in its colour, or hollow) and its outline
// pen (none for colour 0xFFFFFFFF).
void SelectFill(GrDesc* graph, HDC hdc, bool fill, COLORREF colour);
void SelectOutline(GrDesc* graph, HDC hdc, LineDesc* line, bool outline = true);
// Both for a filled shape: its fill, and its pen unless `outline` is false.
void SelectAreaTools(GrDesc* graph, HDC hdc, ObjDesc* obj, bool fill, COLORREF colour, bool outline = true);

// Reads a bitmap file into a packed device-independent bitmap: a 40-byte
// information header, the colour table and the pixel bits. Errors 16, 23 and
// 26 carry the file name; files that are no Windows bitmap, use the core
// header or have header fields that do not fit the file give false quietly.
bool ReadDIBFile(const char* name, std::vector<uint8_t>& dib);

}  // namespace tqchart
