// The RPE 228 device object against the simulated unit on a pseudo-terminal:
// the exchanges with their exact bytes, the filters and cuts, channels,
// memories, loss and return, and EQ program files.
#include <gtest/gtest.h>

#include <eqp_file_io.h>
#include <rpe_file.h>
#include <rpe_wire.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

#include "rpe_rig.h"

using namespace rpe;

namespace {

// What the line should have carried for one exchange: the wake-up, then the request.
std::vector<uint8_t> Exchange(uint8_t address, const std::vector<uint8_t>& request) {
  std::vector<uint8_t> line = WakeUp(address);
  const std::vector<uint8_t> frame = EncodeFrame(request);
  line.insert(line.end(), frame.begin(), frame.end());
  return line;
}

class RpeDevice : public ::testing::Test {
protected:
  RpeRig rig;
  CMyeq& device = *rig.device;
  kaunits::RaneUnit& unit = rig.unit;
};

TEST_F(RpeDevice, OpenReadsTheWorkingProgramAndThePollQueriesTheUnit) {
  SetSigned(unit.Working(0), 2, 6);
  unit.Working(0)[kLowCut] = 4;
  unit.Working(1)[0] = 1;
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(unit.Line(), Exchange(7, Request(kRead, 1, 0)));
  float value = 0;
  ASSERT_EQ(device.GetGain(&value, 2), S_OK);
  EXPECT_FLOAT_EQ(value, 3.0f);
  ASSERT_EQ(device.GetFreq(&value, 28), S_OK);
  EXPECT_FLOAT_EQ(value, 40.0f);
  ASSERT_EQ(device.GetBandwidth(&value, 28), S_OK);
  EXPECT_FLOAT_EQ(value, -1237.0f);
  ASSERT_EQ(device.GetFreq(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, 31.5f);
  EXPECT_EQ(device.GetFreq(&value, 30), -1);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device.GetFilters(&handles, &count);
  EXPECT_EQ(count, 28u);
  device.GetEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 28);
  device.GetUpperEdge(&handles, &count);
  EXPECT_EQ(count, 0u);
  EqFilterHandle next = 0;
  device.GetNextFilter(27, &next);
  EXPECT_EQ(next, 28);

  // The first poll, 250 ms after opening: the query (00 02 05 F9), then the program again.
  unit.ClearReceived();
  rig.Run(200);
  EXPECT_TRUE(unit.Received().empty());
  rig.Run(100);
  std::vector<uint8_t> expected = Exchange(7, {0x00, 0x02, 0x05});
  const std::vector<uint8_t> read = Exchange(7, Request(kRead, 1, 0));
  expected.insert(expected.end(), read.begin(), read.end());
  EXPECT_EQ(unit.Line(), expected);
  EXPECT_EQ(device.HardwareRevision(), 2);
  EXPECT_EQ(device.FirmwareRevision(), 13);
  // While the unit answers it is polled every 3 s.
  unit.ClearReceived();
  rig.Run(2900);
  EXPECT_EQ(rig.Requests(kQuery), 0);
  rig.Run(150);
  EXPECT_EQ(rig.Requests(kQuery), 1);
  EXPECT_EQ(device.ProcessExclusive(nullptr), -1);
}

TEST_F(RpeDevice, EveryEditWritesTheProgramWholeWithItsExactBytes) {
  ASSERT_TRUE(rig.OpenAndRead());
  unit.ClearReceived();
  // -2.5 dB is index -5, FB: sent twice, counted once.
  ASSERT_EQ(device.SetGain(4, -2.5f), S_OK);
  Image expected = DefaultImage();
  SetSigned(expected, 4, -5);
  EXPECT_EQ(unit.Line(), Exchange(7, Request(kWrite, 1, 0, expected)));
  EXPECT_EQ(unit.Working(0), expected);
  EXPECT_EQ(unit.BadChecksums(), 0);
  EXPECT_TRUE(device.Modified());

  struct Case {
    HRESULT (CMyeq::*set)(LONG, float);
    LONG handle;
    float value;
    int byte, index;
  };
  const Case cases[] = {
      {&CMyeq::SetFreq, 29, 7300.0f, kHighCut, 14}, {&CMyeq::SetFreq, 29, 7500.0f, kHighCut, 13},
      {&CMyeq::SetFreq, 28, 15.0f, kLowCut, 2},     {&CMyeq::SetFreq, 28, 5.0f, kLowCut, 1},
      {&CMyeq::SetGain, 9, 10.3f, 9, 20},           {&CMyeq::SetGain, 9, -10.25f, 9, -20},
      {&CMyeq::SetGain, 9, -2.25f, 9, -4}};
  for (const Case& c : cases) {
    ASSERT_EQ((device.*c.set)(c.handle, c.value), S_OK) << c.value;
    EXPECT_EQ(static_cast<int8_t>(unit.Working(0)[c.byte]), c.index) << c.value;
  }
  // Frequencies of bands, gains of cuts and bandwidths cannot be set; nothing goes out.
  unit.ClearReceived();
  EXPECT_EQ(device.SetFreq(3, 100.0f), -1);
  EXPECT_EQ(device.SetGain(28, 3.0f), -1);
  EXPECT_EQ(device.SetBandwidth(3, 1.0f), -1);
  EXPECT_EQ(device.StepBandwidth(3, 1), -1);
  EXPECT_EQ(device.AddFilter(1000.0f, 1.0f, 3.0f), -1);
  EXPECT_EQ(device.SendFilter(30), -1);
  EXPECT_EQ(device.FlattenFilter(-1), -1);
  EXPECT_TRUE(unit.Received().empty());

  // Steps: the high cut's index falls as its frequency rises, within 1..20.
  ASSERT_EQ(device.StepFreq(29, 1), S_OK);
  EXPECT_EQ(unit.Working(0)[kHighCut], 12);
  unit.Working(0)[kHighCut] = 1;
  device.RequestProgram();
  ASSERT_EQ(device.StepFreq(29, 1), S_OK);
  EXPECT_EQ(unit.Working(0)[kHighCut], 1);
  ASSERT_EQ(device.StepFreq(28, 0), S_OK);
  EXPECT_EQ(unit.Working(0)[kLowCut], 1);
  ASSERT_EQ(device.StepGain(9, 1), S_OK);
  EXPECT_EQ(static_cast<int8_t>(unit.Working(0)[9]), -3);

  // Flat: a band back to 0 dB; an edge stays; All Flat writes the default program.
  ASSERT_EQ(device.FlattenFilter(9), S_OK);
  EXPECT_EQ(unit.Working(0)[9], 0);
  EXPECT_EQ(device.FlattenFilter(29), S_OK);
  EXPECT_EQ(unit.Working(0)[kHighCut], 1);
  device.FlattenAll();
  EXPECT_EQ(unit.Working(0), DefaultImage());

  // Levels to the nearest dB, mute by its own request.
  EXPECT_EQ(device.SetLevel(CMyeq::kInput, -1234.0f), 1);
  EXPECT_EQ(static_cast<int8_t>(unit.Working(0)[kInputLevel]), -12);
  EXPECT_EQ(device.StepLevel(CMyeq::kOutput, true), 1);
  EXPECT_EQ(unit.Working(0)[kOutputLevel], 1);
  unit.ClearReceived();
  EXPECT_EQ(device.ToggleMute(), 1);
  EXPECT_EQ(unit.Line(), Exchange(7, {0x00, 0x03, 0x87, 0x01}));
  EXPECT_EQ(unit.Working(0)[kMute], 1);
  device.ToggleMute();
  EXPECT_EQ(unit.Received().back(), (std::vector<uint8_t>{0x00, 0x03, 0x88, 0x01}));
}

TEST_F(RpeDevice, ChannelsAreMinorDevicesReadAShortWhileAfterTheChange) {
  SetSigned(unit.Working(1), 0, 8);
  ASSERT_TRUE(rig.OpenAndRead(0));
  ASSERT_EQ(device.SetMinorDevice(1), S_OK);
  float gain = 1;
  device.GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 0.0f);  // the default program until the unit is read
  EXPECT_EQ(device.IsProgramPending(), S_OK);
  unit.ClearReceived();
  rig.Run(100);
  device.GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 4.0f);
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received().back(), Request(kRead, 2, 0));
  BYTE minor = 0;
  device.GetMinorDevice(&minor);
  EXPECT_EQ(minor, 1);
  EXPECT_EQ(device.SetMinorDevice(2), -1);
  EXPECT_EQ(device.SetMinorDevice(255), S_OK);
  device.GetMinorDevice(&minor);
  EXPECT_EQ(minor, 1);
  device.SetGain(0, 1.0f);
  EXPECT_EQ(SignedAt(unit.Working(1), 0), 2);
  EXPECT_EQ(SignedAt(unit.Working(0), 0), 0);
  char text[32];
  ASSERT_EQ(device.GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 3, Addr 7");
  EXPECT_EQ(device.GetPortDescription(text, 5), -1);
  ASSERT_EQ(device.GetDefaultPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1, Addr 1");
  EXPECT_EQ(device.Open("COM 3, Addr 7", 2, nullptr), -1);
}

TEST_F(RpeDevice, MemoriesAreRecalledAndStoredOnTheUnit) {
  ASSERT_TRUE(rig.OpenAndRead());
  SetSigned(unit.Memory(0, 3), 12, -9);
  unit.ClearReceived();
  ASSERT_EQ(device.RecallProgram(3), 1);
  EXPECT_EQ(unit.Received(), (std::vector<std::vector<uint8_t>>{Request(kRecall, 1, 3), Request(kRead, 1, 0)}));
  float gain = 0;
  device.GetGain(&gain, 12);
  EXPECT_FLOAT_EQ(gain, -4.5f);
  EXPECT_FALSE(device.Modified());

  device.SetGain(1, 6.0f);
  unit.ClearReceived();
  ASSERT_EQ(device.StoreProgram(16), 1);
  ASSERT_EQ(unit.Received().size(), 3u);
  EXPECT_EQ(unit.Received()[0], Request(kWrite, 1, 16, device.Image()));
  EXPECT_EQ(unit.Memory(0, 16), device.Image());
  unit.ClearReceived();
  EXPECT_EQ(device.RecallProgram(17), 0);
  EXPECT_EQ(device.StoreProgram(0), 0);
  EXPECT_TRUE(unit.Received().empty());
}

TEST_F(RpeDevice, ALostUnitIsFoundAgainByTheNextPollAndARefusalKeepsItDetected) {
  ASSERT_TRUE(rig.OpenAndRead());
  unit.SetSilent(true);
  float gain = 0;
  // Sent to the unit found, and lost on the way: the band shows the unit's gain again.
  EXPECT_EQ(device.SetGain(0, 2.0f), -1);
  device.GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 0.0f);
  EXPECT_EQ(device.IsDetected(), -1);
  EXPECT_EQ(device.IsProgramPending(), S_OK);
  // Not detected: nothing is sent, the edit stays.
  EXPECT_EQ(device.SetGain(0, 2.0f), -1);
  device.GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 2.0f);
  const int titles = rig.host.titleUpdates;
  rig.Run(3100);
  EXPECT_EQ(device.IsDetected(), -1);
  unit.SetSilent(false);
  rig.Run(3100);
  EXPECT_EQ(device.IsDetected(), S_OK);
  EXPECT_NE(device.IsProgramPending(), S_OK);
  EXPECT_GT(rig.host.titleUpdates, titles);
  EXPECT_EQ(device.Image(), unit.Working(0));  // read whole: the unit's program again

  unit.SetRefusing(true);
  EXPECT_EQ(device.SetGain(0, 2.0f), -1);
  EXPECT_EQ(device.IsDetected(), S_OK);
  device.GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 0.0f);
  unit.SetRefusing(false);

  // Local: nothing goes out, and edits are not taken for sent.
  device.SetLocal(1);
  unit.ClearReceived();
  EXPECT_EQ(device.SetGain(0, 3.0f), -1);
  EXPECT_TRUE(unit.Received().empty());
  device.SetLocal(0);
  device.CancelRequests();
  unit.ClearReceived();
  rig.Run(4000);
  EXPECT_TRUE(unit.Received().empty());
  EXPECT_EQ(device.RequestId(), S_OK);
  rig.Run(300);
  EXPECT_EQ(rig.Requests(kQuery), 1);
}

