// Bitmap files of the chart library's bitmap objects: the reader, then the
// image drawn on a small surface the way a bitmap object draws it.
#include <win32/gdi.h>

#include <cstdlib>

#include "fuzz_input_file.h"
#include "plot/shapes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = fuzzing::writeInputFile(data, size, ".bmp");
  std::vector<uint8_t> dib;
  if (!tqchart::ReadDIBFile(path.c_str(), dib)) return 0;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
  const uint8_t* bits = dib.data() + sizeof(BITMAPINFOHEADER) + size_t{info->bmiHeader.biClrUsed} * 4;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateCompatibleBitmap(dc, 16, 16);
  HGDIOBJ old = SelectObject(dc, surface);
  StretchDIBits(dc, 0, 0, 16, 16, 0, 0, info->bmiHeader.biWidth, std::abs(info->bmiHeader.biHeight), bits, info,
                DIB_RGB_COLORS, SRCCOPY);
  SelectObject(dc, old);
  DeleteObject(surface);
  DeleteDC(dc);
  return 0;
}
