// The Sony device object against the simulated unit on a pseudo-terminal:
// identification and setup read, filters and edges, edits as exact frames,
// the command queue, memories, EQ program files, refusals, loss and return.
#include <gtest/gtest.h>

#include <katesting/run_until.h>

#include <sony_file.h>
#include <sony_scales.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "sony_rig.h"

namespace {

using namespace sony;

class Device : public ::testing::Test {
protected:
  void SetUp() override {
    // Output A: two peaking filters, one off, low cut at 80 Hz, high cut off.
    SonyImage& s = rig.unit.Setup();
    uint8_t* f = s.bytes + OutputFilterAt(0, 0);
    f[0] = 1, f[1] = 93, f[2] = 30, f[3] = 40;
    f = s.bytes + OutputFilterAt(0, 1);
    f[0] = 1, f[1] = 45, f[2] = 20, f[3] = 40;
    s[OutputAt(0) + kLowCutFreq] = 25;
    s[OutputAt(1) + kHighCutFreq] = 100;
  }
  CMyeq& dev() { return *rig.device; }
  std::vector<EqFilterHandle> Handles(HRESULT (CMyeq::*get)(EqFilterHandle**, DWORD*)) {
    EqFilterHandle* handles = nullptr;
    DWORD count = 0;
    EXPECT_EQ((dev().*get)(&handles, &count), S_OK);
    return std::vector<EqFilterHandle>(handles, handles + count);
  }
  // The "$" parameter numbers the unit received, in order.
  std::vector<int> ParameterNumbers() const {
    std::vector<int> numbers;
    for (const std::string& f : rig.Frames())
      if (f[3] == '$') numbers.push_back(std::stoi(f.substr(4, 3)));
    return numbers;
  }
  SonyRig rig;
};

TEST_F(Device, IdentifiesReadsTheSetupAndShowsFiltersAndEdges) {
  EXPECT_EQ(dev().IsDetected(), -1);
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(dev().IsDetected(), S_OK);
  ASSERT_GE(rig.Frames().size(), 2u);
  EXPECT_EQ(rig.Frames()[0], "(01hello");
  EXPECT_EQ(rig.Frames()[1], "(01Q000");
  EXPECT_EQ(rig.host.titleUpdates + rig.host.statusUpdates > 0, true);

  EXPECT_EQ(Handles(&CMyeq::GetFilters), (std::vector<EqFilterHandle>{1, 2, 0}));  // 250, 1000, 4000 Hz
  EXPECT_EQ(Handles(&CMyeq::GetEdges), (std::vector<EqFilterHandle>{31}));
  EXPECT_EQ(Handles(&CMyeq::GetLowerEdge), (std::vector<EqFilterHandle>{31}));
  EXPECT_TRUE(Handles(&CMyeq::GetUpperEdge).empty());
  float v = 0;
  EXPECT_EQ(dev().GetFreq(&v, 31), S_OK);
  EXPECT_FLOAT_EQ(v, 80.0f);
  EXPECT_EQ(dev().GetGain(&v, 31), -1);
  EXPECT_EQ(dev().GetGain(&v, 0), S_OK);
  EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_EQ(dev().GetBandwidth(&v, 1), S_OK);
  EXPECT_FLOAT_EQ(v, 0.33f);
  EXPECT_EQ(dev().SetGain(2, 1.0f), -1);  // a filter that is off

  // Output B: only its high cut; inputs have none.
  ASSERT_EQ(dev().SetMinorDevice(3), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(Handles(&CMyeq::GetEdges), (std::vector<EqFilterHandle>{32}));
  EXPECT_TRUE(Handles(&CMyeq::GetLowerEdge).empty());
  EXPECT_EQ(dev().SetMinorDevice(255), S_OK);
  EXPECT_EQ(dev().SetMinorDevice(8), -1);
  BYTE channel = 0;
  dev().GetMinorDevice(&channel);
  EXPECT_EQ(channel, 3);

  // Input 1 in graphic mode: 31 bands at fixed frequencies; in parametric
  // mode eleven filters and the side EQ, by frequency.
  ASSERT_EQ(dev().SetMinorDevice(0), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(Handles(&CMyeq::GetFilters).size(), 31u);
  EXPECT_EQ(dev().GetFreq(&v, 17), S_OK);
  EXPECT_FLOAT_EQ(v, 1000.0f);
  rig.unit.Setup()[kEqMode] = 1;
  for (int b = 0; b < kParametricBands; ++b) rig.unit.Setup()[PeqFilterAt(b, 0) + kFilterFreq] = static_cast<uint8_t>(121 - 10 * b);
  dev().RequestProgram();
  ASSERT_TRUE(rig.Settle());
  const std::vector<EqFilterHandle> parametric = Handles(&CMyeq::GetFilters);
  EXPECT_EQ(parametric, (std::vector<EqFilterHandle>{10, 9, 8, 7, 6, 33, 5, 4, 3, 2, 1, 0}));  // side EQ at 1 kHz
  EXPECT_TRUE(Handles(&CMyeq::GetEdges).empty());
}

TEST_F(Device, EditsGoOutAsExactFramesAndReachTheUnit) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(0, -6.0f), S_OK);
  ASSERT_EQ(dev().SetFreq(1, 1000.0f), S_OK);
  ASSERT_EQ(dev().StepBandwidth(1, 1), S_OK);
  ASSERT_EQ(dev().SetLevelIndex(3, 181), 0);
  ASSERT_TRUE(rig.Settle());
  ASSERT_GE(rig.Frames().size(), 4u);
  EXPECT_EQ(rig.Frames()[0], "(01$047000012");
  EXPECT_EQ(rig.Frames()[1], "(01$046001069");
  EXPECT_EQ(rig.Frames()[2], "(01$048001039");
  EXPECT_EQ(rig.Frames()[3], "(01$0491181");
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 0) + kFilterGain], 12);
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 1) + kFilterFreq], 69);

  // The high cut at 20 kHz stays there from the host's step, and is sent again.
  ASSERT_EQ(dev().SetMinorDevice(3), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(dev().SetFreq(32, 20000.0f), S_OK);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().StepFreq(32, 1), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_FALSE(rig.Frames().empty());
  EXPECT_EQ(rig.Frames()[0], "(01$0441121");

  // A graphic band of input 2, and the link flag.
  ASSERT_EQ(dev().SetMinorDevice(1), S_OK);
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(5, 3.0f), S_OK);
  dev().EditImage()[kGeqLinked] = 0;
  dev().QueueParameter(11);
  ASSERT_TRUE(rig.Settle());
  ASSERT_GE(rig.Frames().size(), 2u);
  EXPECT_EQ(rig.Frames()[0], "(01$012205030");
  EXPECT_EQ(rig.Frames()[1], "(01$0110000");
  EXPECT_EQ(rig.unit.Setup()[GeqGainAt(5, 1)], 30);

  // Flattening Output A: three whole-filter writes, then the spread frequencies.
  ASSERT_EQ(dev().SetMinorDevice(2), S_OK);
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(ParameterNumbers(), (std::vector<int>{45, 45, 45, 46, 46, 46}));
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 2) + kFilterFreq], 93);
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 2) + kFilterType], 1);
}

