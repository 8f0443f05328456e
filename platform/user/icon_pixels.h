// The pixels of an icon, from a module's resources or one of the system's own, to draw it or to show it
// as a window's icon.
#pragma once

#include "display.h"

#include <win32/user.h>

namespace w32u {

// The image of the icon `icon` nearest `wanted` pixels wide (the largest not above it, else the smallest
// above), with the most colours, as ARGB; false when the icon has no image that can be read.
bool IconPixels(HICON icon, int wanted, w32d::WindowIcon *out);

// The same from the data of one RT_ICON resource (a DIB of twice the height: colours then the AND mask).
bool IconImagePixels(const BYTE *data, size_t size, w32d::WindowIcon *out);

}  // namespace w32u
