// Block transfers with ternary raster operations: BitBlt, StretchBlt, PatBlt
// and the DIB-to-device calls.
#include <algorithm>
#include <cstring>

#include "dib_format.h"

namespace gdi {
namespace {

// One bit of the ROP code per combination of pattern, source and destination
// bits: index (P << 2) | (S << 1) | D.
uint32_t Rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
  switch (code) {
    case 0xCC: return s;
    case 0xEE: return s | d;
    case 0x88: return s & d;
    case 0x66: return s ^ d;
    case 0x44: return s & ~d;
    case 0x33: return ~s;
    case 0x11: return ~(s | d);
    case 0xC0: return p & s;
    case 0xBB: return ~s | d;
    case 0xF0: return p;
    case 0x5A: return p ^ d;
    case 0x55: return ~d;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
  }
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((code >> i) & 1)) continue;
    r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  }
  return r;
}

// The source pixel under the centre of destination pixel i when `dst` pixels show `src` pixels.
long long NearestSource(long long i, long long src, long long dst) {
  return static_cast<long long>((static_cast<__int128>(i) * 2 + 1) * src / (static_cast<__int128>(2) * dst));
}

bool UsesSource(uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }
bool UsesPattern(uint8_t code) { return (((code >> 4) ^ code) & 0x0F) != 0; }

// The DC's brush as a pattern for raster operations: every pixel defined
// (a hatch's gaps take the background colour).
struct PatternSource {
  Paint paint;
  bool valid = false;
  uint32_t At(int x, int y) const {
    if (!valid) return 0;
    if (paint.solid) return paint.color;
    int pw = paint.patWidth, ph = paint.patHeight;
    int px = ((x - paint.orgX) % pw + pw) % pw, py = ((y - paint.orgY) % ph + ph) % ph;
    if (paint.hatch) return paint.hatchMask[static_cast<size_t>(py) * 8 + px] ? paint.color : paint.bk;
    return (paint.pattern ? *paint.pattern : paint.own)[static_cast<size_t>(py) * pw + px];
  }
};

struct SourceImage {
  const W32Surface* surface = nullptr;
  int dx = 0, dy = 0;  // device to surface offset of the source
  bool mono = false;
  uint32_t bk = 0;     // source DC background (colour to monochrome)
};

// A straight copy within one format (no stretch, no mirror, no conversion):
// each clipped run of a row is copied whole. (X, Y) is the destination's
// surface position and (left, top) the source's; rows [jFrom, jTo) and
// columns [iFrom, iTo) of the block lie inside the clip box. A copy within one
// surface (a scroll) takes each source row before it writes it, and goes
// through the rows in the order that reads every row before it is written.
void CopyRuns(Target& t, const W32Surface& s, long long X, long long Y, long long left, long long top,
              long long jFrom, long long jTo, long long iFrom, long long iTo) {
  // Columns whose source lies on the source surface.
  iFrom = std::max(iFrom, -left);
  iTo = std::min(iTo, s.width - left);
  const long long rowFrom = std::max(jFrom, -top), rowTo = std::min(jTo, s.height - top);
  if (iFrom >= iTo || rowFrom >= rowTo) return;
  Touched(t, static_cast<LONG>(X + iFrom), static_cast<LONG>(Y + rowFrom), static_cast<LONG>(X + iTo),
          static_cast<LONG>(Y + rowTo));
  const RegionData& clip = *t.clip;
  const bool scroll = &s == t.surface;
  std::vector<uint32_t> held(scroll ? static_cast<size_t>(iTo - iFrom) : 0);
  const bool downward = scroll && top < Y;
  for (long long k = rowFrom; k < rowTo; ++k) {
    const long long j = downward ? rowFrom + rowTo - 1 - k : k;
    const long long sy = top + j;
    const int yy = static_cast<int>(Y + j);
    const Band* band = clip.BandAt(yy);
    if (!band) continue;
    // Destination column xx reads column xx + shift of `from`.
    long long shift = left - X;
    const uint32_t* from = s.pixels + sy * s.stride;
    if (scroll) {
      std::memcpy(held.data(), from + X + iFrom + shift, held.size() * sizeof(uint32_t));
      from = held.data();
      shift = -(X + iFrom);
    }
    uint32_t* to = t.surface->At(0, yy);
    for (const Span& span : band->spans) {
      const long long a = std::max<long long>(span.x0, X + iFrom), e = std::min<long long>(span.x1, X + iTo);
      for (long long xx = a; xx < e; ++xx) to[xx] = from[xx + shift] & 0xFFFFFF;
    }
  }
}

