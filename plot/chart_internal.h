// Shared state and helpers of the chart library that are not part of its
// exported interface.
#pragma once

#include <tqchart.h>

#include <cstdint>
#include <initializer_list>

namespace tqchart {

// The current top descriptor, set by InitDll, InitTop, InitGraph and Cleanup.
extern TopDesc* g_top;
// The one device descriptor.
extern DevDesc g_dev;
// The last error number passed to ErrHdlr.
extern int g_lastError;

// Error classes by number.
enum class ErrorClass { Note, Warning, Error, Fatal };
ErrorClass ClassifyError(int error);
// The message text of an error number, a caption or a suffix ("" when none).
const char* ErrorText(int id);
// Message-box styles and answers of the error box.
constexpr UINT kMbOk = 0x0, kMbYesNo = 0x4, kMbIconQuestion = 0x20, kMbIconExclamation = 0x30,
               kMbIconInformation = 0x40, kMbTaskModal = 0x2000;
constexpr int kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;
// Shows the error box; returns the answer (kIdOk, kIdYes, kIdNo, kIdCancel),
// 0 when no box can be shown.
int ShowErrorBox(const char* caption, const char* text, int errorClass);
// Tests answer the error box through a hook (caption, text, style) -> answer.
typedef int (*ErrorBoxHook)(const char* caption, const char* text, UINT style);
ErrorBoxHook SetErrorBoxHook(ErrorBoxHook hook);
// Throws away the keyboard messages waiting in the thread's queue.
void DiscardKeyboardInput();

// Allocation of zero-filled fixed blocks (handle == address).
void* AllocBlock(size_t bytes);
void FreeBlock(void* block);

// Object table.
ObjDesc* NewObject(GrDesc* graph, int type, int subtype);
ObjDesc** ObjectTable(GrDesc* graph);
int RecordSize(int type);
AxisObj* GetAxisObj(GrDesc* graph, WORD id);
PlotObj* AsPlot(ObjDesc* obj);
// Looks up an object for an attribute operation: error 56 for a missing id
// unless `quiet`, error 29 (through ReportIllFunc) for a type not in `types`.
ObjDesc* ObjectFor(GrDesc* graph, WORD id, std::initializer_list<int> types, bool quiet = false);

// Data sets.
XyDesc* DataSetSlot(int set);

// Coordinates.
int ConvertXY(GrDesc* graph, PlotObj* plot, const double* x, const double* y, POINT* points, int count);
int ClampToLogical(double v, int low, int high);
void ClipToPlot(GrDesc* graph, HDC hdc);
void ClipToGraph(GrDesc* graph, HDC hdc);
void InvalidateGraph(GrDesc* graph, BOOL erase);

// Axes.
void DrawAxis(GrDesc* graph, HDC hdc);
void SuspendAxes(GrDesc* graph);
void DrawGridLine(GrDesc* graph, HDC hdc, HPEN pen, int position, bool vertical);

// Plots.
// A filled line of this many points or more is drawn as bars.
constexpr int kFilledAsBars = 15000;
void Plot(GrDesc* graph, HDC hdc);
int MakePlotPoints(GrDesc* graph, PlotObj* plot);
void MakeSpline(GrDesc* graph, PlotObj* plot);
void DrawMarkers(GrDesc* graph, HDC hdc, PlotObj* plot, const POINT* points, int count);
void MyPolyline(HDC hdc, const POINT* points, int n);

// Rescales pen, marker and grid sizes of a graph's objects after a size change.
void RescaleObjects(GrDesc* graph);
// Moves objects placed in graph units after the graph's logical size changed.
void MoveObjects(GrDesc* graph, double rx, double ry);

// Plot area and background: a bitmap tiled over a logical rectangle (the
// pattern anchored at the graph's origin), a rectangle filled with a colour,
// and the 3D frame around the plot area.
void TileBitmap(GrDesc* graph, HDC hdc, const RECT& area);
void FillArea(HDC hdc, const RECT& area, COLORREF colour);
void DrawPlotFrame(GrDesc* graph, HDC hdc);

// Logical length of `pixels` device pixels across (horizontal) or down.
int LogicalLength(HDC hdc, int pixels, bool horizontal);

// The pens, brushes and fonts the chart makes belong to the DC they are
// selected into until CleanGDI: a new one replaces the current one, which is
// deleted (deleting a stock object does nothing).
void SelectReplacing(HDC hdc, HGDIOBJ object);

// Windows of graphs: the device context of a graph window, mapped for it.
HDC GetMappedDC(GrDesc* graph);
void ReleaseMappedDC(GrDesc* graph, HDC hdc);

// A DC for a creator called without one: the graph window's, mapped.
class CreationDC {
 public:
  CreationDC(GrDesc* graph, HDC hdc) : graph_(graph), hdc_(hdc) {
    if (!hdc_) owned_ = hdc_ = GetMappedDC(graph);
  }
  ~CreationDC() {
    if (owned_) {
      CleanGDI(owned_);
      ReleaseMappedDC(graph_, owned_);
    }
  }
  CreationDC(const CreationDC&) = delete;
  CreationDC& operator=(const CreationDC&) = delete;
  HDC get() const { return hdc_; }

 private:
  GrDesc* graph_;
  HDC hdc_;
  HDC owned_ = nullptr;
};

}  // namespace tqchart
