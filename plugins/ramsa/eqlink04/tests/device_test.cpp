// The device object against the simulated unit: reading the program, edits
// on their way to the unit, the queue's order, time-outs and device loss,
// memories and EQ program files.
#include <gtest/gtest.h>

#include <katesting/run_until.h>
#include <win32/kernel.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ramsa_rig.h"

using namespace ramsa;

namespace {

std::vector<EqFilterHandle> Handles(CMyeq* device, bool edges) {
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  edges ? device->GetEdges(&handles, &count) : device->GetFilters(&handles, &count);
  return std::vector<EqFilterHandle>(handles, handles + count);
}

// The address and data of an 'R' block as the unit received it.
std::string Write(size_t offset, unsigned data) {
  char text[16];
  std::snprintf(text, sizeof text, "R000%03X%06X", static_cast<unsigned>(offset + 1), data);
  return text;
}

bool Got(RamsaRig& rig, const std::string& block, size_t compare = std::string::npos) {
  for (const std::string& b : rig.unit.Received())
    if (b.compare(0, compare, block) == 0) return true;
  return false;
}

// A file in a folder of this process's own: the suite's copies (each test alone and the whole suite shuffled) may run at once.
std::string TempPath(const char* name) {
  static const std::string folder = [] {
    const std::string f = std::string(::testing::TempDir()) + "ramsa-" + std::to_string(getpid());
    mkdir(f.c_str(), 0700);
    return f;
  }();
  return folder + "/" + name;
}

}  // namespace

TEST(RamsaDevice, PortDescriptionsParseOnlyWhole) {
  CMyeq* device = new CMyeq;
  device->AddRef();
  struct Case {
    const char* text;
    bool ok;
    int port, speed, unit;
  } cases[] = {
      {"COM 2, SPEED 19200, ID 3", true, 2, 19200, 3},
      {"COM 12, SPEED 19200, ID 3", false, 2, 19200, 3},
      {"COM 4, SPEED 9600, ID 3", false, 2, 19200, 3},
      {"COM 4, SPEED 09600, ID x", false, 2, 19200, 3},
      {"COM 1, SPEED 09600, ID 1", true, 1, 9600, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device->ParsePortDescription(c.text), c.ok) << c.text;
    EXPECT_EQ(device->PortNumber(), c.port);
    EXPECT_EQ(device->Speed(), c.speed);
    EXPECT_EQ(device->UnitId(), c.unit);
  }
  char text[32];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1, SPEED 09600, ID 1");
  EXPECT_EQ(device->GetPortDescription(text, 10), -1);
  device->Release();
}

TEST(RamsaDevice, ReadsTheProgramAndSendsEditsToTheUnit) {
  RamsaRig rig;
  RamsaImage& p = rig.unit.Program();
  p[kConfiguration] = 0;
  p[OutputAt(0) + kHighPass] = 51;                   // 80 Hz
  p[OutputBandAt(0, 0) + kBandFreq] = 163;           // 2000 Hz
  p[OutputBandAt(0, 1) + kBandFreq] = 99;            // 315 Hz
  p[OutputBandAt(0, 1) + kBandGain] = 40;
  ASSERT_TRUE(rig.OpenAndRead());
  CMyeq* d = rig.device;
  EXPECT_EQ(d->IsDetected(), S_OK);
  EXPECT_TRUE(d->Image() == p);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0], "X");
  EXPECT_EQ(rig.host.titleUpdates, 1);
  DWORD mode = 0;
  d->GetMode(&mode);
  EXPECT_EQ(mode, 2u + 4u);

  EXPECT_EQ(Handles(d, false), (std::vector<EqFilterHandle>{1, 0}));
  EXPECT_EQ(Handles(d, true), (std::vector<EqFilterHandle>{kHighPassHandle}));
  float value = 0;
  ASSERT_EQ(d->GetGain(&value, 1), S_OK);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(d->GetBandwidth(&value, kHighPassHandle), -1);
  DWORD type = 0;
  ASSERT_EQ(d->GetFilterType(&type, kHighPassHandle), S_OK);
  EXPECT_EQ(type, 0x110002u);  // "12 Butterworth"
  EqFilterHandle* upper = nullptr;
  DWORD count = 9;
  d->GetUpperEdge(&upper, &count);
  EXPECT_EQ(count, 0u);  // the low-pass is off

  rig.unit.ClearReceived();
  ASSERT_EQ(d->SetGain(1, -6.0f), S_OK);
  ASSERT_EQ(d->SetGain(1, -6.0f), S_OK);  // the same byte queued again while the first waits
  ASSERT_EQ(d->SetFreq(kHighPassHandle, 100.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[OutputBandAt(0, 1) + kBandGain], 18);
  EXPECT_EQ(rig.unit.Program()[OutputAt(0) + kHighPass], 59);
  const std::vector<std::string> expected = {Write(OutputBandAt(0, 1) + kBandGain, 18),
                                             Write(OutputAt(0) + kHighPass, 59)};
  EXPECT_EQ(rig.Writes(), expected);
  char name[32];
  WORD modified = 0;
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 1);

  // The line goes quiet: five seconds on, the program is read again.
  rig.unit.ClearReceived();
  rig.Run(5200);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0], "X");
}