// A unit that keeps sending its answer to an earlier query and never wakes:
// the bytes waiting before the exchange are dropped, the later ones are read
// as the wake-up reply, and the exchange fails within its waits while the
// line is still busy.
TEST_F(RpeDevice, AnswersToEarlierRequestsCannotHoldAnExchange) {
  ASSERT_TRUE(rig.OpenAndRead());
  unit.SetSilent(true);
  rig.serial.RepeatReply({2, 13, 0, 0}, 30000);
  const DWORD start = GetTickCount();
  device.SendIdRequest();
  const DWORD spent = GetTickCount() - start;
  EXPECT_TRUE(rig.serial.Repeating()) << "the exchange ended only when the line fell quiet";
  rig.serial.StopRepeating();
  EXPECT_LE(spent, 2u * CRpeComm::kWaitMs);
  EXPECT_EQ(device.IsDetected(), -1);
  EXPECT_EQ(device.IsProgramPending(), S_OK);
}

class RpeFiles : public RpeDevice {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/rpe_files_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    for (const char* name : {"/hall.eqp", "/short.eqp", "/wild.eqp", "/other.eqp"}) std::remove((folder + name).c_str());
    rmdir(folder.c_str());
  }
  std::string folder;
};

TEST_F(RpeFiles, ProgramsAreStoredByteExactAndLoadIntoEitherChannel) {
  SetSigned(unit.Working(0), 5, -20);
  unit.Working(0)[kHighCut] = 3;
  unit.Working(0)[kBypass] = 1;
  ASSERT_TRUE(rig.OpenAndRead(0));
  const std::string path = folder + "/hall.eqp";
  ASSERT_EQ(device.StoreToFile(path, "Hall", 0), 1);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(path, 1000, &bytes));
  EXPECT_EQ(bytes, EncodeProgramFile(unit.Working(0), "Hall"));
  char name[32];
  WORD modified = 1;
  device.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 0);

  // Into channel 2: the same program is written there.
  device.SetMinorDevice(1);
  rig.Run(100);
  unit.ClearReceived();
  ASSERT_EQ(device.RecallFromFile(path, 0), 1);
  EXPECT_EQ(unit.Received(), std::vector<std::vector<uint8_t>>{Request(kWrite, 2, 0, unit.Working(0))});
  EXPECT_EQ(unit.Working(1), unit.Working(0));
  EXPECT_EQ(rig.host.messages, std::vector<std::string>{});
}

