// Device contexts: creation, saved states, attributes and device capabilities.
#include <cstring>
#include <strings.h>

#include <utility>

#include "gdi_internal.h"
#include "print_job.h"

namespace gdi {

// Creates and destroys device contexts, keeps their drawing state and answers capability queries.
// Drawing code calls TargetOf to get the surface, offsets and clip of a DC, writes pixels, then
// calls FinishTarget. TargetOf caches the combined clip in the DC, and code that changes a clip
// must raise clipGen or later drawing uses the old one. A bitmap that is not a stock one records
// the DC holding it in selectedIn, which has to follow each change of selection.
DC::DC() : Object(Kind::DC) {}

DC::~DC() {
  // Releases the bitmap's mark, since the handle stored there is about to go away. Stock bitmaps
  // carry no mark.
  if (st.bitmap && !st.bitmap->stock) st.bitmap->selectedIn = nullptr;
}

// Thresholds brightness with weights that add up to 100, so the limit of 128 is scaled by 100 too.
// Pure green gives 255 * 59 = 15045 and becomes white; pure red gives 7650 and becomes black.
uint32_t MonoOf(uint32_t p) {
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? 0xFFFFFF : 0;
}

// Turns a colour reference into a 0xRRGGBB pixel for this DC. A high byte of 1 selects a palette
// entry, with an index past the end falling back to entry 0 and an empty palette giving black.
// Other high bytes are dropped and the rest is read as RGB.
uint32_t ResolveColor(const DC* dc, COLORREF c) {
  uint32_t p;
  if ((c >> 24) == 0x01) {
    const auto& e = dc->st.palette->entries;
    size_t i = c & 0xFFFF;
    if (i >= e.size()) i = 0;
    p = e.empty() ? 0 : (static_cast<uint32_t>(e[i].peRed) << 16) | (e[i].peGreen << 8) | e[i].peBlue;
  } else {
    p = ToPixel(c & 0xFFFFFF);
  }
  // A monochrome bitmap holds just black and white, so the colour is reduced before callers draw
  // or compare with it.
  if (dc->type == DCType::Memory && dc->st.bitmap && dc->st.bitmap->mono) p = MonoOf(p);
  return p;
}

// Describes where drawing through the DC lands. The result has no surface when there is nothing to
// draw on, such as a printer DC between pages, and callers must test for that. The clip and bounds
// pointers refer into the DC, so use the result for the current operation and do not keep it.
Target TargetOf(DC* dc) {
  Target t;
  if (dc->infoOnly) return t;
  W32Surface* s = nullptr;
  switch (dc->type) {
    case DCType::Memory:
      s = dc->st.bitmap->surface;
      t.bitmap = dc->st.bitmap.get();
      t.mono = dc->st.bitmap->mono;
      // Pixels may have been written directly into the DIB memory, so the surface is refreshed
      // before anything is drawn over it.
      t.bitmap->SyncFromDib();
      break;
    case DCType::Surface:
      s = dc->surface;
      t.dx = dc->origin.x;
      t.dy = dc->origin.y;
      break;
    case DCType::Printer:
      if (dc->job && dc->job->inPage) s = dc->job->page;
      break;
    case DCType::Info:
      break;
  }
  if (!s) return t;
  t.surface = s;
  // The cached clip holds only while the generation, surface, size and origin all match. Comparing
  // the size catches a surface that was resized in place.
  if (dc->cacheGen != dc->clipGen || dc->cacheSurface != s || dc->cacheW != s->width || dc->cacheH != s->height ||
      dc->cacheOrigin.x != t.dx || dc->cacheOrigin.y != t.dy) {
    RegionData clip = RegionData::FromRect(0, 0, s->width, s->height);
    if (dc->type == DCType::Surface && dc->systemClip) clip = clip.Intersect(*dc->systemClip);
    if (dc->st.clip) {
      RegionData app = *dc->st.clip;
      // The application clip is in device coordinates, so a copy is shifted to surface coordinates
      // while the stored one stays as it was. With origin (10, 20), a clip starting at (0, 0)
      // starts at (10, 20) on the surface. The system clip is used without a shift.
      app.Offset(t.dx, t.dy);
      clip = clip.Intersect(app);
    }
    dc->clipCache = std::move(clip);
    dc->cacheGen = dc->clipGen;
    dc->cacheSurface = s;
    dc->cacheW = s->width;
    dc->cacheH = s->height;
    dc->cacheOrigin = {t.dx, t.dy};
  }
  t.clip = &dc->clipCache;
  t.bounds = dc->clipCache.Box();
  t.drawn = &dc->drawn;
  // The drawn box is always handed out, the application's box only while it has accumulation
  // switched on.
  if (dc->accumulating) t.appBounds = &dc->appBounds;
  return t;
}

// Does nothing unless the target is a memory DC's bitmap, the one case in which TargetOf sets
// t.bitmap.
void FinishTarget(Target& t) {
  if (t.bitmap) t.bitmap->SyncToDib();
}

namespace {

void SetScreenDevice(DC* dc) {
  ScreenMetrics m = Screen();
  dc->horzRes = m.width;
  dc->vertRes = m.height;
  dc->dpiX = dc->dpiY = m.dpi;
  dc->bitsPixel = m.bitsPerPixel;
}

HDC NewDC(std::shared_ptr<DC> dc) { return static_cast<HDC>(Register(std::move(dc))); }

// Attribute setters share one shape: check the DC, swap the value, return the old one.
template <class T, class F>
T Swap(HDC hdc, T failure, F&& body) {
  // A handle that is not a DC yields the caller's failure value and the body does not run.
  DC* dc = gdi::GetDC(hdc);
  return dc ? body(dc->st) : failure;
}

// Moves the selectedIn mark from the old state's bitmap to the new one's. It needs both states
// intact, so call it before overwriting the DC's state.
void SelectBitmapOf(DCState& from, DCState& to, HDC hdc) {
  if (from.bitmap == to.bitmap) return;
  if (from.bitmap && !from.bitmap->stock) from.bitmap->selectedIn = nullptr;
  if (to.bitmap && !to.bitmap->stock) to.bitmap->selectedIn = hdc;
}

}  // namespace

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) {
  auto dc = std::make_shared<DC>();
  dc->type = DCType::Memory;
  InitDefaultState(dc->st);
  // A memory DC always needs a bitmap: TargetOf and W32SurfaceOfDC use st.bitmap without a null
  // check.
  dc->st.bitmap = StockBitmap();
  DC* src = hdc ? gdi::GetDC(hdc) : nullptr;
  // A null handle means the screen, but a handle that is given and not valid is an error.
  if (hdc && !src) return nullptr;
  if (src && src->type == DCType::Printer) {
    dc->horzRes = src->horzRes;
    dc->vertRes = src->vertRes;
    dc->dpiX = src->dpiX;
    dc->dpiY = src->dpiY;
    dc->bitsPixel = src->bitsPixel;
    // Keeps GetDeviceCaps from replacing the copied printer metrics with those of the display.
    dc->screenCompatible = false;
  } else {
    SetScreenDevice(dc.get());
  }
  return NewDC(dc);
}