TEST(RamsaDevice, ChannelsFiltersAndFlattening) {
  RamsaRig rig;
  RamsaImage& p = rig.unit.Program();
  p[kConfiguration] = 3;
  p[OutputBandAt(3, 0) + kBandType] = 5;  // output 4's first band is a high-pass at its off end
  p[OutputBandAt(3, 0) + kBandFreq] = 2;
  ASSERT_TRUE(rig.OpenAndRead("COM 3, SPEED 38400, ID 1", 5));
  CMyeq* d = rig.device;
  EXPECT_EQ(Handles(d, false), (std::vector<EqFilterHandle>{1, 2, 3}));
  EXPECT_TRUE(Handles(d, true).empty());

  EXPECT_EQ(d->SetMinorDevice(6), -1);
  EXPECT_EQ(d->SetMinorDevice(255), S_OK);
  EXPECT_NE(d->IsProgramPending(), S_OK);  // 255 keeps everything
  ASSERT_EQ(d->SetMinorDevice(1), S_OK);
  EXPECT_EQ(d->IsProgramPending(), S_OK);  // read again
  ASSERT_TRUE(rig.Settle());
  EXPECT_NE(d->IsProgramPending(), S_OK);
  EXPECT_EQ(Handles(d, false).size(), 27u);  // graphic input
  EXPECT_EQ(d->GetFilterType(reinterpret_cast<DWORD*>(&p), kLowPassHandle), -1);

  // Parametric input: flattening spreads the bands over 40 Hz, 80 Hz, ...
  p[kInputMode] = 1;
  for (int j = 0; j < kParametricBands; ++j) p[ParametricBandAt(1, j) + kBandGain] = 50;
  ASSERT_EQ(d->RequestProgram(), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(Handles(d, false).size(), 10u);
  ASSERT_EQ(d->FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  for (int j = 0; j < 9; ++j) {
    float hz = 0, db = 1;
    ASSERT_EQ(d->GetFreq(&hz, j), S_OK);
    ASSERT_EQ(d->GetGain(&db, j), S_OK);
    EXPECT_NEAR(hz, 40.0f * static_cast<float>(1 << j), 40.0f * (1 << j) * 0.03f) << j;
    EXPECT_FLOAT_EQ(db, 0);
    EXPECT_EQ(rig.unit.Program()[ParametricBandAt(1, j) + kBandGain], 30);
  }
}

TEST(RamsaDevice, QueueKeepsTheCommandInFlightFirstAndCollapsesDuplicates) {
  RamsaRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  CMyeq* d = rig.device;
  d->QueueCommand(kWriteBytes, 100, 1);  // goes out: selection sent, waiting
  ASSERT_NE(d->SenderState(), CMyeq::kIdle);
  d->QueueCommand(kWriteBytes, 60, 1);
  d->QueueCommand(kWriteImage);
  d->QueueCommand(kWriteBytes, 60, 1);  // already waiting
  d->QueueCommand(kWriteBytes, 100, 1);  // equal to the one in flight: queued again
  std::vector<std::pair<char, int>> order;
  for (const RamsaCommand& c : d->Queue()) order.emplace_back(c.command, c.index);
  EXPECT_EQ(order, (std::vector<std::pair<char, int>>{{'R', 100}, {'P', 0}, {'R', 60}, {'R', 100}}));
  ASSERT_TRUE(rig.Settle());
  const std::vector<std::string> writes = rig.Writes();
  ASSERT_EQ(writes.size(), 4u) << ::testing::PrintToString(writes);
  EXPECT_EQ(writes[0], Write(100, rig.device->Image()[100]));
  EXPECT_EQ(writes[1][0], 'P');
  EXPECT_EQ(writes[2], Write(60, rig.device->Image()[60]));
}

TEST(RamsaDevice, SystemBytesGoOutAtMostOncePerSecond) {
  RamsaRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  CMyeq* d = rig.device;
  const int before = rig.unit.Selections();
  d->EditImage()[kMonoMix] = 1;
  d->QueueCommand(kWriteBytes, kMonoMix, 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Selections(), before + 1);
  rig.Run(400);
  d->EditImage()[kInputMode] = 1;
  d->QueueCommand(kWriteBytes, kInputMode, 1);
  rig.Run(1000);
  EXPECT_EQ(rig.unit.Selections(), before + 1);  // held: nothing sent
  EXPECT_EQ(d->Queue().size(), 1u);
  d->QueueCommand(kWriteBytes, 200, 1);  // the next command lets it go
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Program()[kInputMode], 1);
  EXPECT_EQ(rig.unit.Program()[kMonoMix], 1);
}

TEST(RamsaDevice, LostAfterFiveTimeOutsAndFoundAgain) {
  RamsaRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  CMyeq* d = rig.device;
  rig.unit.SetSilent(true);
  ASSERT_EQ(d->SetGain(0, 3.0f), S_OK);
  rig.Run(4900);
  EXPECT_EQ(d->IsDetected(), S_OK);  // four time-outs
  rig.Run(200);
  EXPECT_EQ(d->IsDetected(), -1);
  EXPECT_EQ(d->IsProgramPending(), S_OK);
  EXPECT_EQ(rig.unit.Program()[OutputBandAt(0, 0) + kBandGain], 30);
  rig.unit.SetSilent(false);
  rig.Run(12000);
  EXPECT_EQ(d->IsDetected(), S_OK);
  EXPECT_NE(d->IsProgramPending(), S_OK);
}

// With no unit found the image is the user's: an edit stays in it and nothing but reads go out,
// also ticks later; a program file recalled fills it and names the program; a memory on the unit is
// refused aloud. The unit found then is read whole.
TEST(RamsaDevice, WithNoUnitFoundTheImageIsTheUsersUntilTheUnitIsRead) {
  RamsaRig rig;
  rig.unit.Program()[OutputBandAt(0, 0) + kBandGain] = 40;
  rig.unit.SetSilent(true);
  CMyeq* d = rig.device;
  ASSERT_EQ(d->Open("COM 3, SPEED 38400, ID 1", 2, nullptr), S_OK);
  rig.Run(6000);
  ASSERT_EQ(d->IsDetected(), -1);
  const std::string path = TempPath("ramsa-home.eqp");
  ASSERT_EQ(d->SetGain(0, 6.0f), S_OK);
  ASSERT_EQ(d->StoreToFile(path, ""), 1);
  ASSERT_EQ(d->SetGain(0, -6.0f), S_OK);
  rig.Run(12000);
  float gain = 0;
  ASSERT_EQ(d->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, -6.0f);
  char name[32];
  WORD modified = 0;
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);
  for (const std::string& block : rig.unit.Received()) EXPECT_EQ(block, "X");

  ASSERT_EQ(d->RecallFromFile(path), 1);
  ASSERT_EQ(d->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, 6.0f);
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "ramsa-home");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(d->RecallMemory(5), 0);
  EXPECT_EQ(d->StoreMemory(5), 0);
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Memory 5 could not be recalled: the RAMSA does not answer.",
                                                         "Memory 5 could not be stored: the RAMSA does not answer."}));
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "ramsa-home");
  rig.Run(6000);
  for (const std::string& block : rig.unit.Received()) EXPECT_EQ(block, "X");

  rig.unit.SetSilent(false);
  ASSERT_TRUE(katesting::RunRigUntil(rig, [&] { return d->IsDetected() == S_OK && d->IsProgramPending() != S_OK; }));
  EXPECT_TRUE(d->Image() == rig.unit.Program());
  ASSERT_EQ(d->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, 5.0f);
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "ramsa-home");
  EXPECT_EQ(modified, 1);  // the unit holds other values than the file named
  std::remove(path.c_str());
}

