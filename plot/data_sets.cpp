// Data sets: the caller's arrays of x and y values lent to the library under
// a number, and their binding to plots.
#include "chart_internal.h"

#include <tqlog.h>
#include <win32/kernel.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tqchart {

// Keeps a table of data sets in slots 1 to TQ_MAX_DATASETS, where a slot without points is free.
// Defining a set stores pointers to the caller's arrays, not copies, so sorting changes the
// caller's own values. Attaching gives a plot its own copy of the descriptor and raises the slot's
// use count; detaching lowers it and drops the plot's calculated blocks. Searches and ranges read
// the arrays through the slot.
XyDesc* DataSetSlot(int set) {
  if (!g_top || set < 1 || set > TQ_MAX_DATASETS) return nullptr;
  return &g_top->xyDesc[set];
}

}  // namespace tqchart

using namespace tqchart;

namespace {

// Stricter than DataSetSlot, which also returns free slots: a set without points is reported as an
// error here.
XyDesc* InUse(int set) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy || xy->nPoints <= 0) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return nullptr;
  }
  return xy;
}

// Two sets may share an array, for instance a common x column. Both columns of every other set in
// use are compared, so that freeing one set leaves the other's data alone.
bool ArrayUsedElsewhere(int self, const double* array) {
  for (int i = 1; i <= TQ_MAX_DATASETS; ++i) {
    if (i == self) continue;
    const XyDesc& other = g_top->xyDesc[i];
    if (other.nPoints > 0 && (other.pX == array || other.pY == array)) return true;
  }
  return false;
}

// Handle and pointer are cleared even when the memory is left alone. Without a handle the array
// goes to free(), so a caller who asks for freeing must have got it from malloc or its relatives.
void FreeArray(int self, HGLOBAL& handle, double*& pointer, bool freeArrays) {
  if (pointer && freeArrays && !IsBadReadPtr(pointer, 4) && !ArrayUsedElsewhere(self, pointer)) {
    if (handle) GlobalFree(handle);
    else free(pointer);
  }
  handle = nullptr;
  pointer = nullptr;
}

// Comb sort of the points of a set by one column, the other values moving along.
void SortDataSet(XyDesc* xy, bool byX, bool ascending) {
  // A format of 0 counts as one y value per point.
  int n = xy->nPoints, f = xy->bFormat ? xy->bFormat : 1;
  double* key = byX ? xy->pX : xy->pY;
  int gap = n;
  bool swapped = true;
  while (gap > 1 || swapped) {
    // The gap shrinks by 1.3 each round: 20 points are compared at gaps 15, 11, 8, 6, 4, 3, 2 and
    // 1. Rounds at gap 1 repeat until one makes no swap.
    gap = static_cast<int>(gap / static_cast<double>(1.3f));
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    swapped = false;
    for (int i = 0; i + gap < n; ++i) {
      int j = i + gap;
      // Strict comparison leaves equal keys in place; swapping them would keep the loop running
      // for ever.
      bool outOfOrder = ascending ? key[j] < key[i] : key[j] > key[i];
      if (!outOfOrder) continue;
      swapped = true;
      double t = xy->pX[i];
      xy->pX[i] = xy->pX[j];
      xy->pX[j] = t;
      // All f values of a point move with its x, or the rows would come apart.
      for (int k = 0; k < f; ++k) {
        double u = xy->pY[i * f + k];
        xy->pY[i * f + k] = xy->pY[j * f + k];
        xy->pY[j * f + k] = u;
      }
    }
    if (gap == 1 && !swapped) break;
  }
}