TEST_F(Device, QueueSendsByPriorityAndDropsWaitingCopies) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  dev().RequestProgram();  // "Q" in flight: the unit answers it when it next reads the line
  ASSERT_EQ(dev().SetGain(0, 0.0f), S_OK);  // outranks it: written at once
  dev().SetLevelIndex(2, 100);
  dev().SetLevelIndex(2, 101);  // the same write waiting: one copy, the newest value
  ASSERT_EQ(dev().Queue().size(), 3u);
  EXPECT_EQ(dev().Queue().front().command, '$');
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return rig.Frames().size() >= 4 && dev().Queue().empty(); }));
  // The setup answer that arrives while the write is in flight is not taken
  // for the write's; the read goes out again after the writes.
  const std::vector<std::string> expected = {"(01Q000", "(01$047000024", "(01$0490101", "(01Q000"};
  ASSERT_GE(rig.Frames().size(), expected.size()) << ::testing::PrintToString(rig.Frames());
  EXPECT_EQ(std::vector<std::string>(rig.Frames().begin(), rig.Frames().begin() + 4), expected);
  EXPECT_EQ(rig.unit.Setup()[OutputAt(0) + kOutputGain], 101);
}

TEST_F(Device, MemoryNamesRecallAndStoreWithLockAndProtection) {
  ASSERT_TRUE(rig.OpenAndRead());
  dev().SetNoLoadTime(true);
  rig.unit.Memory(1).setup[OutputAt(0) + kOutputGain] = 100;
  ASSERT_EQ(dev().RequestId(), S_OK);
  // The names are read one per idle re-read; the store below goes out between two of them.
  rig.Run(6000);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] {
    return std::string(dev().UnitMemories().entries[1].name) == "( not used )";
  }));
  EXPECT_EQ(std::string(dev().UnitMemories().entries[0].name), "FACTORY              ");
  EXPECT_EQ(std::string(dev().UnitMemories().entries[1].name), "( not used )");
  EXPECT_TRUE(dev().UnitMemories().namesRequested);

  rig.unit.ClearReceived();
  ASSERT_EQ(dev().StoreMemory(5, "Vocal(1)", true, true), 1);
  rig.Run(1000);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return rig.Frames().size() >= 5 && dev().Queue().empty(); }));
  const std::vector<std::string> store = {"(01W005E", "(01S005", "(01J0052Vocal 1)             ", "(01L005D",
                                          "(01W005D"};
  ASSERT_GE(rig.Frames().size(), store.size());
  EXPECT_EQ(std::vector<std::string>(rig.Frames().begin(), rig.Frames().begin() + 5), store);
  EXPECT_TRUE(rig.unit.Memory(5).used);
  EXPECT_EQ(rig.unit.Memory(5).recallLock, 1);
  EXPECT_EQ(rig.unit.Memory(5).writeEnabled, 0);
  char name[32];
  WORD modified = 9;
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Vocal 1)             ");
  EXPECT_EQ(modified, 0);

  // Recalling memory 1 reads the recalled setup.
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RecallMemory(1), 1);
  rig.Run(1000);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return rig.Frames().size() >= 2 && dev().Queue().empty(); }));
  ASSERT_GE(rig.Frames().size(), 2u);
  EXPECT_EQ(rig.Frames()[0], "(01R001");
  EXPECT_EQ(rig.Frames()[1], "(01Q000");
  int level = 0;
  dev().GetLevelIndex(2, &level);
  EXPECT_EQ(level, 100);
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "FACTORY              ");
}