TEST(RamsaDevice, BadRepliesAreNotTaken) {
  RamsaRig rig;
  RamsaImage& p = rig.unit.Program();
  p[OutputBandAt(0, 0) + kBandGain] = 44;
  // A wrong check: no ACK, the read runs again after the time-out.
  rig.unit.CorruptNextReply();
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_GE(rig.unit.Selections(), 2);
  EXPECT_TRUE(rig.device->Image() == p);

  // One digit too many: the image is not taken and the read stays queued.
  rig.unit.SetExtraNibbles(1);
  p[OutputBandAt(0, 0) + kBandGain] = 10;
  rig.device->RequestProgram();
  rig.Run(3000);
  EXPECT_EQ(rig.device->Image()[OutputBandAt(0, 0) + kBandGain], 44);
  ASSERT_FALSE(rig.device->Queue().empty());
  EXPECT_EQ(rig.device->Queue().front().command, kReadImage);
  rig.unit.SetExtraNibbles(0);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Image()[OutputBandAt(0, 0) + kBandGain], 10);
}

TEST(RamsaDevice, MemoriesAndProgramFiles) {
  RamsaRig rig;
  rig.unit.Memory(5)[OutputAt(1) + kOutputLevel] = 100;
  ASSERT_TRUE(rig.OpenAndRead());
  CMyeq* d = rig.device;
  EXPECT_EQ(d->RecallMemory(17), 0);
  ASSERT_EQ(d->RecallMemory(5), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(Got(rig, "004"));
  EXPECT_EQ(rig.unit.Program()[OutputAt(1) + kOutputLevel], 100);
  char name[32];
  WORD modified = 1;
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Program 5");
  EXPECT_EQ(modified, 0);
  ASSERT_EQ(d->StoreMemory(16), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(Got(rig, "80F"));

  // A file stored with an empty comment keeps its title; loading it writes the whole image.
  const std::string path = TempPath("ramsa-front.eqp");
  d->EditImage()[OutputAt(2) + kPhase] = 1;
  ASSERT_EQ(d->StoreToFile(path, ""), 1);
  EXPECT_EQ(d->LastFolder() + "/ramsa-front.eqp", path);
  d->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "ramsa-front");
  d->EditImage()[OutputAt(2) + kPhase] = 0;
  ASSERT_EQ(d->RecallFromFile(path), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(Got(rig, "P", 1));
  EXPECT_EQ(rig.unit.Program()[OutputAt(2) + kPhase], 1);
  EXPECT_TRUE(rig.unit.Program() == d->Image());

  // Another device's file and a cut file are refused with a message.
  {
    std::vector<char> bytes(534, 0);
    std::memcpy(bytes.data(), "TEQPdbx", 7);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(d->RecallFromFile(path), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + path + "\" is not a RAMSA file.");
  {
    std::vector<uint8_t> whole;
    ASSERT_EQ(d->StoreToFile(path, "x"), 1);
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes(534);
    in.read(bytes.data(), 534);
    std::ofstream(path, std::ios::binary).write(bytes.data(), 500);
  }
  EXPECT_EQ(d->RecallFromFile(path), 0);
  EXPECT_EQ(rig.host.messages.size(), 2u);
  std::remove(path.c_str());
  rmdir(path.substr(0, path.rfind('/')).c_str());
}
