// One image of an icon resource as the window system hands it to the display: the DIB header, the
// colour table, the colours and the mask, every size checked against the data's length.
#include "icon_pixels.h"

#include <cstdint>

// The reader is built into this target on its own; the icon handles of the window system, which only the
// whole-group reader looks up, are not part of it.
namespace w32u {
bool IconResourceOf(HICON, HINSTANCE *, LPCSTR *) { return false; }
}  // namespace w32u

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  w32d::WindowIcon icon;
  if (w32u::IconImagePixels(data, size, &icon)) {
    // What a display reads of it: as many pixels as it is wide and high.
    volatile uint32_t sum = 0;
    for (uint32_t pixel : icon.argb) sum = sum + pixel;
    if (icon.argb.size() != static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height)) __builtin_trap();
  }
  return 0;
}
