// Filling spans and pixels of a target with a colour or a brush, through the
// binary raster operation of the DC.
#include <algorithm>

#include "gdi_internal.h"

namespace gdi {

// Combines pen or brush pixel p with destination pixel d bit by bit. The inverting modes also set
// the unused top byte, hence the final mask: R2_NOTMERGEPEN of 0xFF0000 and 0x00FF00 gives
// 0xFF0000FF, which is cut to 0x0000FF.
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
  uint32_t r;
  switch (rop2) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(p | d); break;
    case R2_MASKNOTPEN: r = ~p & d; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = p ^ d; break;
    case R2_NOTMASKPEN: r = ~(p & d); break;
    case R2_MASKPEN: r = p & d; break;
    case R2_NOTXORPEN: r = ~(p ^ d); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = ~p | d; break;
    case R2_MERGEPEN: r = p | d; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_WHITE: r = 0xFFFFFF; break;
    default: r = p; break;  // R2_COPYPEN
  }
  return r & 0xFFFFFF;
}

namespace {

// 8x8 hatch masks, one byte per row, bit 7 = leftmost pixel.
const uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// Remainder that stays in 0 to m - 1 for a negative a, where % would give a negative index:
// Mod(-3, 8) is -3 + 8 = 5. It keeps patterns continuous to the left of and above the brush
// origin; m must be positive.
inline int Mod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

// Finds the paint's colour for one pixel. False means the pixel must stay as it is, which happens
// in the gaps of a hatch with a transparent background. A pattern is read through the pointer if
// there is one, else from the paint's own copy.
inline bool Source(const Paint& p, int x, int y, uint32_t& out) {
  if (p.solid) {
    out = p.color;
    return true;
  }
  int px = Mod(x - p.orgX, p.patWidth), py = Mod(y - p.orgY, p.patHeight);
  if (p.hatch) {
    if (p.hatchMask[static_cast<size_t>(py) * 8 + px]) {
      out = p.color;
      return true;
    }
    if (p.transparentBk) return false;
    out = p.bk;
    return true;
  }
  out = (p.pattern ? *p.pattern : p.own)[static_cast<size_t>(py) * p.patWidth + px];
  return true;
}

// Writes the half-open run x0 to x1 without any bounds check, so callers must have clipped it to
// the surface first.
void FillRaw(Target& t, int y, int x0, int x1, const Paint& p) {
  Touched(t, x0, y, x1, y + 1);
  uint32_t* row = t.surface->At(0, y);
  // A solid copy does not depend on what is already there, so the row can be filled without
  // reading it.
  if (p.solid && p.rop2 == R2_COPYPEN) {
    std::fill(row + x0, row + x1, p.color);
    return;
  }
  for (int x = x0; x < x1; ++x) {
    uint32_t s;
    if (!Source(p, x, y, s)) continue;
    uint32_t v = ApplyRop2(p.rop2, s, row[x]);
    row[x] = t.mono ? MonoOf(v) : v;
  }
}

}  // namespace

// Clips a half-open run to the target's clip region and fills what remains. A rectangular clip has
// a single band with a single span and takes the short way.
void FillSpan(Target& t, int y, int x0, int x1, const Paint& p) {
  if (x1 <= x0) return;
  const RegionData& clip = *t.clip;
  if (clip.IsRect()) {
    const Band& b = clip.Bands()[0];
    if (y < b.y0 || y >= b.y1) return;
    x0 = std::max(x0, b.spans[0].x0);
    x1 = std::min(x1, b.spans[0].x1);
    if (x0 < x1) FillRaw(t, y, x0, x1, p);
    return;
  }
  const Band* b = clip.BandAt(y);
  if (!b) return;
  for (const Span& s : b->spans) {
    // Spans are in ascending x order, so the search can stop at the first one past the run. A run
    // 0 to 20 against spans 2-5, 8-12 and 25-30 fills the first two and stops at 25.
    if (s.x0 >= x1) break;
    int a = std::max(x0, s.x0), e = std::min(x1, s.x1);
    if (a < e) FillRaw(t, y, a, e, p);
  }
}

