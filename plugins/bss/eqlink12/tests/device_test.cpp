// The DMS 1 device object against a simulated unit: identification, program
// read, filters and edges, edits as exact parameter messages, memories, loss
// of the unit, the serial line and EQ program files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "device_rig.h"
#include "value_tables.h"

namespace {

using namespace dms;
using Parameter = DeviceRig::Parameter;

// Three filters at frequency indexes 120, 80 and 160, deliberately out of order so that tests can
// tell handle order from frequency order.
kaunits::BssProgram HouseProgram() {
  kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(0, {120, 80, 160}, "HOUSE");
  // 64 is the first output's record; a lower edge is off at index 0, so 20 switches it on.
  program.image[64 + kOutLowerFreq] = 20;  // output 1: high-pass on
  program.image[64 + kOutLowerShape] = 4;
  return program;
}

// Each test gets a fresh rig whose unit already holds the house program. The device is not opened
// yet, so a test can still change the unit, its memories or its port before the first request goes
// out.
class Device : public ::testing::Test {
protected:
  void SetUp() override { rig.unit.EditBuffer() = HouseProgram(); }
  DeviceRig rig;
  CMyeq& dev() { return *rig.device; }
};

TEST_F(Device, IdentifiesReadsTheProgramAndReportsFiltersAndEdges) {
  // S_OK from IsProgramPending means the program is still awaited, so before Open the device
  // reports a pending program and no unit.
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  EXPECT_EQ(dev().IsDetected(), -1);
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(dev().IsDetected(), S_OK);
  ASSERT_GE(rig.unit.Received().size(), 2u);
  EXPECT_EQ(rig.unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x01, 0xF7}));

  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  ASSERT_EQ(dev().GetFilters(&handles, &count), S_OK);
  ASSERT_EQ(count, 3u);
  // Handles are positions in the image, but the list runs by frequency: index 80 (handle 1), 120
  // (handle 0), 160 (handle 2).
  EXPECT_EQ((std::vector<EqFilterHandle>(handles, handles + count)), (std::vector<EqFilterHandle>{1, 0, 2}));
  ASSERT_EQ(dev().GetEdges(&handles, &count), S_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 40);
  float value = 0;
  EXPECT_EQ(dev().GetFreq(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, 1000.0f);
  EXPECT_EQ(dev().GetBandwidth(&value, 40), S_OK);
  EXPECT_FLOAT_EQ(value, -1237.0f);
  EXPECT_EQ(dev().GetGain(&value, 40), -1);
  DWORD type = 0;
  EXPECT_EQ(dev().GetFilterType(&type, 40), S_OK);
  // The shape index 4 selects the bits 0x40004 in the DMS table; the high-pass edge adds 0x100000.
  EXPECT_EQ(type, 0x140004u);  // high-pass, Linkwitz-Riley 24

  char name[16];
  WORD changed = 7;
  dev().GetProgramName(name, sizeof name, &changed);
  // Names are padded with blanks to eight characters.
  EXPECT_STREQ(name, "HOUSE   ");
  EXPECT_EQ(changed, 1);  // no program stored, recalled or loaded yet
  EqFilterHandle next = 0;
  // -1 stands for no current filter. Stepping covers filters and edges in one ring: going back
  // from nothing lands on the edge, and going on from the edge reaches handle 1, the lowest
  // filter.
  dev().GetPrevFilter(-1, &next);
  EXPECT_EQ(next, 40);
  dev().GetNextFilter(40, &next);
  EXPECT_EQ(next, 1);
}

