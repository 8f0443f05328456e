// The device object against the simulated matrix through a recording host:
// channels, the shared filter and delay supplies, band deletion, the checks
// on incoming buffers and EQ program files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include <win32/controls.h>

#include "richmond_file.h"
#include "richmond_rig.h"

using namespace richmond;

namespace {

std::string TempPath(const char* name) {
  return std::string("/tmp/richmond-") + std::to_string(getpid()) + "-" + name;
}

}  // namespace

TEST(RichmondDevice, ChannelsByMinorDevice) {
  RichmondRig rig;
  EXPECT_EQ(rig.device->Open("ID 1", 40, nullptr), -1);
  ASSERT_TRUE(rig.OpenAndRead(3));
  struct Case {
    BYTE id;
    HRESULT result;
    BYTE current;
  };
  for (const Case c : {Case{16, S_OK, 16}, Case{31, S_OK, 31}, Case{255, S_OK, 31}, Case{32, -1, 31}, Case{0, S_OK, 0}}) {
    EXPECT_EQ(rig.device->SetMinorDevice(c.id), c.result) << int(c.id);
    BYTE now = 99;
    rig.device->GetMinorDevice(&now);
    EXPECT_EQ(now, c.current) << int(c.id);
  }
  ASSERT_EQ(rig.device->SetMinorDevice(16), S_OK);
  EXPECT_FALSE(rig.device->CurrentIsInput());
  EXPECT_EQ(rig.device->CurrentNumber(), 0);
  char port[16] = {};
  ASSERT_EQ(rig.device->GetPortDescription(port, sizeof port), S_OK);
  EXPECT_STREQ(port, "ID 1");
  EXPECT_EQ(rig.device->GetPortDescription(port, 4), -1);
  EXPECT_TRUE(rig.device->ParsePortDescription("ID 111"));
  EXPECT_FALSE(rig.device->ParsePortDescription("ID 112"));
  EXPECT_FALSE(rig.device->ParsePortDescription("MIDI 1"));
  EXPECT_EQ(rig.device->UnitId(), 111);
}

TEST(RichmondDevice, AddFilterRespectsTheGroupsSupply) {
  RichmondRig rig;
  // Group 0: inputs 0, 4, 8, 12 and outputs 0, 1, 8, 9 hold 20 bands between them.
  for (int n : {0, 8, 12}) rig.unit.State().Input(n).count = 0;
  for (int n : {1, 9}) rig.unit.State().Output(n).count = 0;
  rig.unit.State().Input(4).count = 7;
  rig.unit.State().Output(0).count = 7;
  rig.unit.State().Output(8).count = 6;
  ASSERT_TRUE(rig.OpenAndRead(0));
  EXPECT_EQ(rig.device->FreeFilters(), 0);
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->AddFilter(1000, 0, 0.2f), -1);
  EXPECT_TRUE(rig.unit.Received().empty());

  // Input 1 is in group 1: its band goes out with the new count.
  ASSERT_EQ(rig.device->SetMinorDevice(1), S_OK);
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->AddFilter(500, 3, 0.2f), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.State().Input(1).count, 2);
  EXPECT_FLOAT_EQ(rig.unit.State().Input(1).filters[1].frequency, 500.0f);
  EXPECT_FLOAT_EQ(rig.unit.State().Input(1).filters[1].width, 14.0f);
}

TEST(RichmondDevice, DeletingABandMovesTheOnesAboveDown) {
  RichmondRig rig;
  RichmondChannel& out = rig.unit.State().Output(1);
  out.count = 3;
  out.filters[0] = {kLowShelf, {}, 100.0f, 14.0f, 3.0f};
  out.filters[1] = {kParametric, {}, 1000.0f, 20.0f, -3.0f};
  out.filters[2] = {kHighShelf, {}, 8000.0f, 14.0f, 2.0f};
  ASSERT_TRUE(rig.OpenAndRead(17));
  ASSERT_EQ(rig.device->SelectFilter(0), S_OK);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->DeleteSelectedBand(), S_OK);
  EXPECT_EQ(rig.unit.CountSysEx(kCmdSetCoefficients), 2);
  EXPECT_EQ(rig.unit.CountShowControl(0x0C), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(out.count, 2);
  EXPECT_EQ(out.filters[0].type, kParametric);
  EXPECT_FLOAT_EQ(out.filters[0].width, 20.0f);
  EXPECT_EQ(out.filters[1].type, kHighShelf);
  EXPECT_EQ(rig.device->Current().count, 2);
}

