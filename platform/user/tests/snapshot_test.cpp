// Headless snapshots: PNG files holding a window's pixels, and the whole screen.
#include "test_windows.h"

#include <katesting/ui_driver.h>
#include <win32/gdi.h>

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace usertest;

namespace {

// Rows follow each other without padding, as ReadPng asks for: in an image 64 wide, pixel (7, 3)
// starts at byte (3 * 64 + 7) * 3 = 597. at() checks no bounds, so callers keep x and y inside the
// image.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  COLORREF at(int x, int y) const {
    const uint8_t *p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[0], p[1], p[2]);
  }
};

// Reads in two steps: the first takes the header, the second the pixels. The format has to be set
// between them because PNG_IMAGE_SIZE counts by it. A row stride of 0 means tightly packed rows.
// After a false return `img` may be partly changed.
bool ReadPng(const std::string &path, Image *img) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&pi, path.c_str())) return false;
  pi.format = PNG_FORMAT_RGB;
  img->width = static_cast<int>(pi.width);
  img->height = static_cast<int>(pi.height);
  img->rgb.resize(PNG_IMAGE_SIZE(pi));
  return png_image_finish_read(&pi, nullptr, img->rgb.data(), 0, nullptr) != 0;
}

TEST(Snapshot, WindowAndScreenPngsHoldThePixels) {
  katesting::ManualClock clock;
  RegisterTestClasses();
  HWND w = MakeTop("shot", WS_POPUP | WS_VISIBLE, 30, 20, 64, 48);
  TheRecorder().handlers[WM_PAINT] = [](HWND h, WPARAM, LPARAM, bool *) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT all{0, 0, 64, 48}, corner{0, 0, 8, 4};
    HBRUSH g = CreateSolidBrush(RGB(0, 200, 0)), m = CreateSolidBrush(RGB(200, 0, 200));
    FillRect(dc, &all, g);
    FillRect(dc, &corner, m);
    DeleteObject(g);
    DeleteObject(m);
    EndPaint(h, &ps);
    return 0;
  };
  // Sends the WM_PAINT at once, so the handler set after the window was made has painted before
  // the snapshot.
  UpdateWindow(w);
  std::string path = testing::TempDir() + "user_window_shot_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(W32WriteWindowPng(w, path.c_str()));
  Image img;
  ASSERT_TRUE(ReadPng(path, &img));
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 48);
  // Right and bottom edges are exclusive: the corner covers x 0 to 7 and y 0 to 3, so (7, 3) is
  // its last pixel and (8, 3) is already green.
  EXPECT_EQ(img.at(7, 3), RGB(200, 0, 200));
  EXPECT_EQ(img.at(8, 3), RGB(0, 200, 0));
  EXPECT_EQ(img.at(63, 47), RGB(0, 200, 0));

  ASSERT_TRUE(W32WriteScreenPng(path.c_str()));
  ASSERT_TRUE(ReadPng(path, &img));
  EXPECT_EQ(img.width, GetSystemMetrics(SM_CXSCREEN));
  // The window stands at (30, 20), so its last pixel (63, 47) is (93, 67) on the screen; one step
  // outside either corner shows the desktop.
  EXPECT_EQ(img.at(30, 20), RGB(200, 0, 200));
  EXPECT_EQ(img.at(29, 20), GetSysColor(COLOR_DESKTOP));
  EXPECT_EQ(img.at(93, 67), RGB(0, 200, 0));
  EXPECT_EQ(img.at(94, 68), GetSysColor(COLOR_DESKTOP));
  unlink(path.c_str());
  EXPECT_FALSE(W32WriteWindowPng(MakeChild(w, 1, 0, 0, 5, 5), path.c_str()));  // children have no pixels of their own
  CleanUp();
}

}  // namespace
