// DIB handles and .bmp files.
#include <tqimage.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns a bitmap into a packed DIB, one global memory block with the header first and the pixels
// behind it, and writes such blocks out as .bmp files. PackedSize is the gate on both paths: it
// gives the size to allocate, and later the number of bytes to take from a caller's block. The
// caller owns the handle it gets and releases it through DestroyDIB.
size_t RowBytes(LONG width, WORD bits) { return ((static_cast<size_t>(width) * bits + 31) / 32) * 4; }

// Size of the packed DIB the header describes, or 0 when the header is not one we write.
size_t PackedSize(const BITMAPINFOHEADER& h) {
  // A negative height marks a top-down DIB and is accepted. The bounds also keep the negation
  // further down within range.
  if (h.biSize != sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biWidth > 32768 || h.biHeight == 0 ||
      h.biHeight > 32768 || h.biHeight < -32768 || h.biPlanes != 1 || h.biCompression != BI_RGB)
    return 0;
  size_t colors = 0;
  switch (h.biBitCount) {
    case 1: case 4: case 8:
      // Zero biClrUsed means a full palette: 4 bits give 16 entries, 64 bytes. A count beyond what
      // the depth can index is refused.
      colors = h.biClrUsed ? h.biClrUsed : (size_t{1} << h.biBitCount);
      if (colors > (size_t{1} << h.biBitCount)) return 0;
      break;
    case 16: case 24: case 32: break;
    default: return 0;
  }
  size_t rows = static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  return sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD) + RowBytes(h.biWidth, h.biBitCount) * rows;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

HDIB BitmapToDIB(HBITMAP bitmap, HPALETTE) {
  BITMAP bm;
  if (!bitmap || GetObject(bitmap, sizeof bm, &bm) != static_cast<int>(sizeof bm)) return nullptr;
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = bm.bmWidth;
  h.biHeight = bm.bmHeight;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(RowBytes(bm.bmWidth, 24) * static_cast<size_t>(bm.bmHeight));
  size_t size = PackedSize(h);
  if (!size) return nullptr;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!mem) return nullptr;
  auto* p = static_cast<uint8_t*>(GlobalLock(mem));
  // GetDIBits takes the wanted size and format from this header, so it must be in the block before
  // the call.
  std::memcpy(p, &h, sizeof h);
  HDC dc = CreateCompatibleDC(nullptr);
  int got = GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), p + sizeof h,
                      reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS);
  DeleteDC(dc);
  GlobalUnlock(mem);
  if (got != bm.bmHeight) {
    GlobalFree(mem);
    return nullptr;
  }
  return mem;
}

BOOL SaveDIB(HDIB dib, LPCSTR fileName) {
  if (!dib || !fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SIZE_T have = GlobalSize(dib);
  const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
  if (!p || have < sizeof(BITMAPINFOHEADER)) {
    if (p) GlobalUnlock(dib);
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, sizeof h);
  size_t size = PackedSize(h);
  // GlobalAlloc may round a block up, so extra bytes are accepted; a block shorter than its header
  // claims would be read past its end.
  if (!size || size > have) {
    GlobalUnlock(dib);
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  // The file header: "BM", file size, two reserved words, offset of the bits.
  size_t colors = size - sizeof(BITMAPINFOHEADER) -
                  RowBytes(h.biWidth, h.biBitCount) * static_cast<size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  std::vector<uint8_t> head;
  // Put16 writes the low byte first, so 0x42 'B' lands before 0x4D 'M'.
  Put16(head, 0x4D42);
  Put32(head, static_cast<uint32_t>(14 + size));
  Put16(head, 0);
  Put16(head, 0);
  // Here colors is the palette's size in bytes, not entries: a full 8-bit palette puts the bits at
  // 14 + 40 + 1024 = 1078.
  Put32(head, static_cast<uint32_t>(14 + sizeof(BITMAPINFOHEADER) + colors));
  std::string path = W32MapPath(fileName);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    GlobalUnlock(dib);
    W32SetLastErrorFromErrno();
    return FALSE;
  }
  bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() && std::fwrite(p, 1, size, f) == size;
  // fclose stands first so that it runs even after a failed write; it also reports buffered data
  // that could not be flushed.
  ok = std::fclose(f) == 0 && ok;
  GlobalUnlock(dib);
  if (!ok) {
    std::remove(path.c_str());
    W32SetLastErrorFromErrno();
    return FALSE;
  }
  return TRUE;
}

// GlobalFree returns null on success, hence the comparison; a null handle yields FALSE.
BOOL DestroyDIB(HDIB dib) { return dib && GlobalFree(dib) == nullptr; }