namespace gdi {
HDC CreatePrinterDC(const DEVMODEA* mode, bool infoOnly);
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODEA* mode) {
  // Two null names, or DISPLAY in any letter case as either name, mean the screen; everything else
  // goes to the printer.
  bool display = (!driver && !device) || (driver && strcasecmp(driver, "DISPLAY") == 0) ||
                 (device && strcasecmp(device, "DISPLAY") == 0);
  if (!display) return gdi::CreatePrinterDC(mode, false);
  auto dc = std::make_shared<DC>();
  // A screen DC made here has no surface, so it answers queries while TargetOf returns an empty
  // target for it.
  dc->type = DCType::Info;
  InitDefaultState(dc->st);
  SetScreenDevice(dc.get());
  return NewDC(dc);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* mode) {
  bool display = (!driver && !device) || (driver && strcasecmp(driver, "DISPLAY") == 0) ||
                 (device && strcasecmp(device, "DISPLAY") == 0);
  if (!display) return gdi::CreatePrinterDC(mode, true);
  HDC hdc = CreateDC(driver, device, output, mode);
  return hdc;
}

BOOL DeleteDC(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  // Surface DCs are refused here and have to go through W32DeleteSurfaceDC.
  if (!dc || dc->type == DCType::Surface) return FALSE;
  // The print job has to end while the DC still exists, so this comes before Unregister.
  if (dc->type == DCType::Printer) EndPrintJob(dc, true);
  Unregister(hdc);
  return TRUE;
}

HDC W32CreateSurfaceDC(W32Surface* surface, POINT origin, HRGN clip) {
  if (!surface) return nullptr;
  auto dc = std::make_shared<DC>();
  dc->type = DCType::Surface;
  InitDefaultState(dc->st);
  SetScreenDevice(dc.get());
  // The DC keeps a plain pointer and does not free the surface, so the surface must outlive the
  // DC.
  dc->surface = surface;
  // Registration comes first because the clip call below finds the DC through its handle.
  HDC h = NewDC(dc);
  W32SetSurfaceDCClip(h, origin, clip);
  return h;
}

