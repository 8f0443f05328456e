// The TC 1128 device object against the simulated unit: reading, edits,
// replies it refuses, loss and return, programs on the unit and program files.
#include <cstring>
#include <fstream>

#include "tc_rig.h"
#include "tc_file.h"

namespace {

using namespace tc;
using TcDevice = TcRig;

TEST_F(TcDevice, ReadsTheUnitAtOpenAndWritesTheWholeProgramOnEveryEdit) {
  unit.Program()[4] = 31;  // band 5 (80 Hz) at +6 dB
  unit.Program()[kGain] = 20;
  OpenAndRead();
  ASSERT_GE(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0], Request(0, kIdRequest));
  EXPECT_EQ(unit.Received()[1], Request(0, kProgramRequest));
  EXPECT_EQ(device->IsDetected(), S_OK);
  float value = 0;
  ASSERT_EQ(device->GetGain(&value, 4), S_OK);
  EXPECT_FLOAT_EQ(value, 6.0f);
  ASSERT_EQ(device->GetFreq(&value, 4), S_OK);
  EXPECT_FLOAT_EQ(value, 80.0f);
  EXPECT_EQ(device->GetFreq(&value, 28), -1);
  EXPECT_FLOAT_EQ(device->GetOutputGain(), -5.0f);
  EXPECT_EQ(device->SetFreq(4, 100.0f), -1);
  char name[32];
  WORD modified = 9;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");
  EXPECT_EQ(modified, 0);

  unit.ClearReceived();
  ASSERT_EQ(device->SetGain(4, -20.0f), S_OK);  // below the range: the lowest step
  EXPECT_EQ(unit.Program()[4], kLowestGain);
  ASSERT_EQ(device->StepGain(4, 1), S_OK);
  EXPECT_EQ(unit.Program()[4], kLowestGain + 1);
  ASSERT_EQ(device->FlattenFilter(4), S_OK);
  EXPECT_EQ(unit.Program()[4], kZeroGain);
  EXPECT_EQ(ProgramWrites(), 3);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);  // band 5 was read at +6 dB

  // While local nothing is written; the model keeps the value.
  device->SetLocal(1);
  unit.ClearReceived();
  EXPECT_EQ(device->SendFilter(3), -1);
  EXPECT_EQ(device->SetGain(3, 3.0f), S_OK);
  EXPECT_EQ(ProgramWrites(), 0);
  device->SetLocal(0);
  EXPECT_EQ(device->SendFilter(28), -1);
}

TEST_F(TcDevice, RepliesForOthersTooShortOrUnaskedAreNotTaken) {
  OpenAndRead("MIDI 1");
  Image other;
  other.SetDefaults();
  other[0] = 37;
  device->RequestProgram();
  Take(ProgramWrite(1, other));  // device 2 while this is device 1
  std::vector<uint8_t> shorter = ProgramWrite(0, other);
  shorter.resize(36);
  Take(shorter);
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 0.0f);
  EXPECT_TRUE(device->RequestPending());
  Take(ProgramWrite(0, other));
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 12.0f);
  EXPECT_FALSE(device->RequestPending());
  other[0] = 13;
  Take(ProgramWrite(0, other));  // nothing asked for it
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 12.0f);
}

TEST_F(TcDevice, LostAfterThreeSilentPollsAndFoundAgain) {
  OpenAndRead();
  unit.SetSilent(true);
  const int before = host.titleUpdates;
  ASSERT_EQ(device->SetGain(3, 4.0f), S_OK);  // sent, never read back
  // The read at open ended a moment before the 200 ms OpenAndRead ran: three polls and their time-outs from there.
  Run(3 * (CMyeq::kPollMs + CMyeq::kResponseMs) - 700);
  EXPECT_EQ(device->IsDetected(), S_OK);  // two misses so far
  Run(1000);
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), S_OK);
  EXPECT_GT(host.titleUpdates, before);
  float gain = 0;
  device->GetGain(&gain, 3);
  EXPECT_FLOAT_EQ(gain, 0.0f);  // what the unit did not read back went with it
  unit.SetSilent(false);
  Run(CMyeq::kPollMs + 200);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_EQ(device->IsProgramPending(), -1);
}

TEST_F(TcDevice, RangeChangeKeepsIndexesAndFollowsTheWriteWithItsMessage) {
  unit.Program()[2] = 29;
  OpenAndRead();
  unit.ClearReceived();
  device->SetRange(kRange6);
  ASSERT_EQ(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0][3], kProgram);
  EXPECT_EQ(unit.Received()[1], RangeFollowUp(0));
  float gain = 0;
  device->GetGain(&gain, 2);
  EXPECT_FLOAT_EQ(gain, 2.0f);  // was 4 dB
  ASSERT_EQ(device->SetGain(2, 0.25f), S_OK);  // halfway resolves up
  EXPECT_EQ(unit.Program()[2], 26);
}

TEST_F(TcDevice, ProgramsOnTheUnitAreRecalledReadAndStored) {
  unit.Stored(5)[7] = 33;
  OpenAndRead();
  EXPECT_EQ(device->RecallProgram(0), 0);
  EXPECT_EQ(device->RecallProgram(100), 0);
  ASSERT_EQ(device->RecallProgram(5), 1);
  Run(CMyeq::kAfterRecallMs + 200);  // the recalled program is read soon after
  EXPECT_EQ(device->Image()[7], 33);
  char name[32];
  WORD modified = 9;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "EQ Program 5");
  EXPECT_EQ(modified, 0);
  device->StepGain(7, 1);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);
  ASSERT_EQ(device->StoreProgramOnDevice(12), 1);
  EXPECT_EQ(unit.Stored(12)[7], 34);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "EQ Program 12");
  EXPECT_EQ(modified, 0);
}

