// Objects behind the GDI handles and the helpers the drawing files share.
#pragma once

#include <win32/gdi.h>
#include <win32/surface.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pixel_storage.h"
#include "region_data.h"

struct W32Surface {
  int width = 0, height = 0, stride = 0;  // stride in pixels
  uint32_t* pixels = nullptr;
  gdi::PixelStorage storage;  // used when the surface owns its pixels
  uint32_t* At(int x, int y) { return pixels + static_cast<ptrdiff_t>(y) * stride + x; }
};

namespace gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, Palette, DC };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  DWORD style = PS_SOLID;  // full style word (type, end cap, join, style)
  int width = 0;           // logical units; 0 means one pixel
  COLORREF color = 0;
  bool dcPen = false;      // the DC_PEN stock pen: colour from the DC
  std::vector<DWORD> userStyle;
  int Style() const { return static_cast<int>(style & PS_STYLE_MASK); }
};

struct Bitmap;

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  bool dcBrush = false;  // the DC_BRUSH stock brush
  // Pattern brushes: a copy of the pattern, 0x00RRGGBB, and whether it came
  // from a monochrome bitmap (then 0 pixels take the text colour, 1 the background).
  int patWidth = 0, patHeight = 0;
  std::vector<uint32_t> pattern;
  bool monoPattern = false;
};

struct Font : Object {
  Font() : Object(Kind::Font) {}
  LOGFONTA lf{};
};

struct Palette : Object {
  Palette() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct Bitmap : Object {
  Bitmap() : Object(Kind::Bitmap) {}
  ~Bitmap() override;
  W32Surface* surface = nullptr;  // owned; the working pixels
  int bitsPixel = 32;             // what GetObject reports
  int planes = 1;
  bool mono = false;              // 1 bit per pixel: pixels are 0 or 0xFFFFFF
  HDC selectedIn = nullptr;
  // DIB sections: the application-visible bits and their format.
  bool dib = false;
  BITMAPINFOHEADER dibHeader{};
  std::vector<RGBQUAD> colorTable;
  uint8_t* dibBits = nullptr;  // owned (malloc)
  std::vector<uint8_t> shadow; // the bits as last converted
  void SyncFromDib();          // DIB bits -> surface (before GDI reads or draws)
  void SyncToDib();            // surface -> DIB bits (after GDI drew)
};

struct Region : Object {
  Region() : Object(Kind::Region) {}
  RegionData data;
};

struct PrintJob;

struct DCState {
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0}, viewportOrg{0, 0};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  POINT current{0, 0};
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Palette> palette;
  std::shared_ptr<Bitmap> bitmap;  // memory DCs
  COLORREF textColor = 0x000000, bkColor = 0xFFFFFF;
  COLORREF dcBrushColor = 0xFFFFFF, dcPenColor = 0x000000;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN, fillMode = ALTERNATE, stretchMode = BLACKONWHITE;
  int arcDirection = AD_COUNTERCLOCKWISE;
  UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
  int charExtra = 0;
  POINT brushOrg{0, 0};
  std::optional<RegionData> clip;  // the application's clip region, device coordinates
};

enum class DCType { Memory, Surface, Info, Printer };

struct DC : Object {
  DC();
  ~DC() override;
  DCType type = DCType::Memory;
  DCState st;
  std::vector<DCState> saved;
  // Surface DCs
  W32Surface* surface = nullptr;
  POINT origin{0, 0};
  std::optional<RegionData> systemClip;  // surface coordinates
  // Printer DCs
  std::unique_ptr<PrintJob> job;
  // Device description
  int horzRes = 0, vertRes = 0, dpiX = 96, dpiY = 96, bitsPixel = 32;
  // A printer's paper and where its printable area (horzRes x vertRes) lies on it, in device pixels.
  SIZE paper{0, 0};
  POINT printableOffset{0, 0};
  bool infoOnly = false;
  bool screenCompatible = true;  // device caps follow the display  // CreateIC: answers questions, draws nothing
  // Clip cache of TargetOf; clipGen changes whenever any clip changes.
  uint64_t clipGen = 0;
  uint64_t cacheGen = ~0ull;
  W32Surface* cacheSurface = nullptr;
  int cacheW = -1, cacheH = -1;
  POINT cacheOrigin{0, 0};
  RegionData clipCache;
  // What drawing through the DC has touched, in surface coordinates (empty
  // when nothing): `drawn` always, for the window system to show; `appBounds`
  // while the application has bounds accumulation on (SetBoundsRect).
  RECT drawn{0, 0, 0, 0};
  RECT appBounds{0, 0, 0, 0};
  bool accumulating = false;
};