bool FindNearestPoint(const XyDesc* xy, double x, double y, int mode, double* px, double* py, double* distance,
                      int* index) {
  if (mode < 0 || mode > 2) return false;
  // Doubles as the search limit and the mark for nothing found. Mode 2 compares squared distances,
  // so there a point must lie nearer than 1000: offsets of 3 and 4 give 25.
  double best = 1e6;
  int bestIndex = 0;
  int f = xy->bFormat ? xy->bFormat : 1;
  for (int i = 0; i < xy->nPoints; ++i) {
    double yi = xy->pY[i * f];
    if (yi == TQ_NO_DATA) continue;
    double xi = xy->pX[i];
    double d = mode == 0 ? std::fabs(xi - x) : mode == 1 ? std::fabs(yi - y) : (xi - x) * (xi - x) + (yi - y) * (yi - y);
    // On a tie the earlier point wins.
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  if (best == 1e6) return false;
  *px = xy->pX[bestIndex];
  *py = xy->pY[bestIndex * f];
  *distance = best;
  *index = bestIndex;
  return true;
}

}  // namespace

int DefineAnyDataSet(const char* name, HGLOBAL hX, HGLOBAL hY, int points, int format, double* pX, double* pY) {
  if (!g_top) {
    ShowErrorBox(ErrorText(15), "The chart library has not been set up: no data set can be defined.",
                 static_cast<int>(ErrorClass::Note));
    return 0;
  }
  for (int i = 1; i <= TQ_MAX_DATASETS; ++i) {
    const XyDesc& xy = g_top->xyDesc[i];
    if (xy.nPoints <= 0) continue;
    // Defining the same arrays again returns the existing number as long as the name is absent or
    // matches; the stored point count and format stay as they are.
    bool sameArrays = (hX && xy.hX == hX && xy.hY == hY) || (!hX && pX && xy.pX == pX && xy.pY == pY);
    if (sameArrays && (!name || strncmp(xy.szName, name, 20) == 0)) return i;
  }
  if (hX) {
    int held = static_cast<int>(GlobalSize(hX) / sizeof(double));
    if (hY) {
      // Each point needs format y values: 1600 bytes hold 200 doubles, which is 100 points at
      // format 2.
      int heldY = static_cast<int>(GlobalSize(hY) / sizeof(double) / (format > 0 ? format : 1));
      if (heldY < held) held = heldY;  // never read past either block
    }
    if (held < points) {
      // A nonzero answer abandons the definition; otherwise the set is shortened to what the
      // blocks hold.
      if (ErrHdlr(TQERR_ARRAY_TOO_SHORT, 2, name ? name : "")) return 0;
      points = held;
    }
    // The blocks stay locked because the slot keeps the raw pointers.
    pX = static_cast<double*>(GlobalLock(hX));
    pY = hY ? static_cast<double*>(GlobalLock(hY)) : nullptr;
  }
  if (points < 0 || (points > 0 && (!pX || !pY))) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 0;
  }
  int slot = 0;
  for (int i = 1; i <= TQ_MAX_DATASETS && !slot; ++i)
    if (g_top->xyDesc[i].nPoints <= 0) slot = i;
  if (!slot) {
    ErrHdlr(TQERR_NO_DATASET_SLOT, 0, nullptr);
    return 0;
  }
  XyDesc& xy = g_top->xyDesc[slot];
  // Clears leftovers of the slot's previous set, including its use count.
  memset(&xy, 0, sizeof xy);
  xy.nPoints = points;
  xy.bFormat = static_cast<uint8_t>(format);
  xy.hX = hX;
  xy.hY = hY;
  xy.pX = pX;
  xy.pY = pY;
  // Room for 20 characters and the terminator, matching the 20 compared in the search for an
  // existing set.
  if (name) snprintf(xy.szName, 21, "%s", name);
  else snprintf(xy.szName, sizeof xy.szName, "Data Set # %d", slot);
  return slot;
}

int WGDefineDataSet(const char* name, HGLOBAL hX, HGLOBAL hY, int points) {
  return DefineAnyDataSet(name, hX, hY, points, 1, nullptr, nullptr);
}

int WGDefineDataSetPtr(const char* name, double* x, double* y, int points) {
  return DefineAnyDataSet(name, nullptr, nullptr, points, 1, x, y);
}

