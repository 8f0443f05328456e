// The object table of a graph: creation, look-up, copies through the scratch
// slot, deletion and the marking of objects that depend on an axis.
#include "chart_internal.h"
#include "text_style.h"
#include "label_internal.h"
#include "shapes.h"

#include <tqlog.h>

#include <cstring>

namespace tqchart {

// Keeps a graph's objects as a growing array of pointers to records, where id n sits in slot n -
// 1, plus one scratch record under an id of its own. NewObject fills the slot at nObjects, and
// look-ups by id go through GetObjDesc. WGDuplicateObject puts a copy in the scratch slot and
// WGObjUpdate writes it back over an object of the same type. A changed axis spreads through
// ForceLinesUpdate to plots, shapes and texts. The sizes given here govern both allocation and
// copying, with 0 for an unknown type.
int RecordSize(int type) {
  switch (type) {
    case TQOBJ_PLOT: return sizeof(PlotObj);
    case TQOBJ_AXIS: return sizeof(AxisObj);
    case TQOBJ_CURSOR: return sizeof(CursorObj);
    case TQOBJ_TEXT: return sizeof(TextObj);
    case TQOBJ_LABELS: return sizeof(LabelObj);
    case TQOBJ_LINE: return sizeof(LineObj);
    case TQOBJ_ARROW: return sizeof(ArrowObj);
    case TQOBJ_ARC: return sizeof(ArcObj);
    case TQOBJ_ELLIPSE: return sizeof(EllipseObj);
    case TQOBJ_BITMAP: return sizeof(BitmapObj);
    case TQOBJ_POLYGON: return sizeof(PolygonObj);
    case TQOBJ_RECTANGLE: return sizeof(RectObj);
    case TQOBJ_PIE: return sizeof(PieObj);
    default: return 0;
  }
}

namespace {

PolygonObj* AsPolygon(ObjDesc* obj) {
  return obj && obj->wType == TQOBJ_POLYGON ? reinterpret_cast<PolygonObj*>(obj) : nullptr;
}

}  // namespace

ObjDesc** ObjectTable(GrDesc* graph) { return static_cast<ObjDesc**>(graph->hObjTable); }

// Places the record at slot nObjects but does not raise that count; the caller must do so, or the
// next call would replace this object. Gives null, with the error reported, for an unknown type or
// when memory runs out.
ObjDesc* NewObject(GrDesc* graph, int type, int subtype) {
  int size = RecordSize(type);
  if (size == 0) {
    ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return nullptr;
  }
  if (graph->nObjects >= graph->nObjCap) {
    // The table grows by 20 slots, so a full one of 20 becomes 40. Only the old slots are copied,
    // and the test for an occupied slot below needs AllocBlock to return the new ones zeroed.
    int capacity = graph->nObjCap + 20;
    auto* table = static_cast<ObjDesc**>(AllocBlock(sizeof(ObjDesc*) * capacity));
    if (!table) {
      ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
      return nullptr;
    }
    if (graph->hObjTable) memcpy(table, graph->hObjTable, sizeof(ObjDesc*) * graph->nObjCap);
    FreeBlock(graph->hObjTable);
    graph->hObjTable = table;
    graph->nObjCap = static_cast<int16_t>(capacity);
  }
  auto* obj = static_cast<ObjDesc*>(AllocBlock(size));
  if (!obj) {
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    return nullptr;
  }
  ObjDesc** table = ObjectTable(graph);
  // A slot can only be occupied when a build is run again without reset;
  // the old record is released rather than lost.
  if (table[graph->nObjects]) {
    WGDeleteObject(graph, static_cast<WORD>(graph->nObjects + 1));
  }
  table[graph->nObjects] = obj;
  obj->wType = static_cast<int16_t>(type);
  obj->wSubType = static_cast<int16_t>(subtype);
  obj->ld = graph->ldCurrent;
  obj->ld.hWnd = graph->hWnd;
  obj->bVisible = 1;
  obj->fPaint = 1;
  graph->lpCurObj = obj;
  return obj;
}

AxisObj* GetAxisObj(GrDesc* graph, WORD id) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  return obj && obj->wType == TQOBJ_AXIS ? reinterpret_cast<AxisObj*>(obj) : nullptr;
}

PlotObj* AsPlot(ObjDesc* obj) {
  return obj && obj->wType == TQOBJ_PLOT ? reinterpret_cast<PlotObj*>(obj) : nullptr;
}

