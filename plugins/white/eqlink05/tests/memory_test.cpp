// The unit's memories and EQ program files through the device object.
#include <gtest/gtest.h>

#include <eqp_file_io.h>
#include <katesting/dialog_driver.h>
#include <katesting/run_until.h>
#include <white_convert.h>
#include <white_file.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "white_dialog_ids.h"
#include "white_rig.h"

using namespace white;

namespace {

const bool kHeadless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();

class WhiteMemory : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(kHeadless);
    rig.unit.AddObject(2, kParametric, 1000, 14, 0);
    float six = GainToDevice(6.0, kKindParametric);
    uint32_t bits;
    std::memcpy(&bits, &six, 4);
    rig.unit.AddObject(3, kParametric, 250, 14, bits);  // on the channel the host works on
    rig.unit.Model().memoryNames[0] = "SPEECH";
    ASSERT_TRUE(rig.OpenAndRead());
  }
  std::string Name() {
    char name[96];
    WORD modified = 9;
    rig.device->GetProgramName(name, sizeof name, &modified);
    return std::string(name) + (modified ? " *" : "");
  }
  // For a failure's message: what the host was told and the last frames the unit received.
  std::string Seen() const {
    std::string seen = "host messages:";
    for (const std::string& m : rig.host.messages) seen += "\n  " + m;
    const std::vector<std::string>& frames = rig.unit.FrameTexts();
    seen += "\nthe unit's last frames of " + std::to_string(frames.size()) + ":";
    for (size_t i = frames.size() > 40 ? frames.size() - 40 : 0; i < frames.size(); ++i) seen += "\n  " + frames[i];
    return seen;
  }

  WhiteRig rig;
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("white_memory_" + std::to_string(getpid()));
};

TEST_F(WhiteMemory, StoreAndRecallOnTheUnit) {
  EXPECT_EQ(Name(), "<No Memory>");
  rig.device->SetChannelGain(3.0);
  EXPECT_EQ(Name(), "<No Memory>");  // edits are not compared on their own
  EXPECT_EQ(rig.device->FlattenFilter(0), S_OK);
  EXPECT_EQ(Name(), "<No Memory> *");
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->StoreMemory(3, "MAIN HALL 14CH"), 1);
  EXPECT_EQ(Name(), "MAIN HALL 14");
  ASSERT_TRUE(rig.Settle());
  const auto names = rig.FramesOf(kMemoryName);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0][3], 16);
  EXPECT_EQ(names[0][6], 2);
  ASSERT_EQ(rig.FramesOf(kStoreMemory).size(), 1u);
  EXPECT_EQ(rig.FramesOf(kStoreMemory)[0][6], 3);
  EXPECT_EQ(rig.unit.Model().memoryNames[2], "MAIN HALL 14");
  EXPECT_NEAR(ChannelGainToDb(rig.unit.Memory(3).channels[3].gain, 3), 3.0, 1e-9);

  // Memory 1 holds another setup: recalling it reads the whole unit back.
  rig.unit.Memory(1).channels[5].delay = 960;
  EXPECT_EQ(rig.device->RecallMemory(1), 1);
  EXPECT_EQ(Name(), "SPEECH");
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Model().image.channels[5].delay, 960);
  EXPECT_EQ(rig.device->IsProgramPending(), -1);
}

