// The program's side of the chart library for tests and benchmarks: the top
// descriptor and the page and graph window procedures as the library expects
// them, and page and graph objects whose build steps run a function.
#pragma once

#include <tqchart.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <functional>

namespace charttest {

extern TopDesc g_top;

LRESULT TestPageProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT TestGraphProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sets the top descriptor up and registers the window classes, once.
bool InitChartWindows();

// A graph object whose build step runs a function.
struct TestGraph : GraphObject {
  std::function<void(GrDesc*, HDC)> build;
  TestGraph();
};

// A page object whose build step runs a function.
struct TestPage : PageObject {
  std::function<void(PgDesc*)> build;
  TestPage();
};

}  // namespace charttest