TEST_F(Device, EditsFromTheHostSendTheExactParameters) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  // Garbage above the low 16 bits of a handle is ignored.
  ASSERT_EQ(dev().SetGain(static_cast<LONG>(0x7FFF0000), 3.0f), S_OK);
  // 0x6D is parameter 109, the gain. The value bytes 24 02 make 36 + 256: index 36 is 3.0 / 0.5 +
  // 30, and the high byte is the filter's ordinal, one more than its handle.
  ASSERT_EQ(rig.unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 0x6D, 0x00, 0x24, 0x02, 0xF7}));
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{109, 0x60, 256 + 36}, {154, 0x60, 0}}));

  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(1, -0.5f), S_OK);
  ASSERT_EQ(dev().StepGain(1, 1), S_OK);  // 29 steps over 0 dB to 31
  // Direction 0 steps down, from index 160 to 159.
  ASSERT_EQ(dev().StepFreq(2, 0), S_OK);
  ASSERT_EQ(dev().SetBandwidth(2, 1.0f), S_OK);
  ASSERT_EQ(dev().SetFreq(40, 100.0f), S_OK);
  // Filter values carry the ordinal in the high byte, so handle 2 appears as 3 x 256. The edge's
  // frequency goes out under its own parameter 104 without an ordinal, because it belongs to the
  // output record. Gain changes are each followed by parameter 154; frequency and bandwidth
  // changes are not.
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{109, 0x60, 2 * 256 + 29},
                                                      {154, 0x60, 0},
                                                      {109, 0x60, 2 * 256 + 31},
                                                      {154, 0x60, 0},
                                                      {108, 0x60, 3 * 256 + 159},
                                                      {110, 0x60, 3 * 256 + 19},
                                                      {104, 0x60, static_cast<uint32_t>(FreqToIndex(100.0f))}}));
  EXPECT_EQ(dev().SetGain(40, 1.0f), -1);  // an edge has no gain
  EXPECT_EQ(dev().StepFreq(42, 1), -1);    // another channel's edge
  EXPECT_EQ(dev().SetFreq(42, 100.0f), S_OK);

  rig.unit.ClearReceived();
  ASSERT_EQ(dev().FlattenAll(), S_OK);
  // Index 30 is 0 dB. Every filter is sent, even handle 2 whose gain this test never touched, and
  // 154 follows once for the whole batch.
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{109, 0x60, 256 + 30},
                                                      {109, 0x60, 2 * 256 + 30},
                                                      {109, 0x60, 3 * 256 + 30},
                                                      {154, 0x60, 0}}));
  // The unit took every change; the program read after them shows them.
  rig.Run(4000);
  float gain = 1;
  dev().GetGain(&gain, 1);
  EXPECT_FLOAT_EQ(gain, 0.0f);
  // The third filter record, at 208 + 2 x 16, holds index 19 from the bandwidth of 1.0 set above.
  EXPECT_EQ(rig.unit.EditBuffer().image[208 + 16 * 2 + kFilterBandwidth], 19);
}

// Linking takes three things here: a configuration in which outputs 0 and 1 are partners (3way),
// the program's link flag, and the linked flag in both filter records.
TEST_F(Device, LinkedPairsMoveTogetherOrNotAtAll) {
  kaunits::BssProgram program = kaunits::BssUnit::MakeProgram(1, {100, 100}, "PAIR");
  program.image[kLink] = 1;
  uint8_t* second = program.image + 208 + 16;
  second[kFilterChannel] = 0x61;
  program.image[208 + kFilterLinked] = second[kFilterLinked] = 1;
  // Two steps below the top index 60, so the pair has room for a small move but not for a larger
  // one.
  second[kFilterGain] = 58;
  rig.unit.EditBuffer() = program;
  ASSERT_TRUE(rig.OpenAndRead("MIDI 1, 3way"));
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().StepGain(0, 1), S_OK);
  // Both gains move by the same step, 30 to 31 and 58 to 59. All gains go out before the 154
  // messages, one for each channel.
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{109, 0x60, 256 + 31}, {109, 0x61, 256 + 59},
                                                      {154, 0x60, 0}, {154, 0x61, 0}}));
  rig.unit.ClearReceived();
  // 1.5 dB is index 33, two up from 31; the partner would go from 59 to 61, past 60. The call
  // still returns S_OK, so only the unchanged gain and the empty message list show the refusal.
  ASSERT_EQ(dev().SetGain(0, 1.5f), S_OK);  // the partner would pass the top
  EXPECT_TRUE(rig.Parameters().empty());
  float gain = 0;
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 0.5f);
  // Each list stays as it was handed out until its own slot is asked again.
  EqFilterHandle *own = nullptr, *linked = nullptr;
  DWORD ownCount = 0, linkedCount = 0;
  dev().GetFilters(&own, &ownCount);
  dev().GetLinkedFilters(&linked, &linkedCount);
  ASSERT_EQ(ownCount, 1u);
  ASSERT_EQ(linkedCount, 1u);
  // The first list holds the channel's own filter, the second the partner channel's, by its handle
  // in the same image.
  EXPECT_EQ(own[0], 0);
  EXPECT_EQ(linked[0], 1);
  dev().GetFilters(&own, &ownCount);
  EXPECT_EQ(linked[0], 1);
}

