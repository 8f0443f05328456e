// Window pictures: what a window shows comes back in the DIB, with and without its frame.
#include <gtest/gtest.h>
#include <tqimage.h>
#include <win32/user.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Paints a known picture, a blue square on white, so that the tests can tell from single pixels
// whether a window was captured correctly. One test copies the window to a DIB, first the client
// area and then the whole frame, and samples both. The other prints the window and inspects the
// PDF files that appear in a private folder. Both register their own window class around this one
// procedure.
LRESULT CALLBACK PaintBlueSquare(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    // FillRect leaves out the right and bottom edges, so blue covers pixels 10 to 29 in both
    // directions.
    RECT square = {10, 10, 30, 30};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(dc, &square, blue);
    DeleteObject(blue);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// Pixel (x, y) of a bottom-up 24-bit packed DIB as a COLORREF.
COLORREF DibPixel(const BITMAPINFOHEADER* h, int x, int y) {
  size_t stride = ((static_cast<size_t>(h->biWidth) * 24 + 31) / 32) * 4;
  // The bottom row is stored first: with a height of 5, y = 0 is found in stored row 4.
  const BYTE* row = reinterpret_cast<const BYTE*>(h + 1) + stride * static_cast<size_t>(h->biHeight - 1 - y);
  const BYTE* p = row + 3 * x;
  // A 24-bit pixel is stored as blue, green, red, so the bytes are taken in reverse.
  return RGB(p[2], p[1], p[0]);
}

TEST(CopyWindowToDIB, ClientAreaAndWholeWindow) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PaintBlueSquare;
  wc.lpszClassName = "ImageTestWindow";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, "ImageTestWindow", "picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 150,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);

  RECT client, frame;
  GetClientRect(w, &client);
  GetWindowRect(w, &frame);
  POINT origin = {0, 0};
  ClientToScreen(w, &origin);

  HDIB dib = CopyWindowToDIB(w, PW_CLIENTAREA);
  ASSERT_NE(dib, nullptr);
  auto* h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(h->biWidth, client.right);
  EXPECT_EQ(h->biHeight, client.bottom);
  // (20, 20) lies inside the square and (5, 5) outside it, so a shifted copy or a blank one would
  // fail.
  EXPECT_EQ(DibPixel(h, 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(DibPixel(h, 5, 5), RGB(255, 255, 255));
  GlobalUnlock(dib);
  DestroyDIB(dib);

  dib = CopyWindowToDIB(w, PW_WINDOW);
  ASSERT_NE(dib, nullptr);
  h = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(h->biWidth, frame.right - frame.left);
  EXPECT_EQ(h->biHeight, frame.bottom - frame.top);
  int dx = origin.x - frame.left, dy = origin.y - frame.top;  // the client area inside the frame
  EXPECT_EQ(DibPixel(h, dx + 20, dy + 20), RGB(0, 0, 255));
  GlobalUnlock(dib);
  DestroyDIB(dib);

  EXPECT_EQ(CopyWindowToDIB(w, 3), nullptr);
  DestroyWindow(w);
  // The handle is stale once the window is destroyed, and the IsWindow check turns it down.
  EXPECT_EQ(CopyWindowToDIB(w, PW_WINDOW), nullptr);
}

TEST(PrintWindow, OnePageInThePrintFolder) {
  WNDCLASS wc{};
  wc.lpfnWndProc = PaintBlueSquare;
  wc.lpszClassName = "PrintTestWindow";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND w = CreateWindowEx(0, "PrintTestWindow", "picture", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 120,
                          nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  std::string folder = std::string(::testing::TempDir()) + "/printwin" + std::to_string(getpid());
  // mkdir fails if the folder already exists, so the count below starts from an empty one.
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  setenv("KA_PRINT_DIR", folder.c_str(), 1);

  DEVMODEA landscape{};
  landscape.dmSize = sizeof landscape;
  // dmFields tells which members are filled in; without this flag the orientation would not count
  // as set.
  landscape.dmFields = DM_ORIENTATION;
  landscape.dmOrientation = DMORIENT_LANDSCAPE;
  EXPECT_TRUE(PrintWindow(w, PW_WINDOW, PW_BESTFIT, 0, 0, "Window test", &landscape, nullptr));
  // This call must leave no output either, as the count below expects just the one file from the
  // first call.
  EXPECT_FALSE(PrintWindow(w, PW_WINDOW, PW_SCALE, 0, 0, "Window test", nullptr, nullptr));  // no scale given

  int pdfs = 0;
  DIR* d = opendir(folder.c_str());
  for (dirent* e; d && (e = readdir(d));) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    ++pdfs;
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("/Count 1"), std::string::npos) << name;
    // rmdir removes only an empty folder, so each file is deleted once it has been checked.
    std::remove((folder + "/" + name).c_str());
  }
  if (d) closedir(d);
  EXPECT_EQ(pdfs, 1);
  rmdir(folder.c_str());
  unsetenv("KA_PRINT_DIR");
  DestroyWindow(w);
}

}  // namespace
