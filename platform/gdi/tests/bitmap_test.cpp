// Bitmaps: .bmp files of every depth, hostile headers, resources, DIB sections, DIB transfers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <win32/kernel.h>

#include <katesting/canvas.h>

namespace {

// Builds .bmp images byte by byte, loads them through a temporary file and compares the pixels
// read back through a memory DC. MakeBmp lays out the headers, palette and rows, LoadBytes makes
// the trip through the disk, and PixelOf reads one pixel of the result. The later tests work
// without the builder and check DIB sections, DIB transfers and PNG output against hand-laid pixel
// arrays and header bytes. The process id in the temporary name keeps test processes that run side
// by side apart.
std::string TempPath(const std::string& name) {
  return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + "_" + name;
}

// Writes the low byte first, as .bmp fields need: 0x4D42 in 2 bytes becomes 42 4D, the letters BM.
void Put(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}

// A .bmp image: rows given top-down as palette indexes (depth <= 8) or 0xRRGGBB values.
std::vector<uint8_t> MakeBmp(int bits, const std::vector<std::vector<uint32_t>>& rows, const std::vector<COLORREF>& pal,
                             bool topDown = false) {
  // The width comes from the first row, so there must be at least one row and all must be equally
  // long.
  int h = static_cast<int>(rows.size()), w = static_cast<int>(rows[0].size());
  // Rows are padded to whole 4-byte units: 9 pixels at 1 bit take 4 bytes, 2 pixels at 24 bits
  // take 8.
  size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  std::vector<uint8_t> pix;
  for (int r = 0; r < h; ++r) {
    // In the bottom-up order the first stored row is the last one given.
    const auto& row = rows[static_cast<size_t>(topDown ? r : h - 1 - r)];
    std::vector<uint8_t> line(stride, 0);
    for (int x = 0; x < w; ++x) {
      uint32_t v = row[static_cast<size_t>(x)];
      if (bits <= 8) {
        size_t bit = static_cast<size_t>(x) * bits;
        // The leftmost pixel takes the highest bits of its byte. At 4 bits pixel 0 is shifted by 4
        // and pixel 1 by 0; at 1 bit pixel 8 starts the second byte with a shift of 7.
        line[bit / 8] |= static_cast<uint8_t>(v << (8 - bits - bit % 8));
      } else {
        line[3 * x] = v & 0xFF;
        line[3 * x + 1] = (v >> 8) & 0xFF;
        line[3 * x + 2] = (v >> 16) & 0xFF;
      }
    }
    pix.insert(pix.end(), line.begin(), line.end());
  }
  std::vector<uint8_t> out;
  // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes for each
  // palette entry, which gives 62 with two colours.
  uint32_t off = 14 + 40 + 4 * static_cast<uint32_t>(pal.size());
  Put(out, 0x4D42, 2);
  Put(out, off + static_cast<uint32_t>(pix.size()), 4);
  Put(out, 0, 4);
  Put(out, off, 4);
  Put(out, 40, 4);
  Put(out, static_cast<uint32_t>(w), 4);
  // A negative height is what marks the rows as top-down.
  Put(out, static_cast<uint32_t>(topDown ? -h : h), 4);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(bits), 2);
  Put(out, 0, 4);
  Put(out, static_cast<uint32_t>(pix.size()), 4);
  Put(out, 0, 4);  // pixels per metre, x and y
  Put(out, 0, 4);
  Put(out, static_cast<uint32_t>(pal.size()), 4);
  Put(out, 0, 4);
  // A COLORREF keeps red in its low byte but the file stores blue first, so red and blue change
  // places: kRed is written as 00 00 FF 00.
  for (COLORREF c : pal) Put(out, (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c), 4);
  out.insert(out.end(), pix.begin(), pix.end());
  return out;
}

HBITMAP LoadBytes(const std::vector<uint8_t>& bytes, UINT flags = 0) {
  std::string path = TempPath("image.bmp");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  auto b = static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | flags));
  // The file is gone before the bitmap is used, so its pixels have to be in memory by now.
  std::remove(path.c_str());
  return b;
}

