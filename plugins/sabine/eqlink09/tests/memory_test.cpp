// Memories on the unit and EQ program files on disk: names, recall and
// store frames, the program name and modified flag the host shows, the
// file's refusals, and the whole state sent after a file recall.
#include <gtest/gtest.h>

#include <algorithm>

#include <katesting/dialog_driver.h>
#include <sabine_file.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "sabine_rig.h"
#include "sabine_scales.h"
#include "sabine_dialog_ids.h"

namespace {

using namespace sabine;
namespace fs = std::filesystem;

class SabineMemories : public ::testing::Test {
protected:
  void SetUp() override {
    rig.unit.Memory(2).name = "Sunday";
    rig.unit.Memory(61).name = "Choir";
    rig.unit.Memory(61).setup.channel[0].bands[5] = 100;
    folder = fs::temp_directory_path() / ("sabine_eqp_" + std::to_string(getpid()));
    fs::create_directories(folder);
    ASSERT_TRUE(rig.OpenAndRead());
  }
  void TearDown() override { fs::remove_all(folder); }
  CMyeq& dev() { return *rig.device; }
  std::string Program(WORD* modified) {
    char name[100];
    dev().GetProgramName(name, sizeof name, modified);
    return name;
  }
  SabineRig rig;
  fs::path folder;
};

TEST_F(SabineMemories, NamesRecallAndStoreOnTheUnit) {
  dev().SetNoLoadTime(true);
  ASSERT_EQ(dev().RequestId(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_STREQ(dev().MemoryName(0), "FACTORY");
  EXPECT_STREQ(dev().MemoryName(2), "Sunday");
  EXPECT_STREQ(dev().MemoryName(61), "Choir");

  WORD modified = 9;
  EXPECT_EQ(Program(&modified), "<No Memory>");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(dev().RecallMemory(1), 0);  // the front panel's own memory
  ASSERT_EQ(dev().RecallMemory(61), 1);
  EXPECT_EQ(Program(&modified), "Choir");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Setup().channel[0].bands[5], 100);
  // The unit's state is read back after a recall.
  rig.Run(7500);
  EXPECT_EQ(dev().Image().channel[0].bands[5], 100);

  rig.unit.ClearReceived();
  dev().SetGain(5, 3.0f);
  EXPECT_EQ(Program(&modified), "Choir");
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(dev().StoreMemory(67, "x"), 0);
  ASSERT_EQ(dev().StoreMemory(12, "A name of twenty chrs"), 1);
  EXPECT_EQ(Program(&modified), "A name of twen");
  EXPECT_EQ(modified, 0);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.ReceivedCodes(), (std::vector<int>{kSetEq, kSetPresetName, kSavePreset}));
  EXPECT_EQ(rig.unit.Memory(12).name, "A name of twen");
  EXPECT_EQ(rig.unit.Memory(12).setup.channel[0].bands[5], BandToDevice(3, 0));
  EXPECT_STREQ(dev().MemoryName(12), "A name of twen");

  // Characters beyond 7 bits would end or corrupt the frame: they go as blanks.
  ASSERT_EQ(dev().StoreMemory(13, "Caf\xE9\x80 bar"), 1);
  EXPECT_STREQ(dev().MemoryName(13), "Caf   bar");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Memory(13).name, "Caf   bar");
}

TEST_F(SabineMemories, RecallShowsTheNoteUntilTheUserDeclines) {
  katesting::ModalHandlers dialogs;
  dialogs.on(IDD_SABINE_NOTE, [](HWND note) {
    SendMessageA(GetDlgItem(note, IDC_SABINE_DONT_SHOW), BM_SETCHECK, BST_CHECKED, 0);
    katesting::PressButton(note, IDOK);
  });
  dev().RecallMemory(2);
  dev().RecallMemory(3);
  EXPECT_EQ(dialogs.seen(), (std::vector<UINT>{IDD_SABINE_NOTE}));
  EXPECT_TRUE(dev().NoLoadTime());
}