TEST_F(TcDevice, ProgramFilesRoundTripAndForeignOnesAreRefused) {
  OpenAndRead();
  device->SetGain(0, 5.0f);
  const std::string path = (folder / "hall.eqp").string();
  ASSERT_EQ(device->StoreToFile(path, ""), 1);  // an empty comment becomes the file's title
  char name[32];
  WORD modified = 9;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "hall");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(device->LastFolder(), folder.string());
  device->FlattenAll();
  Run(CMyeq::kPollMs + 200);
  EXPECT_EQ(unit.Program()[0], kZeroGain);
  ASSERT_EQ(device->RecallFromFile(path), 1);
  EXPECT_EQ(unit.Program()[0], 30);

  // A file of another device (the tag compared exactly), or cut short, is refused with a message.
  std::vector<uint8_t> bytes = EncodeProgramFile(device->Image(), "x");
  bytes[4] = 't', bytes[5] = 'c';
  const std::string foreign = (folder / "foreign.eqp").string();
  std::ofstream(foreign, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 140);
  const std::string cut = (folder / "cut.eqp").string();
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 120);
  EXPECT_EQ(device->RecallFromFile(foreign), 0);
  EXPECT_EQ(device->RecallFromFile(cut), 0);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0], "\"" + foreign + "\" is not a TC1128 file.");
  EXPECT_EQ(unit.Program()[0], 30);
}

// With no unit found the program is the user's: band edits stay in it and are not sent, also after
// polls; a program of the unit is refused aloud and named nowhere; a program file fills it and is
// named. The unit found at last is read whole.
TEST_F(TcDevice, WithNoUnitFoundTheProgramIsTheUsers) {
  unit.Program()[3] = 30;
  unit.SetSilent(true);
  ASSERT_EQ(device->Open("MIDI 1", 255, nullptr), S_OK);
  EXPECT_EQ(device->SetGain(3, 4.0f), S_OK);
  EXPECT_EQ(device->StepGain(5, 1), S_OK);
  EXPECT_EQ(device->SendFilter(3), -1);
  Run(3 * (CMyeq::kPollMs + CMyeq::kResponseMs) + 500);
  float gain = 0;
  device->GetGain(&gain, 3);
  EXPECT_FLOAT_EQ(gain, 4.0f);
  device->GetGain(&gain, 5);
  EXPECT_FLOAT_EQ(gain, 1.0f);
  EXPECT_EQ(ProgramWrites(), 0);

  EXPECT_EQ(device->RecallProgram(3), 0);
  EXPECT_EQ(device->StoreProgramOnDevice(4), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Program 3 could not be recalled: the TC1128 does not answer.",
                                                     "Program 4 could not be stored: the TC1128 does not answer."}));
  EXPECT_EQ(unit.Count(kCommand), 0);
  char name[32];
  WORD modified = 9;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "<No Program>");

  tc::Image hall = device->Image();
  hall[7] = 33;
  const std::string path = (folder / "hall.eqp").string();
  const std::vector<uint8_t> bytes = EncodeProgramFile(hall, "Hall");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  ASSERT_EQ(device->RecallFromFile(path), 1);
  EXPECT_EQ(device->Image()[7], 33);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 0);

  unit.SetSilent(false);
  Run(CMyeq::kPollMs + CMyeq::kResponseMs + 200);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_EQ(device->Image()[3], 30);
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Hall");
  EXPECT_EQ(modified, 1);  // the unit holds another program than the file's
}

TEST_F(TcDevice, PortTextsAndIdentity) {
  ASSERT_EQ(device->Open("MIDI 10", 255, nullptr), S_OK);
  char text[16];
  ASSERT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "MIDI 10");
  EXPECT_EQ(device->GetPortDescription(text, 6), -1);
  char exact[8];
  std::memset(exact, '#', sizeof exact);
  EXPECT_EQ(device->GetPortDescription(exact, 7), S_OK);  // as long as the text: copied without a terminator
  EXPECT_EQ(std::string(exact, sizeof exact), "MIDI 10#");
  EXPECT_EQ(device->Connect("MIDI 0"), -1);
  EXPECT_EQ(device->Connect("COM 2"), -1);
  EXPECT_EQ(device->Connect("MIDI 100"), -1);
  EXPECT_EQ(device->MidiDevice(), 9);
  EXPECT_EQ(device->Connect("MIDI 99"), S_OK);
  EXPECT_EQ(device->MidiDevice(), 98);
  IEqDevice2* second = nullptr;
  EXPECT_EQ(device->QueryInterface(IID_IEqDevice2, reinterpret_cast<void**>(&second)), E_NOINTERFACE);
  BYTE minor = 0;
  device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 255);
  EXPECT_EQ(device->SetMinorDevice(0), -1);
  EXPECT_EQ(device->OpenSystemControl(), -1);
  EqFilterHandle next = 0;
  device->GetNextFilter(27, &next);
  EXPECT_EQ(next, 0);
  device->GetPrevFilter(-1, &next);
  EXPECT_EQ(next, 27);
  device->Close();
  EXPECT_EQ(device->IsActive(), -1);
}

}  // namespace