// A bitmap can be selected into only one memory DC at a time, so the caller must not hold it in
// another. The old bitmap goes back in before the DC is deleted, which leaves this one free for
// the next call.
COLORREF PixelOf(HBITMAP b, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

// The widths cover incomplete bytes and padding: 9 one-bit pixels spill into a second byte, 5
// four-bit pixels end in half a byte, and 2 pixels at 24 bits need two pad bytes.
TEST(BmpFile, LoadsEveryDepthInBothRowOrders) {
  struct Case {
    int bits;
    std::vector<std::vector<uint32_t>> rows;
    std::vector<COLORREF> pal;
  } cases[] = {
      {1, {{0, 1, 1, 0, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 0, 0, 0, 0, 0}}, {kRed, kBlue}},
      {4, {{0, 1, 2, 3, 2}, {3, 2, 1, 0, 0}}, {kRed, kGreen, kBlue, kWhite}},
      {8, {{0, 1, 2}, {2, 1, 0}, {1, 1, 1}}, {kRed, kGreen, kBlue}},
      {24, {{0xFF0000, 0x00FF00}, {0x0000FF, 0x123456}}, {}},
  };
  for (const Case& c : cases) {
    for (bool topDown : {false, true}) {
      for (UINT flags : {0u, static_cast<UINT>(LR_CREATEDIBSECTION)}) {
        HBITMAP b = LoadBytes(MakeBmp(c.bits, c.rows, c.pal, topDown), flags);
        ASSERT_NE(b, nullptr) << c.bits << " bits";
        BITMAP bm;
        GetObject(b, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, static_cast<LONG>(c.rows[0].size()));
        EXPECT_EQ(bm.bmHeight, static_cast<LONG>(c.rows.size()));
        // Only a DIB section has to keep the depth of the file; without the flag the bitmap may
        // take the display's format.
        if (flags) {
          EXPECT_EQ(bm.bmBitsPixel, c.bits);
        }
        for (size_t y = 0; y < c.rows.size(); ++y)
          for (size_t x = 0; x < c.rows[y].size(); ++x) {
            uint32_t v = c.rows[y][x];
            COLORREF want = c.bits <= 8 ? c.pal[v] : RGB(v >> 16, (v >> 8) & 0xFF, v & 0xFF);
            EXPECT_EQ(PixelOf(b, static_cast<int>(x), static_cast<int>(y)), want)
                << c.bits << " bits, top-down " << topDown << ", at " << x << "," << y;
          }
        DeleteObject(b);
      }
    }
  }
}

TEST(BmpFile, HostileHeadersAreRefused) {
  // This image is 70 bytes long: the pixels start at 62 and fill two rows of 4 bytes.
  const std::vector<uint8_t> good = MakeBmp(8, {{0, 1}, {1, 0}}, {kRed, kBlue});
  // Each call starts from a fresh copy of the good image, so a case differs in one field only. The
  // offsets are those MakeBmp writes: 10 for the pixel offset, 18 for the width, 26 for the
  // planes, 28 for the depth, 30 for the compression and 46 for the colour count.
  auto patch = [&](size_t at, uint32_t v, int bytes) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"wrong magic", patch(0, 0x4141, 2)},
      {"core header", patch(14, 12, 4)},
      {"zero width", patch(18, 0, 4)},
      {"negative width", patch(18, 0xFFFFFFFE, 4)},
      {"huge size", patch(18, 30000, 4)},
      {"bits offset beyond the file", patch(10, 100000, 4)},
      {"bits offset inside the header", patch(10, 20, 4)},
      {"more colours than the depth allows", patch(46, 300, 4)},
      {"unsupported depth", patch(28, 3, 2)},
      {"run-length compression", patch(30, BI_RLE8, 4)},
      {"two planes", patch(26, 2, 2)},
      {"truncated bits", std::vector<uint8_t>(good.begin(), good.end() - 3)},
      {"truncated header", std::vector<uint8_t>(good.begin(), good.begin() + 30)},
      {"empty", {}},
  };
  for (const Case& c : cases) {
    // Cleared first, so that a code found afterwards comes from this load and not from an earlier
    // case.
    SetLastError(0);
    EXPECT_EQ(LoadBytes(c.bytes), nullptr) << c.what;
    EXPECT_NE(GetLastError(), 0u) << c.what;
  }
  EXPECT_EQ(LoadImage(nullptr, "/no/such/file.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(BmpFile, ResourceBitmapsAndFilesGiveTheSamePixels) {
  HBITMAP res = LoadBitmap(nullptr, "MARKS");
  ASSERT_NE(res, nullptr);
  HBITMAP file = static_cast<HBITMAP>(LoadImage(nullptr, GDI_TEST_DATA "/marks.bmp", IMAGE_BITMAP, 0, 0,
                                                LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
  ASSERT_NE(file, nullptr);
  const COLORREF top[] = {kRed, kGreen, kBlue, kWhite}, bottom[] = {0, 0, kWhite, kRed};
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(PixelOf(res, x, 0), top[x]);
    EXPECT_EQ(PixelOf(res, x, 1), bottom[x]);
    EXPECT_EQ(PixelOf(file, x, 0), top[x]);
  }
  DIBSECTION ds;
  // The full DIBSECTION size comes back only for a DIB section; a plain bitmap fills just the
  // BITMAP part.
  ASSERT_EQ(GetObject(file, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBmih.biBitCount, 8);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, file);
  RGBQUAD table[256];
  // 256 is the room offered, and the result is the number of entries the table really has.
  ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 5u);
  EXPECT_EQ(table[1].rgbRed, 255);
  EXPECT_EQ(table[1].rgbBlue, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(LoadBitmap(nullptr, "NOSUCHBITMAP"), nullptr);
  DeleteObject(res);
  DeleteObject(file);
}

TEST(DibSection, BitsAndDrawingStayInStep) {
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 3, 1, 32, BI_RGB, 0, 0, 0, 0, 0};  // bottom-up
  void* bits = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(b, nullptr);
  auto* px = static_cast<uint32_t*>(bits);
  px[0] = 0x00FF0000;  // bottom-left pixel, red
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 0, 2), kRed);
  SetPixel(dc, 3, 0, kBlue);  // top-right: the last row of the bits
  // In a bottom-up section of 3 rows, y = 0 is stored row 2, hence index 2 * 4 + 3.
  EXPECT_EQ(px[2 * 4 + 3], 0x000000FFu);
  SelectObject(dc, old);
  DeleteDC(dc);

  // GetDIBits and SetDIBits at 24 bits.
  BITMAPINFO want{};
  want.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};  // top-down
  // Four pixels of 3 bytes make 12, already a multiple of 4, so the rows need no padding.
  uint8_t rows[3][12];
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_EQ(GetDIBits(screen, b, 0, 3, rows, &want, DIB_RGB_COLORS), 3);
  EXPECT_EQ(rows[0][9], 0xFF);   // top-right blue
  EXPECT_EQ(rows[2][2], 0xFF);   // bottom-left red
  rows[1][3] = 0x11;             // pixel (1,1): blue 0x11, green 0x22, red 0x33
  rows[1][4] = 0x22;
  rows[1][5] = 0x33;
  ASSERT_EQ(SetDIBits(screen, b, 0, 3, rows, &want, DIB_RGB_COLORS), 3);
  // The middle row has the same index in both row orders, and the bytes 11 22 33 read as blue,
  // green, red.
  EXPECT_EQ(px[1 * 4 + 1], 0x00332211u);
  DeleteDC(screen);
  DeleteObject(b);
  BITMAPINFO bad = bi;
  bad.bmiHeader.biBitCount = 7;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // The pointer still held the first section's address, so NULL here shows that the failed call
  // cleared it.
  EXPECT_EQ(bits, nullptr);
}

