// Page1: the analyzer's plot page, the build callback object of the chart
// library's page. It creates the two graphs on the page's first paint and lays
// out one or two panes: graph 1's window fills the page, graph 2's window
// covers its top part and is shown only with two panes.
#pragma once

#include <tqchart.h>

class CColorScheme;
class Graphs;

class Page1 : public PageObject {
public:
  Page1(CColorScheme* scheme, const COLORREF* colors);
  ~Page1();
  Page1(const Page1&) = delete;
  Page1& operator=(const Page1&) = delete;

  void BuildPage(PgDesc* page);
  // Plot areas and graph-2 window for one or two panes (other counts: nothing).
  void Layout(int panes, int printing);
  // The graph of a pane mask (graph 1 wins); none in impulse mode.
  Graphs* GetGraph(int mask) const;
  Graphs* GetRtaGraph() const;
  Graphs* GetSpectroGraph() const;
  Graphs* GetSplHistGraph() const;
  Graphs* GetDeviceGraph() const;
  Graphs* GetMagnitudeGraph() const;
  Graphs* GetPhaseGraph() const;
  // The free cursors follow the last mouse position (force: also when it is
  // in neither graph); Ctrl+click places the locked cursors (clear: removes them).
  void TrackMouse(int force);
  void ControlClick(int clear);

  CColorScheme* scheme;
  const COLORREF* colors;
  Graphs* graph1 = nullptr;
  Graphs* graph2 = nullptr;

private:
  static void BuildThunk(PageObject* self, PgDesc* page);
};

// The chart library's top descriptor of the program and the page and graph
// creation over it.
extern TopDesc _TopDesc;
PgDesc* WGCreatePage(const char* name, HWND parent, HINSTANCE instance, const char* title, PageObject* build,
                     const char* menuName, COLORREF background, int mapStyle, DWORD windowStyle, int placement,
                     int x, int y, int cx, int cy);
GrDesc* WGCreateGraph(PgDesc* page, GraphObject* graphObject, double left, double top, double right,
                      double bottom, COLORREF background, COLORREF border, int borderWidth);
void WGCleanup(BOOL freeArrays);
// The window procedures of the page and graph classes.
LRESULT PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT GraphProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// What happens when the chart library's abort flag is found set while painting.
// The default asks the main window to close through the normal shut-down.
using ChartAbortHandler = void (*)();
ChartAbortHandler SetChartAbortHandler(ChartAbortHandler handler);
