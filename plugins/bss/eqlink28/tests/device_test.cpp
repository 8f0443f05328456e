// The eqlink28 device object with a recording host whose MIDI leads to a
// simulated unit (answers delivered when the host pumps or the timer
// ticks): stored programs, the synchronous read, EQ program files, the
// stereo link's limits and the bookkeeping of requests.
#include <gtest/gtest.h>

#include <fake_eq_host.h>
#include <katesting/ui_driver.h>
#include <kaunits/jbl_unit.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "CMyeq.h"
#include "program_file.h"
#include "jbl_rig.h"
#include "value_tables.h"

namespace {

TEST_F(JblDevice, NothingIsSentWithoutTheBuffersOfAnOpenDevice) {
  int sent = 0;
  host.onSend = [&](const uint8_t*, size_t) { ++sent; };
  EXPECT_EQ(device->IsActive(), -1);
  EXPECT_EQ(device->RequestId(), -1);
  device->RequestProgram();
  device->Connect("MIDI 2");
  EXPECT_EQ(device->SendProgramDump(0), 0);
  EXPECT_EQ(device->StoreProgram(3), 0);
  EXPECT_EQ(sent, 0);
  ASSERT_EQ(device->Open("MIDI 2", 0, nullptr), S_OK);
  EXPECT_EQ(device->IsActive(), S_OK);
  EXPECT_EQ(sent, 1);
  device->Close();
  EXPECT_EQ(device->IsActive(), -1);
  device->SendIdRequest();
  EXPECT_EQ(sent, 1);  // a closed device sends nothing
  EXPECT_EQ(device->Open("MIDI 17", 0, nullptr), -1);
  EXPECT_EQ(device->Open("MIDI 1", 8, nullptr), -1);
}

TEST_F(JblDevice, PortDescriptionAndMinorDevices) {
  ASSERT_EQ(device->Open("MIDI 10", 0, nullptr), S_OK);
  char text[16] = "";
  EXPECT_EQ(device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "MIDI 10");
  EXPECT_EQ(device->GetPortDescription(text, 6), -1);
  char exact[8];
  std::memset(exact, '#', sizeof exact);
  EXPECT_EQ(device->GetPortDescription(exact, 7), S_OK);  // as long as the text: copied without a terminator
  EXPECT_EQ(std::string(exact, sizeof exact), "MIDI 10#");
  EXPECT_EQ(device->SetMinorDevice(8), -1);
  EXPECT_EQ(device->SetMinorDevice(5), S_OK);
  EXPECT_EQ(device->SetMinorDevice(255), S_OK);
  BYTE minor = 0;
  device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 5);
}

TEST_F(JblDevice, LinkedPartnerLimitsAndPhaseFilters) {
  unit.Edit()[52 + 22] = 200;
  unit.Edit()[162 + 22] = 199;
  unit.Edit()[52 + 78 + 1] = 64;  // output B: phase in use
  unit.Edit()[52 + 54 + 18] = 0;  // output D: low edge out
  OpenAndRead();
  unit.ClearReceived();
  EXPECT_EQ(device->StepFreq(8, 1), S_OK);
  EXPECT_TRUE(unit.Nrpns().empty());
  float hz = 0;
  device->GetFreq(&hz, 8);
  EXPECT_FLOAT_EQ(hz, jbl::IndexToFreq(199));

  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->SetMinorDevice(1);
  device->GetFilters(&handles, &count);
  EXPECT_EQ(std::vector<EqFilterHandle>(handles, handles + count), std::vector<EqFilterHandle>{2});
  device->SetMinorDevice(3);
  device->GetFilters(&handles, &count);
  EXPECT_EQ(std::vector<EqFilterHandle>(handles, handles + count), (std::vector<EqFilterHandle>{6, 7}));
  device->GetEdges(&handles, &count);
  EXPECT_EQ(std::vector<EqFilterHandle>(handles, handles + count), std::vector<EqFilterHandle>{23});
  device->SetLinked(false);
  device->GetLinkedFilters(&handles, &count);
  EXPECT_EQ(count, 0u);
}

TEST_F(JblDevice, ADumpRequestedBeforeAnEditIsDroppedAndAskedForAgain) {
  OpenAndRead();
  ASSERT_EQ(device->RequestProgram(), S_OK);  // the dump is on its way
  unit.Edit()[52 + 24] = 40;                   // the unit changes meanwhile
  device->SetGain(0, 3.0f);                     // answer still undelivered: it predates the edit
  unit.ClearReceived();
  Deliver();
  ASSERT_EQ(unit.Received().size(), 1u);
  EXPECT_EQ(unit.Received()[0], (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x02, 0x00, 0xF7}));
  Deliver();
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, 3.0f);  // the unit took the write over its own change
}