// With no unit found the program is the user's: every edit stays in it and nothing reaches the line,
// also after polls; a memory of the unit is refused aloud; a program file fills it and is named. The
// unit found at last is read whole.
TEST_F(RpeFiles, WithNoUnitFoundTheProgramIsTheUsers) {
  SetSigned(unit.Working(0), 4, 6);
  unit.SetSilent(true);
  EXPECT_FALSE(rig.OpenAndRead());
  struct Edit {
    const char* what;
    std::function<void()> make;
    std::function<bool()> kept;
  };
  float value = 0;
  const Edit edits[] = {
      {"low cut", [&] { EXPECT_EQ(device.SetFreq(kLowCutHandle, 15.0f), -1); },
       [&] { return device.GetFreq(&value, kLowCutHandle) == S_OK && value == 20.0f; }},
      {"band gain", [&] { EXPECT_EQ(device.SetGain(3, 4.0f), -1); },
       [&] { return device.GetGain(&value, 3) == S_OK && value == 4.0f; }},
      {"band step", [&] { EXPECT_EQ(device.StepGain(5, 1), -1); },
       [&] { return device.GetGain(&value, 5) == S_OK && value == 0.5f; }},
      {"input level", [&] { device.SetLevel(CMyeq::kInput, 6.0f); }, [&] { return device.GetLevel(CMyeq::kInput) == 6; }},
      {"mute", [&] { device.ToggleMute(); }, [&] { return device.Image()[kMute] == 1; }},
  };
  for (const Edit& edit : edits) edit.make();
  rig.Run(7000);
  for (const Edit& edit : edits) EXPECT_TRUE(edit.kept()) << edit.what;
  EXPECT_TRUE(unit.Received().empty());

  EXPECT_EQ(device.RecallOnUnit(3), 0);
  EXPECT_EQ(device.StoreOnUnit(3), 0);
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Program 3 could not be recalled: the Rane RPE does not answer.",
                                                         "Program 3 could not be stored: the Rane RPE does not answer."}));

  Image hall = DefaultImage();
  SetSigned(hall, 10, -8);
  const std::string path = folder + "/hall.eqp";
  ASSERT_TRUE(plugin::WriteEqpFile(path, EncodeProgramFile(hall, "Hall")));
  ASSERT_EQ(device.RecallFromFile(path, 0), 1);
  EXPECT_EQ(device.Image(), hall);
  char name[32];
  WORD modified = 1;
  device.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 0);

  unit.SetSilent(false);
  rig.Run(3500);
  EXPECT_EQ(device.IsDetected(), S_OK);
  EXPECT_EQ(device.Image(), unit.Working(0));
  device.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 1);  // the unit holds another program than the file's
}

