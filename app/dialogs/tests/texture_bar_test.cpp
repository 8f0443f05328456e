#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

#include <afx/afxwin.h>

#include "CTextureDialogBar.h"
#include "canvas.h"

namespace {
// A 64 x 64 texture whose pixel (x, y) is RGB(x, y, 7).
HBITMAP MakeTexture() {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 64, 64);
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) SetPixel(memory, x, y, RGB(x, y, 7));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteDC(screen);
  return bitmap;
}

struct TextureBarTest : ::testing::Test {
  HBITMAP texture = MakeTexture();
  CTextureDialogBar bar;
  void SetUp() override {
    ASSERT_TRUE(bar.CreateEx(0, nullptr, "bar", WS_POPUP | WS_VISIBLE, 0, 0, 100, 30, nullptr, nullptr));
  }
  void TearDown() override {
    bar.DestroyWindow();
    DeleteObject(texture);
  }
  void Erase(Canvas& c) { bar.OnEraseBkgnd(CDC::FromHandle(c.dc)); }
};
}  // namespace

TEST_F(TextureBarTest, TilesTheTextureFromItsOffset) {
  bar.SetTexture(texture);
  EXPECT_EQ(bar.m_textureWidth, 64);
  bar.SetTextureOffset(10, 0);
  Canvas c(100, 30, 0xFFFFFF);
  Erase(c);
  EXPECT_EQ(c.At(0, 0), RGB(10, 0, 7));
  EXPECT_EQ(c.At(54, 0), RGB(0, 0, 7));
  EXPECT_EQ(c.At(99, 29), RGB(45, 29, 7));
  // The same through the window's own erase.
  bar.Invalidate(TRUE);
  bar.UpdateWindow();
  EXPECT_EQ(katesting::WindowPixel(bar.m_hWnd, 54, 3), RGB(0, 3, 7));
  EXPECT_EQ(katesting::WindowPixel(bar.m_hWnd, 5, 20), RGB(15, 20, 7));
}

TEST_F(TextureBarTest, SolidColourWithoutTextureAndBevel) {
  bar.SetTexture(texture);
  bar.SetTexture(nullptr);  // back to the solid colour; the texture is only lent
  BITMAP bm{};
  EXPECT_EQ(GetObject(texture, sizeof bm, &bm), static_cast<int>(sizeof bm));
  bar.m_solidColor = 0x204060;
  bar.m_bevelWidth = 1;
  Canvas c(100, 30, 0xFFFFFF);
  Erase(c);
  EXPECT_EQ(c.At(50, 15), 0x204060u);
  EXPECT_EQ(c.At(0, 0), 0x3F3F3Fu);  // raised: top-left in the second colour
  EXPECT_EQ(c.At(99, 29), 0x000000u);
}

TEST_F(TextureBarTest, ControlsGetAHollowBrushAndTheMeterPicksTheChannel) {
  HWND child = CreateWindowExA(0, "Static", "x", WS_CHILD, 0, 0, 10, 10, bar.m_hWnd, nullptr, nullptr, nullptr);
  Canvas c(10, 10, 0xFFFFFF);
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(bar.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(c.dc),
                                                   reinterpret_cast<LPARAM>(child))),
            GetStockObject(NULL_BRUSH));
  HWND view = CreateWindowExA(0, "Static", "view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  bar.m_view = view;
  for (auto [value, command] : {std::pair<short, UINT>{0, 303}, {1, 302}, {-1, 302}}) {
    bar.OnMeterEvent(value);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, view, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << value;
    EXPECT_EQ(LOWORD(msg.wParam), command) << value;
  }
  DestroyWindow(view);
}
