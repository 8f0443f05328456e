// Text output and measurement: TextOut, ExtTextOut, DrawText, extents and metrics.
#include <win32/dialog_units.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "figures.h"
#include "font_engine.h"
#include "line_breaks.h"

namespace gdi {
namespace {

// The DC's font realized at device size.
std::shared_ptr<RealFont> FontOf(DC* dc) {
  // A copy is scaled, so the font object keeps its logical height and can be used in DCs with
  // other mappings.
  LOGFONTA lf = dc->st.font->lf;
  long h = lf.lfHeight;
  if (h != 0) {
    long dev = HeightToDevice(dc, static_cast<int>(h));
    // A height of 0 asks for the default size, so a font scaled down to nothing is held at one
    // pixel instead of jumping to that size.
    if (dev == 0) dev = 1;
    // The sign selects character height (negative) or cell height (positive) and is put back on
    // the scaled size.
    lf.lfHeight = h < 0 ? -dev : dev;
  } else if (dc->dpiY != 96) {
    // The default height of 16 is meant for 96 dpi and grows with the resolution: at 120 dpi it
    // becomes 20.
    lf.lfHeight = static_cast<LONG>(std::lround(16.0 * dc->dpiY / 96));
  }
  return Realize(lf);
}

// The result of laying out one run of text, in device pixels and before any rotation. cps and pos
// run in parallel, one entry for each decoded character, and width is where the pen ends up.
struct Layout {
  std::vector<uint32_t> cps;
  std::vector<int> pos;  // pen offset of each glyph along the baseline, device pixels
  int width = 0;
};

// Places the glyphs along an unrotated baseline; drawing and measuring both go through here, so
// they agree on widths. With dx the caller's advances replace those of the font, and neither the
// extra spacing nor the ink separation applies. dx is indexed by decoded character, not by byte.
Layout LayOut(DC* dc, RealFont& f, const char* text, size_t bytes, const INT* dx) {
  Layout l;
  l.cps = DecodeUtf8(text, bytes);
  // The size is converted without its sign and the sign is put back after it, so that negative
  // spacing pulls the characters together.
  int extra = dc->st.charExtra ? WidthToDevice(dc, dc->st.charExtra) * (dc->st.charExtra < 0 ? -1 : 1) : 0;
  int x = 0;
  int inkEnd = INT_MIN;  // the column after the last ink laid out, for a face that keeps its glyphs' ink apart
  for (size_t i = 0; i < l.cps.size(); ++i) {
    if (dx) {
      l.pos.push_back(x);
      x += WidthToDevice(dc, dx[i]) * (dx[i] < 0 ? -1 : 1);
      continue;
    }
    const Glyph& g = f.Upright(l.cps[i]);
    // Glyphs without ink, such as a blank, neither move on nor change inkEnd; they still add their
    // advance.
    if (f.inkApart && g.inkRight > g.inkLeft) {
      // Ink that would meet the ink before it moves on until a column stands empty between the two.
      if (inkEnd != INT_MIN && x + g.inkLeft <= inkEnd) x = inkEnd + 1 - g.inkLeft;
      // Example: with inkEnd at 7 and a glyph whose inkLeft is 0, a pen at 7 moves to 8, which
      // leaves column 7 empty.
      inkEnd = x + g.inkRight;
    }
    l.pos.push_back(x);
    x += g.advance + extra;
  }
  l.width = x;
  return l;
}

// Draws the glyph bitmaps and the underline and strike-out rules, with the baseline starting at
// (ox, oy) in target pixels. Background and alignment have been dealt with by the caller.
void DrawGlyphs(DC* dc, Target& t, RealFont& f, const Layout& l, double ox, double oy, const RECT* clipRect) {
  Paint ink;
  ink.color = ResolveColor(dc, dc->st.textColor);
  ink.rop2 = R2_COPYPEN;  // text ignores the ROP2
  double c = std::cos(f.angle), s = std::sin(f.angle);
  // Glyph pixels and rules both pass through here, so ETO_CLIPPED cuts them alike. The right and
  // bottom edges are exclusive.
  auto plot = [&](int x, int y) {
    if (clipRect && (x < clipRect->left || x >= clipRect->right || y < clipRect->top || y >= clipRect->bottom)) return;
    PlotPixel(t, x, y, ink);
  };
  for (size_t i = 0; i < l.cps.size(); ++i) {
    const Glyph& g = f.Rotated(l.cps[i]);
    // Pen position of this glyph on the (rotated) baseline.
    double px = ox + l.pos[i] * c, py = oy - l.pos[i] * s;
    // Each position is worked out from the start of the baseline and rounded once, so rounding
    // errors do not add up along the text. Device y grows downwards: at 90 degrees a glyph with
    // offset 20 sits 20 pixels above the origin.
    int bx = static_cast<int>(std::lround(px)) + g.left, by = static_cast<int>(std::lround(py)) - g.top;
    // A nonzero entry paints its pixel in the full text colour; there is no blending with the
    // background.
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.bits[static_cast<size_t>(y) * g.width + x]) plot(bx + x, by + y);
  }
  // Underline and strike-out run along the baseline.
  auto rule = [&](int offset, int thickness) {
    for (int k = 0; k < thickness; ++k) {
      // The distance is measured at right angles to the baseline, as (d * s, d * c). At angle 0
      // this is straight down, at 90 degrees to the right.
      double d = offset + k;  // below the baseline
      std::vector<POINT> pts = {{static_cast<LONG>(std::lround(ox + d * s)), static_cast<LONG>(std::lround(oy + d * c))},
                                {static_cast<LONG>(std::lround(ox + d * s + l.width * c)),
                                 static_cast<LONG>(std::lround(oy + d * c - l.width * s))}};
      RegionData line = CosmeticPathPixels(pts, true, Inflated(t.bounds, 1));
      for (const Band& b : line.Bands())
        for (int y = b.y0; y < b.y1; ++y)
          for (const Span& sp : b.spans)
            for (int x = sp.x0; x < sp.x1; ++x) plot(x, y);
    }
  };
  if (f.underline) rule(f.underlinePos, f.underlineThickness);
  // Positive offsets go below the baseline, so the strike-out position, which counts upwards, is
  // negated. Both rules have the same thickness.
  if (f.strikeOut) rule(-f.strikePos, f.underlineThickness);
}

// Writes text with its reference point at logical (x, y) under the DC's alignment.
BOOL Output(DC* dc, int x, int y, UINT options, const RECT* rect, const char* text, size_t bytes, const INT* dx) {
  // The target may be empty, for a DC without a surface. Layout still goes ahead in that case
  // because the current position has to move.
  Target t = TargetOf(dc);
  auto f = FontOf(dc);
  Layout l = LayOut(dc, *f, text ? text : "", text ? bytes : 0, dx);
  UINT align = dc->st.textAlign;
  // With TA_UPDATECP the x and y passed in are ignored and the text starts from the DC's current
  // position.
  POINT ref = (align & TA_UPDATECP) ? dc->st.current : POINT{x, y};
  POINT d = ToDevice(dc, ref.x, ref.y);
  // Offset of the baseline start from the reference point, in the text's own frame.
  double ax = 0, ay = 0;
  // TA_CENTER contains the bit of TA_RIGHT, so both are masked together and the result is compared
  // as a whole. Testing the TA_RIGHT bit alone would take centred text for right-aligned.
  // TA_BASELINE and TA_BOTTOM overlap in the same way.
  switch (align & (TA_CENTER | TA_RIGHT)) {
    case TA_RIGHT: ax = -l.width; break;
    case TA_CENTER: ax = -l.width / 2.0; break;
  }
  switch (align & TA_BASELINE) {
    case TA_BASELINE: ay = 0; break;
    case TA_BOTTOM: ay = -f->descent; break;
    default: ay = f->ascent; break;  // TA_TOP
  }
  if (align & TA_UPDATECP) {
    // The position is kept in logical units. Left-aligned text moves it forward by the width,
    // right-aligned text moves it back, and centred text leaves it alone.
    int moved = WidthToLogical(dc, l.width);
    if ((align & (TA_CENTER | TA_RIGHT)) == TA_LEFT) dc->st.current.x += moved;
    else if ((align & (TA_CENTER | TA_RIGHT)) == TA_RIGHT) dc->st.current.x -= moved;
  }
  // This comes after the position update, so text written without a surface still advances the
  // pen. An information DC reports failure here, other DCs success.
  if (!t) return dc->type == DCType::Info ? FALSE : TRUE;
  double c = std::cos(f->angle), s = std::sin(f->angle);
  // Half of an odd width is not a whole pixel. For width 15 the offset -7.5 becomes -8 before it
  // is rotated.
  if (align & (TA_CENTER | TA_RIGHT)) ax = std::round(ax);
  // Turns the offset from the text's frame into device directions. At 90 degrees with TA_TOP and
  // an ascent of 12, the baseline starts 12 pixels to the right of the reference point.
  double ox = d.x + t.dx + ax * c + ay * s, oy = d.y + t.dy - ax * s + ay * c;
  RECT clip{};
  const RECT* clipRect = nullptr;
  if (rect) {
    POINT a = ToDevice(dc, rect->left, rect->top), b = ToDevice(dc, rect->right, rect->bottom);
    // A mapping that flips an axis swaps the corners, so they are put in order before the
    // half-open loops and tests use them.
    clip = {std::min(a.x, b.x) + t.dx, std::min(a.y, b.y) + t.dy, std::max(a.x, b.x) + t.dx, std::max(a.y, b.y) + t.dy};
    // The rectangle is filled regardless of the background mode and even when there is no text,
    // and before the glyphs so that they stay on top.
    if (options & ETO_OPAQUE) {
      Paint bk;
      bk.color = ResolveColor(dc, dc->st.bkColor);
      for (int yy = clip.top; yy < clip.bottom; ++yy) FillSpan(t, yy, clip.left, clip.right, bk);
    }
    if (options & ETO_CLIPPED) clipRect = &clip;
  }
  if (dc->st.bkMode == OPAQUE && !l.cps.empty()) {
    // The character cells take the background colour.
    auto corner = [&](double u, double v) {
      return POINT{static_cast<LONG>(std::lround(ox + u * c + v * s)), static_cast<LONG>(std::lround(oy - u * s + v * c))};
    };
    std::vector<POINT> cell = {corner(0, -f->ascent), corner(l.width, -f->ascent), corner(l.width, f->descent),
                               corner(0, f->descent)};
    // A rotated cell is a slanted box, so it is filled as a polygon. It spans the whole laid-out
    // width, gaps between the characters included.
    RegionData box = PolygonRows({cell}, ALTERNATE, Inflated(t.bounds, 1));
    if (clipRect) box = box.Intersect(RegionData::FromRect(clip.left, clip.top, clip.right, clip.bottom));
    Paint bk;
    bk.color = ResolveColor(dc, dc->st.bkColor);
    FillRegion(t, box, bk);
  }
  DrawGlyphs(dc, t, *f, l, ox, oy, clipRect);
  FinishTarget(t);
  return TRUE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// Stores a copy of the description and registers it as a handle. No glyphs are looked up yet:
// FontOf realizes the font for a DC when it is used.
HFONT CreateFontIndirect(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  auto f = std::make_shared<Font>();
  f->lf = *lf;
  // A name that fills the whole array would have no terminator, so the last byte is forced to
  // zero.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Register(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
  // The structure starts zeroed and at most LF_FACESIZE - 1 bytes of the name are copied, so the
  // name ends in a zero. A null face leaves it empty.
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  DC* dc = gdi::GetDC(hdc);
  // A negative count must be refused before the cast to size_t, which would turn it into a huge
  // length. Null text is accepted if the count is 0. The count is in bytes of UTF-8, not in
  // characters.
  if (!dc || count < 0 || (!text && count > 0)) return FALSE;
  return Output(dc, x, y, 0, nullptr, text, static_cast<size_t>(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  DC* dc = gdi::GetDC(hdc);
  // Null text with a count of 0 is let through: that is how a caller fills a rectangle with
  // ETO_OPAQUE and no text.
  if (!dc || (!text && count > 0)) return FALSE;
  return Output(dc, x, y, options, rect, text, count, dx);
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  // The extent is taken along the unrotated baseline, so a font with an escapement measures the
  // same as an upright one. An empty string has width 0 but the full cell height.
  auto f = FontOf(dc);
  Layout l = LayOut(dc, *f, text ? text : "", static_cast<size_t>(count), nullptr);
  size->cx = WidthToLogical(dc, l.width);
  size->cy = HeightToLogical(dc, f->ascent + f->descent);
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32(hdc, text, count, size);
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  auto f = FontOf(dc);
  Layout l = LayOut(dc, *f, text ? text : "", static_cast<size_t>(count), nullptr);
  int n = 0;
  for (size_t i = 0; i < l.cps.size(); ++i) {
    // A character ends where the next one starts, which takes in extra spacing and any move that
    // keeps ink apart. With positions 0, 7, 15 and width 20 the ends are 7, 15 and 20; at one unit
    // per pixel a limit of 15 fits two characters.
    int end = i + 1 < l.cps.size() ? l.pos[i + 1] : l.width;
    int logical = WidthToLogical(dc, end);
    if (dx) dx[i] = logical;
    if (logical <= maxExtent) n = static_cast<int>(i + 1);
  }
  // fit and the entries of dx count decoded characters, not bytes. size still covers the whole
  // string, including what does not fit.
  if (fit) *fit = n;
  size->cx = WidthToLogical(dc, l.width);
  size->cy = HeightToLogical(dc, f->ascent + f->descent);
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !tm) return FALSE;
  // Sizes and weight come from the realized font, while the italic, underline and strike-out flags
  // come from the description the font was created with.
  auto f = FontOf(dc);
  const LOGFONTA& lf = dc->st.font->lf;
  *tm = TEXTMETRICA{};
  tm->tmAscent = HeightToLogical(dc, f->ascent);
  tm->tmDescent = HeightToLogical(dc, f->descent);
  tm->tmHeight = HeightToLogical(dc, f->ascent + f->descent);
  tm->tmInternalLeading = HeightToLogical(dc, f->internalLeading);
  tm->tmExternalLeading = HeightToLogical(dc, f->externalLeading);
  tm->tmAveCharWidth = WidthToLogical(dc, f->aveWidth);
  tm->tmMaxCharWidth = WidthToLogical(dc, f->maxWidth);
  tm->tmWeight = f->weight;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = dc->dpiX;
  tm->tmDigitizedAspectY = dc->dpiY;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // The "fixed pitch" bit is set for variable-pitch fonts, as documented.
  BYTE family = lf.lfPitchAndFamily & 0xF0;
  // A description that names no family gets one from the pitch of the realized face.
  if (!family) family = f->fixedPitch ? FF_MODERN : FF_SWISS;
  // Example: a variable-pitch face without a given family yields FF_SWISS and all three flag bits,
  // 0x27; a fixed-pitch one yields FF_MODERN without the lowest bit, 0x36.
  tm->tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR | (f->fixedPitch ? 0 : TMPF_FIXED_PITCH));
  // DEFAULT_CHARSET is a request and not an actual character set, so ANSI is reported in its
  // place.
  tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
  return TRUE;
}

// The horizontal unit is the average width of the 52 Latin letters, the vertical one the cell
// height; both are returned in logical units.
BOOL W32GetFontDialogUnits(HDC hdc, SIZE* units) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !units) return FALSE;
  auto f = FontOf(dc);
  double average = f->letterAverage;
  // A face without an average of its own is measured: letters 364 pixels wide in total give 364 /
  // 52 = 7. The DC's extra character spacing is part of that layout.
  if (average <= 0) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    average = LayOut(dc, *f, letters, 52, nullptr).width / 52.0;
  }
  units->cx = WidthToLogical(dc, static_cast<int>(std::lround(average)));
  units->cy = HeightToLogical(dc, f->ascent + f->descent);
  return TRUE;
}

