// The DP2xx device object over MIDI: port descriptions, the exchange's
// edges, filter edits by their limits, memories, configurations and EQ
// program files.
#include <eqp_file_io.h>

#include <cmath>
#include <cstdio>

#include <fstream>

#include "dp2xx_rig.h"

using namespace dp2xx;
using Bytes = std::vector<uint8_t>;

TEST(Dp2xxPort, DescriptionsParseOrFailWhereTheyStop) {
  CMyeq& device = *new CMyeq;
  device.AddRef();
  EXPECT_EQ(device.ParsePort("COM485 3, ID 2, TYPE DP224"), 1);
  EXPECT_EQ(device.PortMode(), kRs485);
  EXPECT_EQ(device.PortNumber(), 3);
  EXPECT_EQ(device.UnitId(), 2);
  EXPECT_EQ(device.ConfiguredType(), kTypeDP224);
  char text[64];
  ASSERT_EQ(device.GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM485 3, ID 2, TYPE DP224");
  EXPECT_EQ(device.GetPortDescription(text, 10), -1);
  EXPECT_EQ(device.ParsePort("COM485 3, ID 40, TYPE DP224"), 0);
  EXPECT_EQ(device.ParsePort("MIDI, ID 4, TYPE DP2"), 0);
  EXPECT_EQ(device.ParsePort("MIDI, ID 4, TYPE MX8600"), 1);
  ASSERT_EQ(device.GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "MIDI, ID 4, TYPE MX8600");
  EXPECT_EQ(device.ParsePort("COM 2, ID 1, TYPE DP200"), 1);
  EXPECT_EQ(device.PortMode(), kRs232);
  ASSERT_EQ(device.GetDefaultPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1, ID 1, TYPE DP226");
  EXPECT_EQ(device.SetMinorDevice(255), S_OK);
  EXPECT_EQ(device.SetMinorDevice(8), -1);
  device.Release();
}

class Dp2xxMidi : public Dp2xxDevice {};

TEST_F(Dp2xxMidi, ReadsOverTheHostsMidiAndSendsWithoutWaiting) {
  OpenAndRead();
  ASSERT_GE(unit.received.size(), 2u);
  EXPECT_EQ(unit.received[0].code, kRequestHello);
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_FLOAT_EQ(gain, 0.0f);
  // A send wants no reply on MIDI: nothing is left pending.
  replies.clear();
  ASSERT_EQ(device->SetGain(0, 2.5f), S_OK);
  EXPECT_FALSE(device->ResponsePending());
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, 25);
  // A message too long is dropped; one nobody waits for is ignored.
  Bytes big(257, 0x10);
  device->SetResponsePending(true);
  EXPECT_EQ(device->ProcessMessage(big.data(), big.size()), 0);
  EXPECT_EQ(device->ProcessMessage(big.data(), 20), 0);
  // The unit stops answering: a request gives up after a second, and the device stays detected.
  // The second is one sleep of the thread, not a thousand of a millisecond each.
  unit.silent = true;
  const uint64_t before = W32ClockMillis();
  int sleeps = 0;
  const int listener = W32ClockAddListener([](void* count) { ++*static_cast<int*>(count); }, &sleeps);
  EXPECT_EQ(device->DoRequestProgram(), 0);
  W32ClockRemoveListener(listener);
  EXPECT_GE(W32ClockMillis() - before, 1000u);
  EXPECT_LE(sleeps, 2);
  EXPECT_EQ(device->IsDetected(), S_OK);
}

TEST_F(Dp2xxMidi, ThreeUnansweredReadsInARowLoseTheUnitUntilItAnswersAgain) {
  OpenAndRead();
  const int titles = host.titleUpdates;
  unit.silent = true;
  // The next read goes unanswered and so do the two tries 2 s apart after it: the unit is lost,
  // within 20 s of its last answer, not at the first miss.
  int waited = 0;
  for (; waited < 60000 && device->IsDetected() == S_OK; waited += 250) Run(250);
  EXPECT_LE(waited, 20000);
  EXPECT_GE(waited, 4000);
  // The host retitles, the filters are no longer shown and an edit is not sent.
  EXPECT_EQ(device->IsDetected(), -1);
  EXPECT_EQ(device->IsProgramPending(), 0);
  EXPECT_EQ(host.titleUpdates, titles + 1);
  unit.received.clear();
  EXPECT_EQ(device->SetGain(0, 4.0f), -1);
  EXPECT_TRUE(unit.received.empty());
  // Polls go on; the first answer finds the unit again.
  unit.silent = false;
  Run(10000);
  EXPECT_EQ(device->IsDetected(), S_OK);
  EXPECT_EQ(device->IsProgramPending(), -1);
  EXPECT_GE(host.titleUpdates, titles + 2);
}

TEST_F(Dp2xxMidi, FilterEditsKeepToTheirLimitsAndLocks) {
  unit.program.filters[2].filter[1].gain = kBellGainLow;
  unit.program.filters[2].filter[2].form = 0;  // locked by the unit
  unit.program.channel[2].highPass.freq = 200;
  OpenAndRead();
  // A step down at the lowest gain still sends the filter.
  unit.received.clear();
  EXPECT_EQ(device->StepGain(1, 0), S_OK);
  ASSERT_EQ(unit.received.size(), 1u);
  EXPECT_EQ(device->SetGain(2, 1.0f), -1);
  EXPECT_EQ(device->StepGain(2, 1), -1);
  EXPECT_EQ(device->FilterLabel(2), "Filter 3 (Lock)");
  // The low-pass cannot go below the high-pass.
  ASSERT_EQ(device->SetFreq(31, 10.0f), S_OK);
  EXPECT_EQ(device->Channel(2).lowPass.freq, 200);
  EXPECT_EQ(device->FlattenFilter(30), -1);
  EXPECT_EQ(device->SetFreq(12, 100.0f), -1);  // beyond the filter count
  // A channel without edges.
  ASSERT_EQ(device->SetMinorDevice(0), S_OK);
  EqFilterHandle* handles = nullptr;
  DWORD count = 9;
  ASSERT_EQ(device->GetEdges(&handles, &count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(Dp2xxMidi, FlatFiltersAtAThousandHertzAreSpreadHalfAnOctaveApart) {
  for (int f = 0; f < kFilters; ++f) {
    unit.program.filters[2].filter[f].freq = 252;  // 1000 Hz on the fine scale
    unit.program.filters[2].filter[f].gain = 0;
  }
  unit.program.channel[2].filterCount = 12;
  OpenAndRead();
  const float expected[] = {31.25f, 44.19f, 62.5f, 88.39f};
  for (int f = 0; f < 4; ++f) {
    const FilterRecord& filter = device->Filter(2, f);
    EXPECT_EQ(filter.freq, FreqToIndex(expected[f], kFineForm, 48, 408)) << f;
    EXPECT_EQ(unit.program.filters[2].filter[f].freq, filter.freq) << f;
  }
}

TEST_F(Dp2xxMidi, MemoriesAreReadStoredAndRecalledByBank) {
  unit.outputMemories[2].valid = true;
  unit.outputMemories[2].name = "Main Hang       ";
  OpenAndRead();
  ASSERT_EQ(device->ReadMemoryName(3, false), 1);
  EXPECT_STREQ(device->Memory().name, "Main Hang       ");
  EXPECT_EQ(device->Memory().nameValid, 1);
  std::memcpy(device->Memory().name, "Front           ", 17);
  ASSERT_EQ(device->StoreMemory(5, false), 1);
  EXPECT_EQ(unit.outputMemories[4].name, "Front           ");
  char name[100] = "";
  WORD modified = 1;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Front           ");
  EXPECT_EQ(modified, 0);
  unit.program.filters[2].filter[0].gain = 99;
  ASSERT_EQ(device->RecallMemoryNumber(5, false), 1);
  EXPECT_EQ(unit.program.filters[2].filter[0].gain, 0);
  // The configurations were read with the unit.
  EXPECT_EQ(device->ConfigurationCount(), 2);
  EXPECT_STREQ(device->ConfigName(2), "2 WAY + SUB");
  EXPECT_EQ(device->CurrentConfiguration(), 0);
}

// A recalled memory is the program once the read that follows the recall has come back: the program
// is weighed against the memory's settings, not against those before the recall.
TEST_F(Dp2xxMidi, RecalledMemoryIsWeighedAgainstItsReadBack) {
  unit.program.filters[2].filter[0].gain = 30;
  unit.outputMemories[4].valid = true;
  unit.outputMemories[4].program = unit.program;
  OpenAndRead();
  float memoryGain = 0;
  ASSERT_EQ(device->GetGain(&memoryGain, 0), S_OK);
  ASSERT_EQ(device->SetGain(0, memoryGain - 3.0f), S_OK);
  EXPECT_TRUE(device->Modified());
  ASSERT_EQ(device->RecallMemoryNumber(5, false), 1);
  EXPECT_FALSE(device->Modified());
  Run(1000);  // the read after the recall
  float gain = 0;
  ASSERT_EQ(device->GetGain(&gain, 0), S_OK);
  EXPECT_EQ(gain, memoryGain);
  ASSERT_EQ(device->SetGain(0, memoryGain - 3.0f), S_OK);
  EXPECT_TRUE(device->Modified());
  ASSERT_EQ(device->SetGain(0, memoryGain), S_OK);
  EXPECT_FALSE(device->Modified());
}

// A reply to configuration 0 that names a number outside the name table (0, 255) is a failed request:
// no name is kept, nothing is written past the table, and the next good reply reads the list.
TEST_F(Dp2xxMidi, AConfigurationReplyOutsideOneTo254KeepsNoName) {
  for (int named : {255, 0}) {
    SCOPED_TRACE(named);
    unit.namedConfiguration = named;
    OpenAndRead();
    EXPECT_EQ(device->ConfigurationCount(), 0);
    EXPECT_EQ(device->CurrentConfiguration(), -1);
    EXPECT_STREQ(device->ConfigName(254), "");
    device->Close();
  }
  unit.namedConfiguration = -1;
  OpenAndRead();
  EXPECT_EQ(device->ConfigurationCount(), 2);
  EXPECT_STREQ(device->ConfigName(1), "3 WAY");
  EXPECT_EQ(device->CurrentConfiguration(), 0);
}

TEST_F(Dp2xxMidi, ProgramFilesGoOutWholeAndComeBackOrAreRefused) {
  unit.program.filters[2].filter[4].gain = -77;
  OpenAndRead();
  const std::string path = File("main.eqp");
  ASSERT_EQ(device->StoreProgramFile(path, "Main system"), 1);
  std::ifstream in(path, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bytes.size(), kProgramFileSize);
  EXPECT_EQ(device->ProgramTitle(), "Main system");
  // A comment longer than a program name names it up to its last whole letter that fits.
  ASSERT_EQ(device->StoreProgramFile(File("long.eqp"), std::string(78, 'a') + "\xC3\xA9" "b"), 1);
  EXPECT_EQ(device->ProgramTitle(), std::string(78, 'a'));

  // Loaded back: the model equals what was saved, and every channel goes to the unit.
  const Program saved = device->Model();
  device->Filter(2, 4).gain = 5;
  unit.program.filters[2].filter[4].gain = 5;
  unit.received.clear();
  ASSERT_EQ(device->RecallProgramFile(path, true, true), 1);
  EXPECT_EQ(device->Model(), saved);
  EXPECT_EQ(unit.program.filters[2].filter[4].gain, -77);
  ASSERT_EQ(device->StoreProgramFile(File("again.eqp"), "Main system"), 1);
  std::ifstream again(File("again.eqp"), std::ios::binary);
  EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(again)), {}), bytes);

  // Only the outputs: the inputs stay.
  device->Channel(0).gain = 120;
  ASSERT_EQ(device->RecallProgramFile(path, false, true), 1);
  EXPECT_EQ(device->Channel(0).gain, 120);

  // Short, long, damaged and foreign files are refused with the message, the model untouched.
  auto write = [&](const char* name, const Bytes& content) {
    plugin::WriteEqpFile(File(name), content);
    return File(name);
  };
  Bytes damaged = bytes;
  damaged[812] = 9;
  Bytes foreign = bytes;
  foreign[4] = 'X';
  Bytes longer = bytes;
  longer.push_back(0);
  const Program before = device->Model();
  for (const std::string& bad : {write("short.eqp", Bytes(bytes.begin(), bytes.begin() + 5000)),
                                 write("long.eqp", longer), write("damaged.eqp", damaged),
                                 write("foreign.eqp", foreign)}) {
    host.messages.clear();
    EXPECT_EQ(device->RecallProgramFile(bad, true, true), 0) << bad;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "\"" + bad + "\" is not a DP2xx file.");
  }
  EXPECT_EQ(device->Model(), before);

  // A store that cannot be written says so and keeps the program modified.
  device->SetGain(0, 4.0f);
  host.messages.clear();
  EXPECT_EQ(device->StoreProgramFile(File("no-such-folder/x.eqp"), "x"), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  char name[100] = "";
  WORD modified = 0;
  device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Main system");
  EXPECT_EQ(modified, 1);
}

// With no unit answering the model is the user's: an edge and a channel gain are kept (the edge's edit
// answers -1) and nothing but requests goes out; a program file is written from the model and fills it
// again, named, with nothing sent; a memory on the unit is refused aloud; once the unit answers it is
// read whole.
TEST_F(Dp2xxMidi, WithNoUnitAnsweringTheModelIsTheUsersUntilItIsRead) {
  unit.silent = true;
  ASSERT_EQ(device->Open("MIDI, ID 1, TYPE DP226", 2, nullptr), S_OK);
  ASSERT_NE(device->IsDetected(), S_OK);
  unit.received.clear();
  float hz = 0;
  EXPECT_EQ(device->SetFreq(30, 100.0f), -1);
  device->SetOutputGain(-4.0f);
  Run(12000);
  const auto kept = [&] {
    return device->GetFreq(&hz, 30) == S_OK && std::abs(hz - 100.0f) < 5.0f &&
           std::abs(device->GetOutputGain() + 4.0f) < 0.05f;
  };
  EXPECT_TRUE(kept()) << hz << " Hz, " << device->GetOutputGain() << " dB";
  for (const ParsedFrame& frame : unit.received) EXPECT_GE(frame.code, kRequestHello) << int(frame.code);

  ASSERT_EQ(device->StoreProgramFile(File("home.eqp"), "home"), 1);
  device->SetOutputGain(0.0f);
  unit.received.clear();
  ASSERT_EQ(device->RecallProgramFile(File("home.eqp"), true, true), 1);
  EXPECT_TRUE(kept());
  EXPECT_EQ(device->ProgramTitle(), "home");
  EXPECT_TRUE(unit.received.empty());

  host.messages.clear();
  EXPECT_EQ(device->RecallMemoryNumber(2, false), 0);
  EXPECT_EQ(device->StoreMemory(2, false), 0);
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Memory 2 could not be recalled: the DP226 does not answer.",
                                                     "Memory 2 could not be stored: the DP226 does not answer."}));
  EXPECT_EQ(device->ProgramTitle(), "home");

  unit.silent = false;
  Run(12000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  EXPECT_NEAR(device->GetOutputGain(), IndexToOutputGain(unit.program.channel[2].gain), 0.05f);
  EXPECT_FALSE(kept());
}

