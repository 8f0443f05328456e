// Darker and lighter shades of a colour for 3D frames.
#include "chart_internal.h"

// Gives 3D frames their two edge colours. The darker shade halves each channel, apart from three
// greys with fixed answers; the lighter one looks in a table first and only then scales the
// channels. Red sits in the low byte.
COLORREF WGCreateShadeColor(COLORREF colour) {
  switch (colour) {
    case 0x000000: return 0x424242;
    case 0xC0C0C0: return 0x808080;
    case 0x808080: return 0x3F3F3F;
    default: break;
  }
  DWORD r = (colour & 0xFF) / 2, g = ((colour >> 8) & 0xFF) / 2, b = ((colour >> 16) & 0xFF) / 2;
  return r | (g << 8) | (b << 16);
}

COLORREF CreateLighterColor(COLORREF colour) {
  static const struct { COLORREF from, to; } kTable[] = {
      {0x000000, 0x808080}, {0x800000, 0xFF0000}, {0x008000, 0x00FF00}, {0x808000, 0xFFFF00},
      {0x000080, 0x0000FF}, {0x800080, 0xFF00FF}, {0x008080, 0x00FFFF}, {0x808080, 0xC0C0C0},
      {0xFFFFFF, 0xC0C0C0}, {0xFF0000, 0xFF8080}, {0x00FF00, 0x80FF80}, {0xFFFF00, 0xFFFFC0},
      {0x0000FF, 0x8080FF}, {0xFF00FF, 0xFF80FF}, {0x00FFFF, 0xC0FFFF},
  };
  for (const auto& entry : kTable)
    if (entry.from == (colour & 0xFFFFFF)) return entry.to;
  auto lighter = [](DWORD c) -> DWORD {
    // Half as much again, capped at 255 so that no channel spills into the next: 100 gives 150,
    // while 200 gives 300 and so 255.
    DWORD v = c * 3 / 2;
    return v > 255 ? 255 : v;
  };
  return lighter(colour & 0xFF) | (lighter((colour >> 8) & 0xFF) << 8) | (lighter((colour >> 16) & 0xFF) << 16);
}