int GetTextFace(HDC hdc, int count, LPSTR face) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return 0;
  const char* name = dc->st.font->lf.lfFaceName;
  int len = static_cast<int>(strnlen(name, LF_FACESIZE));
  // The two return values differ: the size query counts the terminator, the copy does not. For
  // "Arial" a null buffer gives 6, while a buffer of 4 receives "Ari" and gives 3.
  if (!face) return len + 1;
  if (count <= 0) return 0;
  int n = std::min(len, count - 1);
  std::memcpy(face, name, static_cast<size_t>(n));
  face[n] = 0;
  return n;
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths) {
  DC* dc = gdi::GetDC(hdc);
  // last is inclusive, so the caller's array needs last - first + 1 entries: 'A' to 'C' writes
  // three.
  if (!dc || !widths || last < first || last - first > 0x10000) return FALSE;
  auto f = FontOf(dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = WidthToLogical(dc, f->Upright(c).advance);
  return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidth32(hdc, first, last, widths); }

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC abc) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !abc || last < first || last - first > 0x10000) return FALSE;
  auto f = FontOf(dc);
  for (UINT c = first; c <= last; ++c) {
    const Glyph& g = f->Upright(c);
    abc[c - first].abcA = g.left;
    abc[c - first].abcB = static_cast<UINT>(g.width);
    abc[c - first].abcC = g.advance - g.left - g.width;
  }
  return TRUE;
}