// A new filter takes the next ordinal, here 4 after three filters. The host is told to select it
// only once the program has been read back from the unit.
TEST_F(Device, AddedFilterIsSentAndSelectedWhenTheProgramComesBack) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().AddFilter(2000.0f, 6.0f, 0.5f), S_OK);
  const uint32_t ordinal = 4 * 256;
  // 2000 Hz is index 140, 6 dB is 6 / 0.5 + 30 = 42, and the bandwidth 0.5 is index 9. Parameter
  // 151 comes before the four values of the new filter, which use the ordinal it is to have.
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{154, 0x60, 0},
                                                      {151, 0x60, 0},
                                                      {107, 0x60, ordinal + kBell},
                                                      {108, 0x60, ordinal + 140},
                                                      {109, 0x60, ordinal + 42},
                                                      {154, 0x60, 0},
                                                      {110, 0x60, ordinal + 9}}));
  rig.Run(3000);
  // Selection uses the zero-based handle, so ordinal 4 is 3.
  EXPECT_EQ(rig.host.selectedFilter, 3u);
  EXPECT_EQ(rig.unit.EditBuffer().filterCount, 4);
  EXPECT_EQ(dev().Model().filterCount, 4);
}

TEST_F(Device, MemoriesAreRecalledReadAndStored) {
  rig.unit.Memory(5) = kaunits::BssUnit::MakeProgram(0, {60}, "MEM5");
  rig.unit.Memory(9) = kaunits::BssUnit::MakeProgram(0, {70, 71}, "NINE");
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  // 61 is refused with 0, while 0 is accepted with 1; neither sends anything.
  EXPECT_EQ(dev().ProgramChange(61), 0);
  EXPECT_EQ(dev().ProgramChange(0), 1);
  EXPECT_TRUE(rig.unit.Received().empty());
  ASSERT_EQ(dev().ProgramChange(5), 1);
  // Memories count from 1 but the MIDI program change counts from 0, so memory 5 goes out as 4.
  EXPECT_EQ(rig.unit.Received()[0], (std::vector<uint8_t>{0xC0, 0x04}));
  rig.Run(1000);
  char name[16];
  WORD changed = 0;
  dev().GetProgramName(name, sizeof name, &changed);
  EXPECT_STREQ(name, "MEM5    ");
  EXPECT_EQ(dev().Model().filterCount, 1);

  // No Run is needed: the answers reach the device through the host's pump while the call waits.
  ASSERT_EQ(dev().ReadMemory(9), 1);
  EXPECT_EQ(dev().GetReadProgramName(), "NINE    ");
  EXPECT_EQ(dev().Model().filterCount, 1);  // the model stays

  // Changed in the model alone, with no parameter sent, so finding it in memory 7 proves that
  // storing takes the device's model. The filter at index 60 is the one recalled from memory 5.
  dev().EditModel().image[kName] = 'X';
  ASSERT_EQ(dev().StoreToMemory(7), 1);
  EXPECT_EQ(rig.unit.Memory(7).filterCount, 1);
  EXPECT_EQ(rig.unit.Memory(7).image[kName], 'X');
  EXPECT_EQ(rig.unit.Memory(7).image[208 + kFilterFreq], 60);
}

TEST_F(Device, LostUnitIsNoticedWithinThreePollsAndFoundAgain) {
  ASSERT_TRUE(rig.OpenAndRead());
  // A silent unit still receives and records requests but answers none, which is how a unit that
  // is switched off looks to the device.
  rig.unit.SetSilent(true);
  rig.Run(14000);
  EXPECT_EQ(dev().IsDetected(), S_OK);  // two polls missed
  rig.Run(2000);
  EXPECT_EQ(dev().IsDetected(), -1);
  // Losing the unit also makes the program pending again, so that it is read afresh when the unit
  // returns.
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  rig.unit.SetSilent(false);
  rig.Run(6000);
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_NE(dev().IsProgramPending(), S_OK);
}

