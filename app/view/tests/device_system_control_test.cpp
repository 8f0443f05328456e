// The DMS 1 plug-in's System Control window in the running program: opened
// from the EQ window, showing the unit's settings, every edit reaching the
// simulated unit as the protocol's message, linked pairs moving together.
#include "device_frame_fixture.h"

#include <win32/controls.h>

namespace {

class SystemControlInFrame : public DeviceFrameFixture {
protected:
  uint32_t UnitCount(int offset) {
    const uint8_t* p = unit.EditBuffer().image + offset;
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  // Device mode, then "Sys Control" in the EQ window.
  HWND Open() {
    IEqDevice* device = EnterDeviceMode();
    if (!device) return nullptr;
    HWND eqWindow = WindowWith(4400, 4421);
    if (!eqWindow) return nullptr;
    katesting::PressButton(eqWindow, 4421);
    katesting::PumpPending();
    return WindowWith(1318, 1421);
  }
};

TEST_F(SystemControlInFrame, ShowsTheUnitAndSendsEveryEditAsItsMessage) {
  unit.EditBuffer().image[64 + 24 * 3 + 9] = 150;  // output 4: limiter at +10 dBu
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  IEqDevice* device = Device();
  EXPECT_EQ(device->IsSystemControlOpen(), S_OK);
  char caption[128] = "";
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "DMS 1 System Control Options - Rack");
  EXPECT_EQ(katesting::ItemText(dialog, 1086), "CONFIGURATION = 3 WAY");
  EXPECT_EQ(katesting::ItemText(dialog, 1087), "1 && 2,  3 && 4,  5 && 6");
  EXPECT_EQ(katesting::ItemText(dialog, 1068), "(1) Left Top");
  EXPECT_EQ(katesting::ItemText(dialog, 1081), "(2) Right Top");
  EXPECT_EQ(katesting::ItemText(dialog, 1406), "10");
  EXPECT_EQ(katesting::ItemText(dialog, 1345), "Out");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 3)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1319)));

  // Typed values wait for Apply (Enter); then each goes out.
  unit.ClearReceived();
  katesting::SetItemText(dialog, 1318, "10");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 3)));
  EXPECT_TRUE(unit.Received().empty());
  katesting::PressButton(dialog, 3);
  EXPECT_TRUE(UnitGot(Parameter(32, 32, 480)));
  Type(dialog, 1403, "0");  // limiter of output 1: 0 dBu
  EXPECT_TRUE(UnitGot(Parameter(0x60, 99, 100)));
  Type(dialog, 1403, "-20");
  EXPECT_TRUE(UnitGot(Parameter(0x60, 99, 0)));
  Type(dialog, 1339, "OUT");
  EXPECT_EQ(katesting::ItemText(dialog, 1339), "Out");
  Type(dialog, 1339, "120");
  const uint8_t low = unit.EditBuffer().image[64 + 13];
  EXPECT_TRUE(UnitGot(Parameter(0x60, 104, low)));
  Type(dialog, 1328, "12.5");
  EXPECT_TRUE(UnitGot(Parameter(0x60, 100, 600)));
  Type(dialog, 1368, "-6");
  EXPECT_TRUE(UnitGot(Parameter(0x60, 98, unit.EditBuffer().image[64 + 8])));

  // A value out of range: the field's message, nothing sent.
  katesting::MessageBoxes boxes;
  unit.ClearReceived();
  Type(dialog, 1403, "11");
  EXPECT_EQ(boxes.count(), 1);
  EXPECT_TRUE(unit.Received().empty());
  Type(dialog, 1403, "-20");

  // Choices and boxes apply at once.
  unit.ClearReceived();
  ASSERT_TRUE(katesting::ChooseComboItem(dialog, 1323, "In B"));
  EXPECT_TRUE(UnitGot(Parameter(0x61, 97, 1)));
  ASSERT_TRUE(katesting::ChooseComboItem(dialog, 1397, "Inv"));
  EXPECT_TRUE(UnitGot(Parameter(0x60, 102, 1)));
  ASSERT_TRUE(katesting::ChooseComboItem(dialog, 1357, "L-R 24"));
  EXPECT_TRUE(UnitGot(Parameter(0x60, 105, 4)));
  katesting::ClickButton(dialog, 1411);
  EXPECT_TRUE(UnitGot(Parameter(0x62, 111, 1)));
  // The low edge's up-down: one step up.
  Step(dialog, 1380, -1);
  EXPECT_TRUE(UnitGot(Parameter(0x60, 104, low + 1)));

  Run(1000);
  const uint8_t* out1 = unit.EditBuffer().image + 64;
  EXPECT_EQ(UnitCount(40), 480u);
  EXPECT_EQ(UnitCount(64), 600u);
  EXPECT_EQ(out1[9], 0);
  EXPECT_EQ(out1[11], 1);
  EXPECT_EQ(out1[13], low + 1);
  EXPECT_EQ(out1[14], 4);
  EXPECT_EQ(unit.EditBuffer().image[64 + 24 + 7], 1);
  EXPECT_EQ(unit.EditBuffer().image[64 + 48 + 16], 1);

  // Close: gone, and the device knows it.
  katesting::PressButton(dialog, IDCANCEL);
  katesting::PumpPending();
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_EQ(device->IsSystemControlOpen(), -1);
}

