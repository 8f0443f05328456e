// Icons drawn into a device context and given out as bitmaps: DrawIcon, DrawIconEx, GetIconInfo.
#include "icon_pixels.h"
#include "internal.h"

#include <algorithm>
#include <vector>

using namespace w32u;

namespace {

// An image's pixel shows where it is at least half opaque; the mask is white where the background shows.
bool Shows(uint32_t argb) { return (argb >> 24) >= 0x80; }

// The image of the icon nearest `width` x `height`; false when the handle is no icon with a picture.
bool ImageOf(HICON icon, int width, int height, w32d::WindowIcon *image) {
  if (!IconPixels(icon, std::max(width, height), image)) {
    SetError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// Rows from the top, 32 bits a pixel, as StretchDIBits reads them.
BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  return info;
}

}  // namespace

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFree, UINT flags) {
  if (!hdc || !(flags & DI_NORMAL)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A size of 0 is the system's icon size: an icon from LoadIcon is of that size.
  if (!width) width = GetSystemMetrics(SM_CXICON);
  if (!height) height = GetSystemMetrics(SM_CYICON);
  w32d::WindowIcon image;
  if (!ImageOf(icon, width, height, &image)) return FALSE;
  if (flickerFree) {
    RECT all{x, y, x + width, y + height};
    FillRect(hdc, &all, flickerFree);
  }
  // The background is cleared where the icon shows (AND with the mask), then the colours put in (XOR).
  std::vector<uint32_t> mask(image.argb.size()), colour(image.argb.size());
  for (size_t i = 0; i < image.argb.size(); ++i) {
    const bool shows = Shows(image.argb[i]);
    mask[i] = shows ? 0 : 0xFFFFFF;
    colour[i] = shows ? image.argb[i] & 0xFFFFFF : 0;
  }
  const BITMAPINFO info = TopDownInfo(image.width, image.height);
  auto put = [&](const std::vector<uint32_t> &bits, DWORD rop) {
    return StretchDIBits(hdc, x, y, width, height, 0, 0, image.width, image.height, bits.data(), &info,
                         DIB_RGB_COLORS, rop) != 0;
  };
  bool ok = true;
  if (flags & DI_MASK) ok = put(mask, SRCAND);
  if (flags & DI_IMAGE) ok = put(colour, (flags & DI_MASK) ? SRCINVERT : SRCCOPY) && ok;
  return ok ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  w32d::WindowIcon image;
  if (!info || !ImageOf(icon, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), &image)) return FALSE;
  // A monochrome bitmap's rows are padded to 16 bits; a colour bitmap of 32 bits a pixel holds B, G, R, 0.
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  const size_t maskStride = (w + 15) / 16 * 2;
  std::vector<BYTE> maskBits(maskStride * h, 0);
  std::vector<uint32_t> colourBits(w * h, 0);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      const uint32_t p = image.argb[y * w + x];
      if (Shows(p)) colourBits[y * w + x] = p & 0xFFFFFF;
      else maskBits[y * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
  info->fIcon = TRUE;
  info->xHotspot = static_cast<DWORD>(w / 2);
  info->yHotspot = static_cast<DWORD>(h / 2);
  info->hbmMask = CreateBitmap(image.width, image.height, 1, 1, maskBits.data());
  info->hbmColor = CreateBitmap(image.width, image.height, 1, 32, colourBits.data());
  return info->hbmMask && info->hbmColor ? TRUE : FALSE;
}