TEST_F(SabineMemories, RecallDialogKeepsToItsNumbers) {
  dev().SetNoLoadTime(true);
  dev().RequestMemoryNames();  // the names the dialog shows are those read before it opened
  ASSERT_TRUE(rig.Settle());
  katesting::ModalHandlers dialogs;
  std::vector<std::string> names;
  dialogs.on(IDD_SABINE_RECALL, [&](HWND recall) {
    katesting::SetItemText(recall, IDC_SABINE_MEM_NUMBER, "0");
    katesting::StepUpDown(recall, IDC_SABINE_MEM_SPIN, -1);
    names.push_back(katesting::ItemText(recall, IDC_SABINE_MEM_NUMBER));
    katesting::StepUpDown(recall, IDC_SABINE_MEM_SPIN, 1);
    names.push_back(katesting::ItemText(recall, IDC_SABINE_MEM_NUMBER));
    katesting::SetItemText(recall, IDC_SABINE_MEM_NUMBER, "61");
    names.push_back(katesting::ItemText(recall, IDC_SABINE_MEM_NAME));
    katesting::SetItemText(recall, IDC_SABINE_MEM_NUMBER, "1");
    katesting::PressButton(recall, IDC_SABINE_RECALL_DEVICE);  // refused, the dialog stays
    katesting::SetItemText(recall, IDC_SABINE_MEM_NUMBER, "2");
    katesting::PressButton(recall, IDC_SABINE_RECALL_DEVICE);
  });
  dev().DoRecallDialog();
  EXPECT_EQ(names, (std::vector<std::string>{"2", "0", "Choir"}));
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages.back(), "Memory number must be 0 to 66, excluding 1.");
  WORD modified = 0;
  EXPECT_EQ(Program(&modified), "Sunday");
  EXPECT_EQ(dev().LastMemoryNumber(), 2);
  ASSERT_TRUE(rig.Settle());
  // The loaded memory's settings are read back at once, the last save last.
  const std::vector<int> codes = rig.unit.ReceivedCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), kLoadPreset), codes.end());
  EXPECT_EQ(codes.back(), kGetLastSave);
}

TEST_F(SabineMemories, StoreDialogKeepsToItsNumbersAndCutsTheName) {
  katesting::ModalHandlers dialogs;
  std::vector<std::string> numbers;
  dialogs.on(IDD_SABINE_STORE, [&](HWND store) {
    katesting::SetItemText(store, IDC_SABINE_MEM_NUMBER, "3");
    katesting::SetItemText(store, IDC_SABINE_MEM_NUMBER, "1");  // not taken: 3 stays
    katesting::StepUpDown(store, IDC_SABINE_MEM_SPIN, 1);
    numbers.push_back(katesting::ItemText(store, IDC_SABINE_MEM_NUMBER));
    katesting::StepUpDown(store, IDC_SABINE_MEM_SPIN, 1);
    numbers.push_back(katesting::ItemText(store, IDC_SABINE_MEM_NUMBER));
    katesting::SetItemText(store, IDC_SABINE_MEM_NUMBER, "67");
    katesting::PressButton(store, IDC_SABINE_STORE_DEVICE);  // refused, the dialog stays
    katesting::SetItemText(store, IDC_SABINE_MEM_NUMBER, "20");
    katesting::SetItemText(store, IDC_SABINE_MEM_NAME, "Evening service 2");
    katesting::PressButton(store, IDC_SABINE_STORE_DEVICE);
  });
  dev().DoStoreDialog();
  EXPECT_EQ(numbers, (std::vector<std::string>{"2", "2"}));
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages.back(), "Memory number must be 2 to 66.");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Memory(20).name, "Evening servic");
  EXPECT_EQ(rig.unit.ReceivedCodes().back(), kSavePreset);
}

TEST_F(SabineMemories, FilesKeepBothChannelsAndGoBackToTheUnitWhole) {
  dev().SetNoLoadTime(true);
  dev().SetGain(7, 4.0f);
  dev().SetSliderRange(1);
  ASSERT_TRUE(rig.Settle());
  const std::string path = (folder / "Room.eqp").string();
  ASSERT_TRUE(dev().StoreToFile(path, ""));
  WORD modified = 9;
  EXPECT_EQ(Program(&modified), "Room");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(dev().LastFolder(), folder.string());
  EXPECT_EQ(fs::file_size(path), 500u);

  // The unit changes; recalling the file sends the whole state, both channels as stored.
  rig.unit.Setup().channel[1].delay = 999;
  rig.unit.ClearReceived();
  ASSERT_TRUE(dev().RecallFromFile(path));
  ASSERT_TRUE(rig.Settle());
  const std::vector<int> codes = rig.unit.ReceivedCodes();
  ASSERT_GE(codes.size(), 21u);
  EXPECT_EQ(codes[0], kSetSliderRange);
  EXPECT_EQ(codes[1], kSetDelay);
  EXPECT_EQ(rig.unit.Received()[1][5], 0);  // channel A's delay first
  EXPECT_EQ(rig.unit.SliderRange(), 1);
  EXPECT_EQ(rig.unit.Setup().channel[1].delay, 0);
  EXPECT_EQ(rig.unit.Setup().channel[0].bands[7], BandToDevice(4, 0));

  // Another device's file, or a cut one, is refused and changes nothing.
  std::vector<uint8_t> bytes = WriteSabineFile(dev().Image(), 0, "x");
  std::memcpy(bytes.data() + 4, "sabine", 6);
  const std::string other = (folder / "other.eqp").string();
  std::ofstream(other, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 500);
  const SabineImage before = dev().Image();
  EXPECT_FALSE(dev().RecallFromFile(other));
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages.back(), "\"" + other + "\" is not a Sabine file.");
  EXPECT_TRUE(dev().Image() == before);
  EXPECT_FALSE(dev().RecallFromFile((folder / "missing.eqp").string()));

  // For a unit found gone the file still fills the model and names the program.
  float filed = 0;
  ASSERT_EQ(dev().GetGain(&filed, 7), S_OK);
  rig.unit.SetSilent(true);
  for (int t = 0; t < 30000 && dev().IsDetected() == S_OK; t += 1000) rig.Run(1000);
  ASSERT_NE(dev().IsDetected(), S_OK);
  EXPECT_EQ(dev().SetGain(7, 0.0f), -1);
  EXPECT_TRUE(dev().RecallFromFile(path));
  float gain = 0;
  ASSERT_EQ(dev().GetGain(&gain, 7), S_OK);
  EXPECT_EQ(gain, filed);
  EXPECT_EQ(Program(&modified), "Room");
}