// An empty type list accepts an object of whatever type. With quiet set a missing object goes
// unreported, but one of the wrong type is still reported through ReportIllFunc.
ObjDesc* ObjectFor(GrDesc* graph, WORD id, std::initializer_list<int> types, bool quiet) {
  if (!graph) return nullptr;
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) {
    if (!quiet) ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return nullptr;
  }
  if (types.size() == 0) return obj;
  for (int t : types)
    if (obj->wType == t) return obj;
  ReportIllFunc(obj);
  return nullptr;
}

}  // namespace tqchart

using namespace tqchart;

// Ids count from 1, so id 3 reads slot 2 and id 0 finds nothing. The bound is the capacity, not
// nObjects, so a slot that is unused or was emptied by a deletion gives null.
ObjDesc* GetObjDesc(GrDesc* graph, WORD id, HGLOBAL* handle) {
  if (!graph) return nullptr;
  ObjDesc* obj = nullptr;
  if (id == TQ_SCRATCH_ID) obj = static_cast<ObjDesc*>(graph->hScratch);
  else if (id != 0 && id <= graph->nObjCap && graph->hObjTable) obj = ObjectTable(graph)[id - 1];
  if (handle) *handle = obj;
  return obj;
}

LineDesc* GetLineDesc(GrDesc* graph, WORD id, int) {
  if (!graph) {
    ErrHdlr(TQERR_NO_GRAPH, 0, nullptr);
    return nullptr;
  }
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  return obj ? &obj->ld : nullptr;
}

int WGGetObjectType(GrDesc* graph, WORD id) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  return obj ? obj->wType : 0;
}

int WGGetDataSet(GrDesc* graph, WORD plotId) {
  PlotObj* plot = AsPlot(GetObjDesc(graph, plotId, nullptr));
  return plot ? plot->nDataSet : 0;
}

int WGGetObjTypeSize(int type) { return RecordSize(type); }

int WGGetObjSize(GrDesc* graph, WORD id) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) {
    ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return 0;
  }
  return RecordSize(obj->wType);
}

// Gives the scratch id, or 0 on failure. The old scratch record is released only once the new copy
// is complete, so a failed allocation leaves it in place.
WORD WGDuplicateObject(GrDesc* graph, WORD id) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj || id == TQ_SCRATCH_ID) return 0;
  int size = RecordSize(obj->wType);
  void* copy = AllocBlock(size);
  if (!copy) return 0;
  memcpy(copy, obj, size);
  // The copy shares no buffers with the original: a plot's computed points
  // belong to the original alone.
  if (PlotObj* plot = AsPlot(static_cast<ObjDesc*>(copy))) {
    plot->hCalc = nullptr;
    plot->hSpline = nullptr;
    plot->nSpline = 0;
  }
  // Nor its own vertices: a polygon's copy gets a copy of them.
  if (PolygonObj* polygon = AsPolygon(static_cast<ObjDesc*>(copy)); polygon && polygon->hPoints) {
    const size_t bytes = sizeof(POINT) * static_cast<size_t>(polygon->nVertices);
    void* points = AllocBlock(bytes);
    if (!points) {
      FreeBlock(copy);
      return 0;
    }
    memcpy(points, polygon->hPoints, bytes);
    polygon->hPoints = static_cast<POINT*>(points);
  }
  FreeBlock(graph->hScratch);
  graph->hScratch = copy;
  return TQ_SCRATCH_ID;
}

// The scratch id may be given as either argument: it is the source, and the other object is
// overwritten. Objects of different types are refused with 0 and stay unchanged.
int WGObjUpdate(GrDesc* graph, WORD idA, WORD idB) {
  ObjDesc* a = GetObjDesc(graph, idA, nullptr);
  HGLOBAL handleB = nullptr;
  ObjDesc* b = GetObjDesc(graph, idB, &handleB);
  if (!a || !b) {
    ErrHdlr(TQERR_NO_OBJECT, 0, nullptr);
    return 0;
  }
  if (a->wType != b->wType) {
    // A record copied over one of another type would be read as that type.
    ErrHdlr(TQERR_ILLEGAL_FUNCTION, 0, "WGObjUpdate");
    return 0;
  }
  ObjDesc* source = idA == TQ_SCRATCH_ID ? a : b;
  ObjDesc* target = idA == TQ_SCRATCH_ID ? b : a;
  WORD targetId = idA == TQ_SCRATCH_ID ? idB : idA;
  int size = RecordSize(a->wType);
  int targetSize = RecordSize(target->wType);
  if (size > targetSize) size = targetSize;  // never write past the record
  // The target's computed points must go before memcpy, which overwrites the pointers to them.
  if (PlotObj* plot = AsPlot(target)) DestroyCalcData(&plot->h);
  // The scratch copy's vertices pass to the object it overwrites.
  if (PolygonObj* polygon = AsPolygon(target); polygon && polygon->hPoints != AsPolygon(source)->hPoints)
    FreeBlock(polygon->hPoints);
  memcpy(target, source, size);
  FreeBlock(graph->hScratch);
  graph->hScratch = nullptr;
  if (target->wType == TQOBJ_AXIS) {
    auto* axis = reinterpret_cast<AxisObj*>(target);
    UpdateAxisStyle(graph, target, &axis->ax);
    // The copy may have brought new axis limits, so whatever depends on the axis is updated too.
    // The function takes a slot, hence the id less one.
    ForceLinesUpdate(graph, targetId - 1);
  }
  return 1;
}