namespace {

// Calls proc once for each matching family, with a description and metrics realized at a fixed
// height of 12 pixels, whatever font or mapping the DC has.
int Enumerate(HDC hdc, LPCSTR only, FONTENUMPROC proc, LPARAM param) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !proc) return 0;
  // The callback's last answer is returned. If no family matches, proc is not called and the
  // result is 1.
  int result = 1;
  for (const std::string& family : FontFamilies()) {
    // An empty name lists the families just as a null one does; otherwise the name must match in
    // full, ignoring case.
    if (only && *only && strcasecmp(only, family.c_str()) != 0) continue;
    ENUMLOGFONTA elf{};
    LOGFONTA& lf = elf.elfLogFont;
    std::strncpy(lf.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    // The structure was zeroed, so stopping at 63 bytes leaves the terminator of the 64-byte field
    // in place.
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), family.c_str(), 63);
    std::strcpy(reinterpret_cast<char*>(elf.elfStyle), "Regular");
    // Metrics of the face at this height, as the callback expects.
    auto f = Realize(lf);
    BYTE ff = FaceFamily(family, f->fixedPitch);
    // The pitch is known once the face has been realized. FIXED_PITCH is set here for fixed faces,
    // whereas the TMPF_FIXED_PITCH bit in the metrics below has the opposite sense.
    lf.lfPitchAndFamily = static_cast<BYTE>((f->fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | ff);
    NEWTEXTMETRICA tm{};
    tm.tmHeight = f->ascent + f->descent;
    tm.tmAscent = f->ascent;
    tm.tmDescent = f->descent;
    tm.tmInternalLeading = f->internalLeading;
    tm.tmExternalLeading = f->externalLeading;
    tm.tmAveCharWidth = f->aveWidth;
    tm.tmMaxCharWidth = f->maxWidth;
    tm.tmWeight = FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmPitchAndFamily = static_cast<BYTE>(ff | TMPF_TRUETYPE | TMPF_VECTOR | (f->fixedPitch ? 0 : TMPF_FIXED_PITCH));
    tm.ntmSizeEM = 2048;
    tm.ntmCellHeight = static_cast<UINT>(tm.tmHeight);
    tm.ntmAvgWidth = static_cast<UINT>(tm.tmAveCharWidth);
    // lf is the first member of elf, so a callback that casts its pointer to ENUMLOGFONT can read
    // the full name and style. NEWTEXTMETRIC likewise begins with the fields of TEXTMETRIC.
    result = proc(&lf, reinterpret_cast<const TEXTMETRICA*>(&tm), TRUETYPE_FONTTYPE, param);
    if (!result) break;
  }
  return result;
}

}  // namespace