TEST_F(WhiteMemory, ProgramFileGoesToTheUnitAndBack) {
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "Hall A.eqp").string();
  rig.device->EditModel().image.channels[4].delay = 4800;
  rig.device->EditModel().image.channels[6].delay = 100;
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  EXPECT_EQ(Name(), "Hall A");
  EXPECT_EQ(rig.device->LastFolder(), folder.string());
  EXPECT_EQ(std::filesystem::file_size(path), 5744u);

  // The unit changes meanwhile: delays on other channels, one more filter.
  rig.unit.Model().image.channels[4].delay = 0;
  rig.unit.Model().image.channels[6].delay = 30000;
  rig.unit.AddObject(2, kParametric, 4000, 14, 0);
  rig.unit.SetCreateFromTop(true);
  ASSERT_TRUE(rig.device->RequestProgram() == S_OK && rig.Settle());
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_TRUE(rig.device->RereadPending());
  ASSERT_TRUE(rig.Settle());
  // Everything was deleted and made again; the shrinking delay went out before the growing one.
  ASSERT_EQ(rig.FramesOf(kDeleteObject).size(), 1u) << Seen();
  EXPECT_EQ(rig.FramesOf(kDeleteObject)[0][6], 1);
  const auto delays = rig.FramesOf(kChannelDelay);
  ASSERT_GE(delays.size(), 8u) << Seen();
  EXPECT_EQ(delays[0][6], 6);
  ASSERT_EQ(rig.FramesOf(kCreateObject).size(), 2u) << Seen();
  EXPECT_EQ(rig.unit.Model().image.channels[4].delay, 4800);
  EXPECT_EQ(rig.unit.Model().image.channels[6].delay, 100);
  ASSERT_EQ(rig.unit.Model().image.channels[2].filterCount, 1);
  EXPECT_EQ(rig.unit.Model().image.objects[99].params[0], 1000u);
  // ... and was read back: the model is the unit's own view.
  EXPECT_FALSE(rig.device->RereadPending());
  EXPECT_EQ(rig.device->Model().image.channels[2].filters[0], 99u);
  EXPECT_EQ(Name(), "Hall A");

  // Another device's file and a damaged one are refused and change nothing.
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(path, kFileSize, &bytes));
  std::vector<uint8_t> other = bytes;
  other[9] = 'X';
  std::vector<uint8_t> damaged = bytes;
  damaged[104 + 2 * kChannelSize + 16] = 77;  // a filter entry naming a free object
  for (const std::vector<uint8_t>& refused : {other, damaged}) {
    const std::string bad = (folder / "bad.eqp").string();
    ASSERT_TRUE(plugin::WriteEqpFile(bad, refused));
    rig.host.messages.clear();
    EXPECT_EQ(rig.device->RecallFromFile(bad), 0);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0], "\"" + bad + "\" is not a White file.");
    EXPECT_TRUE(rig.device->Queue().empty());
  }
  std::filesystem::remove_all(folder);
}

// A unit shown lost: an edit stays in the model and nothing but reads go out, also ticks later; a
// program file recalled fills the model and names it; a memory on the unit is refused aloud. Started
// afresh it is found at its next poll and read whole, and the program is named only as one of its
// memories.
TEST_F(WhiteMemory, WithTheUnitLostTheModelIsTheUsersUntilTheUnitIsFoundAndReadWhole) {
  ASSERT_TRUE(rig.Settle());
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "home.eqp").string();
  rig.unit.SetSilent(true);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return rig.device->IsDetected() != S_OK; }, 60000));
  rig.unit.ClearReceived();
  float gain = 0;
  ASSERT_EQ(rig.device->SetGain(0, 3.0f), 1);
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  ASSERT_EQ(rig.device->SetGain(0, -3.0f), 1);
  rig.device->SetChannelGain(2.0);
  rig.Run(12000);
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, -3.0f);
  EXPECT_NEAR(ChannelGainToDb(rig.device->Model().image.channels[3].gain, 3), 2.0, 1e-9);
  const auto onlyReads = [&] {
    for (const std::vector<uint8_t>& frame : rig.unit.Received())
      EXPECT_TRUE((frame[5] == kRead || frame[4] == kSelectObject) && frame[4] != kCreateObject &&
                  frame[4] != kRecreateObject)
          << int(frame[4]);
  };
  onlyReads();

  ASSERT_EQ(rig.device->RecallFromFile(path), 1) << Seen();
  ASSERT_EQ(rig.device->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, 3.0f);
  EXPECT_EQ(Name(), "home");
  EXPECT_EQ(rig.device->RecallMemory(1), 0);
  EXPECT_EQ(rig.device->StoreMemory(2, "HALL"), 0);
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Memory 1 could not be recalled: the White does not answer.",
                                                         "Memory 2 could not be stored: the White does not answer."}));
  EXPECT_EQ(Name(), "home");
  rig.Run(6000);
  onlyReads();

  rig.unit.Model() = kaunits::WhiteUnit(5, 4).Model();
  rig.unit.SetSilent(false);
  const DWORD start = GetTickCount();
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return rig.device->IsDetected() == S_OK; }, 60000));
  EXPECT_LE(GetTickCount() - start, 16000u);  // a poll 10 s after the last send, tried for 5 s
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->IsProgramPending(), -1);
  EXPECT_EQ(rig.device->Model().image.channels[3].filterCount, 0);
  EXPECT_EQ(Name(), "<No Memory>");
  onlyReads();
  std::filesystem::remove_all(folder);
}

