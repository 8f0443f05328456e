// The Symetrix System Control window, headless, against the simulated unit:
// what its pages show, the writes their clicks, typed values and spins send.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "symetrix_rig.h"

namespace {

using namespace symetrix;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class SystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(rig.OpenAndRead());
    ASSERT_TRUE(rig.Settle());
    ASSERT_EQ(dev().OpenSystemControl(), S_OK);
    window = katesting::WindowWith(nullptr, 1048);
    ASSERT_NE(window, nullptr);
    general = katesting::WindowWith(window, 1451);
    compressor = katesting::WindowWith(window, 1505);
    ASSERT_NE(general, nullptr);
    ASSERT_NE(compressor, nullptr);
    rig.unit.ClearReceived();
  }
  void TearDown() override { dev().CloseSystemControl(); }
  static void Click(HWND page, int id) { katesting::PressButton(page, id); }
  CMyeq& dev() { return *rig.device; }
  SymetrixRig rig;
  HWND window = nullptr, general = nullptr, compressor = nullptr;
};

TEST_F(SystemControl, ShowsTheModelAndAppliesTypedValues) {
  char caption[64] = "";
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_STREQ(caption, "Symetrix System Control Options");
  EXPECT_EQ(katesting::ItemText(general, 1441), "20000");
  EXPECT_EQ(katesting::ItemText(general, 1445), "24");
  EXPECT_EQ(IsDlgButtonChecked(general, 1421), BST_CHECKED);
  EXPECT_EQ(katesting::ItemText(compressor, 1521), "1.0:1");
  EXPECT_EQ(katesting::ItemText(compressor, 1531), "Medium");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 3)));

  katesting::SetItemText(general, 1451, "3.0");
  katesting::SetItemText(general, 1413, "-6");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 3)));
  // A reply while values are typed leaves them in place.
  dev().QueueProgramRead();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(katesting::ItemText(general, 1451), "3.0");
  katesting::PressButton(window, 3);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(dev().Model().delay[0].samples, 144u);
  const std::vector<int> written = rig.WrittenParameters();
  EXPECT_NE(std::find(written.begin(), written.end(), 145), written.end());
  EXPECT_NE(std::find(written.begin(), written.end(), 191), written.end());
  EXPECT_EQ(rig.unit.Image()[147], 144);
  EXPECT_EQ(rig.unit.Image()[191], static_cast<uint8_t>(28 + 152));
  EXPECT_EQ(katesting::ItemText(general, 1451), "3");  // 144 samples read back
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 3)));
}

TEST_F(SystemControl, ClicksAndSpinsApplyAtOnce) {
  // Full range on compressor A: its split and low band are disabled, 156 goes out with bit 7.
  Click(compressor, 1503);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(compressor, 1505)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(compressor, 1506)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(compressor, 1511)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(compressor, 1512)));
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Image()[156], 0x80 | 56);

  // Delay A becomes master while B is: B loses its master bit first, then A's goes out with the whole image.
  dev().EditModel().delay[1].flags |= kMasterBit;
  dev().RefreshSystemControl();
  ASSERT_EQ(IsDlgButtonChecked(general, 1458), BST_CHECKED);
  rig.unit.ClearReceived();
  Click(general, 1457);
  ASSERT_TRUE(rig.Settle());
  // (the second 148 is the link's copy of A into B, written ahead of 144)
  EXPECT_EQ(rig.WrittenParameters(), (std::vector<int>{148, 148, 144, 255}));
  EXPECT_EQ(IsDlgButtonChecked(general, 1458), BST_UNCHECKED);
  EXPECT_EQ(rig.unit.Image()[148] & kMasterBit, 0);
  EXPECT_EQ(rig.unit.Image()[144] & kMasterBit, kMasterBit);

  // The knee spin of column 0 pressed up from "Medium" shows "Hard".
  rig.unit.ClearReceived();
  katesting::StepUpDown(compressor, 1535, -1);
  EXPECT_EQ(katesting::ItemText(compressor, 1531), "Hard");
  katesting::StepUpDown(general, 1433, -1);  // high-pass A one step up
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Image()[162], 0);
  EXPECT_EQ(rig.unit.Image()[134], 1);
  EXPECT_EQ(katesting::ItemText(general, 1431), "21.5");

  // Parametric mode for EQ B.
  Click(general, 1424);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Image()[65], 1);
  EXPECT_EQ(dev().CloseSystemControl(), S_OK);
  EXPECT_EQ(dev().IsSystemControlOpen(), -1);
}

}  // namespace
