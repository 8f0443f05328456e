// The DMS 1's System Control window against a simulated unit: what an apply
// sends for a linked pair.
#include <gtest/gtest.h>

#include <CSystemControlDlg.h>
#include <katesting/dialog_driver.h>

#include "device_rig.h"

namespace {

using Parameter = DeviceRig::Parameter;
const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

void SetCount(uint8_t* p, uint32_t count) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(count >> (24 - 8 * i));
}

// 3 way with the link on: output 2 follows output 1 by the same difference up to 635 ms, In B follows In A
// up to the field's 635.417 ms. With output 2 and In B at 630 ms, raising output 1 by 5.2 ms (output 2 to
// 635.208 ms) sends neither, raising In A by 5.2 ms sends both inputs, and raising output 1 by 5 ms (output 2
// to exactly 635 ms) both outputs.
TEST(DmsSystemControl, ALinkedOutputPartnerMovedAlongStopsAt635Ms) {
  ASSERT_TRUE(kHeadless);
  DeviceRig rig;
  kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(1, {}, "PAIR");
  program.image[program.L().link] = 1;
  SetCount(program.Output(1), 30240);
  SetCount(program.Input(1), 30240);
  rig.unit.EditBuffer() = program;
  ASSERT_TRUE(rig.OpenAndRead("MIDI 1, 3way"));
  ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1328);
  ASSERT_NE(window, nullptr);
  const struct {
    int edit;
    const char* typed;
    std::vector<Parameter> sent;
  } cases[] = {
      {1328, "5.2", {}},
      {1318, "5.2", {{32, 32, 250}, {32, 33, 30490}}},
      {1328, "5", {{100, 0x60, 240}, {100, 0x61, 30480}}},
  };
  for (const auto& c : cases) {
    rig.unit.ClearReceived();
    katesting::SetItemText(window, c.edit, c.typed);
    katesting::PressButton(window, 3);
    EXPECT_EQ(rig.Parameters(), c.sent) << c.edit << " " << c.typed;
  }
  rig.device->CloseSystemControl();
}

// Typed values wait while the unit is read: the apply sends the delay typed, not the mute that the other
// output's row still shows from before the read (the unit muted output 2 meanwhile and stays so).
TEST(DmsSystemControl, AnApplySendsOnlyTheFieldTypedOverAReadMeanwhile) {
  ASSERT_TRUE(kHeadless);
  DeviceRig rig;
  rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(1, {}, "READ");
  ASSERT_TRUE(rig.OpenAndRead("MIDI 1, 3way"));
  ASSERT_EQ(rig.device->OpenSystemControl(), S_OK);
  HWND window = katesting::WindowWith(nullptr, 1328);
  ASSERT_NE(window, nullptr);
  katesting::SetItemText(window, 1328, "5");
  const int mute = rig.device->Model().L().out.mute;
  rig.unit.EditBuffer().Output(1)[mute] = 1;
  rig.device->EditModel().Output(1)[mute] = 1;
  rig.device->SystemControl()->RefreshFromModel();
  EXPECT_EQ(IsDlgButtonChecked(window, 1410), BST_UNCHECKED);  // the typed value waits
  rig.unit.ClearReceived();
  katesting::PressButton(window, 3);
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{100, 0x60, 240}}));
  EXPECT_EQ(IsDlgButtonChecked(window, 1410), BST_CHECKED);
  rig.device->CloseSystemControl();
}

}  // namespace