TEST(RichmondDevice, DelaysShareTheirBudget) {
  RichmondRig rig;
  ASSERT_TRUE(rig.OpenAndRead(2));
  rig.device->SetDelayMs(6000);
  EXPECT_EQ(TimeCodeToMs(rig.device->Current().delay), 5200);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(TimeCodeToMs(rig.unit.State().Input(2).delay), 5200);
  rig.device->SetDelayMs(1000);
  ASSERT_EQ(rig.device->SetMinorDevice(20), S_OK);
  rig.device->SetDelayMs(6000);
  EXPECT_EQ(TimeCodeToMs(rig.device->Current().delay), 4200);
}

TEST(RichmondDevice, ARejectedMessageDropsTheRestOfItsBuffer) {
  RichmondRig rig;
  ASSERT_TRUE(rig.OpenAndRead(0));
  rig.device->RequestProgram();
  rig.answers.clear();  // the unit's answer to the first query is lost on the way
  ASSERT_FALSE(rig.device->Queue().Empty());
  const size_t waiting = rig.device->Queue().Size();
  // The band 0 reply of input 0, as the unit gives it.
  const std::vector<uint8_t> query = {0xF0, 0x00, 0x00, 0x40, 0x02, 0x01, 0x7F, 0x34, 0x00, 0x00, 0xF7};
  const std::vector<uint8_t> reply = rig.unit.Handle(query.data(), query.size()).at(0);
  std::vector<uint8_t> foreign = reply;
  foreign[4] = 0x05;  // another maker's unit type
  std::vector<uint8_t> both = foreign;
  both.insert(both.end(), reply.begin(), reply.end());
  EXPECT_EQ(rig.Deliver(both), -1);
  EXPECT_EQ(rig.device->Queue().Size(), waiting);
  EXPECT_EQ(rig.Deliver(reply), S_OK);
  EXPECT_EQ(rig.device->Queue().Size(), waiting - 1);
}

TEST(RichmondDevice, ProgramFilesStoreAllAndRecallHalves) {
  RichmondRig rig;
  rig.unit.State().Output(3).level = 77;
  rig.unit.State().Input(5).level = 11;
  ASSERT_TRUE(rig.OpenAndRead(0));
  const std::string path = TempPath("Show B.eqp");
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  char name[64] = {};
  WORD changed = 9;
  rig.device->GetProgramName(name, sizeof name, &changed);
  EXPECT_NE(std::string(name).find("Show B"), std::string::npos);
  EXPECT_EQ(changed, 0);
  ASSERT_TRUE(rig.Settle());

  // Both sides change; recalling the outputs only brings back output 3 and sends outputs only.
  rig.device->EditModel().Output(3).level = 5;
  rig.device->EditModel().Input(5).level = 6;
  rig.device->UpdateModified(false);
  EXPECT_TRUE(rig.device->Modified());
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path, false, true), 1);
  EXPECT_EQ(rig.device->Model().Output(3).level, 77);
  EXPECT_EQ(rig.device->Model().Input(5).level, 6);
  EXPECT_FALSE(rig.device->Modified());
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.State().Output(3).level, 77);
  EXPECT_EQ(rig.unit.CountShowControl(0x03), 16);  // Set Output Level of every output
  EXPECT_EQ(rig.unit.CountShowControl(0x00), 0);   // no input
  EXPECT_EQ(rig.unit.CountShowControl(0x07), 0);

  // A file of another device is refused with a message; the model stays.
  const std::string other = TempPath("other.eqp");
  std::vector<uint8_t> bytes = WriteProgramFile(rig.device->Model(), "x");
  bytes[4] = 'E';
  std::ofstream(other, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const RichmondModel before = rig.device->Model();
  EXPECT_EQ(rig.device->RecallFromFile(other, true, true), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + other + "\" is not a eqlink30 file.");
  EXPECT_TRUE(rig.device->Model() == before);
  std::remove(path.c_str());
  std::remove(other.c_str());
}