// ---- handle table ----------------------------------------------------------
HANDLE Register(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HANDLE h);
template <class T>
std::shared_ptr<T> LookupAs(HANDLE h, Kind k) {
  auto o = Lookup(h);
  if (!o || o->kind != k) return nullptr;
  return std::static_pointer_cast<T>(o);
}
void Unregister(HANDLE h);
inline HANDLE HandleOf(const Object* o) { return const_cast<Object*>(o); }
DC* GetDC(HDC hdc);  // nullptr when not a DC handle
std::shared_ptr<Object> StockObject(int index);
std::shared_ptr<Bitmap> StockBitmap();  // the 1x1 monochrome bitmap of new memory DCs

// ---- surfaces and screen -------------------------------------------------
W32Surface* NewSurface(int width, int height);
struct ScreenMetrics {
  int width = 1280, height = 1024, bitsPerPixel = 32, dpi = 96;
};
ScreenMetrics Screen();
void InitDefaultState(DCState& st);

// ---- colours ---------------------------------------------------------------
inline uint32_t ToPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ToColorRef(uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }
// A COLORREF as the DC draws it: palette indexes resolved through the
// selected palette, monochrome targets reduced to black or white.
uint32_t ResolveColor(const DC* dc, COLORREF color);
uint32_t MonoOf(uint32_t pixel);  // 0 or 0xFFFFFF

// ---- drawing target -------------------------------------------------------
// Where a DC's drawing lands: the surface, the clip in surface coordinates and
// the offset from device to surface coordinates.
struct Target {
  W32Surface* surface = nullptr;
  const RegionData* clip = nullptr;  // surface coordinates, inside the surface
  RECT bounds{0, 0, 0, 0};           // the clip's bounding box
  int dx = 0, dy = 0;
  bool mono = false;
  Bitmap* bitmap = nullptr;  // memory DC bitmap, for DIB write-back
  RECT* drawn = nullptr;     // the DC's boxes of what was drawn (surface coordinates)
  RECT* appBounds = nullptr; // set only while the application accumulates bounds
  explicit operator bool() const { return surface != nullptr; }
};
// Grows `box` (empty when right <= left) to take in the rectangle.
inline void GrowBox(RECT& box, LONG x0, LONG y0, LONG x1, LONG y1) {
  if (box.right <= box.left || box.bottom <= box.top) {
    box = RECT{x0, y0, x1, y1};
    return;
  }
  if (x0 < box.left) box.left = x0;
  if (y0 < box.top) box.top = y0;
  if (x1 > box.right) box.right = x1;
  if (y1 > box.bottom) box.bottom = y1;
}
// Notes that pixels [x0, x1) x [y0, y1) of the target's surface were written (a non-empty rectangle).
inline void Touched(Target& t, LONG x0, LONG y0, LONG x1, LONG y1) {
  if (t.drawn) GrowBox(*t.drawn, x0, y0, x1, y1);
  if (t.appBounds) GrowBox(*t.appBounds, x0, y0, x1, y1);
}
// Builds the target of a DC; empty when the DC draws nowhere.
Target TargetOf(DC* dc);
// Call after drawing through a target (writes DIB section bits back).
void FinishTarget(Target& t);

