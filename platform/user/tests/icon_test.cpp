// The system's icons: LoadIcon(NULL, IDI_...) gives a picture of each, which GetIconInfo hands out as
// bitmaps and DrawIcon/DrawIconEx draw over what is behind it, its background showing round the picture.
#include <gtest/gtest.h>
#include <katesting/canvas.h>
#include <katesting/hues.h>
#include <win32/gdi.h>
#include <win32/user.h>

#include <set>

namespace {

using katesting::Hue;
using katesting::HueOf;

struct SystemIcon {
  const char *name;
  LPCSTR id;
  Hue hue;  // the colour that marks the picture (None: no demand)
};

const SystemIcon kIcons[] = {
    {"application", IDI_APPLICATION, Hue::None}, {"hand", IDI_HAND, Hue::Red},
    {"question", IDI_QUESTION, Hue::Blue},       {"exclamation", IDI_EXCLAMATION, Hue::Yellow},
    {"asterisk", IDI_ASTERISK, Hue::Blue},       {"windows logo", IDI_WINLOGO, Hue::None},
};

constexpr COLORREF kBehind = RGB(0x12, 0x9A, 0x34);  // a colour none of the pictures has

// How many pixels of the square from the top left, `size` across, are of `hue`.
int Count(const Canvas &canvas, int size, Hue hue) {
  int n = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) n += HueOf(canvas.At(x, y)) == hue;
  return n;
}

TEST(SystemIcons, EachIsADistinctSharedPictureOfTheIconSize) {
  std::set<HICON> seen;
  for (const SystemIcon &icon : kIcons) {
    SCOPED_TRACE(icon.name);
    HICON h = LoadIcon(nullptr, icon.id);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(LoadIcon(nullptr, icon.id), h);  // shared: the same handle again
    EXPECT_TRUE(seen.insert(h).second) << "the same handle as another icon";

    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(h, &info));
    EXPECT_TRUE(info.fIcon);
    BITMAP colour{}, mask{};
    ASSERT_TRUE(GetObject(info.hbmColor, sizeof colour, &colour));
    ASSERT_TRUE(GetObject(info.hbmMask, sizeof mask, &mask));
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    EXPECT_EQ(mask.bmWidth, 32);
    EXPECT_EQ(mask.bmHeight, 32);
    EXPECT_EQ(mask.bmBitsPixel, 1);
    // The mask is set (the background shows) at the corners and clear in the middle of the picture.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 31, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 16, 14) & 0xFFFFFF, 0u);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }
  EXPECT_EQ(LoadIcon(nullptr, IDI_ERROR), LoadIcon(nullptr, IDI_HAND));
  EXPECT_EQ(LoadIcon(nullptr, IDI_INFORMATION), LoadIcon(nullptr, IDI_ASTERISK));
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32511)), nullptr);
  EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32519)), nullptr);
  ICONINFO none{};
  EXPECT_FALSE(GetIconInfo(LoadCursor(nullptr, IDC_ARROW), &none));  // a cursor of the display's, no picture
  EXPECT_FALSE(GetIconInfo(nullptr, &none));
}

TEST(SystemIcons, DrawnWholeWithTheBackgroundAroundThem) {
  for (const SystemIcon &icon : kIcons) {
    SCOPED_TRACE(icon.name);
    HICON h = LoadIcon(nullptr, icon.id);
    for (int size : {32, 16}) {
      SCOPED_TRACE(size);
      Canvas canvas(48, 48, kBehind);
      ASSERT_TRUE(size == 32 ? DrawIcon(canvas.dc, 0, 0, h)
                             : DrawIconEx(canvas.dc, 0, 0, h, size, size, 0, nullptr, DI_NORMAL));
      // Nothing past the icon's square; the background at its corners; a picture filling a good part of it.
      const RECT drawn = canvas.Bounds(kBehind);
      EXPECT_TRUE(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= size && drawn.bottom <= size);
      for (POINT p : {POINT{0, 0}, POINT{size - 1, 0}, POINT{0, size - 1}})
        EXPECT_EQ(canvas.At(p.x, p.y), kBehind) << p.x << "," << p.y;
      EXPECT_GT(canvas.Marked(kBehind).size(), static_cast<size_t>(size * size / 3));
      if (icon.hue == Hue::None) continue;
      EXPECT_GE(Count(canvas, size, icon.hue), size * size / 32);
      for (Hue other : {Hue::Red, Hue::Yellow, Hue::Blue}) {  // and no other of the marking colours
        if (other != icon.hue) {
          EXPECT_EQ(Count(canvas, size, other), 0);
        }
      }
    }
  }
}

TEST(SystemIcons, MaskAndImageDrawnApart) {
  HICON h = LoadIcon(nullptr, IDI_HAND);
  Canvas mask(48, 48, kBehind), image(48, 48, kBehind);
  ASSERT_TRUE(DrawIconEx(mask.dc, 0, 0, h, 0, 0, 0, nullptr, DI_MASK));
  ASSERT_TRUE(DrawIconEx(image.dc, 0, 0, h, 0, 0, 0, nullptr, DI_IMAGE));
  EXPECT_EQ(mask.At(0, 0), kBehind);         // the mask keeps the background round the picture ...
  EXPECT_EQ(mask.At(15, 15), RGB(0, 0, 0));  // ... and clears it under the picture
  EXPECT_EQ(image.At(0, 0), RGB(0, 0, 0));   // the image alone covers the whole square
  EXPECT_EQ(HueOf(image.At(6, 15)), Hue::Red);
  EXPECT_FALSE(DrawIconEx(image.dc, 0, 0, h, 0, 0, 0, nullptr, 0));
}

}  // namespace