// The unit stays silent during Open so that its own answers don't mix with the messages handed
// over here.
TEST_F(Device, BadDumpsAreRefusedAndTheProgramStaysPending) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", 0, nullptr), S_OK);
  auto deliver = [this](std::vector<uint8_t> message) {
    MIDIHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(message.data());
    header.dwBufferLength = header.dwBytesRecorded = static_cast<DWORD>(message.size());
    dev().ProcessExclusive(&header);
  };
  deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x00, kBuild.deviceType, 0x01, 0x00, 0xF7});
  EXPECT_EQ(dev().IsDetected(), S_OK);
  // Accepting the identification sends the program request at once, without a timer tick. The
  // silent unit counts it all the same.
  EXPECT_EQ(rig.unit.ProgramRequests(), 1);
  std::vector<uint8_t> dump = rig.unit.Dump(HouseProgram(), 0);
  // The last byte is F7, so this flips a bit of the checksum and leaves the image bytes intact.
  dump[dump.size() - 2] ^= 1;
  deliver(dump);
  EXPECT_EQ(dev().IsProgramPending(), S_OK);
  // The model is still empty: nothing of a dump is taken over before its checksum has been
  // verified.
  EXPECT_EQ(dev().Model().filterCount, 0);
  // The refused dump answered the request: the next poll asks again.
  rig.unit.SetSilent(false);
  rig.Run(4000);
  EXPECT_NE(dev().IsProgramPending(), S_OK);
  EXPECT_EQ(dev().Model().filterCount, 3);
}

// An answer settles only the request it answers: a dump that comes while an identification is asked for,
// or an identification while a program is, answers an earlier request and is passed over.
TEST_F(Device, AnswersOfAnEarlierRequestArePassedOver) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", 0, nullptr), S_OK);  // the identification request is out
  const std::vector<uint8_t> identification = {0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, kBuild.idFamily,
                                               kBuild.deviceType, 0x01, 0x00, 0xF7};
  // Well formed, but the device is waiting for an identification, so the model must stay empty.
  rig.Hand(rig.unit.Dump(HouseProgram(), 0));
  EXPECT_EQ(dev().Model().filterCount, 0);
  rig.Hand(identification);
  EXPECT_EQ(rig.unit.ProgramRequests(), 1);
  rig.Hand(identification);  // a second, while the program is asked for
  // Still one request: a repeated identification must not start a second read while the first is
  // open.
  EXPECT_EQ(rig.unit.ProgramRequests(), 1);
  rig.Hand(rig.unit.Dump(HouseProgram(), 0));
  EXPECT_NE(dev().IsProgramPending(), S_OK);
  EXPECT_EQ(dev().Model().filterCount, 3);
}

// The port part is optional and the MIDI channel runs from 1 to 16. Configuration names are
// case-sensitive and the blank after a comma is required; the rejected cases each break one rule.
TEST_F(Device, ConfigurationStringsParseExactly) {
  struct Case {
    const char* text;
    bool parses;
    const char* written;
  } cases[] = {
      {"COM 3, MIDI 16, 2way", true, "COM 3, MIDI 16, 2way"},
      {"MIDI 1, Mono", true, "MIDI 1, Mono"},
      {"COM 10, MIDI 1, Mono", false, nullptr},
      {"MIDI 17, Mono", false, nullptr},
      {"MIDI 1, mono", false, nullptr},
      {"MIDI 0, Mono", false, nullptr},
      {"MIDI 2,3way", false, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dev().ParseConfig(c.text), c.parses) << c.text;
    if (c.written) {
      // Only accepted strings are written back, and they must come out exactly as they went in.
      EXPECT_EQ(dev().WriteConfig(), c.written);
    }
  }
  char buffer[13];
  // The text has 12 characters and needs a 13th byte for the terminating zero, so a buffer of 12
  // is refused.
  EXPECT_EQ(dev().GetDefaultPortDescription(buffer, 12), -1);
  EXPECT_EQ(dev().GetDefaultPortDescription(buffer, 13), S_OK);
  EXPECT_STREQ(buffer, "MIDI 1, Mono");
}

