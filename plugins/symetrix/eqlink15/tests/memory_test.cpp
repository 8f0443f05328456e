// The unit's memories and EQ program files through the device object.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <symetrix_file.h>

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

  // To a unit found gone the file is refused aloud, neither shown nor named.
  rig.unit.SetSilent(true);
  for (int t = 0; t < 30000 && rig.device->IsDetected() == S_OK; t += 1000) rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  const symetrix::Model held = rig.device->Model();
  const std::string name = ProgramName();
  EXPECT_EQ(rig.device->RecallFromFile(path), 0);
  EXPECT_EQ(rig.host.messages.back(), "The program could not be sent: the 9022 does not answer.");
  EXPECT_TRUE(rig.device->Model() == held);
  EXPECT_EQ(ProgramName(), name);
}

}  // namespace