int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM param) {
  return Enumerate(hdc, family, proc, param);
}
int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM param) { return Enumerate(hdc, face, proc, param); }
int EnumFontFamiliesEx(HDC hdc, LPLOGFONT lf, FONTENUMPROC proc, LPARAM param, DWORD) {
  // The face name is what narrows the list; the other fields of lf are not consulted.
  return Enumerate(hdc, lf ? lf->lfFaceName : nullptr, proc, param);
}

// ---- DrawText --------------------------------------------------------------

namespace {

// A line ready to draw, with its prefixes already removed. prefixAt is an offset into that
// stripped text and stays -1 when nothing is to be underlined.
struct TextLine {
  std::string text;
  int prefixAt = -1;  // byte offset of the character to underline
};

// Removes '&' prefixes: "&&" stands for "&", "&x" underlines x.
TextLine StripPrefix(const std::string& s, bool noPrefix) {
  TextLine l;
  if (noPrefix) {
    l.text = s;
    return l;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    // Example: "a&&b&c" becomes "a&bc" with prefixAt 3. The first prefix in a line wins, and a
    // single '&' at the very end stays as text.
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      if (s[i] != '&' && l.prefixAt < 0) l.prefixAt = static_cast<int>(l.text.size());
    }
    l.text += s[i];
  }
  return l;
}