class Dp2xxSmallUnit : public Dp2xxDevice {
protected:
  Dp2xxSmallUnit() : Dp2xxDevice(kTypeDP224) {}
};

TEST_F(Dp2xxSmallUnit, AFileOfASixOutputUnitKeepsTheDp224sChannels) {
  OpenAndRead(2, "MIDI, ID 1, TYPE DP224");
  ProgramFile file;
  file.program = device->Model();
  file.inputs = 2;
  file.outputs = 6;
  file.configuration = 1;
  plugin::WriteEqpFile(File("six.eqp"), WriteProgramFile(file));
  ASSERT_EQ(device->RecallProgramFile(File("six.eqp"), true, true), 1);
  EXPECT_EQ(device->Unit().outputs, 4);
  EXPECT_EQ(device->CurrentConfiguration(), 0);
}

// A DP224 that answered its hello while its read was cut short (its other answers came too late): the
// unit is there though not read whole, so a delay applied then is kept and sent, and a memory stored
// then takes its name.
TEST_F(Dp2xxSmallUnit, ADelayAndAStoreRightAfterTheHelloReachTheUnit) {
  const auto answer = host.onSend;
  bool cut = true;
  host.onSend = [&, answer](const uint8_t* bytes, size_t count) {
    ParsedFrame frame;
    if (cut && ParseFrame(kMidi, bytes, count, &frame) && frame.code != kRequestHello) return;
    answer(bytes, count);
  };
  ASSERT_EQ(device->Open("MIDI, ID 1, TYPE DP224", 2, nullptr), S_OK);
  ASSERT_NE(device->IsDetected(), S_OK);
  cut = false;
  device->Current().delay = 360;
  EXPECT_EQ(device->SendDelay(), 1);
  EXPECT_EQ(device->Current().delay, 360);
  EXPECT_EQ(unit.program.channel[2].delay, 360);
  std::snprintf(device->Memory().name, sizeof device->Memory().name, "%s", "EVENING");
  ASSERT_EQ(device->StoreMemory(3, false), 1);
  EXPECT_EQ(device->ProgramTitle(), "EVENING");
  EXPECT_EQ(unit.outputMemories[2].name.substr(0, 7), "EVENING");
}
