// Printing a picture of a window on one page of a printer.
#include <tqimage.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <string>

namespace {

// The printer the DEVNAMES names, with the DEVMODE's paper and orientation; the
// platform's default printer when no names are given.
HDC OpenPrinter(const DEVMODEA* mode, const DEVNAMES* names) {
  std::string driver = W32_PDF_PRINTER_DRIVER, device = W32_PDF_PRINTER_NAME;
  if (names) {
    const char* base = reinterpret_cast<const char*>(names);
    driver = base + names->wDriverOffset;
    device = base + names->wDeviceOffset;
  }
  return CreateDC(driver.c_str(), device.c_str(), nullptr, mode);
}

// Where the picture goes on the page: the largest size of the same shape,
// centred (PW_BESTFIT); the whole page (PW_STRETCHTOPAGE); or the picture's
// pixels times the given factors, from the top left (PW_SCALE).
bool PlaceOnPage(WORD option, WORD xScale, WORD yScale, int w, int h, int pageW, int pageH, RECT& out) {
  switch (option) {
    case PW_BESTFIT: {
      double fx = static_cast<double>(pageW) / w, fy = static_cast<double>(pageH) / h;
      double f = fx < fy ? fx : fy;
      int dw = static_cast<int>(w * f), dh = static_cast<int>(h * f);
      out = {(pageW - dw) / 2, (pageH - dh) / 2, (pageW - dw) / 2 + dw, (pageH - dh) / 2 + dh};
      return true;
    }
    case PW_STRETCHTOPAGE:
      out = {0, 0, pageW, pageH};
      return true;
    case PW_SCALE:
      if (xScale == 0 || yScale == 0) return false;
      out = {0, 0, w * xScale, h * yScale};
      return true;
  }
  return false;
}

}  // namespace

BOOL PrintWindow(HWND window, WORD area, WORD option, WORD xScale, WORD yScale, LPCSTR docName, DEVMODEA* mode,
                 DEVNAMES* names) {
  HDIB dib = CopyWindowToDIB(window, area);
  if (!dib) return FALSE;
  BOOL ok = FALSE;
  auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
  HDC printer = OpenPrinter(mode, names);
  if (info && printer) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    RECT at;
    if (PlaceOnPage(option, xScale, yScale, h.biWidth, h.biHeight, GetDeviceCaps(printer, HORZRES),
                    GetDeviceCaps(printer, VERTRES), at)) {
      DOCINFOA doc{};
      doc.cbSize = sizeof doc;
      doc.lpszDocName = docName && *docName ? docName : "Window";
      if (StartDoc(printer, &doc) > 0) {
        bool drawn = StartPage(printer) > 0 &&
                     StretchDIBits(printer, at.left, at.top, at.right - at.left, at.bottom - at.top, 0, 0,
                                   h.biWidth, h.biHeight, reinterpret_cast<const BYTE*>(&h) + h.biSize, info,
                                   DIB_RGB_COLORS, SRCCOPY) != 0 &&
                     EndPage(printer) > 0;
        if (drawn) {
          ok = EndDoc(printer) > 0;
        } else {
          AbortDoc(printer);
        }
      }
    }
  }
  if (printer) DeleteDC(printer);
  if (info) GlobalUnlock(dib);
  DestroyDIB(dib);
  return ok;
}
