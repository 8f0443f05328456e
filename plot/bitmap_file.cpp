// The reader of bitmap files for bitmap objects. Every field that sizes or
// places something is checked against the file before it is used.
#include "shapes.h"

#include <win32/crt.h>
#include <win32/gdi.h>
#include <win32/kernel.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tqchart {

namespace {

static_assert(sizeof(BITMAPINFOHEADER) == 40, "the information header is 40 bytes");

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr int64_t kMaxSide = 32768;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The file, opened as every data file is: what is not a regular file is refused at once.
class File {
 public:
  explicit File(const char* name) : fd_(w32_open_regular(name)) {}
  ~File() {
    if (open()) close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool open() const { return fd_ >= 0; }
  uint64_t size() const {
    struct stat st;
    return fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  }
  bool seek(uint64_t offset) {
    if (offset > 0x7FFFFFFF) return false;
    offset_ = offset;
    return true;
  }
  bool read(void* into, size_t bytes) {
    auto* at = static_cast<char*>(into);
    while (bytes > 0) {
      ssize_t n = pread(fd_, at, bytes, static_cast<off_t>(offset_));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      at += n;
      bytes -= static_cast<size_t>(n);
      offset_ += static_cast<uint64_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t offset_ = 0;
};

bool Fail(int error, const char* name) {
  ErrHdlr(error, 2, name);
  return false;
}

}  // namespace

bool ReadDIBFile(const char* name, std::vector<uint8_t>& dib) {
  dib.clear();
  if (!name || !*name) return false;
  File file(name);
  if (!file.open()) return Fail(16, name);
  const uint64_t fileSize = file.size();
  uint8_t fileHeader[kFileHeaderSize];
  if (!file.read(fileHeader, sizeof fileHeader)) return Fail(23, name);
  if (fileHeader[0] != 'B' || fileHeader[1] != 'M') return false;
  const uint32_t bitsOffset = U32(fileHeader + 10);
  uint8_t info[kInfoHeaderSize];
  if (!file.read(info, sizeof info)) return Fail(23, name);
  const uint32_t headerSize = U32(info);
  // The core header of the oldest format is not drawn; nor is anything that
  // is not one of the Windows information headers.
  if (headerSize == kCoreHeaderSize || headerSize < kInfoHeaderSize || headerSize > fileSize) return false;

  BITMAPINFOHEADER h = {};
  h.biSize = kInfoHeaderSize;
  h.biWidth = static_cast<LONG>(U32(info + 4));
  h.biHeight = static_cast<LONG>(U32(info + 8));
  h.biPlanes = U16(info + 12);
  h.biBitCount = U16(info + 14);
  h.biCompression = U32(info + 16);
  h.biSizeImage = U32(info + 20);
  h.biXPelsPerMeter = static_cast<LONG>(U32(info + 24));
  h.biYPelsPerMeter = static_cast<LONG>(U32(info + 28));
  h.biClrUsed = U32(info + 32);
  h.biClrImportant = U32(info + 36);

  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return false;
  if (h.biCompression != BI_RGB) return false;
  const int64_t width = h.biWidth, height = std::llabs(static_cast<int64_t>(h.biHeight));
  if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return false;

  uint32_t colours = h.biClrUsed;
  if (colours == 0 && bits != 24) {
    colours = 1u << bits;
    h.biClrUsed = colours;
  }
  if (colours > 256) return false;
  const uint64_t stride = static_cast<uint64_t>((width * bits + 31) / 32 * 4);
  const uint64_t needed = stride * static_cast<uint64_t>(height);
  if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(needed);
  if (h.biSizeImage < needed) return false;

  // The colour table follows the file's header, the bits start at the offset
  // the file gives (or right after the colour table); both lie inside the file.
  const uint64_t paletteAt = kFileHeaderSize + headerSize;
  const uint64_t paletteEnd = paletteAt + uint64_t{colours} * 4;
  const uint64_t bitsAt = bitsOffset ? bitsOffset : paletteEnd;
  if (paletteEnd > fileSize || bitsAt + h.biSizeImage > fileSize) return false;

  const size_t total = kInfoHeaderSize + size_t{colours} * 4 + h.biSizeImage;
  try {
    dib.resize(total);
  } catch (const std::bad_alloc&) {
    return Fail(26, name);
  }
  std::memcpy(dib.data(), &h, sizeof h);
  uint8_t* palette = dib.data() + kInfoHeaderSize;
  uint8_t* pixels = palette + size_t{colours} * 4;
  bool ok = file.seek(paletteAt) && file.read(palette, size_t{colours} * 4) && file.seek(bitsAt) &&
            file.read(pixels, h.biSizeImage);
  if (!ok) dib.clear();
  return ok;
}

}  // namespace tqchart