TEST_F(JblDevice, StoredProgramsAndTheSynchronousRead) {
  OpenAndRead();
  ASSERT_TRUE(device->ReadProgramSync(7));
  EXPECT_EQ(device->GetScratchProgramName(), "MAIN-1  ");
  EXPECT_EQ(device->Current()[10], 'M');
  float hz = 0;
  device->GetFreq(&hz, 0);
  EXPECT_FLOAT_EQ(hz, 1000.0f);  // the current program stays
  EXPECT_EQ(host.busy, 0);

  unit.SetSilent(true);
  EXPECT_FALSE(device->ReadProgramSync(7));
  EXPECT_EQ(device->GetScratchProgramName(), "<None>");
  unit.SetSilent(false);

  // Store: locks cleared, the build's owner and marker written, dumped as the memory, then recalled.
  device->EditCurrent()[jbl::kBandLocks + 3] = 1;
  device->EditCurrent()[jbl::kOemLock] = 1;
  std::memcpy(device->EditCurrent().bytes + jbl::kName, "LIVE@@@@", 8);
  unit.ClearReceived();
  EXPECT_EQ(device->StoreProgram(0), 0);
  EXPECT_EQ(device->StoreProgram(61), 0);
  ASSERT_EQ(device->StoreProgram(12), 1);
  ASSERT_EQ(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0].size(), 553u);
  EXPECT_EQ(unit.Received()[1], (std::vector<uint8_t>{0xC0, 11}));
  EXPECT_EQ(unit.Memory(12)[jbl::kBandLocks + 3], 0);
  EXPECT_EQ(unit.Memory(12)[jbl::kOemLock], 0);
  EXPECT_EQ(std::memcmp(unit.Memory(12).data() + 1, jbl::kBuild.owner, 8), 0);
  EXPECT_EQ(unit.Memory(12)[9], jbl::kBuild.marker[0]);
  EXPECT_EQ(unit.Memory(12)[19], jbl::kBuild.marker[3]);
  Run(1500);
  EXPECT_FALSE(device->Modified());
  char name[16] = "";
  WORD changed = 1;
  device->GetProgramName(name, sizeof name, &changed);
  EXPECT_STREQ(name, "LIVE    ");
  EXPECT_EQ(changed, 0);
}

TEST_F(JblDevice, ProgramFilesStoreRecallAndRefuse) {
  OpenAndRead();
  device->SetGain(0, -4.5f);
  const std::string path = (folder / "show.eqp").string();
  ASSERT_EQ(device->StoreToFile(path, ""), 1);
  EXPECT_FALSE(device->Modified());
  EXPECT_EQ(std::filesystem::file_size(path), 376u);

  // A failed store says so and keeps the edits marked.
  device->SetGain(0, 2.0f);
  EXPECT_EQ(device->StoreToFile((folder / "missing" / "x.eqp").string(), "c"), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("could not be written"), std::string::npos);
  EXPECT_TRUE(device->Modified());

  // Recall sends the program as program 0 and reads it back.
  unit.ClearReceived();
  ASSERT_EQ(device->RecallFromFile(path), 1);
  EXPECT_EQ(host.selectedFilter, 0xFFFFFFFFu);
  ASSERT_GE(unit.Received().size(), 2u);
  EXPECT_EQ(unit.Received()[0].size(), 553u);
  EXPECT_EQ(unit.Received()[0][6], 0);
  EXPECT_EQ(unit.Edit()[52 + 24], 21);
  float gain = 0;
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, -4.5f);

  // Short, foreign and other builds' files are refused with the message; the model stays.
  const std::vector<uint8_t> whole = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  auto write = [&](const std::string& name, std::vector<uint8_t> bytes) {
    std::ofstream((folder / name).string(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
    return (folder / name).string();
  };
  std::vector<uint8_t> fds = whole;
  std::memset(fds.data() + 4, 0, 20);
  std::memcpy(fds.data() + 4, "FDS-388", 7);
  for (const std::string& bad : {write("short.eqp", std::vector<uint8_t>(whole.begin(), whole.begin() + 300)),
                                 write("fds.eqp", fds), write("text.eqp", std::vector<uint8_t>(376, 'x'))}) {
    host.messages.clear();
    unit.ClearReceived();
    EXPECT_EQ(device->RecallFromFile(bad), 0) << bad;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "\"" + bad + "\" is not a eqlink28 file.");
    EXPECT_TRUE(unit.Received().empty());
  }
  device->GetGain(&gain, 0);
  EXPECT_FLOAT_EQ(gain, -4.5f);
}

