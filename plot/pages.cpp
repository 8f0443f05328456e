// Pages: creation in a free slot, look-up, validity, destruction.
#include "chart_internal.h"

#include <win32/controls.h>

#include <tqlog.h>
#include <win32/gdi.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace tqchart;

namespace {

// Keeps the pages in a slot table of g_top, numbered from 1, each with a record and a window that
// point to each other. InitPage checks the name, takes the first free slot, works out where the
// window goes, creates it and then measures it to set the logical extent. Look-ups lead from a
// number or a window back to the record. KillGraphPage deletes a page's graphs before its record,
// while WGClosePage and ExitApplication act on the window.
void ReleasePageSlot(PgDesc* page) {
  if (g_top && page->nPage) g_top->hPgMem[page->nPage] = nullptr;
  FreeBlock(page);
}

// Logical extent of a page from its client size.
void SetLogicalExtent(PgDesc* page) {
  int cx = page->cxClient, cy = page->cyClient;
  if (page->nMapMode == MM_ANISOTROPIC) {
    // The longer side gets 13000 units: 800 by 600 becomes 13000 by 9750. In the other branch cy
    // is larger than cx, so it cannot be 0 as a divisor.
    if (cx >= cy) {
      page->cxLogical = 13000;
      page->cyLogical = static_cast<int32_t>(13000LL * cy / (cx ? cx : 1));
    } else {
      page->cyLogical = 13000;
      page->cxLogical = static_cast<int32_t>(13000LL * cx / cy);
    }
  } else {
    // One factor serves both directions, so units are square: a 1000 by 600 client on a screen
    // 2000 wide gets 6500 by 3900.
    int screen = cx > cy ? g_dev.cxScreen : g_dev.cyScreen;
    if (screen <= 0) screen = cx > cy ? cx : cy;
    page->cxLogical = static_cast<int32_t>(13000.0 / screen * cx);
    page->cyLogical = static_cast<int32_t>(13000.0 / screen * cy);
  }
}

}  // namespace