int Measure(HDC hdc, const std::string& s) {
  SIZE sz{0, 0};
  GetTextExtentPoint32(hdc, s.data(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

// The width of a line whose tabs move the pen on to the next multiple of tabWidth (0: tabs are characters).
int LineWidth(HDC hdc, const std::string& s, int tabWidth) {
  if (tabWidth <= 0) return Measure(hdc, s);
  int x = 0;
  for (size_t start = 0;;) {
    size_t tab = s.find('\t', start);
    x += Measure(hdc, s.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return x;
    // A tab moves on even from a stop: with stops every 40, x = 13 goes to 40 and x = 40 goes to
    // 80.
    x = (x / tabWidth + 1) * tabWidth;
    start = tab + 1;
  }
}

// Writes a line from x as LineWidth lays it out.
void WriteLine(HDC hdc, int x, int y, UINT options, const RECT* rect, const std::string& s, int tabWidth) {
  int pen = 0;
  for (size_t start = 0;;) {
    size_t tab = tabWidth > 0 ? s.find('\t', start) : std::string::npos;
    std::string piece = s.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    ExtTextOut(hdc, x + pen, y, options, rect, piece.data(), static_cast<UINT>(piece.size()), nullptr);
    if (tab == std::string::npos) return;
    // The pen is measured anew from the start of the line, earlier tabs included, so each piece
    // lands where LineWidth puts it.
    pen = (LineWidth(hdc, s.substr(0, tab), tabWidth) / tabWidth + 1) * tabWidth;
    start = tab + 1;
  }
}

// The lines of a paragraph broken at blanks, and between the characters of scripts that write words
// without blanks, to fit width. The blanks and tabs it begins with stay, as the line's indent; a word
// wider than the width has a line of its own.
std::vector<TextLine> WrapParagraph(HDC hdc, const std::string& r, int width, int tabWidth, bool noPrefix) {
  // cur holds the line being built with its '&' marks still in it. They are stripped for measuring
  // and once more when the line is stored, so each line gets its own prefix offset.
  std::vector<TextLine> lines;
  size_t first = r.find_first_not_of(" \t");
  if (first == std::string::npos) first = r.size();
  // The indent counts towards the width, but a break cannot come right after it because hasWord is
  // still false.
  std::string cur = r.substr(0, first);
  bool hasWord = false;
  size_t i = first;
  while (i <= r.size()) {
    size_t sp = r.find(' ', i);
    std::string word = r.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
    bool firstPiece = true;
    for (const std::string& piece : BreakablePieces(word)) {
      // The blank goes back in before the first piece of a later word. Further pieces of the same
      // word join directly, so splitting a word adds no blanks to it.
      std::string joint = hasWord && firstPiece ? " " : "";
      std::string tryLine = cur + joint + piece;
      if (hasWord && LineWidth(hdc, StripPrefix(tryLine, noPrefix).text, tabWidth) > width) {
        lines.push_back(StripPrefix(cur, noPrefix));
        // The new line starts with the piece alone, so the blank at the break disappears: if "aa
        // bb" fits and "aa bb cc" does not, the lines are "aa bb" and "cc".
        cur = piece;
      } else {
        cur = tryLine;
      }
      hasWord = true;
      firstPiece = false;
    }
    if (sp == std::string::npos) break;
    i = sp + 1;
  }
  lines.push_back(StripPrefix(cur, noPrefix));
  return lines;
}

}  // namespace

// Works in stages: split the text into lines, wrap them, shorten them with ellipses, then either
// return the size (DT_CALCRECT) or draw. The later stages see the lines as the earlier ones left
// them, so measured and drawn layouts agree.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || !rect || !text) return 0;
  // The text is copied because single-line mode overwrites line ends in it. A negative count means
  // that the text ends at its terminator.
  std::string all = count < 0 ? std::string(text) : std::string(text, static_cast<size_t>(count));
  TEXTMETRICA tm;
  GetTextMetrics(hdc, &tm);
  int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  // Tab stops every eight average characters.
  const int tabWidth = (format & DT_EXPANDTABS) ? 8 * std::max<int>(1, tm.tmAveCharWidth) : 0;
  int width = rect->right - rect->left;
  // Split into lines: at line ends unless single-line, and at spaces to fit with DT_WORDBREAK.
  std::vector<std::string> raw;
  if (format & DT_SINGLELINE) {
    // Each line-end character turns into a blank, so "\r\n" leaves two.
    for (char& c : all)
      if (c == '\r' || c == '\n') c = ' ';
    raw.push_back(all);
  } else {
    size_t start = 0;
    // The loop takes one step past the last character to close the final line; an empty text
    // therefore still gives one empty line.
    for (size_t i = 0; i <= all.size(); ++i) {
      if (i == all.size() || all[i] == '\n') {
        std::string line = all.substr(start, i - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        raw.push_back(line);
        start = i + 1;
      }
    }
  }
  std::vector<TextLine> lines;
  for (const std::string& r : raw) {
    // DT_SINGLELINE takes precedence, so a single line is not wrapped even when DT_WORDBREAK is
    // set too.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      for (TextLine& l : WrapParagraph(hdc, r, width, tabWidth, format & DT_NOPREFIX)) lines.push_back(std::move(l));
    } else {
      lines.push_back(StripPrefix(r, format & DT_NOPREFIX));
    }
  }
  if (format & DT_PATH_ELLIPSIS) {
    // A path too wide keeps its last part whole (from its last separator) and loses letters from the end of
    // what stands before it, in whose place "..." stands.
    for (TextLine& l : lines) {
      if (LineWidth(hdc, l.text, tabWidth) <= width) continue;
      size_t cut = l.text.find_last_of("\\/");
      if (cut == std::string::npos || cut == 0) continue;  // no folder to shorten: the end ellipsis may cut it
      // The tail keeps its separator: "/home/user/front.eqp" splits into "/home/user" and
      // "/front.eqp".
      std::string head = l.text.substr(0, cut), tail = l.text.substr(cut);
      while (!head.empty() && LineWidth(hdc, head + "..." + tail, tabWidth) > width) {
        head.pop_back();
        while (!head.empty() && (static_cast<unsigned char>(head.back()) & 0xC0) == 0x80) head.pop_back();
      }
      // If "..." and the tail are too wide by themselves, the head ends up empty and the line
      // stays too wide; DT_END_ELLIPSIS, which runs next, can then shorten it.
      l.text = head + "..." + tail;
    }
  }
  if (format & DT_END_ELLIPSIS) {
    for (TextLine& l : lines) {
      if (LineWidth(hdc, l.text, tabWidth) <= width) continue;
      std::string s = l.text;
      while (!s.empty() && LineWidth(hdc, s + "...", tabWidth) > width) {
        s.pop_back();
        while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
      }
      // In a rectangle too narrow even for the dots, "..." alone is left.
      l.text = s + "...";
    }
  }
  int total = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const TextLine& l : lines) widest = std::max(widest, LineWidth(hdc, l.text, tabWidth));
  if (format & DT_CALCRECT) {
    // Text wrapped onto several lines keeps the width it was wrapped to; otherwise the right edge
    // moves to the widest line.
    if (!(format & DT_WORDBREAK) || lines.size() <= 1) rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  // The coordinates below are top left corners. The caller's alignment would shift them, and
  // TA_UPDATECP would ignore them altogether, so it is set aside until the lines are written.
  UINT savedAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const TextLine& l : lines) {
    int w = LineWidth(hdc, l.text, tabWidth);
    int x = rect->left;
    // A line wider than the rectangle spills over both sides equally: width 40 and w 60 start it
    // 10 to the left of the rectangle.
    if (format & DT_CENTER) x = rect->left + (width - w) / 2;
    else if (format & DT_RIGHT) x = rect->right - w;
    WriteLine(hdc, x, y, options, rect, l.text, tabWidth);
    if (l.prefixAt >= 0 && !(format & DT_HIDEPREFIX)) {
      // Underline the prefixed character with a one-pixel line in the text colour.
      int x0 = x + LineWidth(hdc, l.text.substr(0, static_cast<size_t>(l.prefixAt)), tabWidth);
      // Counts the bytes of the character, since UTF-8 continuation bytes have the form 10xxxxxx.
      // The underline then spans the whole character instead of ending inside it.
      size_t len = 1;
      while (static_cast<size_t>(l.prefixAt) + len < l.text.size() &&
             (static_cast<unsigned char>(l.text[static_cast<size_t>(l.prefixAt) + len]) & 0xC0) == 0x80)
        ++len;
      int x1 = x + LineWidth(hdc, l.text.substr(0, static_cast<size_t>(l.prefixAt) + len), tabWidth);
      // A pen of width 0 stays one pixel thick under any mapping.
      HPEN pen = CreatePen(PS_SOLID, 0, GetTextColor(hdc));
      HGDIOBJ old = SelectObject(hdc, pen);
      // LineTo obeys the DC's raster operation while glyphs do not, so copy mode is set for the
      // line to match its letter.
      int rop = SetROP2(hdc, R2_COPYPEN);
      MoveToEx(hdc, x0, y + tm.tmAscent + 1, nullptr);
      LineTo(hdc, x1, y + tm.tmAscent + 1);
      SetROP2(hdc, rop);
      DeleteObject(SelectObject(hdc, old));
    }
    y += lineHeight;
  }
  SetTextAlign(hdc, savedAlign);
  // y has moved past the line by now, so this is the distance from the top of the rectangle to the
  // bottom of the text: 23 + 14 = 37 for a line of 14 centred in a height of 60.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
  return total;
}
