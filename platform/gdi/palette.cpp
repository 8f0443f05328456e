// Logical palettes. The surfaces hold true colour, so a palette serves to
// resolve PALETTEINDEX colours; realizing it maps nothing on a true-colour
// display and reports the entries on a display of 8 bits or less.
#include <cstring>

#include "gdi_internal.h"

using namespace gdi;

namespace {
std::shared_ptr<Palette> PaletteOf(HPALETTE h) { return LookupAs<Palette>(h, Kind::Palette); }
}  // namespace

// Accepts 1 to 1024 entries and copies them, so the caller's LOGPALETTE can be freed afterwards.
HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 1024) return nullptr;
  auto p = std::make_shared<Palette>();
  p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(Register(p));
}

// Builds 256 entries: 10 static colours, 216 of the cube, 20 greys and 10 static colours. A null
// hdc is accepted, but an invalid one fails.
HPALETTE CreateHalftonePalette(HDC hdc) {
  if (hdc && !gdi::GetDC(hdc)) return nullptr;
  // The static colours first and last, a 6x6x6 colour cube between.
  auto def = std::static_pointer_cast<Palette>(StockObject(DEFAULT_PALETTE));
  auto p = std::make_shared<Palette>();
  for (int i = 0; i < 10; ++i) p->entries.push_back(def->entries[static_cast<size_t>(i)]);
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        p->entries.push_back({static_cast<BYTE>(r * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(b * 51), 0});
  // The cube ends at 226 entries, so the greys run from (226 - 226) * 12 = 0 to (245 - 226) * 12 =
  // 228 and stop at 246, leaving room for the last ten static colours.
  while (p->entries.size() < 246) {
    BYTE v = static_cast<BYTE>((p->entries.size() - 226) * 12);
    p->entries.push_back({v, v, v, 0});
  }
  for (int i = 10; i < 20; ++i) p->entries.push_back(def->entries[static_cast<size_t>(i)]);
  return static_cast<HPALETTE>(Register(p));
}

// Swaps the DC's palette and returns the previous handle; the third argument is ignored. Null
// means a bad DC or palette, with nothing changed.
HPALETTE SelectPalette(HDC hdc, HPALETTE h, BOOL) {
  DC* dc = gdi::GetDC(hdc);
  auto p = PaletteOf(h);
  if (!dc || !p) return nullptr;
  HPALETTE old = static_cast<HPALETTE>(HandleOf(dc->st.palette.get()));
  dc->st.palette = p;
  return old;
}

UINT RealizePalette(HDC hdc) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc) return GDI_ERROR;
  if (dc->type == DCType::Printer || dc->bitsPixel > 8) return 0;
  // No more entries can be in use than the display has colours: a 256-entry palette on a 4-bit
  // display reports 16, a 20-entry one on 8 bits reports 20.
  return static_cast<UINT>(std::min<size_t>(dc->st.palette->entries.size(), size_t{1} << dc->bitsPixel));
}

UINT GetPaletteEntries(HPALETTE h, UINT start, UINT count, LPPALETTEENTRY out) {
  auto p = PaletteOf(h);
  if (!p) return 0;
  UINT size = static_cast<UINT>(p->entries.size());
  // Without a buffer the whole palette size is returned, whatever start and count are.
  if (!out) return size;
  if (start >= size) return 0;
  // start is below size here, so the subtraction cannot wrap. With 20 entries, start 15 and count
  // 10, 5 are copied.
  UINT n = std::min(count, size - start);
  std::memcpy(out, p->entries.data() + start, n * sizeof(PALETTEENTRY));
  return n;
}

UINT SetPaletteEntries(HPALETTE h, UINT start, UINT count, const PALETTEENTRY* in) {
  auto p = PaletteOf(h);
  // Stock palettes are refused because InitDefaultState shares the default one among DCs.
  if (!p || p->stock || !in) return 0;
  UINT size = static_cast<UINT>(p->entries.size());
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  std::memcpy(p->entries.data() + start, in, n * sizeof(PALETTEENTRY));
  return n;
}

// Shrinking drops entries from the end and growing adds black ones. DCs that have the palette
// selected share the same object, so they see the change at once.
BOOL ResizePalette(HPALETTE h, UINT n) {
  auto p = PaletteOf(h);
  if (!p || p->stock || n == 0 || n > 1024) return FALSE;
  p->entries.resize(n, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

// Finds the entry with the smallest squared RGB distance; the top byte of c is ignored. For
// RGB(130, 0, 0) in the default palette, entry 1 (128, 0, 0) wins with a distance of 4.
UINT GetNearestPaletteIndex(HPALETTE h, COLORREF c) {
  auto p = PaletteOf(h);
  if (!p || p->entries.empty()) return CLR_INVALID;
  int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  UINT best = 0;
  long bestD = -1;
  for (size_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    long d = (r - e.peRed) * (r - e.peRed) + (g - e.peGreen) * (g - e.peGreen) + (b - e.peBlue) * (b - e.peBlue);
    // A negative bestD means that no entry has been compared yet. The strict comparison keeps the
    // lowest index among equal distances.
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}

// A true-colour display has no system palette (0); a palette display reports
// the default palette's static colours.
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY out) {
  DC* dc = gdi::GetDC(hdc);
  if (!dc || dc->bitsPixel > 8) return 0;
  auto def = std::static_pointer_cast<Palette>(StockObject(DEFAULT_PALETTE));
  UINT size = static_cast<UINT>(def->entries.size());
  if (!out) return size;
  if (start >= size) return 0;
  UINT n = std::min(count, size - start);
  std::memcpy(out, def->entries.data() + start, n * sizeof(PALETTEENTRY));
  return n;
}