// With no matrix found the model is the user's: a band edit stays and no filter goes out, also after
// the refresh bursts; a program file fills the model and is named, and its channels are sent as they
// are while the link is open. The matrix found at last is read whole.
TEST(RichmondDevice, WithNoMatrixFoundTheModelIsTheUsers) {
  RichmondRig rig;
  rig.unit.State().Output(3).level = 77;
  rig.unit.SetSilent(true);
  ASSERT_EQ(rig.device->Open("ID 1", 16, nullptr), S_OK);
  rig.Run(500);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  const std::string path = TempPath("Home.eqp");
  RichmondModel home = rig.device->Model();
  home.Output(3).level = 40;
  home.Output(0).count = 1;
  home.Output(0).filters[0] = {kParametric, {}, 1000.0f, 14.0f, 0.0f};
  const std::vector<uint8_t> bytes = WriteProgramFile(home, "Home");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  ASSERT_EQ(rig.device->RecallFromFile(path, false, true), 1);
  EXPECT_EQ(rig.device->Model().Output(3).level, 40);
  char name[64] = {};
  WORD changed = 9;
  rig.device->GetProgramName(name, sizeof name, &changed);
  EXPECT_STREQ(name, "Home");
  EXPECT_EQ(changed, 0);
  rig.Run(30000);
  EXPECT_EQ(rig.unit.CountShowControl(0x03), 16);  // Set Output Level of every output, into the silence

  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->SetGain(0, 5.0f), S_OK);
  rig.Run(30000);
  float gain = 0;
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_NEAR(gain, 5.0f, 0.05f);
  EXPECT_EQ(rig.device->Model().Output(3).level, 40);
  EXPECT_EQ(rig.unit.CountSysEx(kCmdSetCoefficients), 0);

  rig.unit.SetSilent(false);
  ASSERT_TRUE(rig.Settle());
  rig.Run(15000);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_EQ(rig.device->Model().Output(3).level, 77);
  std::remove(path.c_str());
}

TEST(RichmondDevice, FileDialogsPreviewAsTagAndCommentAndAFailedStoreIsTold) {
  RichmondRig rig;
  ASSERT_TRUE(rig.OpenAndRead(0));
  const std::string path = TempPath("Stage.eqp");
  ASSERT_EQ(rig.device->StoreToFile(path, "Stage left"), 1);
  rig.device->EditModel().Output(0).level = 3;
  rig.device->UpdateModified(false);

  std::string preview;
  rig.modals.otherwise([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, lst1);
    const std::string file = path.substr(path.find_last_of('/') + 1);
    const LRESULT i =
        SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(file.c_str()));
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(lst1, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    if (HWND child = katesting::FileDialogTemplateChild(dialog, 1010)) preview = katesting::ItemText(child, 1010);
    katesting::PressButton(dialog, IDCANCEL);
  });
  rig.device->RecallFromDisk(true, true);
  EXPECT_EQ(preview, "eqlink30 <Stage left>");

  // A folder that does not exist: the user hears of it, the program stays modified under its name.
  char before[64] = {};
  WORD changed = 0;
  rig.device->GetProgramName(before, sizeof before, &changed);
  rig.host.messages.clear();
  const std::string nowhere = TempPath("no such folder") + "/x.eqp";
  rig.device->StoreToFile(nowhere, "lost");
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + nowhere + "\" could not be written.");
  char after[64] = {};
  rig.device->GetProgramName(after, sizeof after, &changed);
  EXPECT_STREQ(after, before);
  EXPECT_TRUE(rig.device->Modified());
  std::remove(path.c_str());
}