// Places a surface DC on its surface and sets its system clip. If the lookup finds no region, the
// system clip is removed and drawing is limited by the surface edges and the application clip.
void W32SetSurfaceDCClip(HDC hdc, POINT origin, HRGN clip) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || dc->type != DCType::Surface) return;
  dc->origin = origin;
  auto rgn = LookupAs<Region>(clip, Kind::Region);
  if (rgn) dc->systemClip = rgn->data;
  else dc->systemClip.reset();
  ++dc->clipGen;
}

// Returns the attributes to their defaults and drops the saved states, but keeps the surface, its
// origin and the system clip.
void W32ResetSurfaceDC(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || dc->type != DCType::Surface) return;
  InitDefaultState(dc->st);
  dc->saved.clear();
  ++dc->clipGen;
}

void W32DeleteSurfaceDC(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  if (dc && dc->type == DCType::Surface) Unregister(hdc);
}

W32Surface* W32SurfaceOfDC(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return nullptr;
  switch (dc->type) {
    // A stock bitmap's surface is not handed out, so a memory DC with no bitmap of its own
    // selected yields null.
    case DCType::Memory: return dc->st.bitmap->stock ? nullptr : dc->st.bitmap->surface;
    case DCType::Surface: return dc->surface;
    case DCType::Printer: return dc->job && dc->job->inPage ? dc->job->page : nullptr;
    case DCType::Info: return nullptr;
  }
  return nullptr;
}

int SaveDC(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->st);
  // The new depth doubles as the level to pass to RestoreDC, so the first save returns 1 and 0 is
  // left to mean failure.
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  int count = static_cast<int>(dc->saved.size());
  // Negative levels count back from the latest save: with three saved, -1 becomes 3 and -3 becomes
  // 1. Level 0 is refused below.
  if (level < 0) level = count + 1 + level;
  if (level < 1 || level > count) return FALSE;
  DCState restored = dc->saved[static_cast<size_t>(level - 1)];
  // Drops the restored level along with those above it, so restoring level 2 of 3 leaves one. The
  // state was copied out first because this destroys it.
  dc->saved.resize(static_cast<size_t>(level - 1));
  if (restored.bitmap && !restored.bitmap->stock && restored.bitmap->selectedIn &&
      restored.bitmap->selectedIn != hdc)
    restored.bitmap = StockBitmap();  // selected elsewhere since: leave it there
  // Must run before the move below, which overwrites the state that still names the old bitmap.
  SelectBitmapOf(dc->st, restored, hdc);
  dc->st = std::move(restored);
  // The application clip is part of the restored state, so the cached clip is out of date.
  ++dc->clipGen;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return 0;
  bool printer = dc->type == DCType::Printer;
  if (!printer && dc->screenCompatible) SetScreenDevice(dc);  // follow the display
  int bpp = dc->bitsPixel;
  bool palette = !printer && bpp <= 8;
  switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres from pixels, with 25.4 scaled by ten to stay in integers: 1920 pixels at 96 dpi
    // give 1920 * 254 / 960 = 508. The dpi must not be zero.
    case HORZSIZE: return static_cast<int>(dc->horzRes * 254L / (dc->dpiX * 10L));
    case VERTSIZE: return static_cast<int>(dc->vertRes * 254L / (dc->dpiY * 10L));
    case HORZRES: case DESKTOPHORZRES: return dc->horzRes;
    case VERTRES: case DESKTOPVERTRES: return dc->vertRes;
    case BITSPIXEL: return bpp;
    case PLANES: return 1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS:
      if (bpp <= 1) return 2;
      if (bpp <= 4) return 16;
      if (bpp <= 8) return 20;
      return -1;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7800;
    case CLIPCAPS: return 1;
    case RASTERCAPS: {
      int caps = RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT |
                 RC_STRETCHDIB | RC_FLOODFILL;
      if (palette) caps |= RC_PALETTE;
      return caps;
    }
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal that goes with 36 by 36: 36 times the square root of 2 is about 50.9.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    // At 8 bits per pixel this is 256; above that, and for printers, there is no palette and the
    // answer is 0.
    case SIZEPALETTE: return palette ? (1 << bpp) : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    case PHYSICALWIDTH: return printer ? static_cast<int>(dc->paper.cx) : 0;
    case PHYSICALHEIGHT: return printer ? static_cast<int>(dc->paper.cy) : 0;
    case PHYSICALOFFSETX: return printer ? static_cast<int>(dc->printableOffset.x) : 0;
    case PHYSICALOFFSETY: return printer ? static_cast<int>(dc->printableOffset.y) : 0;
    case SCALINGFACTORX: case SCALINGFACTORY: return 0;
    case VREFRESH: return printer ? 0 : 60;
  }
  return 0;
}