// With no unit ever found the model is the user's: edits are kept (answered -1), nothing but reads goes
// out and nothing goes back at the ticks; Store On Disk writes the model, a file recalled fills it and
// goes out on the line, a memory on the unit is refused aloud; once the unit answers it is read whole at
// the poll.
TEST(SabineWithoutUnit, TheModelIsTheUsersUntilTheUnitIsRead) {
  SabineRig rig;
  rig.unit.SetSilent(true);
  CMyeq& dev = *rig.device;
  dev.SetNoLoadTime(true);
  ASSERT_EQ(dev.Open("COM 3, CHANNELS 2, ID 5", 0, nullptr), S_OK);
  rig.Run(1000);
  ASSERT_NE(dev.IsDetected(), S_OK);
  rig.unit.ClearReceived();
  EXPECT_EQ(dev.SetGain(7, 4.0f), -1);
  EXPECT_EQ(dev.SetGain(20, -3.0f), -1);
  float gain = 0, other = 0, setOther = 0;
  ASSERT_EQ(dev.GetGain(&setOther, 20), S_OK);
  EXPECT_NEAR(setOther, -3.0f, 0.1f);
  rig.Run(12000);
  const auto kept = [&] {
    return dev.GetGain(&gain, 7) == S_OK && std::abs(gain - 4.0f) < 0.01f && dev.GetGain(&other, 20) == S_OK &&
           other == setOther;
  };
  EXPECT_TRUE(kept()) << gain << " dB, " << other << " dB";
  for (int code : rig.unit.ReceivedCodes()) EXPECT_EQ(PriorityOf(code), 0) << "sent " << code;

  // The rig's private folder, which goes with it.
  const std::string path = rig.registry.folder() + "/home.eqp";
  ASSERT_TRUE(dev.StoreToFile(path, ""));
  EXPECT_EQ(dev.SetGain(7, 0.0f), -1);
  rig.unit.ClearReceived();
  ASSERT_TRUE(dev.RecallFromFile(path));
  EXPECT_TRUE(kept());
  char name[100];
  WORD modified = 9;
  dev.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  rig.Run(500);
  EXPECT_FALSE(rig.unit.ReceivedCodes().empty());

  EXPECT_EQ(dev.RecallMemory(2), 0);
  EXPECT_EQ(rig.host.messages.back(), "Memory 2 could not be recalled: the GRAPHI-Q does not answer.");
  dev.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");

  rig.unit.SetSilent(false);
  for (int t = 0; t < 60000 && (dev.IsDetected() != S_OK || dev.IsProgramPending() == S_OK); t += 500) rig.Run(500);
  ASSERT_EQ(dev.IsDetected(), S_OK);
  rig.Run(11000);  // the poll after it reads the whole state again
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(dev.GetGain(&gain, 7), S_OK);
  EXPECT_NEAR(gain, BandFromDevice(rig.unit.Setup().channel[0].bands[7], rig.unit.SliderRange()), 0.01);
  ASSERT_EQ(dev.GetGain(&other, 20), S_OK);
  EXPECT_NEAR(other, BandFromDevice(rig.unit.Setup().channel[0].bands[20], rig.unit.SliderRange()), 0.01);
}

}  // namespace