// Transfers dest device rect (x, y, w, h) from source device rect (sx, sy, sw, sh),
// stretching by nearest pixel; negative sizes mirror.
BOOL Transfer(DC* dc, int x, int y, int w, int h, const SourceImage* src, int sx, int sy, int sw, int sh, DWORD rop) {
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  Target t = TargetOf(dc);
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  bool needSrc = UsesSource(code);
  if (needSrc && !src) return FALSE;
  PatternSource pat;
  if (UsesPattern(code)) {
    pat.valid = BrushPaint(dc, t, nullptr, pat.paint);
    pat.paint.transparentBk = false;
  }
  // Normalize the destination; a mirrored destination mirrors the source.
  bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
  if (w < 0) { x += w; w = -w; }
  if (h < 0) { y += h; h = -h; }
  if (sw < 0) { sx += sw; sw = -sw; }
  if (sh < 0) { sy += sh; sh = -sh; }
  if (w == 0 || h == 0) return TRUE;
  if (!needSrc) { sw = w; sh = h; }
  if (needSrc && (sw == 0 || sh == 0)) return TRUE;
  uint32_t textC = ResolveColor(dc, dc->st.textColor), bkC = ResolveColor(dc, dc->st.bkColor);
  // Only the part of the block inside the clip box can change.
  long long X = static_cast<long long>(x) + t.dx, Y = static_cast<long long>(y) + t.dy;
  long long jFrom = std::max<long long>(0, t.bounds.top - Y), jTo = std::min<long long>(h, t.bounds.bottom - Y);
  long long iFrom = std::max<long long>(0, t.bounds.left - X), iTo = std::min<long long>(w, t.bounds.right - X);
  if (jFrom >= jTo || iFrom >= iTo) return TRUE;
  if (needSrc && code == 0xCC && sw == w && sh == h && !flipX && !flipY && !src->mono && !t.mono) {
    CopyRuns(t, *src->surface, X, Y, static_cast<long long>(sx) + src->dx, static_cast<long long>(sy) + src->dy,
             jFrom, jTo, iFrom, iTo);
    FinishTarget(t);
    return TRUE;
  }
  // Copy the source pixels first (converted to the destination's format): the
  // source may be the destination itself. Only the part of the
  // source rectangle that lies on the source surface is kept.
  long long cx0 = 0, cy0 = 0, cw = 0, ch = 0;
  std::vector<uint32_t> copy;
  if (needSrc) {
    const W32Surface* s = src->surface;
    long long left = static_cast<long long>(sx) + src->dx, top = static_cast<long long>(sy) + src->dy;
    cx0 = std::max<long long>(left, 0);
    cy0 = std::max<long long>(top, 0);
    cw = std::min<long long>(left + sw, s->width) - cx0;
    ch = std::min<long long>(top + sh, s->height) - cy0;
    if (cw <= 0 || ch <= 0) return TRUE;
    copy.resize(static_cast<size_t>(cw * ch));
    for (long long j = 0; j < ch; ++j) {
      const uint32_t* row = const_cast<W32Surface*>(s)->At(static_cast<int>(cx0), static_cast<int>(cy0 + j));
      for (long long i = 0; i < cw; ++i) {
        uint32_t v = row[i];
        if (src->mono && !t.mono) v = v ? bkC : textC;
        else if (!src->mono && t.mono) v = (v == src->bk) ? 0xFFFFFF : 0;
        copy[static_cast<size_t>(j * cw + i)] = v;
      }
    }
    // From here on, source coordinates count from the copied block.
    cx0 -= left;
    cy0 -= top;
  }
  Touched(t, static_cast<LONG>(X + iFrom), static_cast<LONG>(Y + jFrom), static_cast<LONG>(X + iTo),
          static_cast<LONG>(Y + jTo));
  const RegionData& clip = *t.clip;
  for (long long j = jFrom; j < jTo; ++j) {
    int yy = static_cast<int>(Y + j);
    const Band* band = clip.BandAt(yy);
    if (!band) continue;
    long long jj = flipY ? h - 1 - j : j;
    long long srow = 0;
    if (needSrc) {
      srow = sh == h ? jj : NearestSource(jj, sh, h);
      srow -= cy0;
      if (srow < 0 || srow >= ch) continue;
    }
    uint32_t* row = t.surface->At(0, yy);
    for (const Span& span : band->spans) {
      long long a = std::max<long long>(span.x0, X + iFrom), e = std::min<long long>(span.x1, X + iTo);
      for (long long xx = a; xx < e; ++xx) {
        long long i = xx - X;
        uint32_t s = 0;
        if (needSrc) {
          long long ii = flipX ? w - 1 - i : i;
          long long scol = (sw == w ? ii : NearestSource(ii, sw, w)) - cx0;
          if (scol < 0 || scol >= cw) continue;
          s = copy[static_cast<size_t>(srow * cw + scol)];
        }
        uint32_t v = Rop3(code, pat.valid ? pat.At(static_cast<int>(xx), yy) : 0, s, row[xx]) & 0xFFFFFF;
        row[xx] = t.mono ? MonoOf(v) : v;
      }
    }
  }
  FinishTarget(t);
  return TRUE;
}