// A program file for the unit found that stops answering on the way: refused aloud, the program is
// the unit's again and the file is not named.
TEST_F(RpeFiles, AProgramFileTheUnitDoesNotTakeIsRefusedAloud) {
  SetSigned(unit.Working(0), 4, 6);
  ASSERT_TRUE(rig.OpenAndRead());
  const std::string path = folder + "/hall.eqp";
  ASSERT_TRUE(plugin::WriteEqpFile(path, EncodeProgramFile(DefaultImage(), "Hall")));
  unit.SetSilent(true);
  EXPECT_EQ(device.RecallFromFile(path, 0), 0);
  EXPECT_EQ(rig.host.messages, std::vector<std::string>{"The program could not be sent: the Rane RPE does not answer."});
  EXPECT_EQ(device.Image(), unit.Working(0));
  char name[32];
  WORD modified = 1;
  device.GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  EXPECT_EQ(modified, 0);
}

TEST_F(RpeFiles, ShortOutOfRangeAndForeignFilesAreRefusedAndNothingIsSent) {
  ASSERT_TRUE(rig.OpenAndRead());
  std::vector<uint8_t> good = EncodeProgramFile(DefaultImage(), "x");
  std::vector<uint8_t> wild = good;
  wild[104 + 7] = 0x30;  // +24 dB
  std::vector<uint8_t> other = good;
  other[4] = 'X';
  ASSERT_TRUE(plugin::WriteEqpFile(folder + "/short.eqp", std::vector<uint8_t>(good.begin(), good.end() - 1)));
  ASSERT_TRUE(plugin::WriteEqpFile(folder + "/wild.eqp", wild));
  ASSERT_TRUE(plugin::WriteEqpFile(folder + "/other.eqp", other));
  unit.ClearReceived();
  for (const char* name : {"/short.eqp", "/wild.eqp", "/other.eqp", "/missing.eqp"})
    EXPECT_EQ(device.RecallFromFile(folder + name, 0), 0) << name;
  ASSERT_EQ(rig.host.messages.size(), 4u);
  EXPECT_EQ(rig.host.messages[0], "\"" + folder + "/short.eqp\" is not a Rane RPE file.");
  EXPECT_EQ(rig.host.messages[1], "\"" + folder + "/wild.eqp\" is not a Rane RPE file.");
  EXPECT_TRUE(unit.Received().empty());
  EXPECT_EQ(device.Image(), DefaultImage());
}

}  // namespace