TEST_F(WhiteMemory, FailedWriteIsReportedAndLeavesNoFile) {
  const std::string path = (folder / "missing" / "x.eqp").string();
  EXPECT_EQ(rig.device->StoreToFile(path, "c"), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(Name(), "<No Memory>");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WhiteMemory, MemoryDialogsChooseANumberAndActOnIt) {
  rig.unit.Model().memoryNames[2] = "BAND";
  rig.device->RequestMemoryNames();
  ASSERT_TRUE(rig.Settle());
  katesting::ModalHandlers modals;
  std::vector<std::string> seen;
  auto look = [&](HWND dialog) {
    seen.push_back(katesting::ItemText(dialog, IDC_WHITE_MEM_NUMBER) + "|" + katesting::ItemText(dialog, IDC_WHITE_MEM_NAME));
  };
  modals.on(IDD_WHITE_STORE, [&](HWND dialog) {
    look(dialog);  // memory 1
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NUMBER, "16");
    look(dialog);  // not taken: memory 1 stays
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NUMBER, "");
    look(dialog);
    katesting::StepUpDown(dialog, IDC_WHITE_MEM_SPIN, 1);  // down from 1: stays
    katesting::StepUpDown(dialog, IDC_WHITE_MEM_SPIN, -1);
    katesting::StepUpDown(dialog, IDC_WHITE_MEM_SPIN, -1);
    look(dialog);  // memory 3 and its name
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NAME, "MONITORS");
    katesting::PressButton(dialog, IDC_WHITE_STORE_DEVICE);
  });
  rig.device->ShowStoreMemoryDlg();
  EXPECT_EQ(seen, (std::vector<std::string>{"1|SPEECH", "1|SPEECH", "1|SPEECH", "3|BAND"}));
  EXPECT_EQ(rig.host.busy, 0);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Model().memoryNames[2], "MONITORS");
  EXPECT_EQ(Name(), "MONITORS");

  // The Recall dialog opens on the memory last used; 15 is the last one.
  seen.clear();
  modals.on(IDD_WHITE_RECALL, [&](HWND dialog) {
    look(dialog);
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NUMBER, "15");
    katesting::StepUpDown(dialog, IDC_WHITE_MEM_SPIN, -1);
    look(dialog);
    katesting::PressButton(dialog, IDC_WHITE_RECALL_DEVICE);
  });
  rig.unit.ClearReceived();
  rig.device->ShowRecallMemoryDlg();
  EXPECT_EQ(seen, (std::vector<std::string>{"3|MONITORS", "15|"}));
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.FramesOf(kRecallMemory).size(), 1u);
  EXPECT_EQ(rig.FramesOf(kRecallMemory)[0][6], 15);
}

// Names reach the unit in its character set, whole: the Store dialog's name field takes the unit's 12 bytes and
// a name with a letter the unit lacks is refused; a name stored otherwise has each such letter as one blank.
TEST_F(WhiteMemory, NamesReachTheUnitInItsCharacterSet) {
  katesting::ModalHandlers modals;
  LRESULT limit = 0;
  modals.on(IDD_WHITE_STORE, [&](HWND dialog) {
    limit = SendDlgItemMessageA(dialog, IDC_WHITE_MEM_NAME, EM_GETLIMITTEXT, 0, 0);
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NUMBER, "4");
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NAME, "Abcdefghij\xC3\xA9");
    katesting::PressButton(dialog, IDC_WHITE_STORE_DEVICE);  // refused: the dialog stays
    katesting::SetItemText(dialog, IDC_WHITE_MEM_NAME, "Abcdefghij");
    katesting::PressButton(dialog, IDC_WHITE_STORE_DEVICE);
  });
  rig.unit.ClearReceived();
  rig.device->ShowStoreMemoryDlg();
  EXPECT_EQ(limit, 12);
  EXPECT_EQ(rig.host.messages, std::vector<std::string>{"Invalid character in program name."});
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.FramesOf(kMemoryName).size(), 1u);
  EXPECT_EQ(rig.unit.Model().memoryNames[3], "Abcdefghij");

  EXPECT_EQ(rig.device->StoreMemory(5, "Abcdefghijk\xC3\xA9"), 1);
  EXPECT_EQ(Name(), "Abcdefghijk ");
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Model().memoryNames[4], "Abcdefghijk ");
  rig.device->RequestMemoryNames();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Model().memoryNames[4], "Abcdefghijk ");
}

}  // namespace
