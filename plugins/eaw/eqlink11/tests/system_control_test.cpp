// The EAW System Control window, headless, against the simulated processor:
// pages filled from the model, checks and lists at once, typed values on
// Apply, spins, and replies that do not overwrite what is being typed.
#include <gtest/gtest.h>

#include <katesting/dialog_driver.h>
#include <win32/controls.h>

#include "eaw_rig.h"

namespace {

using namespace eaw;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class SystemControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    ASSERT_TRUE(rig.OpenAndRead("MIDI, ID 1", 2));
    ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
    window = katesting::WindowWith(nullptr, 1017);
    ASSERT_NE(window, nullptr);
    general = katesting::WindowWith(window, 1140);
    crossover = katesting::WindowWith(window, 1202);
    limiter = katesting::WindowWith(window, 1300);
    ASSERT_TRUE(general && crossover && limiter);
    rig.unit.ClearReceived();
  }
  void TearDown() override { rig.device->CloseSystemControl(); }
  std::vector<int> Types() const { return rig.Types(); }
  EawRig rig;
  HWND window = nullptr, general = nullptr, crossover = nullptr, limiter = nullptr;
};

TEST_F(SystemControl, ChecksAndListsTakeEffectAtOnceTypedValuesOnApply) {
  EXPECT_EQ(katesting::ItemText(limiter, 1332), "INF:1");
  EXPECT_EQ(katesting::ItemText(limiter, 1352), "Fast");
  EXPECT_EQ(katesting::ItemText(crossover, 1202), "19.7");
  katesting::PressButton(general, 1114);  // Output 3 muted, without Apply
  EXPECT_EQ(rig.device->Model().outputs[2].mute, 1u);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0][6], 0x0C);
  EXPECT_EQ(rig.unit.Received()[0][7], 1);  // output 3's mute address

  katesting::ChooseComboItem(crossover, 1222, "24 dB Linkwitz");
  EXPECT_EQ(rig.device->Model().outputs[0].hpShape, 7);
  katesting::ChooseComboItem(crossover, 1222, "18 dB B'worth");
  EXPECT_EQ(rig.device->Model().outputs[0].hpShape, 3);

  // Typed: the input's fixed 1.46 ms cannot be gone below; 5 ms on an output is 240 samples.
  rig.Settle();
  rig.unit.ClearReceived();
  katesting::SetItemText(general, 1140, "1");
  katesting::SetItemText(general, 1142, "5");
  katesting::SetItemText(limiter, 1312, "-10");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, 3)));
  rig.Run(300);
  EXPECT_TRUE(rig.unit.Received().empty());
  katesting::PressButton(window, 3);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, 3)));
  EXPECT_EQ(rig.device->Model().inputs[0].delay, 0u);
  EXPECT_EQ(katesting::ItemText(general, 1140), "1.46");
  EXPECT_EQ(rig.device->Model().outputs[0].delay, 240u);
  EXPECT_EQ(rig.device->Model().outputs[0].threshold, 54);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program().outputs[0].delay, 240u);
  EXPECT_EQ(rig.unit.Program().outputs[0].threshold, 54);

  // With nothing else to send, the program is read back soon after an apply.
  rig.unit.ClearReceived();
  katesting::SetItemText(general, 1162, "-3");
  katesting::PressButton(window, 3);
  rig.Run(1000);
  ASSERT_GE(Types().size(), 2u);
  EXPECT_EQ(Types()[0], 0x0A);
  EXPECT_EQ(Types()[1], 0x05);
}

TEST_F(SystemControl, RepliesDoNotOverwriteAValueBeingTyped) {
  katesting::SetItemText(general, 1143, "7");
  rig.unit.Program().outputs[1].delay = 48;
  ASSERT_EQ(rig.device->RequestProgram(), S_OK);
  rig.Run(500);
  EXPECT_EQ(rig.device->Model().outputs[1].delay, 48u);
  EXPECT_EQ(katesting::ItemText(general, 1143), "7");
  katesting::PressButton(window, 3);
  EXPECT_EQ(rig.device->Model().outputs[1].delay, 336u);
  // Without pending values a reply refreshes the page.
  rig.Settle();
  rig.unit.Program().outputs[7].gain = 8212;
  ASSERT_EQ(rig.device->RequestProgram(), S_OK);
  rig.Run(500);
  EXPECT_EQ(katesting::ItemText(general, 1169), "2");
}

TEST_F(SystemControl, SpinsApplyPendingValuesThenStep) {
  katesting::SetItemText(general, 1143, "2");
  katesting::StepUpDown(limiter, 1363, 1);  // Output 2's attack one step slower
  EXPECT_EQ(rig.device->Model().outputs[1].delay, 96u);
  EXPECT_EQ(rig.device->Model().outputs[1].attack, 43);
  EXPECT_EQ(katesting::ItemText(limiter, 1353), "Medium");
  katesting::StepUpDown(limiter, 1343, 1);  // ratio down from INF:1
  EXPECT_EQ(rig.device->Model().outputs[1].ratio, 98);
  katesting::StepUpDown(general, 1151, -1);  // Input B's delay one sample up
  EXPECT_EQ(rig.device->Model().inputs[1].delay, 1u);
  katesting::StepUpDown(crossover, 1249, 1);  // Output 8's low-pass one step down
  EXPECT_EQ(rig.device->Model().outputs[7].lpFreq, 253);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program().outputs[1].attack, 43);
  EXPECT_EQ(rig.unit.Program().outputs[1].ratio, 98);
  EXPECT_EQ(rig.unit.Program().outputs[7].lpFreq, 253);
}

}  // namespace