void WGFreeDataSet(int set, BOOL freeArrays) {
  if (set == 0) return;
  XyDesc* xy = DataSetSlot(set);
  if (!xy) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return;
  }
  if (xy->nPoints <= 0) return;
  _log(128, "WGFreeDataSetPtr hDataSet=%lx hX=%lx hpX=%lx points=%ld\n", static_cast<unsigned long>(set),
       reinterpret_cast<unsigned long>(xy->hX), reinterpret_cast<unsigned long>(xy->pX),
       static_cast<long>(xy->nPoints));
  // The point count is cleared last, which is what releases the slot. The use count is not
  // consulted, so plots may still be attached.
  FreeArray(set, xy->hX, xy->pX, freeArrays);
  FreeArray(set, xy->hY, xy->pY, freeArrays);
  xy->nPoints = 0;
}

// An array shared by sets 1 and 2 survives the freeing of 1, since 2 is still in use, and goes
// with 2.
void FreeAllDataSets(BOOL freeArrays) {
  if (!g_top) return;
  for (int i = 1; i <= TQ_MAX_DATASETS; ++i)
    if (g_top->xyDesc[i].nPoints > 0) WGFreeDataSet(i, freeArrays);
}

int WGGetDataSetArrays(int set, HGLOBAL* hX, HGLOBAL* hY, int* points, int* format) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 0;
  }
  if (hX) *hX = xy->hX;
  if (hY) *hY = xy->hY;
  if (points) *points = xy->nPoints;
  if (format) *format = xy->bFormat;
  return 1;
}

int WGGetDataSetArraysPtr(int set, double** x, double** y, int* points, int* format) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 0;
  }
  if (x) *x = xy->pX;
  if (y) *y = xy->pY;
  if (points) *points = xy->nPoints;
  if (format) *format = xy->bFormat;
  return 1;
}

// Reports no error for a bad number, unlike the array getters; the caller has only the 0 to go by.
int GetDataSetInfo(int set, int* points, int* format) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy) return 0;
  if (points) *points = xy->nPoints;
  if (format) *format = xy->bFormat;
  return 1;
}

int CheckDataSetSize(int set, int limit) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 0;
  }
  // The limit applies to y values, not points: 500 points at format 3 count as 1500.
  if (static_cast<long>(xy->nPoints) * xy->bFormat <= limit) return 1;
  ErrHdlr(TQERR_TOO_MANY_VALUES, 2, xy->szName);
  return 0;
}

int WGSortDataX(int set, BOOL ascending) {
  XyDesc* xy = InUse(set);
  if (!xy) return 0;
  SortDataSet(xy, true, ascending != 0);
  return 1;
}

int WGSortDataY(int set, BOOL ascending) {
  XyDesc* xy = InUse(set);
  if (!xy) return 0;
  // The sort indexes its key by point, which fits the y array only when each point has a single
  // value.
  if (xy->bFormat >= 2) return 0;
  SortDataSet(xy, false, ascending != 0);
  return 1;
}

int WGGetMinMaxX(int set, double* min, double* max) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 0;
  }
  // These starting values are returned unchanged, with result 1, when the set has no points.
  double lo = 1e21, hi = -1e21;
  for (int i = 0; i < xy->nPoints; ++i) {
    if (xy->pX[i] < lo) lo = xy->pX[i];
    if (xy->pX[i] > hi) hi = xy->pX[i];
  }
  *min = lo;
  *max = hi;
  return 1;
}

int WGGetMinMaxY(int set, double* min, double* max) {
  XyDesc* xy = DataSetSlot(set);
  if (!xy) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return 0;
  }
  double lo = 1e31, hi = -1e31;
  // Covers every y column, not just the first.
  long values = static_cast<long>(xy->nPoints) * xy->bFormat;
  for (long i = 0; i < values; ++i) {
    if (xy->pY[i] < lo) lo = xy->pY[i];
    if (xy->pY[i] > hi) hi = xy->pY[i];
  }
  *min = lo;
  *max = hi;
  return 1;
}

void AttachDataSet(PlotObj* plot, int set) {
  XyDesc* xy = DataSetSlot(set);
  if (!plot || !xy) return;
  // Must come before the new number is stored, because detaching finds the old slot through
  // nDataSet and then zeroes it.
  if (plot->nDataSet) DetachDataSet(plot);
  ++xy->bUse;
  plot->nDataSet = set;
  // A snapshot: later changes to the slot's fields do not reach the plot, though both point at the
  // same arrays.
  plot->xy = *xy;
}

