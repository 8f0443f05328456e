// DIB handles written as .bmp files and read back through LoadImage.
#include <gtest/gtest.h>
#include <tqimage.h>
#include <win32/surface.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Checks the DIB code end to end: a bitmap with known pixels goes through BitmapToDIB and SaveDIB,
// comes back through LoadImage and is compared pixel by pixel, then the file's own header is read
// as raw bytes. A second test feeds SaveDIB input it must refuse and looks for files left behind.
// The process id in each temporary name keeps parallel runs apart.
std::string TempPath(const char* name) {
  return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "_" + name;
}

COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

TEST(SaveDIB, BitmapRoundTripsThroughABmpFile) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, 7, 5);  // odd width: padded rows
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, b);
  // Each channel follows a different rule, so flipped rows, mirrored columns or swapped red and
  // blue would all show up. The values stay within a byte: x = 6 gives red 180 and blue 135.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) SetPixel(dc, x, y, RGB(x * 30, y * 50, 255 - x * 20));
  // GetDIBits needs a bitmap that is not selected into a device context, so this comes before
  // BitmapToDIB.
  SelectObject(dc, old);

  HDIB dib = BitmapToDIB(b, nullptr);
  ASSERT_NE(dib, nullptr);
  std::string path = TempPath("roundtrip.bmp");
  ASSERT_TRUE(SaveDIB(dib, path.c_str()));
  // Zero width and height without LR_DEFAULTSIZE ask for the size stored in the file.
  HBITMAP back = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(back, nullptr);
  BITMAP bm;
  GetObject(back, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 7);
  EXPECT_EQ(bm.bmHeight, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(PixelOf(back, x, y), RGB(x * 30, y * 50, 255 - x * 20)) << x << "," << y;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[14];
  ASSERT_EQ(std::fread(head, 1, 14, f), 14u);
  std::fseek(f, 0, SEEK_END);
  long size = std::ftell(f);
  std::fclose(f);
  EXPECT_EQ(head[0], 'B');
  EXPECT_EQ(head[1], 'M');
  // The file size is stored low byte first from offset 2; for this picture it is 174.
  EXPECT_EQ(head[2] | head[3] << 8 | head[4] << 16, size);
  EXPECT_EQ(size, 14 + 40 + 24 * 5);  // 7 pixels * 3 bytes padded to 24
  std::remove(path.c_str());
  EXPECT_TRUE(DestroyDIB(dib));
  DeleteObject(back);
  DeleteObject(b);
  DeleteDC(dc);
  DeleteDC(screen);
}

TEST(SaveDIB, RefusesBadHandlesAndLeavesNoFileWhenItCannotWrite) {
  EXPECT_FALSE(SaveDIB(nullptr, "x.bmp"));
  HGLOBAL junk = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);  // no valid header
  std::string path = TempPath("junk.bmp");
  // The zero-filled block is big enough for a header, but its biSize of 0 makes PackedSize return
  // 0.
  EXPECT_FALSE(SaveDIB(junk, path.c_str()));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  // A header that claims more rows than the block holds.
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(junk));
  *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 100, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  GlobalUnlock(junk);
  // Four 24-bit pixels take 12 bytes a row, so 100 rows and the header need 1240 bytes, far more
  // than the 64 allocated. The refusal comes before the file is opened.
  EXPECT_FALSE(SaveDIB(junk, path.c_str()));
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  GlobalFree(junk);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HBITMAP b = CreateCompatibleBitmap(screen, 2, 2);
  HDIB dib = BitmapToDIB(b, nullptr);
  EXPECT_FALSE(SaveDIB(dib, "/nonexistent-folder/x.bmp"));
  DestroyDIB(dib);
  DeleteObject(b);
  DeleteDC(screen);
}

}  // namespace