TEST_F(Device, RefusalsAreRetriedThenDroppedWithoutStoppingTheQueue) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.SetRefusal(5);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(0, 1.0f), S_OK);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return dev().Queue().empty(); }));
  const auto sent = std::count(rig.Frames().begin(), rig.Frames().end(), "(01$047000026");
  EXPECT_EQ(sent, 5);
  rig.unit.SetRefusal(0);
  rig.unit.ClearReceived();
  // The next read goes out ten seconds later.
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] {
    return std::find(rig.Frames().begin(), rig.Frames().end(), "(01Q000") != rig.Frames().end() &&
           dev().Queue().empty();
  }));
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_TRUE(dev().Queue().empty());
}

TEST_F(Device, UnitThatFallsSilentIsLostAndFoundAgain) {
  ASSERT_TRUE(rig.OpenAndRead());
  // Ten seconds to the next read, then three unanswered writes of it, 3 s apart.
  rig.unit.SetSilent(true);
  rig.Run(26000);
  EXPECT_EQ(dev().IsDetected(), -1);
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  rig.unit.SetSilent(false);
  rig.unit.ClearReceived();
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return dev().IsDetected() == S_OK && dev().IsProgramPending() != S_OK; }, 30000));
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_NE(dev().IsProgramPending(), S_OK);
  EXPECT_NE(std::find(rig.Frames().begin(), rig.Frames().end(), "(01hello"), rig.Frames().end());
}

// With no unit found the setup is the user's: an edit stays in it and only the greeting and reads go
// out, also ticks later; a program file recalled fills it and names the program; a memory on the unit
// is refused aloud. What was done goes to the unit once it answers.
TEST_F(Device, WithNoUnitFoundTheSetupIsTheUsersAndGoesWhenTheUnitAnswers) {
  dev().SetNoLoadTime(true);
  const std::string path = rig.registry.folder() + "/home.eqp";
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("COM 3, ID 1", 2, nullptr), S_OK);
  rig.Run(12000);
  ASSERT_EQ(dev().IsDetected(), -1);
  int level = 0;
  ASSERT_EQ(dev().SetLevelIndex(2, 181), 0);  // Output A
  ASSERT_EQ(dev().StoreToFile(path, ""), 1);
  ASSERT_EQ(dev().SetLevelIndex(2, 100), 0);
  rig.Run(20000);
  ASSERT_EQ(dev().GetLevelIndex(2, &level), 0);
  EXPECT_EQ(level, 100);
  const auto onlyGreetingsAndReads = [&] {
    for (const std::string& frame : rig.Frames())
      EXPECT_TRUE(frame == "(01hello" || frame[3] == 'Q' || frame[3] == 'I') << frame;
  };
  onlyGreetingsAndReads();

  ASSERT_EQ(dev().RecallFromFile(path), 1);
  ASSERT_EQ(dev().GetLevelIndex(2, &level), 0);
  EXPECT_EQ(level, 181);
  char name[32];
  WORD modified = 1;
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(dev().RecallMemory(3), 0);
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Memory 3 could not be recalled: the Sony does not answer."}));
  rig.Run(6000);
  onlyGreetingsAndReads();

  rig.unit.SetSilent(false);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] {
    return dev().IsDetected() == S_OK && dev().Queue().empty() && rig.unit.Setup()[OutputAt(0) + kOutputGain] == 181;
  }, 60000));
  ASSERT_EQ(dev().GetLevelIndex(2, &level), 0);
  EXPECT_EQ(level, 181);
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
}