bool SourceOf(DC* sdc, SourceImage& img) {
  switch (sdc->type) {
    case DCType::Memory:
      sdc->st.bitmap->SyncFromDib();
      img.surface = sdc->st.bitmap->surface;
      img.mono = sdc->st.bitmap->mono;
      break;
    case DCType::Surface:
      img.surface = sdc->surface;
      img.dx = sdc->origin.x;
      img.dy = sdc->origin.y;
      break;
    case DCType::Printer: {
      W32Surface* page = W32SurfaceOfDC(static_cast<HDC>(HandleOf(sdc)));
      if (!page) return false;
      img.surface = page;
      break;
    }
    case DCType::Info:
      return false;
  }
  img.bk = ResolveColor(sdc, sdc->st.bkColor);
  return img.surface != nullptr;
}

// A rectangle of logical units as a device origin and size (sizes keep their sign).
void DeviceRect(DC* dc, int x, int y, int w, int h, int& dx, int& dy, int& dw, int& dh) {
  POINT a = ToDevice(dc, x, y), b = ToDevice(dc, x + w, y + h);
  dx = a.x;
  dy = a.y;
  dw = b.x - a.x;
  dh = b.y - a.y;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

BOOL StretchBlt(HDC hdc, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  int dx, dy, dw, dh;
  DeviceRect(dc, x, y, w, h, dx, dy, dw, dh);
  if (!UsesSource(code)) return Transfer(dc, dx, dy, dw, dh, nullptr, 0, 0, 0, 0, rop);
  DC* sdc = gdi::GetDC(hsrc);
  SourceImage img;
  if (!sdc || !SourceOf(sdc, img)) return FALSE;
  int ssx, ssy, ssw, ssh;
  DeviceRect(sdc, sx, sy, sw, sh, ssx, ssy, ssw, ssh);
  return Transfer(dc, dx, dy, dw, dh, &img, ssx, ssy, ssw, ssh, rop);
}

BOOL BitBlt(HDC hdc, int x, int y, int w, int h, HDC hsrc, int sx, int sy, DWORD rop) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  if (!UsesSource(code)) return PatBlt(hdc, x, y, w, h, rop);
  DC* sdc = gdi::GetDC(hsrc);
  if (!sdc) return FALSE;
  // The source size is the destination size in the source's logical units.
  int dx, dy, dw, dh;
  DeviceRect(dc, x, y, w, h, dx, dy, dw, dh);
  SourceImage img;
  if (!SourceOf(sdc, img)) return FALSE;
  int ssx, ssy, ssw, ssh;
  DeviceRect(sdc, sx, sy, w, h, ssx, ssy, ssw, ssh);
  return Transfer(dc, dx, dy, dw, dh, &img, ssx, ssy, ssw, ssh, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return FALSE;
  uint8_t code = static_cast<uint8_t>((rop >> 16) & 0xFF);
  if (UsesSource(code)) return FALSE;
  int dx, dy, dw, dh;
  DeviceRect(dc, x, y, w, h, dx, dy, dw, dh);
  return Transfer(dc, dx, dy, dw, dh, nullptr, 0, 0, 0, 0, rop);
}

namespace {

// A DIB as a temporary source image; rows outside [start, start+lines) are absent.
W32Surface* DibImage(const void* bits, const BITMAPINFO* info, UINT usage, DC* dc, UINT start, UINT lines) {
  if (!bits || !info || !DibHeaderUsable(info->bmiHeader)) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  int rows = std::abs(h.biHeight);
  W32Surface* s = NewSurface(h.biWidth, rows);
  if (!s) return nullptr;
  std::vector<RGBQUAD> colors;
  size_t n = DibColorCount(h);
  const uint8_t* base = reinterpret_cast<const uint8_t*>(info) + h.biSize;
  for (size_t i = 0; i < n; ++i) {
    if (usage == DIB_PAL_COLORS) {
      WORD idx;
      std::memcpy(&idx, base + 2 * i, 2);
      uint32_t p = ResolveColor(dc, PALETTEINDEX(idx));
      colors.push_back({BYTE(p & 0xFF), BYTE((p >> 8) & 0xFF), BYTE((p >> 16) & 0xFF), 0});
    } else {
      RGBQUAD q;
      std::memcpy(&q, base + 4 * i, 4);
      colors.push_back(q);
    }
  }
  UINT count = std::min<UINT>(lines, static_cast<UINT>(rows) > start ? rows - start : 0);
  size_t size = DibStride(h.biWidth, h.biBitCount) * count;
  if (!DibToPixels(h, colors.data(), colors.size(), static_cast<const uint8_t*>(bits), size, s,
                   static_cast<int>(start), static_cast<int>(count))) {
    delete s;
    return nullptr;
  }
  return s;
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !info) return 0;
  int rows = std::abs(info->bmiHeader.biHeight);
  W32Surface* s = DibImage(bits, info, usage, dc, 0, static_cast<UINT>(rows));
  if (!s) return 0;
  // Source coordinates count from the DIB's lower-left corner for bottom-up DIBs.
  if (info->bmiHeader.biHeight > 0) sy = rows - sy - sh;
  SourceImage img;
  img.surface = s;
  int dx, dy, dw, dh;
  DeviceRect(dc, x, y, w, h, dx, dy, dw, dh);
  BOOL ok = Transfer(dc, dx, dy, dw, dh, &img, sx, sy, sw, sh, rop);
  delete s;
  return ok ? sh : 0;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !info) return 0;
  int rows = std::abs(info->bmiHeader.biHeight);
  // The bits hold scan lines start .. start+lines-1 only.
  W32Surface* s = DibImage(bits, info, usage, dc, 0, lines);
  if (!s) return 0;
  W32Surface* full = NewSurface(info->bmiHeader.biWidth, rows);
  std::vector<uint8_t> present(static_cast<size_t>(rows), 0);
  bool bottomUp = info->bmiHeader.biHeight > 0;
  for (UINT k = 0; k < lines && start + k < static_cast<UINT>(rows); ++k) {
    int from = bottomUp ? rows - 1 - static_cast<int>(k) : static_cast<int>(k);
    int to = bottomUp ? rows - 1 - static_cast<int>(start + k) : static_cast<int>(start + k);
    std::memcpy(full->At(0, to), s->At(0, from), 4 * static_cast<size_t>(full->width));
  }
  delete s;
  if (bottomUp) sy = rows - sy - static_cast<int>(h);
  SourceImage img;
  img.surface = full;
  POINT d = ToDevice(dc, x, y);
  BOOL ok = Transfer(dc, d.x, d.y, static_cast<int>(w), static_cast<int>(h), &img, sx, sy, static_cast<int>(w),
                     static_cast<int>(h), SRCCOPY);
  delete full;
  return ok ? static_cast<int>(lines) : 0;
}
