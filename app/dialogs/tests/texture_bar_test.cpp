#include <gtest/gtest.h>
#include <katesting/ui_driver.h>

#include <afx/afxwin.h>

#include "CTextureDialogBar.h"

#include <afx/DispatchMap.h>
#include <win32/oleauto.h>

#include <vector>
#include <katesting/canvas.h>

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

// --- Events of the display controls on a bar ----------------------------------

namespace {
// The registers of five groups and the calls of a light click.
struct Slots : RefSlotOwner {
  int slots[5] = {0, 0, 0, 0, 0};
  int refreshes = 0;
  std::vector<std::pair<int, int>> shown;
  int* CurrentRefSlots() override { return slots; }
  void RefreshControls() override { ++refreshes; }
  void ShowRefSlot(int group, int slot) override { shown.emplace_back(group, slot); }
};

// Raises event dispid of control id on the bar with one short argument (or none).
HRESULT RaiseEvent(CTextureDialogBar& bar, UINT id, DISPID dispid, const short* value) {
  VARIANT arg;
  VariantInit(&arg);
  DISPPARAMS params{};
  if (value) {
    arg.vt = VT_I2;
    arg.iVal = *value;
    params.rgvarg = &arg;
    params.cArgs = 1;
  }
  return AfxDispatchEvent(&bar, id, dispid, &params, nullptr, nullptr);
}
}  // namespace

TEST_F(TextureBarTest, MeterEventPostsTheChannelCommandToTheView) {
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  bar.m_view = view.m_hWnd;
  for (short value : {short(0), short(1), short(-2)}) {
    EXPECT_EQ(RaiseEvent(bar, 1094, 1, &value), S_OK);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, view.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, value ? 302u : 303u) << value;
  }
  view.DestroyWindow();
}

TEST_F(TextureBarTest, LightClickSelectsTheRegisterOfItsGroup) {
  Slots owner;
  bar.m_refSlotOwner = &owner;
  // Light 1236 + 4 x group + register: C3 is 1236 + 8 + 2.
  EXPECT_EQ(RaiseEvent(bar, 1246, DISPID_CLICK, nullptr), S_OK);
  EXPECT_EQ(owner.slots[2], 2);
  EXPECT_EQ(owner.refreshes, 1);
  ASSERT_EQ(owner.shown.size(), 1u);
  EXPECT_EQ(owner.shown[0], std::make_pair(2, 2));
  // The same register again: shown again, nothing else to refresh.
  EXPECT_EQ(bar.SelectRefSlot(1246), 1);
  EXPECT_EQ(owner.refreshes, 1);
  EXPECT_EQ(owner.shown.size(), 2u);
  // E4 and A1 are the ends of the range; ids outside it are not lights.
  bar.SelectRefSlot(1255);
  EXPECT_EQ(owner.slots[4], 3);
  bar.SelectRefSlot(1236);
  EXPECT_EQ(owner.slots[0], 0);
  bar.SelectRefSlot(1256);
  bar.SelectRefSlot(1235);
  EXPECT_EQ(owner.shown.size(), 4u);
}