PgDesc* InitPage(const char* name, HWND parent, const char* title, const char* menuName, COLORREF background,
                 int mappingStyle, DWORD style, int placement, int x, int y, int cx, int cy,
                 PageObject* pageObject) {
  if (!g_top) return nullptr;
  const char* pageName = name ? name : "";
  int slot = 0;
  // The loop goes on after a free slot is found, because a page of the same name may sit in a
  // later one. Names match on their first 12 characters, and a match gives null without an error
  // report.
  for (int i = 1; i <= TQ_MAX_PAGES; ++i) {
    auto* existing = static_cast<PgDesc*>(g_top->hPgMem[i]);
    if (existing) {
      if (strncmp(existing->szName, pageName, 12) == 0) return nullptr;
    } else if (!slot) {
      slot = i;
    }
  }
  if (!slot) {
    ErrHdlr(TQERR_NO_PAGE_SLOT, 0, nullptr);
    return nullptr;
  }
  auto* page = static_cast<PgDesc*>(AllocBlock(sizeof(PgDesc)));
  if (!page) {
    ErrHdlr(TQERR_NO_MEMORY, 0, nullptr);
    return nullptr;
  }
  g_top->hPgMem[slot] = page;
  page->nPage = static_cast<uint16_t>(slot);
  page->rgbBack = background;
  page->nMajorTickLen = 4;
  page->nMinorTickLen = 2;
  page->fxScale = page->fyScale = 1.0f;
  snprintf(page->szName, sizeof page->szName, "%s", pageName);
  // Styles 8 and 9 let the graphs stretch with the window; 9 also starts the aspect lock that
  // ResizePage keeps.
  page->nMapMode = mappingStyle == 8 || mappingStyle == 9 ? MM_ANISOTROPIC : MM_ISOTROPIC;
  if (mappingStyle == 9) page->cAspect = 1;
  page->lpPageObj = pageObject;
  page->lpTop = g_top;

  char caption[32];
  if (!title || !*title) snprintf(caption, sizeof caption, "CHART #%d", slot);
  if (!parent && !placement) placement = 1;
  HMENU menu = nullptr;
  if (style & WS_CHILD) {
    if (placement == 1) placement = 0;
    // For a child window Win32 reads the menu argument as the child's id, so the slot number goes
    // there. A child cannot be created without a parent, so it becomes a popup instead.
    if (parent) menu = reinterpret_cast<HMENU>(static_cast<intptr_t>(slot));
    else style = (style & ~WS_CHILD) | WS_POPUP;
  } else if (menuName && *menuName) {
    menu = LoadMenu(g_top->hInstance, menuName);  // none when the caller's module has no such menu
  }
  DWORD windowStyle = style == 0 ? (WS_POPUP | WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW)
                                 : (style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  int wx = 0, wy = 0, ww = g_dev.cxScreen, wh = g_dev.cyScreen;
  if (placement == 0 && parent) {
    RECT client;
    GetClientRect(parent, &client);
    ww = client.right;
    wh = client.bottom;
    if (!(windowStyle & WS_CHILD)) {
      RECT frame;
      GetWindowRect(parent, &frame);
      wx = frame.left + GetSystemMetrics(SM_CXFRAME);
      wy = frame.bottom - client.bottom - GetSystemMetrics(SM_CYFRAME);
    }
  } else if (placement == 2) {
    wx = x == CW_USEDEFAULT ? 0 : x;
    wy = y == CW_USEDEFAULT ? 0 : y;
    ww = cx == CW_USEDEFAULT ? g_dev.cxScreen : cx;
    wh = cy == CW_USEDEFAULT ? g_dev.cyScreen : cy;
  }
  HWND hwnd = CreateWindowEx(0, "PgWin", title && *title ? title : caption, windowStyle, wx, wy, ww, wh, parent,
                             menu, g_top->hInstance, page);
  if (!hwnd) {
    ErrHdlr(TQERR_NO_WINDOW, 2, pageName);
    ReleasePageSlot(page);
    return nullptr;
  }
  page->hWnd = hwnd;
  SetWindowLongPtr(hwnd, TQ_WL_DESC, reinterpret_cast<LONG_PTR>(page));
  SetWindowLongPtr(hwnd, TQ_WL_TOP, reinterpret_cast<LONG_PTR>(g_top));
  page->hParent = parent;
  ShowWindow(hwnd, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  RECT client;
  GetClientRect(hwnd, &client);
  if (client.bottom - client.top == 0) {
    page->nPage = 0;  // the window's destruction must not free the slot twice
    g_top->hPgMem[slot] = nullptr;
    DestroyWindow(hwnd);
    FreeBlock(page);
    return nullptr;
  }
  // The size at creation stays in cxClient0 and cyClient0, the base of the scales that ResizePage
  // works out.
  page->cxClient = page->cxClient0 = client.right - client.left;
  page->cyClient = page->cyClient0 = client.bottom - client.top;
  SetLogicalExtent(page);
  ++g_top->nPages;
  SendMessage(hwnd, WM_PAINT, 0, 0);
  return page;
}

PgDesc* GetPgDescPtr(int page) {
  if (!g_top || page < 1 || page > 60) return nullptr;
  return static_cast<PgDesc*>(g_top->hPgMem[page]);
}

// The pointer kept in the window counts only if its record names the same window; a mismatch gives
// null. The table is searched only when the window holds no pointer.
PgDesc* WGGetPageDesc(HWND window) {
  auto* page = reinterpret_cast<PgDesc*>(GetWindowLongPtr(window, TQ_WL_DESC));
  if (page) return WGIsPageDescValid(page) && page->hWnd == window ? page : nullptr;
  for (int i = 1; i <= 60; ++i) {
    PgDesc* candidate = GetPgDescPtr(i);
    if (candidate && candidate->hWnd == window) return candidate;
  }
  return nullptr;
}

HWND WGGetPageWindow(PgDesc* page) { return page ? page->hWnd : nullptr; }

BOOL WGIsDescValid(const void* pointer) { return IsBadReadPtr(pointer, 20) ? FALSE : TRUE; }

BOOL WGIsPageDescValid(const void* pointer) {
  if (!pointer) return FALSE;
  return GlobalSize(const_cast<void*>(pointer)) >= 4 ? TRUE : FALSE;
}

void KillGraphPage(int pageNumber) {
  PgDesc* page = GetPgDescPtr(pageNumber);
  if (!page) return;
  for (int slot = 0; slot < TQ_GRAPHS_PER_PAGE; ++slot) {
    auto* graph = static_cast<GrDesc*>(page->hGrMem[slot]);
    if (graph) WGDeleteGraph(graph);
  }
  // The graphs are gone by now, while the page still existed. The slot is cleared through
  // pageNumber because nPage no longer holds it.
  page->nPage = 0;
  g_top->hPgMem[pageNumber] = nullptr;
  FreeBlock(page);
  --g_top->nPages;
}

// Does not return: after the page windows are destroyed, exit ends the process with code 1.
void ExitApplication(void) {
  if (g_top) {
    for (int i = 1; i <= TQ_MAX_PAGES; ++i) {
      PgDesc* page = GetPgDescPtr(i);
      if (page && page->hWnd) DestroyWindow(page->hWnd);
    }
  }
  exit(1);
}

// Frees no record itself; the result is that of DestroyWindow, or FALSE for a page without a
// window.
BOOL WGClosePage(PgDesc* page) {
  if (!WGIsPageDescValid(page) || !page->hWnd) return FALSE;
  return DestroyWindow(page->hWnd);
}
