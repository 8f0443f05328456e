/*
 * Computes up to 236 colours into a LOGPALETTE held in a byte buffer, and turns that buffer into a
 * GDI palette on request. Setup must succeed before Create or GetColor has anything to work with.
 * GetColor reads the buffer, so it works without a GDI palette.
 */
#include "PalVEL.h"

#include <tqlog.h>

#include <new>

#include "StdColors.h"
#include <tqchart.h>

namespace {
PALETTEENTRY Entry(COLORREF c) { return PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0}; }
}  // namespace

PalVEL::~PalVEL() { DeleteObject(); }

PALETTEENTRY* PalVEL::Entries() const { return reinterpret_cast<LOGPALETTE*>(m_buffer.get())->palPalEntry; }

int PalVEL::Setup(int n, int grey, int useStd, const RampColors& ramp) {
  _log(128, "PalVEL/Setup: %d %s entries, %s std colors\n", n, grey ? "gray" : "color", useStd ? "use" : "eschew");
  if (n < 1 || n > kMaxEntries) return 0;
  m_buffer.reset();
  m_entries = 0;
  // LOGPALETTE already declares one entry, so the size is taken up to palPalEntry and all n
  // entries are added to it.
  size_t bytes = offsetof(LOGPALETTE, palPalEntry) + sizeof(PALETTEENTRY) * static_cast<size_t>(n);
  m_buffer.reset(new (std::nothrow) BYTE[bytes]());
  if (!m_buffer) return 0;
  auto* pal = reinterpret_cast<LOGPALETTE*>(m_buffer.get());
  pal->palVersion = 0x300;
  pal->palNumEntries = static_cast<WORD>(n);
  PALETTEENTRY* e = pal->palPalEntry;
  e[0] = Entry(0x000000);
  m_grey = grey;
  if (grey) {
    for (int i = 0; i < n; ++i) {
      // The last value stays below 256 and fits a BYTE: n = 4 gives 0, 64, 128 and 192.
      BYTE v = static_cast<BYTE>(i * 256 / n);
      e[i] = PALETTEENTRY{v, v, v, 0};
    }
  } else if (useStd) {
    StdColors std(StdColors::kCount);
    // With an odd count the middle entry gets no standard colour: it stays black.
    for (int i = 0; i < n / 2; ++i) {
      // Filled from both ends at once: with n = 16, entries 0 to 7 take standard colours 0 to 7
      // and entries 8 to 15 take 12 to 19.
      e[i] = Entry(std.GetColor(i));
      e[n - 1 - i] = Entry(std.GetColor(StdColors::kCount - 1 - i));
    }
  } else if (n > 1) {
    e[1] = Entry(ramp.minColor);
    BYTE h0, l0, s0, h1, l1, s1;
    ::RGBtoHLS(ramp.minColor, &h0, &l0, &s0);
    ::RGBtoHLS(ramp.maxColor, &h1, &l1, &s1);
    if (n > 2) {
      float steps = static_cast<float>(n - 2);
      // The BYTE operands are promoted to int before subtracting, so a falling component gets a
      // negative step.
      float dh = (h1 - h0) / steps, dl = (l1 - l0) / steps, ds = (s1 - s0) / steps;
      // Entry 0 stays black and the ramp begins at entry 1. With n = 10 there are 8 steps: entry 2
      // lies one eighth of the way and entry 9 reaches maxColor.
      for (int k = 1; k <= n - 2; ++k)
        e[k + 1] = Entry(::HLStoRGB(static_cast<WORD>(static_cast<int>(h0 + k * dh)),
                                             static_cast<WORD>(static_cast<int>(l0 + k * dl)),
                                             static_cast<WORD>(static_cast<int>(s0 + k * ds))));
    }
  }
  m_entries = n;
  return 1;
}

int PalVEL::Create() {
  // The wrapper holds one GDI handle, so the old palette is deleted before a new one is attached.
  DeleteObject();
  if (m_buffer && CreatePalette(reinterpret_cast<LOGPALETTE*>(m_buffer.get()))) return 1;
  _log(128, " can't create palette\n");
  return 0;
}

COLORREF PalVEL::GetColor(int i) const {
  if (!m_buffer || i < 0 || i >= m_entries) return 0;
  const PALETTEENTRY& e = Entries()[i];
  return RGB(e.peRed, e.peGreen, e.peBlue);
}
