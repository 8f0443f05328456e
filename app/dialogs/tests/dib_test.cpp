/*
 * Loads bitmaps built in memory by MakeBmp, so each test can bend a single header field and leave
 * the rest consistent. A successful load yields a bitmap handle, its header and a palette
 * together; a refused one must leave the handle and palette empty. Attach and Detach move the
 * handle in and out of the object.
 */
#include <gtest/gtest.h>
#include <win32/gdi.h>

#include "CDib.h"
#include "bmp_writer.h"

TEST(CDib, EightBitFileGetsPaletteOfItsTable) {
  CDib dib;
  ASSERT_TRUE(dib.Load(WriteTemp("dib8.bmp", MakeBmp(BmpFields{})).c_str()));
  EXPECT_EQ(dib.Header().bmWidth, 4);
  EXPECT_EQ(dib.Header().bmHeight, 2);
  EXPECT_EQ(dib.Header().bmBitsPixel, 8);
  ASSERT_NE(dib.Palette().GetSafeHandle(), nullptr);
  ASSERT_EQ(dib.Palette().GetEntryCount(), 3);
  PALETTEENTRY e[3];
  ASSERT_EQ(dib.Palette().GetPaletteEntries(0, 3, e), 3u);
  // MakeBmp writes entry i as 0x10 * i, 0x20 * i, 0x30 * i, so entry 2 is 0x20, 0x40, 0x60 in file
  // order.
  EXPECT_EQ(e[2].peRed, 0x60);  // table entry 2 is stored blue, green, red
  EXPECT_EQ(e[2].peGreen, 0x40);
  EXPECT_EQ(e[2].peBlue, 0x20);
  // A second bitmap cannot be attached over the first.
  EXPECT_FALSE(dib.Load(WriteTemp("dib8b.bmp", MakeBmp(BmpFields{})).c_str()));
  EXPECT_EQ(dib.Header().bmWidth, 4);
}

TEST(CDib, TrueColourFileGetsHalftonePalette) {
  BmpFields f;
  f.bitCount = 24;
  f.colours = 0;
  CDib dib;
  ASSERT_TRUE(dib.Load(WriteTemp("dib24.bmp", MakeBmp(f)).c_str()));
  EXPECT_EQ(dib.Header().bmBitsPixel, 24);
  EXPECT_GT(dib.Palette().GetEntryCount(), 16);
  // Detach hands over the bitmap but drops the palette and header, and the object is then free to
  // take a handle again.
  HBITMAP h = dib.Detach();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(dib.Palette().GetSafeHandle(), nullptr);
  EXPECT_EQ(dib.Header().bmWidth, 0);
  EXPECT_TRUE(dib.Attach(h));  // the handle survived the detach
}

TEST(CDib, HostileOrMissingFilesAreRefused) {
  struct Case {
    const char* name;
    BmpFields fields;
  };
  // Values follow the order of BmpFields. Four bits allow 16 colours, so 17 is one too many. For
  // hugeHeight, 4 bytes a row times 0x40000000 rows is 2^32, which would wrap to 0 in 32 bits.
  const Case cases[] = {
      {"depth7", {4, 2, 7, 3, 0, 0}},
      {"depth32", {4, 2, 32, 0, 0, 0}},
      {"tooManyColours", {4, 2, 8, 300, 0, 0}},
      {"moreColoursThanDepth", {4, 2, 4, 17, 0, 0}},
      {"truncatedRows", {4, 2, 8, 3, 0, -1}},
      {"offsetInsideTable", {4, 2, 8, 3, -8, 0}},
      {"hugeHeight", {4, 0x40000000, 8, 3, 0, 0}},
      {"negativeWidth", {-4, 2, 8, 3, 0, 0}},
      {"zeroHeight", {4, 0, 8, 3, 0, 0}},
  };
  for (const Case& c : cases) {
    CDib dib;
    EXPECT_FALSE(dib.Load(WriteTemp(std::string(c.name) + ".bmp", MakeBmp(c.fields)).c_str())) << c.name;
    EXPECT_EQ(dib.Handle(), nullptr) << c.name;
    EXPECT_EQ(dib.Palette().GetSafeHandle(), nullptr) << c.name;
  }
  auto notBmp = MakeBmp(BmpFields{});
  // Only the signature is spoiled, so nothing else can cause the refusal.
  notBmp[0] = 'X';
  CDib dib;
  EXPECT_FALSE(dib.Load(WriteTemp("notbmp.bmp", notBmp).c_str()));
  EXPECT_FALSE(dib.Load((::testing::TempDir() + "no-such-file.bmp").c_str()));
  EXPECT_FALSE(dib.Load(nullptr));
  EXPECT_FALSE(dib.Attach(nullptr));
  // A top-down file whose rows exactly fill the file still loads.
  BmpFields topDown;
  // A negative height means that rows are stored from the top; -2 still stands for two rows.
  topDown.height = -2;
  EXPECT_TRUE(dib.Load(WriteTemp("topdown.bmp", MakeBmp(topDown)).c_str()));
}
