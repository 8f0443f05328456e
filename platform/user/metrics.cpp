// System metrics and parameters of the classic look, scaled to the display's screen.
#include "internal.h"

using namespace w32u;

int GetSystemMetrics(int index) {
  SIZE s = ScreenSize();
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return s.cx;
    case SM_CYSCREEN: return s.cy;
    case SM_CYFULLSCREEN: return s.cy - GetSystemMetrics(SM_CYCAPTION);
    case SM_CXMAXIMIZED: case SM_CYMAXIMIZED: {
      // The work area, with the resizing frame outside it unless a window manager keeps it inside.
      RECT work = DisplayWorkArea();
      int frame = DisplayWindowManaged() ? 0 : 2 * GetSystemMetrics(SM_CXFRAME);
      return (index == SM_CXMAXIMIZED ? work.right - work.left : work.bottom - work.top) + frame;
    }
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    // Tool windows: a smaller caption with smaller buttons.
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE: return 12;
    case SM_CYSMSIZE: return 15;
    // A minimised window's own caption (its frame, the caption bar) where no window manager keeps
    // minimised windows; they stand side by side from the bottom left of the work area. A window manager
    // hides them.
    case SM_CXMINIMIZED: case SM_CXMINSPACING: return 160;
    case SM_CYMINIMIZED: case SM_CYMINSPACING:
      return GetSystemMetrics(SM_CYCAPTION) - 1 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    case SM_ARRANGE: return DisplayWindowManaged() ? ARW_HIDE : ARW_BOTTOMLEFT | ARW_RIGHT;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CMONITORS: return 1;
  }
  return 0;
}

// SPI_GETWORKAREA is the one action with a meaning here: the screen less a desktop's panels, as the
// window manager tells it (the whole screen without one).
// Other actions fail with ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoA(UINT action, UINT param, PVOID data, UINT winIni) {
  (void)param;
  (void)winIni;
  if (action == SPI_GETWORKAREA && data) {
    *static_cast<RECT *>(data) = DisplayWorkArea();
    return TRUE;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