void DetachDataSet(PlotObj* plot) {
  if (!plot) return;
  XyDesc* xy = DataSetSlot(plot->nDataSet);
  // The check keeps the count from wrapping below zero.
  if (xy && xy->bUse > 0) --xy->bUse;
  DestroyCalcData(&plot->h);
  plot->nDataSet = 0;
}

void DestroyCalcData(ObjDesc* obj) {
  PlotObj* plot = AsPlot(obj);
  if (!plot) return;
  FreeBlock(plot->hCalc);
  FreeBlock(plot->hSpline);
  plot->hCalc = nullptr;
  plot->hSpline = nullptr;
}

void WGReconnectDataSet(GrDesc* graph, WORD plotId, int set) {
  ObjDesc* obj = GetObjDesc(graph, plotId, nullptr);
  if (!obj) return;
  PlotObj* plot = AsPlot(obj);
  if (!plot) {
    ReportIllFunc(obj);
    return;
  }
  // Checked here because AttachDataSet ignores a bad number silently.
  if (!DataSetSlot(set)) {
    ErrHdlr(TQERR_BAD_DATASET, 0, nullptr);
    return;
  }
  AttachDataSet(plot, set);
}

void DropPlotPoints(PlotObj* plot) {
  if (!plot) return;
  DestroyCalcData(&plot->h);
  XyDesc* xy = DataSetSlot(plot->nDataSet);
  // With a use count of 1 or less there is no other plot to look for.
  if (!xy || xy->bUse <= 1 || !g_top) return;
  // Other plots of the same page bound to the same set are recomputed too.
  PgDesc* page = nullptr;
  for (int p = 1; p <= TQ_MAX_PAGES && !page; ++p) {
    auto* candidate = static_cast<PgDesc*>(g_top->hPgMem[p]);
    if (!candidate) continue;
    for (int s = 0; s < TQ_GRAPHS_PER_PAGE; ++s) {
      auto* graph = static_cast<GrDesc*>(candidate->hGrMem[s]);
      // The page is identified by a graph whose window is the one stored in the plot.
      if (graph && graph->hWnd == plot->h.ld.hWnd) page = candidate;
    }
  }
  if (!page) return;
  for (int s = 0; s < TQ_GRAPHS_PER_PAGE; ++s) {
    auto* graph = static_cast<GrDesc*>(page->hGrMem[s]);
    if (!graph || !graph->hObjTable) continue;
    for (int i = 0; i < graph->nObjCap; ++i) {
      PlotObj* other = AsPlot(ObjectTable(graph)[i]);
      if (other && other != plot && other->nDataSet == plot->nDataSet) DestroyCalcData(&other->h);
    }
  }
}

int WGGetNearestPoint(GrDesc* graph, WORD plotId, double x, double y, int mode, double* px, double* py, int* set,
                      int* index) {
  if (!graph || !graph->hObjTable) return 0;
  bool found = false;
  double bestDistance = 0;
  auto visit = [&](PlotObj* plot) {
    if (!plot || plot->h.wSubType == 5) return;
    // Searches the set's current slot, not the copy held in the plot.
    XyDesc* xy = DataSetSlot(plot->nDataSet);
    if (!xy || xy->nPoints <= 0) return;
    double fx, fy, d;
    int i;
    if (!FindNearestPoint(xy, x, y, mode, &fx, &fy, &d, &i)) return;
    // Only a strictly nearer point replaces the result, so among equals the first plot in the
    // table wins. If nothing is found, the outputs stay untouched.
    if (found && !(d < bestDistance)) return;
    found = true;
    bestDistance = d;
    *px = fx;
    *py = fy;
    if (set) *set = plot->nDataSet;
    if (index) *index = i;
  };
  if (plotId) {
    visit(AsPlot(GetObjDesc(graph, plotId, nullptr)));
  } else {
    for (int i = 0; i < graph->nObjCap; ++i) visit(AsPlot(ObjectTable(graph)[i]));
  }
  return found ? 1 : 0;
}