TEST_F(SystemControlInFrame, LinkedPairsMoveTogetherAndTypedValuesSurviveAReceivedProgram) {
  HWND dialog = Open();
  ASSERT_NE(dialog, nullptr);
  katesting::SetItemText(dialog, 1318, "10");
  katesting::SetItemText(dialog, 1319, "630");
  katesting::SetItemText(dialog, 1328, "2");
  katesting::SetItemText(dialog, 1329, "635");
  katesting::PressButton(dialog, 3);

  // Link on: the followers (outputs 2, 4, 6 in 3way) keep only source and mute, In B follows In A.
  unit.ClearReceived();
  katesting::ClickButton(dialog, 1421);
  EXPECT_TRUE(UnitGot(Parameter(1, 2, 1)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 1319)));
  for (int id : {1329, 1340, 1346, 1352, 1358, 1398, 1404, 1369}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1323)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1410)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1328)));

  // In A up by 5 ms: In B up by 5 ms too; another 5 ms would take In B past the end: neither moves.
  unit.ClearReceived();
  Type(dialog, 1318, "15");
  EXPECT_TRUE(UnitGot(Parameter(32, 32, 720)));
  EXPECT_EQ(katesting::ItemText(dialog, 1319), "635");
  unit.ClearReceived();
  Type(dialog, 1318, "20");
  EXPECT_TRUE(unit.Received().empty());
  EXPECT_EQ(katesting::ItemText(dialog, 1318), "15");
  // Output 1's delay moves output 2's by the same amount, within the range only.
  Type(dialog, 1328, "3");
  EXPECT_TRUE(unit.Received().empty());
  Type(dialog, 1328, "1");
  EXPECT_TRUE(UnitGot(Parameter(0x60, 100, 48)));
  EXPECT_TRUE(UnitGot(Parameter(0x61, 100, 30432)));

  // Typing waits across a program from the unit; untouched fields follow it.
  Run(1000);
  katesting::SetItemText(dialog, 1330, "7");
  unit.EditBuffer().image[64 + 24 * 4 + 9] = 125;  // output 5: +5 dBu
  ASSERT_EQ(Device()->RequestProgram(), S_OK);
  Run(1500);
  EXPECT_EQ(katesting::ItemText(dialog, 1330), "7");
  EXPECT_EQ(katesting::ItemText(dialog, 1407), "-20");
  unit.ClearReceived();
  katesting::PressButton(dialog, 3);
  EXPECT_TRUE(UnitGot(Parameter(0x62, 100, 336)));
  EXPECT_EQ(katesting::ItemText(dialog, 1407), "5");
}

}  // namespace
