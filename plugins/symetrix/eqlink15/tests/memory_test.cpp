// The unit's memories and EQ program files through the device object.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <symetrix_file.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "symetrix_rig.h"

namespace {

using namespace symetrix;

class Memories : public ::testing::Test {
protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("symetrix_mem_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(rig.OpenAndRead());
    ASSERT_TRUE(rig.Settle());
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string ProgramName(WORD* modified = nullptr) {
    char name[100];
    WORD changed = 0;
    rig.device->GetProgramName(name, sizeof name, &changed);
    if (modified) *modified = changed;
    return name;
  }
  SymetrixRig rig;
  std::filesystem::path folder;
};

TEST_F(Memories, NamesAreReadAndMemoriesStoredAndRecalled) {
  ASSERT_EQ(rig.device->RequestId(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_STREQ(rig.device->MemoryName(4), "Memory 4");

  rig.unit.ClearReceived();
  const std::string longName = "Sunday service, main hall, left and right";  // 41 characters
  ASSERT_EQ(rig.device->StoreMemory(2, longName), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Commands(), (std::vector<int>{kParameterWrite, kMemoryStore}));
  EXPECT_EQ(rig.unit.Memory(2).name, longName.substr(0, 32));
  EXPECT_STREQ(rig.device->MemoryName(2), longName.substr(0, 32).c_str());
  WORD modified = 1;
  EXPECT_EQ(ProgramName(&modified), longName.substr(0, 32));
  EXPECT_EQ(modified, 0);

  rig.unit.Image()[4] = 50;  // the unit's memory 4 differs
  rig.unit.Memory(4).image[4] = 10;
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallMemory(4), 1);
  ASSERT_TRUE(rig.Settle());
  // The memory's settings are read back at once and are the stored program.
  EXPECT_EQ(rig.Commands(), (std::vector<int>{kMemoryRecall, kBlockRead, kStatusRequest}));
  EXPECT_EQ(rig.unit.Image()[4], 10);
  EXPECT_EQ(ProgramName(&modified), "Memory 4");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(rig.device->RecallMemory(9), 0);
  EXPECT_EQ(rig.device->StoreMemory(0, "x"), 0);
}

TEST_F(Memories, ProgramFilesGoToDiskAndBackToTheUnit) {
  const std::string path = (folder / "hall.eqp").string();
  rig.device->EditModel().eq[0].graphicGain[3] = 44;
  rig.device->EditModel().bypass[1] = 1;
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  EXPECT_EQ(ProgramName(), "hall");  // an empty comment takes the file title
  EXPECT_EQ(rig.device->LastFolder(), folder.string());

  rig.device->EditModel().eq[0].graphicGain[3] = 30;
  rig.device->EditModel().bypass[1] = 0;
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Commands(), (std::vector<int>{kParameterWrite, kOutputBypass}));
  EXPECT_EQ(rig.unit.Image()[7], 44);
  EXPECT_EQ(rig.unit.Bypass(), 2);
  WORD modified = 1;
  EXPECT_EQ(ProgramName(&modified), "hall");
  EXPECT_EQ(modified, 0);

  // Another device's file is refused with its full path and changes nothing.
  const std::string sony = (folder / "sony.eqp").string();
  std::vector<uint8_t> bytes = WriteSymetrixFile(rig.device->Model(), "x");
  plugin::WriteEqpHeader(bytes.data(), "Sony", "x");
  std::ofstream(sony, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  rig.device->EditModel().eq[0].graphicGain[3] = 20;
  EXPECT_EQ(rig.device->RecallFromFile(sony), 0);
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages.back(), "\"" + sony + "\" is not a Symetrix file.");
  EXPECT_EQ(rig.device->Model().eq[0].graphicGain[3], 20);
  EXPECT_EQ(rig.device->RecallFromFile((folder / "missing.eqp").string()), 0);

  // A file that cannot be written is said so; the program stays unsaved.
  const size_t shown = rig.host.messages.size();
  rig.device->UpdateModified();
  WORD stillModified = 0;
  ProgramName(&stillModified);
  ASSERT_EQ(stillModified, 1);
  const std::string nowhere = (folder / "no such folder" / "x.eqp").string();
  EXPECT_EQ(rig.device->StoreToFile(nowhere, "x"), 0);
  ASSERT_EQ(rig.host.messages.size(), shown + 1);
  EXPECT_EQ(rig.host.messages.back(), "\"" + nowhere + "\" could not be written.");
  EXPECT_EQ(ProgramName(&stillModified), "hall");
  EXPECT_EQ(stillModified, 1);

  // For a unit found gone the file still fills the model and names the program.
  rig.unit.SetSilent(true);
  for (int t = 0; t < 30000 && rig.device->IsDetected() == S_OK; t += 1000) rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  rig.device->EditModel().eq[0].graphicGain[3] = 21;
  EXPECT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_NE(rig.device->Model().eq[0].graphicGain[3], 21);
  EXPECT_EQ(ProgramName(), "hall");
}

// With no unit ever found the model is the user's: edits are kept (answered -1), nothing but reads goes
// out and nothing goes back at the ticks; Store On Disk writes the model, a file recalled fills it and
// goes out on the line, a memory on the unit is refused aloud; once the unit answers it is read whole at
// the poll.
TEST(SymetrixWithoutUnit, TheModelIsTheUsersUntilTheUnitIsRead) {
  SymetrixRig rig;
  rig.unit.SetSilent(true);
  ASSERT_EQ(rig.device->Open("COM 3, SPEED 38400, ID 1", 0, nullptr), S_OK);
  rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  rig.unit.ClearReceived();
  float set = 0, now = 0;
  EXPECT_EQ(rig.device->SetGain(3, 4.0f), -1);
  ASSERT_EQ(rig.device->GetGain(&set, 3), S_OK);
  EXPECT_NEAR(set, 4.0f, 0.6f);
  rig.Run(12000);
  const auto kept = [&] { return rig.device->GetGain(&now, 3) == S_OK && now == set; };
  EXPECT_TRUE(kept()) << now;
  for (int command : rig.Commands()) EXPECT_NE(command, kParameterWrite);

  // The rig's private folder, which goes with it.
  const std::string path = rig.registry.folder() + "/home.eqp";
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  EXPECT_EQ(rig.device->SetGain(3, 0.0f), -1);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_TRUE(kept()) << now;
  char name[100];
  WORD modified = 9;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  rig.Run(3000);
  const std::vector<int> commands = rig.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), kParameterWrite), commands.end());

  EXPECT_EQ(rig.device->RecallMemory(2), 0);
  EXPECT_EQ(rig.host.messages.back(), "Memory 2 could not be recalled: the 9022 does not answer.");
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");

  rig.unit.SetSilent(false);
  for (int t = 0; t < 60000 && (rig.device->IsDetected() != S_OK || rig.device->IsProgramPending() == S_OK); t += 500)
    rig.Run(500);
  ASSERT_EQ(rig.device->IsDetected(), S_OK);
  rig.Run(6000);  // the poll after it reads the settings again
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Model().EncodeImage(), rig.unit.Image());
}

}  // namespace
