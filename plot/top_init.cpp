// Setting up the caller's top descriptor, the two window classes, and the
// release of what the library holds for it.
#include "chart_internal.h"
#include "text_style.h"

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>


using namespace tqchart;

// Sets up the caller's descriptor as g_top, builds the font table and default text, and registers
// the page and graph window classes; Cleanup later releases the data sets, cursor and clip region.
// InitTop returns the atom of the graph class, or 0 when an argument is null, the real size is not
// 8 or a registration fails. g_top has to be set before WGSetTextParams, which writes through it.
ATOM InitTop(TopDesc* top, TqWndProc pageProc, TqWndProc graphProc, UINT graphStyle) {
  if (!top || !pageProc || !graphProc) {
    _log(1, "InitTop NULL Pointer -- lpTop=0x%p lpPageProc=0x%p lpGraphProc=0x%p\n", static_cast<void*>(top),
         reinterpret_cast<void*>(pageProc), reinterpret_cast<void*>(graphProc));
    return 0;
  }
  g_top = top;
  _log(128, "Graph/InitTop: _TopDescPtr=%lx &fTop=%lx &verMajor=%lx &_TopDescPtr->cLenReal=%lx lenreal=%d size=%d\n",
       reinterpret_cast<unsigned long>(top), reinterpret_cast<unsigned long>(&top->fTop),
       reinterpret_cast<unsigned long>(&top->verMajor), reinterpret_cast<unsigned long>(&top->cLenReal),
       top->cLenReal, static_cast<int>(sizeof(TopDesc)));
  _log(128, "\t: &hPgMem[0]=%lx &xyDesc[0]=%lx &ct=%lx\n", reinterpret_cast<unsigned long>(&top->hPgMem[0]),
       reinterpret_cast<unsigned long>(&top->xyDesc[0]), reinterpret_cast<unsigned long>(&top->ct));
  _log(128, "\t: &hClipRgn=%lx &hChartCur=%lx &bFrame=%lx\n", reinterpret_cast<unsigned long>(&top->hClipRgn),
       reinterpret_cast<unsigned long>(&top->hChartCur), reinterpret_cast<unsigned long>(&top->bFrame));
  // The caller fills in cLenReal beforehand; reals must be 8-byte doubles, and a size of 4 is
  // reported as FLOAT.
  if (top->cLenReal != 8) {
    ErrHdlr(TQERR_REAL_SIZE, 2, top->cLenReal == 4 ? "FLOAT" : "DOUBLE");
    return 0;
  }
  top->ct.wPoints = 10;
  top->ct.wSize = 10;
  top->bErrMsgs = 1;
  top->verMajor = 1;
  top->verMinor = 0;
  top->bInit = 1;
  // An existing region is kept when the same descriptor is set up again.
  if (!top->hClipRgn) top->hClipRgn = CreateRectRgn(0, 0, 30000, 30000);
  // The table must exist before WGSetTextParams looks up a swiss face in it.
  GetFonts();
  WGSetTextParams(0, FF_SWISS, 10, 0);

  WNDCLASS page = {};
  page.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  page.lpfnWndProc = pageProc;
  page.cbWndExtra = TQ_PAGE_WND_EXTRA;
  page.hInstance = top->hInstance;
  page.hIcon = LoadIcon(top->hInstance, "PgWin");
  page.hCursor = LoadCursor(nullptr, IDC_ARROW);
  page.lpszClassName = "PgWin";
  ATOM atom = RegisterClass(&page);
  if (!atom) return 0;
  top->hChartCur = LoadCursor(top->hInstance, "chartcur");
  WNDCLASS graph = {};
  graph.style = graphStyle;
  graph.lpfnWndProc = graphProc;
  graph.cbWndExtra = TQ_GRAPH_WND_EXTRA;
  graph.hInstance = top->hInstance;
  graph.hCursor = top->hChartCur ? top->hChartCur : LoadCursor(nullptr, IDC_ARROW);
  graph.lpszClassName = "GrWin";
  return RegisterClass(&graph);
}

BOOL Cleanup(TopDesc* top, BOOL freeArrays) {
  g_top = top;
  if (!top) return FALSE;
  FreeAllDataSets(freeArrays);
  if (top->hChartCur) {
    DestroyCursor(top->hChartCur);
    // Clearing the handle keeps a second Cleanup from destroying it again.
    top->hChartCur = nullptr;
  }
  // Tells just whether the clip region was deleted, so it stays FALSE when there was none.
  BOOL deleted = FALSE;
  if (top->hClipRgn) {
    deleted = DeleteObject(top->hClipRgn);
    top->hClipRgn = nullptr;
  }
  top->bInit = 0;
  return deleted;
}