TEST_F(Device, CloseSaysByeAndTalksNoMore) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());  // everything written so far has reached the unit
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().Close(), S_OK);
  rig.Run(12000);
  // Closing discards what the line still holds, so "bye" may not arrive; nothing else may.
  EXPECT_LE(rig.Frames().size(), 1u);
  for (const std::string& frame : rig.Frames()) EXPECT_EQ(frame, "(01bye");
}

TEST_F(Device, ProgramFilesStoreRecallAndRefuse) {
  ASSERT_TRUE(rig.OpenAndRead());
  dev().SetNoLoadTime(true);
  const std::string folder = rig.registry.folder();
  const std::string path = folder + "/house.eqp";
  ASSERT_EQ(dev().SetGain(0, 6.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(dev().StoreToFile(path, ""), 1);
  EXPECT_EQ(std::filesystem::file_size(path), kFileSize);
  EXPECT_EQ(dev().LastFolder(), folder);
  char name[32];
  WORD modified = 9;
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "house");
  EXPECT_EQ(modified, 0);
  ASSERT_EQ(dev().SetGain(0, -6.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  dev().GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 0) + kFilterGain], 12);

  // Loading while a setup read is in flight: the read's answer does not undo the file.
  rig.unit.SetSilent(true);
  dev().RequestProgram();
  rig.Run(100);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RecallFromFile(path), 1);
  rig.unit.SetSilent(false);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] {
    return rig.unit.Setup()[OutputFilterAt(0, 0) + kFilterGain] == 36 && dev().Queue().empty();
  }));
  const auto p = std::find_if(rig.Frames().begin(), rig.Frames().end(), [](const std::string& f) { return f[3] == 'P'; });
  ASSERT_NE(p, rig.Frames().end());
  EXPECT_EQ(p->size(), 1022u);
  EXPECT_EQ(rig.unit.Setup()[OutputFilterAt(0, 0) + kFilterGain], 36);
  float gain = 0;
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 6.0f);

  // Another device's file and a cut-off file are refused with the message; nothing changes.
  rig.host.messages.clear();
  std::vector<uint8_t> other = WriteSonyFile(dev().Image(), "other");
  std::memcpy(other.data() + 4, "RAMSA", 6);
  const std::string otherPath = folder + "/other.eqp";
  std::ofstream(otherPath, std::ios::binary).write(reinterpret_cast<const char*>(other.data()), other.size());
  EXPECT_EQ(dev().RecallFromFile(otherPath), 0);
  std::vector<uint8_t> cut = WriteSonyFile(dev().Image(), "cut");
  const std::string cutPath = folder + "/cut.eqp";
  std::ofstream(cutPath, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), 500);
  EXPECT_EQ(dev().RecallFromFile(cutPath), 0);
  ASSERT_EQ(rig.host.messages.size(), 2u);
  EXPECT_EQ(rig.host.messages[0], "\"" + otherPath + "\" is not a Sony file.");
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  EXPECT_EQ(dev().RecallFromFile(folder + "/missing.eqp"), 0);
  EXPECT_EQ(rig.host.messages.size(), 2u);
}

TEST(SonyConfiguration, PortDescriptionsParseOnlyWithAUnitOfTwoDigits) {
  CMyeq* device = new CMyeq;
  device->AddRef();
  const struct {
    const char* text;
    bool parses;
    int port, unit;
  } cases[] = {{"COM 3, ID 12", true, 3, 12}, {"COM 10, ID 1", false, 3, 12}, {"COM 1, ID 0", false, 3, 12},
               {"COM 1, ID 150", false, 3, 12}, {"COM 2, ID 99", true, 2, 99}, {"MIDI 1", false, 2, 99},
               {"COM 4, ID x", false, 2, 99}};
  for (const auto& c : cases) {
    EXPECT_EQ(device->ParsePortDescription(c.text), c.parses) << c.text;
    EXPECT_EQ(device->PortNumber(), c.port) << c.text;
    EXPECT_EQ(device->UnitId(), c.unit) << c.text;
  }
  char exact[12];  // "COM 2, ID 99" is twelve characters: no room for its end
  EXPECT_EQ(device->GetPortDescription(exact, sizeof exact), -1);
  char room[13];
  EXPECT_EQ(device->GetPortDescription(room, sizeof room), S_OK);
  EXPECT_STREQ(room, "COM 2, ID 99");
  char def[12];
  EXPECT_EQ(device->GetDefaultPortDescription(def, sizeof def), S_OK);
  EXPECT_STREQ(def, "COM 1, ID 1");
  device->Release();
}

}  // namespace