// No unit found: the model is the user's. Edits from the graph, the panel and System Control change
// it (the slots answer as with a unit), send nothing and stay through the unanswered polls; a program
// file fills it and its dump still goes out; a program stored or recalled on the unit is refused
// aloud. Found, the unit's program is read whole.
TEST_F(JblDevice, WithNoUnitFoundTheModelIsTheUsersUntilTheUnitIsRead) {
  unit.SetSilent(true);
  ASSERT_EQ(device->Open("MIDI 1", 0, nullptr), S_OK);
  Run(1000);
  ASSERT_EQ(device->IsDetected(), -1);
  const auto image = [](const kaunits::JblImage& bytes) {
    jbl::Image out;
    std::memcpy(out.bytes, bytes.data(), sizeof out.bytes);
    return out;
  };
  const std::string path = (folder / "show.eqp").string();
  const jbl::Image show = image(kaunits::JblUnit::MakeProgram("SHOW", 90));
  const std::vector<uint8_t> file = jbl::WriteProgramFile(show, "eqlink28", "");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  unit.ClearReceived();
  ASSERT_EQ(device->RecallFromFile(path), 1);
  EXPECT_TRUE(device->Current() == show);
  EXPECT_FALSE(device->Modified());
  ASSERT_FALSE(unit.Received().empty());
  EXPECT_EQ(unit.Received()[0].size(), 553u);  // the dump

  const struct {
    const char* what;
    std::function<int()> edit;
  } edits[] = {
      {"filter gain", [&] { return device->SetGain(0, -6.0f); }},
      {"edge step", [&] { return device->StepFreq(17, 1); }},
      {"bandwidth", [&] { return device->SetBandwidth(1, 1.0f); }},
      {"output gain", [&] { return device->SetOutputGain(-3.0f); }},
      {"panel mute", [&] { return device->ToggleMute(0), 0; }},
      {"System Control limit and Mono Lo", [&] {
         jbl::SideControls side = device->ReadSide(0);
         side.outputs[0].limitDbu = 4.0;
         side.monoLo = !side.monoLo;
         device->sendChanges(0, side);
         return 0;
       }},
  };
  unit.ClearReceived();
  for (const auto& e : edits) {
    const jbl::Image before = device->Current();
    EXPECT_EQ(e.edit(), S_OK) << e.what;
    EXPECT_FALSE(device->Current() == before) << e.what;
  }
  EXPECT_EQ(device->SendFilter(0), -1);
  EXPECT_TRUE(device->Modified());
  const jbl::Image edited = device->Current();
  Run(20000);
  EXPECT_TRUE(device->Current() == edited);

  const uint8_t codes[8] = {'T', 'E', 'S', 'T', '2', 0x40, 0x40, 0x40};
  EXPECT_FALSE(device->StoreMemory(2, codes));
  EXPECT_FALSE(device->RecallMemory(3));
  ASSERT_GE(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[host.messages.size() - 2], "Program 2 could not be stored: the eqlink28 does not answer.");
  EXPECT_EQ(host.messages.back(), "Program 3 could not be recalled: the eqlink28 does not answer.");
  EXPECT_TRUE(device->Current() == edited);
  for (const std::vector<uint8_t>& message : unit.Received())
    EXPECT_TRUE(message.size() == 8 && message[0] == 0xF0) << "not a request: " << message.size();

  unit.SetSilent(false);
  Run(8000);
  ASSERT_EQ(device->IsDetected(), S_OK);
  EXPECT_TRUE(device->Current() == image(unit.Edit()));
}

TEST_F(JblDevice, LockedFiltersRefuseEdits) {
  unit.Edit()[jbl::kBandLocks + 0] = 1;
  unit.Edit()[jbl::kCrossoverFreqLock] = 1;
  OpenAndRead();
  EXPECT_EQ(device->SetGain(0, 3.0f), -1);
  EXPECT_EQ(device->StepFreq(16, 1), -1);
  EXPECT_EQ(device->GetFilterName(0), "EQ #1 (Lock)");
  EXPECT_EQ(device->GetFilterName(1), "EQ #2");
  EXPECT_EQ(device->GetFilterName(17), "High Edge (Lock)");
}

}  // namespace