// The other objects keep their slots and nObjects is not lowered, so their ids stay valid. The
// record is freed last, after its data, the current-object pointer and the slot have let go of it.
void WGDeleteObject(GrDesc* graph, WORD id) {
  ObjDesc* obj = GetObjDesc(graph, id, nullptr);
  if (!obj) return;
  if (PlotObj* plot = AsPlot(obj)) {
    if (plot->nDataSet) DetachDataSet(plot);
    DestroyCalcData(obj);
  }
  if (PolygonObj* polygon = AsPolygon(obj)) FreeBlock(polygon->hPoints);
  // The scratch copy shares the original's texts and is not known to its axis.
  if (id != TQ_SCRATCH_ID) ForgetLabelObject(graph, obj);
  if (graph->lpCurObj == obj) graph->lpCurObj = nullptr;
  if (id == TQ_SCRATCH_ID) graph->hScratch = nullptr;
  else ObjectTable(graph)[id - 1] = nullptr;
  FreeBlock(obj);
}

void ReportIllFunc(ObjDesc* obj) {
  ErrHdlr(TQERR_ILLEGAL_FUNCTION, 2, obj ? ErrorText(192 + obj->wType) : "");
}

// A plot may hang on a twin of the changed axis, so the twins are followed from axisId until one
// is found that the plot names as its X or Y axis. That axis's limits go into the plot and its
// computed points are dropped. Shapes are marked only if they name this very axis; texts are
// marked regardless.
void ForceLinesUpdate(GrDesc* graph, int axisSlot) {
  if (!graph || axisSlot < 0 || axisSlot >= graph->nObjCap) return;
  ObjDesc** table = ObjectTable(graph);
  ObjDesc* start = table[axisSlot];
  if (!start || start->wType != TQOBJ_AXIS) return;
  WORD axisId = static_cast<WORD>(axisSlot + 1);
  for (int i = 0; i < graph->nObjCap; ++i) {
    ObjDesc* obj = table[i];
    if (!obj) continue;
    if (PlotObj* plot = AsPlot(obj)) {
      WORD id = axisId;
      // Ends the walk when the twins form a ring that does not lead back to axisId; one that does
      // is caught by the test at the loop's foot.
      int guard = graph->nObjCap + 1;
      while (id && guard-- > 0) {
        if (id == obj->wXAxis || id == obj->wYAxis) {
          AxisObj* axis = GetAxisObj(graph, id);
          if (!axis) break;
          if (axis->ax.isX) {
            plot->dXMin = axis->ax.xMin;
            plot->dXMax = axis->ax.xMax;
          } else {
            plot->dYMin = axis->ax.yMin;
            plot->dYMax = axis->ax.yMax;
          }
          DestroyCalcData(obj);
          break;
        }
        AxisObj* axis = GetAxisObj(graph, id);
        if (!axis) break;
        id = axis->h.wXAxis;  // the next twin
        if (id == axisId) break;
      }
    } else if (FollowsAxes(obj)) {
      if (obj->wXAxis == axisId || obj->wYAxis == axisId) AsShape(obj)->fRecalc = 1;
    } else if (TextObj* text = AsText(obj)) {
      text->fRecalcText = 1;
    }
  }
}

void ForceAllLinesUpdate(GrDesc* graph) {
  if (!graph || !graph->hObjTable) return;
  for (int i = 0; i < graph->nObjCap; ++i) {
    ObjDesc* obj = ObjectTable(graph)[i];
    if (obj && obj->wType == TQOBJ_AXIS) ForceLinesUpdate(graph, i);
  }
}
