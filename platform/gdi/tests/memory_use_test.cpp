// What drawing costs in memory: a surface's pixels take memory only where
// something drew, and every face of a font file reads one mapping of it.
#include <gtest/gtest.h>

#include <win32/gdi.h>
#include <win32/surface.h>

#include <fstream>
#include <map>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include <katesting/canvas.h>

namespace {

// The pages of [begin, begin + bytes) that are in memory.
size_t ResidentPages(const void* begin, size_t bytes) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
  const size_t length = reinterpret_cast<uintptr_t>(begin) + bytes - first;
  std::vector<unsigned char> in((length + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(first), length, in.data()) != 0) return SIZE_MAX;
  size_t count = 0;
  for (unsigned char c : in) count += c & 1;
  return count;
}

// How many mappings of each file the process holds.
std::map<std::string, int> MappedFiles() {
  std::map<std::string, int> files;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const size_t slash = line.find('/');
    if (slash != std::string::npos) ++files[line.substr(slash)];
  }
  return files;
}

TEST(MemoryUse, AScreenSizedSurfaceTakesMemoryOnlyWhereDrawnOn) {
  W32Surface* s = W32CreateSurface(1920, 1080);
  ASSERT_NE(s, nullptr);
  const size_t bytes = 4u * 1920 * 1080;
  const uint32_t* pixels = W32SurfacePixels(s);
  EXPECT_EQ(ResidentPages(pixels, bytes), 0u);

  HDC dc = W32CreateSurfaceDC(s, POINT{0, 0}, nullptr);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 1000, 500, RGB(255, 0, 0));
  EXPECT_EQ(ResidentPages(pixels, bytes), 1u);
  // Still black everywhere else, and what was drawn is there.
  EXPECT_EQ(GetPixel(dc, 1000, 500), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1919, 1079), RGB(0, 0, 0));

  // Made larger, the drawn pixel moves along and the new part is black.
  W32DeleteSurfaceDC(dc);
  ASSERT_TRUE(W32ResizeSurface(s, 2000, 1200));
  const uint32_t* grown = W32SurfacePixels(s);
  EXPECT_EQ(grown[500 * W32SurfaceStride(s) + 1000] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(grown[1199 * W32SurfaceStride(s) + 1999], 0u);
  W32DestroySurface(s);

  // A small surface is black as well.
  W32Surface* small = W32CreateSurface(7, 3);
  ASSERT_NE(small, nullptr);
  for (int i = 0; i < 7 * 3; ++i) EXPECT_EQ(W32SurfacePixels(small)[i], 0u);
  W32DestroySurface(small);
}

TEST(MemoryUse, EverySizeAndStyleOfAFaceSharesOneMappingOfItsFile) {
  Canvas cv(200, 60);
  const std::map<std::string, int> before = MappedFiles();
  for (int height : {-11, -13, 16, 20, -28})
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (const char* face : {"Arial", "Courier New", "SimSun"}) {
        HFONT f = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        HGDIOBJ old = SelectObject(cv.dc, f);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32(cv.dc, "Ag \xE4\xB8\xAD", 6, &size));  // a Chinese letter from the fallback
        EXPECT_GT(size.cx, 0);
        TextOut(cv.dc, 0, 0, "Ag \xE4\xB8\xAD", 6);
        DeleteObject(SelectObject(cv.dc, old));
      }
  int fontFiles = 0;
  for (const auto& [file, count] : MappedFiles()) {
    if (file.find("/fonts/") == std::string::npos) continue;
    ++fontFiles;
    const auto earlier = before.find(file);
    EXPECT_EQ(count - (earlier == before.end() ? 0 : earlier->second), earlier == before.end() ? 1 : 0) << file;
  }
  EXPECT_GT(fontFiles, 0);
}

}  // namespace
