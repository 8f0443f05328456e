// A message box shows the system's picture for its icon flag, whole at the system's icon size, on the
// dialog's own colour with no frame round it, and beside it the text.
#include <gtest/gtest.h>
#include <katesting/hues.h>
#include <katesting/ui_driver.h>
#include <win32/controls.h>
#include <win32/user.h>

#include <cstdlib>

namespace {

using katesting::Hue;
using katesting::HueOf;
using katesting::WindowPixel;

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

constexpr int kIconId = 20, kTextId = 0xFFFF;  // the box's icon and text, as the system numbers them

struct IconCase {
  const char *name;
  UINT flag;
  Hue hue;
};

TEST(MessageBoxIcon, EachFlagShowsItsPictureOnTheDialogColour) {
  ASSERT_TRUE(kHeadless);
  const IconCase cases[] = {{"question", MB_ICONQUESTION, Hue::Blue},
                            {"exclamation", MB_ICONEXCLAMATION, Hue::Yellow},
                            {"hand", MB_ICONHAND, Hue::Red},
                            {"asterisk", MB_ICONASTERISK, Hue::Blue}};
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (const IconCase &c : cases) {
    SCOPED_TRACE(c.name);
    HWND box = W32MakeMessageBox(nullptr, "Please enter a number.", "ka", MB_OK | c.flag);
    ASSERT_NE(box, nullptr);
    ShowWindow(box, SW_SHOWNA);
    UpdateWindow(box);
    katesting::PumpPending();
    HWND icon = GetDlgItem(box, kIconId);
    ASSERT_NE(icon, nullptr);
    RECT r;
    GetClientRect(icon, &r);
    EXPECT_EQ(r.right, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYICON));

    // The picture's colour fills a good part of the square, and no other picture's colour shows.
    int hue = 0, other = 0, background = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const COLORREF p = WindowPixel(icon, x, y);
        const Hue h = HueOf(p);
        hue += h == c.hue;
        other += h != c.hue && h != Hue::None;
        background += p == face;
      }
    EXPECT_GE(hue, 32);
    EXPECT_EQ(other, 0);
    EXPECT_GT(background, 32 * 4) << "the dialog's colour round the picture";
    EXPECT_LT(background, 32 * 32 * 2 / 3) << "a picture filling a good part of the square";
    // No frame: the top row and the left column of the square, and the ring just outside it, are of the
    // dialog's colour.
    for (int i = -1; i <= 32; ++i) {
      EXPECT_EQ(WindowPixel(icon, i, 0), face) << "top " << i;
      EXPECT_EQ(WindowPixel(icon, 0, i), face) << "left " << i;
      EXPECT_EQ(WindowPixel(icon, i, -1), face) << "above " << i;
      EXPECT_EQ(WindowPixel(icon, i, 32), face) << "below " << i;
      EXPECT_EQ(WindowPixel(icon, 32, i), face) << "right " << i;
    }
    // The text stands to the right of the picture.
    RECT iconAt, textAt;
    GetWindowRect(icon, &iconAt);
    GetWindowRect(GetDlgItem(box, kTextId), &textAt);
    EXPECT_GT(textAt.left, iconAt.right);
    DestroyWindow(box);
  }
  HWND plain = W32MakeMessageBox(nullptr, "Please enter a number.", "ka", MB_OK);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(GetDlgItem(plain, kIconId), nullptr);
  DestroyWindow(plain);
}

}  // namespace