TEST_F(Device, SerialLineCarriesTheSameConversation) {
  // The port must be registered before Open names it in the configuration string.
  rig.UseSerial(2);
  ASSERT_TRUE(rig.OpenAndRead("COM 2, MIDI 1, Mono"));
  EXPECT_EQ(dev().Model().filterCount, 3);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(2, -3.0f), S_OK);
  // Over the serial line a sent message reaches the unit only when the line is pumped, whereas the
  // MIDI path hands it over within the send. Without this the parameter list would still be empty.
  kaunits::PumpLineInRealTime(*rig.serial);
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{109, 0x60, 3 * 256 + 24}, {154, 0x60, 0}}));
  // A processor that is switched off is lost, and found again.
  rig.unit.SetSilent(true);
  rig.Run(16000);
  EXPECT_EQ(dev().IsDetected(), -1);
  rig.unit.SetSilent(false);
  rig.Run(6000);
  EXPECT_EQ(dev().IsDetected(), S_OK);
}

// One file goes through storing, recalling, a foreign copy and a folder that doesn't exist.
// Refusals must return 0, leave a message with the host and keep model, modified flag and last
// folder as they were.
TEST_F(Device, ProgramFilesStoreRecallAndRefuseWithAMessage) {
  ASSERT_TRUE(rig.OpenAndRead());
  const std::string folder = rig.registry.folder();
  const std::string path = folder + "/house.eqp";
  ASSERT_EQ(dev().StoreToFile(path, ""), 1);
  EXPECT_EQ(std::filesystem::file_size(path), 1276u);
  EXPECT_EQ(dev().LastFolder(), folder);
  EXPECT_FALSE(dev().Modified());
  dev().SetGain(0, 6.0f);
  EXPECT_TRUE(dev().Modified());
  dev().SetGain(0, 0.0f);
  // The flag comes from comparing contents, not from counting edits: putting the gain back to 0 dB
  // clears it.
  EXPECT_FALSE(dev().Modified());
  dev().SetGain(0, 6.0f);

  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RecallFromFile(path), 1);
  EXPECT_FALSE(dev().Modified());
  float gain = 1;
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 0.0f);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0][5], 0x22);  // the program went into the edit buffer
  // 16 blocks are 13 of header (208 / 16) and one for each of the three filters.
  EXPECT_EQ(rig.unit.Received()[0].size(), bss::DumpSize(16));

  std::vector<char> bytes(1276);
  std::ifstream(path, std::ios::binary).read(bytes.data(), 1276);
  // Only the letter case of the name at offset 4 changes, which is enough for the file to be
  // refused.
  memcpy(bytes.data() + 4, "dms 1", 5);
  const std::string foreign = folder + "/foreign.eqp";
  std::ofstream(foreign, std::ios::binary).write(bytes.data(), 1276);
  // Makes the model differ from the file, so a recall that changed anything would show in the gain
  // below.
  dev().SetGain(0, 6.0f);
  EXPECT_EQ(dev().RecallFromFile(foreign), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + foreign + "\" is not a DMS 1 file.");
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 6.0f);  // nothing changed

  EXPECT_EQ(dev().StoreToFile(folder + "/missing/house.eqp", ""), 0);
  EXPECT_EQ(rig.host.messages.size(), 2u);
  EXPECT_TRUE(dev().Modified());  // not saved, still modified
  EXPECT_EQ(dev().LastFolder(), folder);
}

}  // namespace

namespace {

// A closed device still accepts edits to its model, but stores and program dumps answer 0. The
// rig's destructor closes once more, so repeated closing matters outside this test too.
TEST_F(Device, AfterCloseNothingIsSentAndCloseMayComeAgain) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_EQ(dev().Close(), S_OK);
  ASSERT_EQ(dev().Close(), S_OK);
  rig.unit.ClearReceived();
  EXPECT_EQ(dev().SetGain(0, 4.0f), S_OK);  // the model changes
  EXPECT_EQ(dev().StoreToMemory(4), 0);
  EXPECT_EQ(dev().SendProgramDump(0), 0);
  // Keeps the timer ticking after Close, so a parameter held back for later would still show up.
  rig.Run(4000);
  EXPECT_TRUE(rig.Parameters().empty());
  float gain = 0;
  dev().GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 4.0f);
}

}  // namespace