void FillBox(Target& t, const RECT& r, const Paint& p) {
  // Limiting the rows to the target's bounds keeps a huge rectangle from looping over rows that
  // cannot show; the columns are clipped in FillSpan.
  int from = std::max<int>(r.top, t.bounds.top), to = std::min<int>(r.bottom, t.bounds.bottom);
  for (int y = from; y < to; ++y) FillSpan(t, y, r.left, r.right, p);
}

void FillRegion(Target& t, const RegionData& r, const Paint& p) {
  for (const Band& b : r.Bands()) {
    int y0 = std::max<int>(b.y0, t.bounds.top), y1 = std::min<int>(b.y1, t.bounds.bottom);
    for (int y = y0; y < y1; ++y)
      for (const Span& s : b.spans) FillSpan(t, y, s.x0, s.x1, p);
  }
}

RECT Inflated(const RECT& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

void PlotPixel(Target& t, int x, int y, const Paint& p) {
  const RegionData& clip = *t.clip;
  if (clip.IsRect()) {
    const Band& b = clip.Bands()[0];
    if (y < b.y0 || y >= b.y1 || x < b.spans[0].x0 || x >= b.spans[0].x1) return;
  } else if (!clip.Contains(x, y)) {
    return;
  }
  FillRaw(t, y, x, x + 1, p);
}

// The colour is used as given, without ResolveColor, so the caller must pass one that is already a
// pixel value.
Paint PenPaint(DC* dc, const Target&, uint32_t color) {
  Paint p;
  p.solid = true;
  p.color = color;
  p.rop2 = dc->st.rop2;
  return p;
}

// Fills p from brush b, or from the DC's current brush if b is null. False means there is nothing
// to paint, for a null brush or an empty pattern. For a colour pattern p points into the brush, so
// the brush must outlive p.
bool BrushPaint(DC* dc, const Target& t, const Brush* b, Paint& p) {
  if (!b) b = dc->st.brush.get();
  p = Paint();
  p.rop2 = dc->st.rop2;
  // The target's offset is added so that the origin is in the same coordinates as the x and y
  // passed to Source.
  p.orgX = dc->st.brushOrg.x + t.dx;
  p.orgY = dc->st.brushOrg.y + t.dy;
  switch (b->style) {
    case BS_NULL:
      return false;
    case BS_SOLID:
      p.solid = true;
      p.color = ResolveColor(dc, b->dcBrush ? dc->st.dcBrushColor : b->color);
      return true;
    case BS_HATCHED: {
      p.solid = false;
      p.hatch = true;
      p.color = ResolveColor(dc, b->color);
      p.bk = ResolveColor(dc, dc->st.bkColor);
      p.transparentBk = dc->st.bkMode == TRANSPARENT;
      p.patWidth = p.patHeight = 8;
      p.hatchMask.resize(64);
      // Keeps the index within the six rows of kHatch.
      int h = std::clamp(b->hatch, 0, 5);
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p.hatchMask[static_cast<size_t>(y) * 8 + x] = (kHatch[h][y] >> (7 - x)) & 1;
      return true;
    }
    default: {
      if (b->pattern.empty()) return false;
      p.solid = false;
      p.patWidth = b->patWidth;
      p.patHeight = b->patHeight;
      if (b->monoPattern) {
        // A monochrome pattern takes the DC's colours: 0 bits the text colour, 1 bits the background.
        uint32_t fg = ResolveColor(dc, dc->st.textColor), bg = ResolveColor(dc, dc->st.bkColor);
        p.hatch = false;
        // The two colours depend on the DC, so they are worked out for this paint and kept in p
        // itself; the shared brush is not changed. The null pattern pointer makes Source read this
        // copy.
        p.own.resize(b->pattern.size());
        for (size_t i = 0; i < b->pattern.size(); ++i) p.own[i] = b->pattern[i] ? bg : fg;
        p.pattern = nullptr;
      } else {
        p.pattern = &b->pattern;
      }
      return true;
    }
  }
}

}  // namespace gdi
