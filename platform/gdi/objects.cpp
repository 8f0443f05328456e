// The handle table, stock objects and the calls common to every object kind.
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "gdi_internal.h"

namespace gdi {

namespace {

// Guards the handle table. It is not recursive, so code that already holds it must not call
// Register, Lookup, Unregister or GetDC, which lock it again.
std::mutex g_lock;
// The table owns the objects: an entry's shared_ptr keeps its object alive until Unregister, and
// its key is the object's own address. Hold g_lock while using the returned reference. The map is
// allocated once and not deleted, so it is not torn down with other statics at exit.
std::unordered_map<void*, std::shared_ptr<Object>>& Table() {
  static auto* table = new std::unordered_map<void*, std::shared_ptr<Object>>;
  return *table;
}

std::shared_ptr<Pen> MakePen(DWORD style, int width, COLORREF color) {
  auto p = std::make_shared<Pen>();
  p->style = style;
  p->width = width;
  p->color = color;
  return p;
}

std::shared_ptr<Brush> MakeSolid(COLORREF color) {
  auto b = std::make_shared<Brush>();
  b->style = BS_SOLID;
  b->color = color;
  return b;
}

std::shared_ptr<Font> MakeFont(const char* face, int height, int weight, BYTE pitch) {
  auto f = std::make_shared<Font>();
  f->lf.lfHeight = height;
  f->lf.lfWeight = weight;
  f->lf.lfCharSet = ANSI_CHARSET;
  f->lf.lfPitchAndFamily = pitch;
  // strncpy zero-fills the rest for shorter names but does not touch the last byte of lfFaceName,
  // so a name of LF_FACESIZE - 1 characters or more relies on that byte being zero already.
  std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
  return f;
}

std::shared_ptr<Palette> MakeDefaultPalette() {
  // The twenty static colours of the system palette.
  static const uint8_t rgb[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  // The order of the entries matters: CreateHalftonePalette takes indexes 0 to 9 for its start and
  // 10 to 19 for its end.
  auto p = std::make_shared<Palette>();
  for (auto& c : rgb) p->entries.push_back({c[0], c[1], c[2], 0});
  return p;
}

// Holds the predefined objects, indexed by the stock constants, plus the 1x1 monochrome bitmap,
// which has no index and is reached through StockBitmap. The constructor runs with g_lock held by
// Stocks, so it writes to the table directly; calling Register here would lock the mutex twice.
struct Stock {
  std::shared_ptr<Object> objects[20];
  std::shared_ptr<Bitmap> bitmap;
  Stock() {
    objects[WHITE_BRUSH] = MakeSolid(RGB(255, 255, 255));
    objects[LTGRAY_BRUSH] = MakeSolid(RGB(192, 192, 192));
    objects[GRAY_BRUSH] = MakeSolid(RGB(128, 128, 128));
    objects[DKGRAY_BRUSH] = MakeSolid(RGB(64, 64, 64));
    objects[BLACK_BRUSH] = MakeSolid(RGB(0, 0, 0));
    auto hollow = std::make_shared<Brush>();
    hollow->style = BS_NULL;
    objects[NULL_BRUSH] = hollow;
    objects[WHITE_PEN] = MakePen(PS_SOLID, 0, RGB(255, 255, 255));
    objects[BLACK_PEN] = MakePen(PS_SOLID, 0, RGB(0, 0, 0));
    objects[NULL_PEN] = MakePen(PS_NULL, 0, 0);
    objects[OEM_FIXED_FONT] = MakeFont("Courier New", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[ANSI_FIXED_FONT] = MakeFont("Courier New", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[ANSI_VAR_FONT] = MakeFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    objects[SYSTEM_FONT] = MakeFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    objects[DEVICE_DEFAULT_FONT] = MakeFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    objects[DEFAULT_PALETTE] = MakeDefaultPalette();
    objects[SYSTEM_FIXED_FONT] = MakeFont("Courier New", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    objects[DEFAULT_GUI_FONT] = MakeFont("MS Sans Serif", -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    auto dcBrush = MakeSolid(RGB(255, 255, 255));
    // The white given above is a placeholder: for a brush with this flag BrushPaint takes
    // dcBrushColor from the DC, so one shared object paints differently in different DCs.
    dcBrush->dcBrush = true;
    objects[DC_BRUSH] = dcBrush;
    auto dcPen = MakePen(PS_SOLID, 0, 0);
    dcPen->dcPen = true;
    objects[DC_PEN] = dcPen;
    bitmap = MakeBitmap(1, 1, 1);
    auto& table = Table();
    for (auto& o : objects) {
      // Index 9 has no stock object, so its slot is still null here and must not be dereferenced.
      if (!o) continue;
      // The stock flag is what makes DeleteObject leave the object in place and makes the palette
      // setters refuse to change it.
      o->stock = true;
      table[o.get()] = o;
    }
    bitmap->stock = true;
    table[bitmap.get()] = bitmap;
  }
};

// Builds the stock objects on first use; the static initializer lets one thread build while others
// wait. Because the builder takes g_lock, callers must call this before locking g_lock themselves,
// or the first call would deadlock.
Stock& Stocks() {
  static Stock* stock = [] {
    std::lock_guard<std::mutex> lock(g_lock);
    return new Stock;
  }();
  return *stock;
}

}  // namespace

// Puts an object in the table and returns its address as the handle. The address is unique while
// the entry exists, but it may be used again for a new object after the old one is destroyed, so a
// stale handle can come to name something else. A null object gives a null handle.
HANDLE Register(std::shared_ptr<Object> object) {
  if (!object) return nullptr;
  Stocks();
  std::lock_guard<std::mutex> lock(g_lock);
  // Read the address before the move, which leaves object empty.
  void* h = object.get();
  Table()[h] = std::move(object);
  return h;
}

// Returns a shared reference, so the caller can go on using the object even if another thread
// unregisters the handle meanwhile. Unknown and null handles give null. Stocks runs first so that
// stock handles are found from the first call on.
std::shared_ptr<Object> Lookup(HANDLE h) {
  if (!h) return nullptr;
  Stocks();
  std::lock_guard<std::mutex> lock(g_lock);
  auto& table = Table();
  auto it = table.find(h);
  return it == table.end() ? nullptr : it->second;
}

void Unregister(HANDLE h) {
  // Declared before the lock guard because locals are destroyed in reverse order: the mutex is
  // released first, then the object goes. A destructor that itself used the table would otherwise
  // deadlock.
  std::shared_ptr<Object> keep;  // destroyed outside the lock
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = Table().find(h);
  if (it == Table().end()) return;
  keep = std::move(it->second);
  Table().erase(it);
}

DC* GetDC(HDC hdc) {
  // Every drawing call starts here: no reference is taken, as the table keeps
  // the DC alive until DeleteDC.
  if (!hdc) return nullptr;
  // Must come before the lock, since building the stock objects takes g_lock too.
  Stocks();
  std::lock_guard<std::mutex> lock(g_lock);
  auto& table = Table();
  auto it = table.find(hdc);
  // The kind check has to precede the cast below, as the table mixes object kinds and a pen handle
  // passed as an HDC must give null.
  if (it == table.end() || it->second->kind != Kind::DC) return nullptr;
  return static_cast<DC*>(it->second.get());
}

// Accepts 0 to 19. Index 9 is in range but has an empty slot, so it gives null just as an index
// out of range does.
std::shared_ptr<Object> StockObject(int index) {
  if (index < 0 || index >= 20) return nullptr;
  return Stocks().objects[index];
}

std::shared_ptr<Bitmap> StockBitmap() { return Stocks().bitmap; }

// Resets the state and selects the stock pen, brush, font and palette. No bitmap is selected here;
// SelectObject dereferences st.bitmap for a memory DC, so whoever sets up such a DC must also give
// it one, such as StockBitmap.
void InitDefaultState(DCState& st) {
  st = DCState();
  st.pen = std::static_pointer_cast<Pen>(StockObject(BLACK_PEN));
  st.brush = std::static_pointer_cast<Brush>(StockObject(WHITE_BRUSH));
  st.font = std::static_pointer_cast<Font>(StockObject(SYSTEM_FONT));
  st.palette = std::static_pointer_cast<Palette>(StockObject(DEFAULT_PALETTE));
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
  auto o = StockObject(index);
  return o ? HandleOf(o.get()) : nullptr;
}

DWORD GetObjectType(HGDIOBJ h) {
  auto o = Lookup(h);
  if (!o) return 0;
  switch (o->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Palette: return OBJ_PAL;
    case Kind::DC: return static_cast<DC*>(o.get())->type == DCType::Memory ? OBJ_MEMDC : OBJ_DC;
  }
  return 0;
}

// Puts the object into the DC state and returns the handle it replaces, so that the caller can
// restore it later. The state holds a shared reference of its own, which is why a selected pen,
// brush or font outlives its table entry. Null means that nothing was changed, except that a
// region reports the result of SelectClipRgn instead.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DC* dc = gdi::GetDC(hdc);
  auto o = Lookup(h);
  if (!dc || !o) return nullptr;
  DCState& st = dc->st;
  switch (o->kind) {
    case Kind::Pen: {
      HGDIOBJ old = HandleOf(st.pen.get());
      st.pen = std::static_pointer_cast<Pen>(o);
      return old;
    }
    case Kind::Brush: {
      HGDIOBJ old = HandleOf(st.brush.get());
      st.brush = std::static_pointer_cast<Brush>(o);
      return old;
    }
    case Kind::Font: {
      HGDIOBJ old = HandleOf(st.font.get());
      st.font = std::static_pointer_cast<Font>(o);
      return old;
    }
    case Kind::Bitmap: {
      if (dc->type != DCType::Memory) return nullptr;
      auto bmp = std::static_pointer_cast<Bitmap>(o);
      // Selecting the bitmap that is already in place changes nothing and returns its own handle,
      // which is also the previous one.
      if (bmp == st.bitmap) return h;
      // A non-stock bitmap may be in one DC at a time, tracked by selectedIn. The stock bitmap is
      // exempt, as many memory DCs can hold it at once.
      if (!bmp->stock && bmp->selectedIn && bmp->selectedIn != hdc) return nullptr;  // in another DC
      HGDIOBJ old = HandleOf(st.bitmap.get());
      // Release the outgoing bitmap before taking the new one; with selectedIn left set,
      // DeleteObject would refuse it and no other DC could select it.
      if (!st.bitmap->stock) st.bitmap->selectedIn = nullptr;
      st.bitmap = bmp;
      if (!bmp->stock) bmp->selectedIn = hdc;
      return old;
    }
    case Kind::Region: {
      // Regions are not kept as a selected object: the clip region is set, and the integer region
      // code is returned cast to a handle, so the result must not be used as an object.
      int kind = SelectClipRgn(hdc, static_cast<HRGN>(h));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(kind));
    }
    // Palettes go through SelectPalette, and a DC cannot be selected into a DC.
    case Kind::Palette:
    case Kind::DC:
      return nullptr;
  }
  return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return HandleOf(dc->st.pen.get());
    case OBJ_BRUSH: return HandleOf(dc->st.brush.get());
    case OBJ_FONT: return HandleOf(dc->st.font.get());
    case OBJ_PAL: return HandleOf(dc->st.palette.get());
    // A DC without a selected bitmap gives null here, whereas the other kinds are filled in by
    // InitDefaultState.
    case OBJ_BITMAP: return dc->st.bitmap ? HandleOf(dc->st.bitmap.get()) : nullptr;
  }
  return nullptr;
}

// A pen, brush, font or palette still selected into a DC is released when the
// DC lets go of it; the handle is invalid at once. A bitmap selected into a DC
// cannot be deleted (FALSE), as documented.
BOOL DeleteObject(HGDIOBJ h) {
  auto o = Lookup(h);
  if (!o || o->kind == Kind::DC) return FALSE;
  // Deleting a stock object reports success but keeps it, so callers may delete whatever handle
  // they got, including the one CreateBrushIndirect returns for BS_NULL.
  if (o->stock) return TRUE;
  if (o->kind == Kind::Bitmap && static_cast<Bitmap*>(o.get())->selectedIn) return FALSE;
  Unregister(h);
  return TRUE;
}

// Describes an object in the structure that fits its kind and returns the number of bytes copied.
// With a null buffer it returns the size needed instead.
int GetObject(HGDIOBJ h, int size, LPVOID buffer) {
  auto o = Lookup(h);
  if (!o || size < 0) return 0;
  // Copies at most size bytes, so a short buffer receives the start of the structure and the
  // return value tells how much. A size of 0 with a buffer copies nothing and returns 0.
  auto put = [&](const void* data, int need) -> int {
    if (!buffer) return need;
    int n = std::min(size, need);
    std::memcpy(buffer, data, static_cast<size_t>(n));
    return n;
  };
  switch (o->kind) {
    case Kind::Pen: {
      auto* p = static_cast<Pen*>(o.get());
      LOGPEN lp{};
      lp.lopnStyle = p->style & (PS_STYLE_MASK);
      lp.lopnWidth.x = p->width;
      lp.lopnColor = p->color;
      // Pens that are geometric or carry bits beyond the line style are described by EXTLOGPEN. If
      // the caller's buffer is too small for that, the plain LOGPEN is given, with the extra style
      // bits masked off.
      if ((p->style & PS_TYPE_MASK) == PS_GEOMETRIC || (p->style & ~PS_STYLE_MASK)) {
        EXTLOGPEN ep{};
        ep.elpPenStyle = p->style;
        ep.elpWidth = static_cast<DWORD>(p->width);
        ep.elpBrushStyle = BS_SOLID;
        ep.elpColor = p->color;
        if (size >= static_cast<int>(sizeof(EXTLOGPEN)) || !buffer) return put(&ep, sizeof(EXTLOGPEN));
      }
      return put(&lp, sizeof(lp));
    }
    case Kind::Brush: {
      auto* b = static_cast<Brush*>(o.get());
      LOGBRUSH lb{};
      lb.lbStyle = b->style;
      lb.lbColor = b->color;
      lb.lbHatch = b->style == BS_HATCHED ? static_cast<ULONG_PTR>(b->hatch) : 0;
      return put(&lb, sizeof(lb));
    }
    case Kind::Font:
      return put(&static_cast<Font*>(o.get())->lf, sizeof(LOGFONTA));
    case Kind::Palette: {
      WORD n = static_cast<WORD>(static_cast<Palette*>(o.get())->entries.size());
      return put(&n, sizeof(n));
    }
    case Kind::Bitmap: {
      auto* b = static_cast<Bitmap*>(o.get());
      b->SyncFromDib();
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = b->surface->width;
      bm.bmHeight = b->surface->height;
      bm.bmPlanes = static_cast<WORD>(b->planes);
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
      // Rows of a plain bitmap are rounded up to whole 16-bit words: 17 pixels at 1 bit give (17 +
      // 15) / 16 = 2 words, so 4 bytes. A DIB section replaces this with its own stride below.
      bm.bmWidthBytes = ((bm.bmWidth * b->bitsPixel + 15) / 16) * 2;
      if (b->dib) {
        bm.bmWidthBytes = static_cast<LONG>(DibStride(bm.bmWidth, b->bitsPixel));
        bm.bmBits = b->dibBits;
        // A DIB section yields the longer DIBSECTION when the buffer can hold it; a smaller buffer
        // gets the BITMAP part, with bmBits filled in.
        if (size >= static_cast<int>(sizeof(DIBSECTION))) {
          DIBSECTION ds{};
          ds.dsBm = bm;
          ds.dsBmih = b->dibHeader;
          return put(&ds, sizeof(ds));
        }
      }
      return put(&bm, sizeof(bm));
    }
    case Kind::Region:
    case Kind::DC:
      return 0;
  }
  return 0;
}

// RealizePalette keeps no mapping that would need a reset, so this just tells whether the handle
// is valid.
BOOL UnrealizeObject(HGDIOBJ h) { return Lookup(h) ? TRUE : FALSE; }

// ---- pens ----------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  if (width < 0) width = 0;
  // Styled pens wider than one pixel draw solid.
  if (width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) style = PS_SOLID;
  return static_cast<HPEN>(Register(MakePen(static_cast<DWORD>(style), width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) return nullptr;
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// Only a user style may bring a dash array, with 1 to 16 entries; for other styles the count must
// be 0 and the pointer null. A cosmetic pen must have width 1.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush) return nullptr;
  DWORD type = style & PS_TYPE_MASK;
  int st = static_cast<int>(style & PS_STYLE_MASK);
  if (st > PS_ALTERNATE) return nullptr;
  if (type == PS_COSMETIC && width != 1) return nullptr;
  if (st == PS_USERSTYLE) {
    if (!styles || styleCount == 0 || styleCount > 16) return nullptr;
  } else if (styleCount != 0 || styles) {
    return nullptr;
  }
  auto p = MakePen(style, static_cast<int>(width), brush->lbColor);
  // The dash lengths are copied, so the caller's array need not outlive the call.
  if (st == PS_USERSTYLE) p->userStyle.assign(styles, styles + styleCount);
  // A null brush makes the pen draw nothing: the line style is replaced by PS_NULL while the type,
  // cap and join bits are kept.
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  return static_cast<HPEN>(Register(p));
}

// ---- brushes -------------------------------------------------------------

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(Register(MakeSolid(color))); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_shared<Brush>();
  b->style = BS_HATCHED;
  b->hatch = hatch;
  b->color = color;
  return static_cast<HBRUSH>(Register(b));
}

// Takes a copy of the pixels, so the bitmap may be changed or deleted afterwards without affecting
// the brush. monoPattern is recorded because BrushPaint colours such patterns from the DC at paint
// time.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  auto bmp = LookupAs<Bitmap>(hbm, Kind::Bitmap);
  if (!bmp) return nullptr;
  bmp->SyncFromDib();
  auto b = std::make_shared<Brush>();
  b->style = BS_PATTERN;
  b->patWidth = bmp->surface->width;
  b->patHeight = bmp->surface->height;
  b->monoPattern = bmp->mono;
  b->pattern.resize(static_cast<size_t>(b->patWidth) * b->patHeight);
  // Copied row by row, because the pattern is packed at patWidth pixels a row and the surface is
  // addressed through At.
  for (int y = 0; y < b->patHeight; ++y)
    std::memcpy(&b->pattern[static_cast<size_t>(y) * b->patWidth], bmp->surface->At(0, y),
                sizeof(uint32_t) * static_cast<size_t>(b->patWidth));
  return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateDIBPatternBrushPt(const void* packed, UINT usage) {
  if (!packed || usage != DIB_RGB_COLORS) return nullptr;
  const auto* h = static_cast<const BITMAPINFOHEADER*>(packed);
  if (h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biWidth > 4096 || h->biHeight == 0 ||
      h->biHeight > 4096 || h->biHeight < -4096)
    return nullptr;
  // A bit count of 8 or less has a colour table, and a biClrUsed of 0 means the full 2^biBitCount
  // entries; deeper formats are counted without one.
  size_t colors = h->biBitCount <= 8 ? (h->biClrUsed ? h->biClrUsed : (1u << h->biBitCount)) : 0;
  size_t rows = static_cast<size_t>(h->biHeight < 0 ? -h->biHeight : h->biHeight);
  // The caller passes no length, so it is derived from the header. An 8x8 pattern at 1 bit with a
  // 40-byte header has 2 colours of 4 bytes and 8 rows of 4 bytes: 40 + 8 + 32 = 80 bytes.
  size_t size = h->biSize + colors * 4 + DibStride(h->biWidth, h->biBitCount) * rows;
  auto bmp = BitmapFromPackedDib(static_cast<const uint8_t*>(packed), size, false);
  if (!bmp) return nullptr;
  auto b = std::make_shared<Brush>();
  b->style = BS_DIBPATTERNPT;
  b->patWidth = bmp->surface->width;
  b->patHeight = bmp->surface->height;
  b->pattern.assign(bmp->surface->pixels, bmp->surface->pixels + static_cast<size_t>(b->patWidth) * b->patHeight);
  return static_cast<HBRUSH>(Register(b));
}

// The meaning of lbHatch depends on the style: a hatch index, a bitmap handle or a pointer to a
// packed DIB. For the packed DIB, the low word of lbColor is the colour usage rather than a
// colour.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) return nullptr;
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), LOWORD(lb->lbColor));
  }
  return nullptr;
}