BOOL GdiFlush() { return TRUE; }

// The reference is stored as given and resolved when drawing, so a palette index follows whichever
// palette is selected then.
COLORREF SetTextColor(HDC h, COLORREF c) {
  return Swap<COLORREF>(h, CLR_INVALID, [&](DCState& s) { return std::exchange(s.textColor, c); });
}
COLORREF GetTextColor(HDC h) { return Swap<COLORREF>(h, CLR_INVALID, [](DCState& s) { return s.textColor; }); }
COLORREF SetBkColor(HDC h, COLORREF c) {
  return Swap<COLORREF>(h, CLR_INVALID, [&](DCState& s) { return std::exchange(s.bkColor, c); });
}
COLORREF GetBkColor(HDC h) { return Swap<COLORREF>(h, CLR_INVALID, [](DCState& s) { return s.bkColor; }); }
int SetBkMode(HDC h, int mode) {
  // An unknown mode is refused before the state is touched; the other mode setters that check
  // their argument do the same.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Swap<int>(h, 0, [&](DCState& s) { return std::exchange(s.bkMode, mode); });
}
int GetBkMode(HDC h) { return Swap<int>(h, 0, [](DCState& s) { return s.bkMode; }); }
int SetROP2(HDC h, int rop) {
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  return Swap<int>(h, 0, [&](DCState& s) { return std::exchange(s.rop2, rop); });
}
int GetROP2(HDC h) { return Swap<int>(h, 0, [](DCState& s) { return s.rop2; }); }
int SetPolyFillMode(HDC h, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return Swap<int>(h, 0, [&](DCState& s) { return std::exchange(s.fillMode, mode); });
}
int GetPolyFillMode(HDC h) { return Swap<int>(h, 0, [](DCState& s) { return s.fillMode; }); }
int SetStretchBltMode(HDC h, int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return Swap<int>(h, 0, [&](DCState& s) { return std::exchange(s.stretchMode, mode); });
}
int GetStretchBltMode(HDC h) { return Swap<int>(h, 0, [](DCState& s) { return s.stretchMode; }); }
UINT SetTextAlign(HDC h, UINT a) {
  return Swap<UINT>(h, GDI_ERROR, [&](DCState& s) { return std::exchange(s.textAlign, a); });
}
UINT GetTextAlign(HDC h) { return Swap<UINT>(h, GDI_ERROR, [](DCState& s) { return s.textAlign; }); }
int SetTextCharacterExtra(HDC h, int e) {
  // Zero is an ordinary spacing, so failure is reported as 0x80000000 instead.
  return Swap<int>(h, static_cast<int>(0x80000000), [&](DCState& s) { return std::exchange(s.charExtra, e); });
}
int GetTextCharacterExtra(HDC h) {
  return Swap<int>(h, static_cast<int>(0x80000000), [](DCState& s) { return s.charExtra; });
}
int SetArcDirection(HDC h, int d) {
  if (d != AD_COUNTERCLOCKWISE && d != AD_CLOCKWISE) return 0;
  return Swap<int>(h, 0, [&](DCState& s) { return std::exchange(s.arcDirection, d); });
}
int GetArcDirection(HDC h) { return Swap<int>(h, 0, [](DCState& s) { return s.arcDirection; }); }
BOOL SetBrushOrgEx(HDC h, int x, int y, LPPOINT old) {
  return Swap<BOOL>(h, FALSE, [&](DCState& s) {
    if (old) *old = s.brushOrg;
    s.brushOrg = {x, y};
    return TRUE;
  });
}
BOOL GetBrushOrgEx(HDC h, LPPOINT org) {
  return Swap<BOOL>(h, FALSE, [&](DCState& s) {
    if (org) *org = s.brushOrg;
    return TRUE;
  });
}
COLORREF SetDCBrushColor(HDC h, COLORREF c) {
  return Swap<COLORREF>(h, CLR_INVALID, [&](DCState& s) { return std::exchange(s.dcBrushColor, c); });
}
COLORREF SetDCPenColor(HDC h, COLORREF c) {
  return Swap<COLORREF>(h, CLR_INVALID, [&](DCState& s) { return std::exchange(s.dcPenColor, c); });
}
COLORREF GetNearestColor(HDC h, COLORREF c) {
  DC* dc = gdi::GetDC(h);
  if (!dc) return CLR_INVALID;
  // Goes through the same resolution as drawing, so a DC with a monochrome bitmap answers black or
  // white.
  return ToColorRef(ResolveColor(dc, c));
}