TEST(DibSection, StretchDIBitsAndSetDIBitsToDeviceKeepTheRowOrder) {
  // A bottom-up 2 x 2 DIB: the first stored row is the bottom one.
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const uint8_t bits[2][8] = {{0, 0, 255, 0, 255, 0, 0, 0},       // bottom: red, green
                              {255, 0, 0, 255, 255, 255, 0, 0}};  // top: blue, white
  Canvas cv(8, 8, RGB(1, 1, 1));
  // The result counts source rows, 2, not the 4 rows painted. Each source pixel covers a 2 x 2
  // block, so (3, 1) shows the top right one, white.
  ASSERT_EQ(StretchDIBits(cv.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(cv.At(0, 0), kBlue);
  EXPECT_EQ(cv.At(3, 1), kWhite);
  EXPECT_EQ(cv.At(1, 3), kRed);
  EXPECT_EQ(cv.At(3, 3), kGreen);
  EXPECT_EQ(cv.At(4, 4), RGB(1, 1, 1));
  ASSERT_EQ(SetDIBitsToDevice(cv.dc, 5, 5, 2, 2, 0, 0, 0, 2, bits, &bi, DIB_RGB_COLORS), 2);
  EXPECT_EQ(cv.At(5, 5), kBlue);
  EXPECT_EQ(cv.At(6, 6), kGreen);
  bi.bmiHeader.biBitCount = 5;
  EXPECT_EQ(StretchDIBits(cv.dc, 0, 0, 4, 4, 0, 0, 2, 2, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST(Png, WritesTheSurfaceOrAPart) {
  W32Surface* s = W32CreateSurface(10, 6);
  W32SurfacePixels(s)[0] = 0x123456;
  std::string path = TempPath("out.png");
  ASSERT_TRUE(W32WriteSurfacePng(s, path.c_str(), nullptr));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char head[24];
  ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
  std::fclose(f);
  // After the 8-byte signature come the chunk length and the name IHDR, then the width in bytes 16
  // to 19 and the height in 20 to 23, high byte first. Bytes 19 and 23 are therefore enough for
  // sizes below 256.
  EXPECT_EQ(std::memcmp(head, "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(head[19], 10);  // IHDR width
  EXPECT_EQ(head[23], 6);   // IHDR height
  // Right and bottom are exclusive: 5 - 2 gives 3 columns and 3 - 1 gives 2 rows.
  RECT part{2, 1, 5, 3};
  ASSERT_TRUE(W32WriteSurfacePng(s, path.c_str(), &part));
  f = std::fopen(path.c_str(), "rb");
  ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
  std::fclose(f);
  EXPECT_EQ(head[19], 3);
  EXPECT_EQ(head[23], 2);
  RECT outside{20, 20, 30, 30};
  EXPECT_FALSE(W32WriteSurfacePng(s, path.c_str(), &outside));
  EXPECT_FALSE(W32WriteSurfacePng(s, "/nonexistent-folder/x.png", nullptr));
  std::remove(path.c_str());
  W32DestroySurface(s);
}

}  // namespace