// ---- mapping -------------------------------------------------------------
// Device coordinates are kept within +-2^29 (a point further away is moved
// to that limit), so that sums and differences of coordinates stay in range.
constexpr long long kDeviceLimit = 1LL << 29;
POINT ToDevice(const DC* dc, int x, int y);
POINT ToLogical(const DC* dc, int x, int y);
// Lengths (a pen width, a font height) between logical and device units.
int WidthToDevice(const DC* dc, int w);
int HeightToDevice(const DC* dc, int h);
int WidthToLogical(const DC* dc, int w);
int HeightToLogical(const DC* dc, int h);
void FixIsotropic(DCState& st);

// ---- painting ----------------------------------------------------------------
// Per-pixel binary raster operation on 0x00RRGGBB values.
uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t dst);

// What fills spans: a solid colour or a brush pattern, combined by a ROP2.
struct Paint {
  bool solid = true;
  uint32_t color = 0;
  // pattern brushes / hatches
  const std::vector<uint32_t>* pattern = nullptr;  // nullptr: the pattern is `own`
  std::vector<uint32_t> own;
  int patWidth = 0, patHeight = 0;
  int orgX = 0, orgY = 0;     // surface coordinates of the pattern origin
  bool hatch = false;         // 8x8 mask: 1 = hatch colour, 0 = background
  std::vector<uint32_t> hatchMask;
  uint32_t bk = 0;
  bool transparentBk = false;
  int rop2 = R2_COPYPEN;
};
// The paint of the DC's current brush (or `brush`); false for a null brush.
bool BrushPaint(DC* dc, const Target& t, const Brush* brush, Paint& paint);
// Paint for a pen colour.
Paint PenPaint(DC* dc, const Target& t, uint32_t color);

void FillSpan(Target& t, int y, int x0, int x1, const Paint& p);  // surface coords, clipped
void FillBox(Target& t, const RECT& r, const Paint& p);           // surface coords, clipped
void FillRegion(Target& t, const RegionData& r, const Paint& p);  // surface coords
void PlotPixel(Target& t, int x, int y, const Paint& p);          // surface coords, clipped

// ---- figures ---------------------------------------------------------------
// Figures are rasterized only inside `limit`: rows and columns outside it are
// dropped, so that far-away coordinates cost neither time nor memory. Drawing
// passes the clip box grown by a margin; regions pass kRegionLimit.
constexpr RECT kRegionLimit{-65536, -65536, 65536, 65536};
RECT Inflated(const RECT& r, int by);
RegionData PolygonRows(const std::vector<std::vector<POINT>>& polys, int fillMode, const RECT& limit);
// Stroke of a wide pen along a path (centre line).
RegionData WideStroke(const std::vector<POINT>& pts, bool closed, int width, DWORD penStyle, const RECT& limit);

// The pixels a one-pixel pen covers along a path, the last point included
// when the path is open.
RegionData CosmeticPathPixels(const std::vector<POINT>& pts, bool closed, const RECT& limit);
// Draws a path with the DC's pen (device coordinates). `closed` joins the last
// point to the first. Returns the pixels the pen covered when `covered` is given.
void StrokePath(DC* dc, Target& t, const std::vector<POINT>& pts, bool closed, bool lastPixel);
// The device width of the current pen, 0 for a null pen.
int PenDeviceWidth(DC* dc);
bool PenIsNull(DC* dc);

// ---- bitmaps ------------------------------------------------------------
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bitsPixel);
// Parses a packed DIB or a .bmp file image; nullptr on a malformed image.
std::shared_ptr<Bitmap> BitmapFromBmpFile(const uint8_t* data, size_t size, bool dibSection);
std::shared_ptr<Bitmap> BitmapFromPackedDib(const uint8_t* data, size_t size, bool dibSection);
std::shared_ptr<Bitmap> MakeDibSection(const BITMAPINFOHEADER& h, std::vector<RGBQUAD> colors);
// Converts DIB rows to 0x00RRGGBB pixels. False when the header is unusable.
bool DibToPixels(const BITMAPINFOHEADER& h, const RGBQUAD* colors, size_t colorCount, const uint8_t* bits,
                 size_t bitsSize, W32Surface* out, int firstScan, int scans);
size_t DibStride(int width, int bitCount);

// ---- printing ----------------------------------------------------------------
void EndPrintJob(DC* dc, bool abort);

}  // namespace gdi
