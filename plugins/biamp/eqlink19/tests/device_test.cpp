// The device object against the simulated unit: identification and reading,
// the host's filter operations and the messages they send, the queue's
// order, the loss of the unit, memories and EQ program files.
#include <gtest/gtest.h>

#include <biamp_file.h>
#include <biamp_tables.h>
#include <biamp_wire.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "biamp_rig.h"

using namespace biamp;

namespace {

std::vector<EqFilterHandle> Handles(CMyeq* device, HRESULT (CMyeq::*list)(EqFilterHandle**, DWORD*)) {
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  (device->*list)(&handles, &count);
  return std::vector<EqFilterHandle>(handles, handles + count);
}

int Count(const std::vector<int>& ids, int id) { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }

}  // namespace

TEST(BiampDevice, OpeningReadsTheWholeUnit) {
  BiampRig rig;
  ChannelRecord& c0 = rig.unit.State().channel[0];
  c0.filterCount = 2;
  c0.filters[0] = {kParametric, 0, 0, 24, 40, 300, 0};
  c0.filters[1] = {kLowShelf, 0, 0, 48, -16, 100, 0};
  c0.filters[kHighPass] = {kHighPassFilter, 1, 2, 48, 0, 100, 0};
  c0.inputGain = 5;
  c0.mute = 1;
  c0.delay = 480;
  c0.leveler = 50;
  rig.unit.State().channel[1].matrixGain[2] = 12;
  rig.unit.State().channel[1].matrixInvert[2] = 1;
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  // The burst: version first, then the counts; filter reads only for records that exist.
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids[0], kVersionRequest);
  EXPECT_EQ(rig.unit.Received()[0].text, "8001/");
  EXPECT_EQ(Count(ids, kReadFilter), 2 + 3 + 3 + 1);  // two EQ records, 3 edges per channel, the CD horn
  EXPECT_EQ(rig.device->Model().channel[0].filters[1], c0.filters[1]);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Model().channel[0], c0);
  EXPECT_EQ(rig.device->Model().channel[1].matrixGain[2], 12);
  EXPECT_EQ(rig.device->Model().channel[1].matrixInvert[2], 1);

  // Parametric view: the EQ records and the CD horn, by frequency; the edges.
  rig.device->SetGraphicMode(false);
  EXPECT_EQ(Handles(rig.device, &CMyeq::GetFilters), (std::vector<EqFilterHandle>{1, 0, kCdHorn}));
  EXPECT_EQ(Handles(rig.device, &CMyeq::GetLowerEdge), (std::vector<EqFilterHandle>{kHighPass, kCrossover}));
  EXPECT_EQ(Handles(rig.device, &CMyeq::GetUpperEdge), (std::vector<EqFilterHandle>{kLowPass}));
  float value = 0;
  ASSERT_EQ(rig.device->GetFreq(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, FrequencyOfCode(300));
  ASSERT_EQ(rig.device->GetBandwidth(&value, 0), S_OK);
  EXPECT_FLOAT_EQ(value, 0.5f);
  ASSERT_EQ(rig.device->GetGain(&value, 1), S_OK);
  EXPECT_FLOAT_EQ(value, -2.0f);
  EXPECT_EQ(rig.device->GetBandwidth(&value, 1), -1);  // a shelf has no bandwidth
  char text[64];
  ASSERT_EQ(rig.device->GetPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 3, SPEED 38400, TYPE 2, ID 1");
}

TEST(BiampDevice, GraphicBandsCreateAndDropTheirRecords) {
  BiampRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(Handles(rig.device, &CMyeq::GetFilters).size(), 28u);
  float gain = 1;
  ASSERT_EQ(rig.device->GetGain(&gain, 5), S_OK);
  EXPECT_EQ(gain, 0.0f);
  ASSERT_EQ(rig.device->SetGain(5, 12.0f), S_OK);   // 100 Hz, held to +9 dB
  ASSERT_EQ(rig.device->StepGain(20, 0), S_OK);     // 3150 Hz, one step down from a new record
  ASSERT_EQ(rig.device->SetGain(7, -3.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  const ChannelRecord& unit = rig.unit.State().channel[0];
  ASSERT_EQ(unit.filterCount, 3u);
  EXPECT_EQ(unit.filters[0].type, kGraphicBand);
  EXPECT_EQ(unit.filters[0].freq, 5);
  EXPECT_EQ(unit.filters[0].gain, 72);
  EXPECT_EQ(unit.filters[1].gain, -2);
  // The first band back at 0 dB: its record goes, the last one takes its place.
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetGain(5, 0.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(unit.filterCount, 2u);
  EXPECT_EQ(unit.filters[0].freq, 7);
  EXPECT_EQ(unit.filters[0].gain, -24);
  EXPECT_EQ(rig.unit.ReceivedIds(), (std::vector<int>{kWriteFilter, kSetFilterCount}));
  EXPECT_EQ(rig.device->GetGain(&gain, 5), S_OK);
  EXPECT_EQ(gain, 0.0f);
  // FlattenAll drops every EQ record and leaves the edges.
  ASSERT_EQ(rig.device->StepFreq(kHighPass, 1), S_OK);  // handles 28..39 address records in graphic mode
  ASSERT_EQ(rig.device->FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(unit.filterCount, 0u);
  EXPECT_EQ(unit.filters[kHighPass].freq, 31);
}

TEST(BiampDevice, ParametricFiltersAndEdgesReachTheUnit) {
  BiampRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->AddFilter(1000, 6, 1), -1);  // not in graphic mode
  rig.device->SetGraphicMode(false);
  ASSERT_EQ(rig.device->AddFilter(1000, 6, 1), S_OK);
  EXPECT_EQ(rig.host.selectedFilter, 0u);
  ASSERT_EQ(rig.device->AddFilter(400, -3, 2), S_OK);
  ASSERT_EQ(rig.device->StepBandwidth(1, 0), S_OK);
  ASSERT_EQ(rig.device->SetFreq(kCdHorn, 500), -1);  // the CD horn's frequency is fixed
  ASSERT_EQ(rig.device->SetGain(kCdHorn, 6), S_OK);
  rig.device->EditModel().channel[0].filters[kLowPass].order = 2;
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetFreq(kLowPass, 1000), S_OK);
  ASSERT_TRUE(rig.Settle());
  const ChannelRecord& unit = rig.unit.State().channel[0];
  ASSERT_EQ(unit.filterCount, 2u);
  EXPECT_EQ(unit.filters[0].gain, 48);
  EXPECT_EQ(unit.filters[1].bandwidth, 94);
  EXPECT_EQ(unit.filters[kCdHorn].gain, 48);
  EXPECT_EQ(unit.filters[kLowPass].freq, 288);
  EXPECT_EQ(unit.filters[kLowPass].order, 2);
  // The second section goes out before the first: flat, then the 2nd-order low-pass.
  std::vector<std::string> lowPass;
  for (const kaunits::BiampCommand& c : rig.unit.Received())
    if (c.id == kWriteFilter && (c.text.substr(30, 6) == "041223" || c.text.substr(30, 6) == "041224"))
      lowPass.push_back(c.text.substr(30, 6));  // type 4, Butterworth order 2, record 35 or 34
  EXPECT_EQ(lowPass, (std::vector<std::string>{"041224", "041223"}));
  EXPECT_EQ(rig.unit.Coefficients(0, kLowPass + 1), "000000000000000000000000400000");
  EXPECT_NE(rig.unit.Coefficients(0, kLowPass), rig.unit.Coefficients(0, kLowPass + 1));
  // The bell's coefficients: 1 kHz, +6 dB, one octave.
  std::string bell;
  for (int32_t v : {3928237, -8053067, -8058325, 3798463, 4329337})
    for (int shift : {16, 8, 0}) PutHex(bell, static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
  EXPECT_EQ(rig.unit.Coefficients(0, 0), bell);

  // Removing the first filter moves the last into its place.
  ASSERT_EQ(rig.device->RemoveFilter(0), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(unit.filterCount, 1u);
  EXPECT_EQ(unit.filters[0].freq, rig.device->Model().channel[0].filters[0].freq);
  EXPECT_EQ(unit.filters[0].gain, -24);
}

TEST(BiampDevice, QueueOrderAndDuplicates) {
  BiampRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.unit.SetSilent(true);
  const auto& queue = rig.device->Queue();
  rig.device->QueueMessage(kReadGains, 0);
  rig.device->QueueMessage(kReadGains, 0);  // the head is never a duplicate
  rig.device->QueueMessage(kReadGains, 0);  // one waiting already: dropped
  EXPECT_EQ(queue.size(), 2u);
  rig.device->QueueMessage(kReadThresholds, 1);
  rig.device->QueueMessage(kMuteOn, 1);
  rig.device->QueueMessage(kWriteFilter, 0, kHighPass);
  std::vector<int> order;
  for (const QueuedCommand& c : queue) order.push_back(c.id * 100 + c.value);
  // The mute goes in front of every waiting read, the filter behind it with its second section first.
  EXPECT_EQ(order, (std::vector<int>{kReadGains * 100, kMuteOn * 100, kWriteFilter * 100 + kHighPass + 1,
                                     kWriteFilter * 100 + kHighPass, kReadGains * 100, kReadThresholds * 100}));
}

TEST(BiampDevice, LostAfterFiveUnansweredSendsAndFoundAgain) {
  BiampRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.host.statusUpdates = 0;
  rig.unit.SetSilent(true);
  rig.unit.ClearReceived();
  rig.Run(6000);  // the 5 s poll sends the burst
  rig.Run(5500);
  EXPECT_EQ(rig.device->IsDetected(), -1);
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  EXPECT_EQ(Count(rig.unit.ReceivedIds(), kVersionRequest), 5);
  // A damaged reply is not taken: its echo does not end in '!'.
  rig.unit.SetSilent(false);
  EXPECT_FALSE(rig.device->ProcessMessage(reinterpret_cast<const uint8_t*>("0000040100710080011234567890123456789"), 38));
  rig.Run(8000);
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_NE(rig.device->IsProgramPending(), S_OK);
  // A step at its limit still sends the unchanged value.
  rig.device->EditModel().channel[0].outputGain = kOutputGainTop;
  ASSERT_TRUE(rig.Settle());
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->StepOutputGain(0, true), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.ReceivedIds(), (std::vector<int>{kSetOutputGain}));
  EXPECT_EQ(rig.unit.State().channel[0].outputGain, kOutputGainTop);
}

TEST(BiampDevice, AnotherUnitTypeAsksForTheConfiguration) {
  BiampRig rig(2);
  rig.unit.SetReportedType(1);
  ASSERT_EQ(rig.device->Open("COM 3, SPEED 38400, TYPE 2, ID 1", 0, nullptr), S_OK);
  for (int t = 0; t < 5000 && rig.host.messages.empty(); t += 10) rig.Run(10);
  ASSERT_FALSE(rig.host.messages.empty());
  EXPECT_EQ(rig.host.messages[0],
            "The unit detected is a MSP22 but the Tessra device is configured as a MSP22e.\n"
            "Please reconfigure the Tessra device to a MSP22.");
  EXPECT_EQ(rig.host.configureRequests, 1);
  EXPECT_TRUE(rig.device->ConfigRequested());
  // The unit is asked again a quarter second after the message, though the
  // rest of the read goes on meanwhile and every send would put a poll off.
  EXPECT_LE(rig.device->PollTimer(), CMyeq::kReadBackMs);
  bool polled = false;
  for (int t = 0; t < 300 && !polled; t += 50) {
    rig.Run(50);
    polled = rig.device->PollTimer() > CMyeq::kReadBackMs;  // the poll came and set the next one
  }
  EXPECT_TRUE(polled);
}

TEST(BiampDevice, OneOutputUnit) {
  BiampRig rig(0);
  ASSERT_TRUE(rig.OpenAndRead("COM 3, SPEED 38400, TYPE 0, ID 1"));
  ASSERT_TRUE(rig.Settle());
  const std::vector<int> ids = rig.unit.ReceivedIds();
  EXPECT_EQ(Count(ids, kReadMatrix), 0);
  EXPECT_EQ(Count(ids, kReadFilter), 2);  // the high- and low-pass only
  EXPECT_EQ(Handles(rig.device, &CMyeq::GetLowerEdge), (std::vector<EqFilterHandle>{kHighPass}));
  EXPECT_EQ(Handles(rig.device, &CMyeq::GetUpperEdge), (std::vector<EqFilterHandle>{kLowPass}));
  EXPECT_EQ(rig.device->SetMinorDevice(1), -1);
}

TEST(BiampDevice, MemoriesAndProgramFiles) {
  BiampRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_TRUE(rig.Settle());
  rig.unit.Memory(3).channel[1].outputGain = 20;
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallMemory(3), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.ReceivedIds(), (std::vector<int>{kRecallMemory, kRecallMemory}));
  EXPECT_EQ(rig.unit.State().channel[1].outputGain, 20);
  char name[80];
  WORD modified = 9;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Program 3");
  EXPECT_EQ(modified, 0);

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("biamp_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() { std::filesystem::remove_all(folder); }
  } cleanup{folder};
  const std::string dirPath = folder.string();
  rig.device->SetGraphicMode(false);
  ASSERT_EQ(rig.device->AddFilter(2000, 3, 1), S_OK);
  const std::string path = dirPath + "/Room A.eqp";
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Room A");
  EXPECT_EQ(modified, 0);
  ASSERT_TRUE(rig.Settle());

  // Another unit's state; the file puts ours back and sends it all.
  rig.unit.State().Reset(2);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.State().channel[0].filterCount, 1u);
  EXPECT_EQ(rig.unit.State().channel[0].filters[0].freq, FrequencyToCode(2000));
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids[0], kMuteOff);  // mutes first
  EXPECT_EQ(Count(ids, kSetMatrixGain), 8);

  // Refused: another tag, a short file, more filters than the unit holds.
  std::vector<uint8_t> bytes = WriteBiampFile(rig.device->Model(), "x");
  bytes[104 + 4] = 29;
  const std::string bad = dirPath + "/bad.eqp";
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 1528);
  rig.host.messages.clear();
  EXPECT_EQ(rig.device->RecallFromFile(bad), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_EQ(rig.host.messages[0], "\"" + bad + "\" is not a Biamp file.");
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(WriteBiampFile(rig.device->Model(), "").data()), 1000);
  EXPECT_EQ(rig.device->RecallFromFile(bad), 0);
  EXPECT_EQ(rig.device->Model().channel[0].filterCount, 1u);
  // For a unit found gone the file still fills the model and names the program.
  rig.unit.SetSilent(true);
  for (int t = 0; t < 30000 && rig.device->IsDetected() == S_OK; t += 1000) rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  rig.device->EditModel().channel[0].filterCount = 0;
  EXPECT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_EQ(rig.device->Model().channel[0].filterCount, 1u);
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Room A");
  rig.unit.SetSilent(false);
  for (int t = 0; t < 60000 && rig.device->IsDetected() != S_OK; t += 1000) rig.Run(1000);
  // A file that cannot be written is reported and leaves the program unsaved.
  rig.device->StepDelay(0, true);
  rig.Run(1500);
  EXPECT_EQ(rig.device->StoreToFile(dirPath + "/no/such/folder/x.eqp", ""), 0);
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Room A");
  EXPECT_EQ(modified, 1);
}

// With no unit ever found the model is the user's: edits are kept (the checking ones answer -1), nothing
// but reads goes out and nothing goes back at the ticks; Store On Disk writes the model, a file recalled
// fills it and goes out on the line, a memory on the unit is refused aloud; once the unit answers it is
// read whole at the poll.
TEST(BiampDevice, WithNoUnitFoundTheModelIsTheUsersUntilItIsRead) {
  BiampRig rig;
  rig.unit.SetSilent(true);
  ASSERT_EQ(rig.device->Open("COM 3, SPEED 38400, TYPE 2, ID 1", 0, nullptr), S_OK);
  rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  rig.device->SetGraphicMode(false);
  rig.unit.ClearReceived();
  const uint8_t output = rig.device->Model().channel[0].outputGain;
  ASSERT_EQ(rig.device->AddFilter(2000, 3, 1), S_OK);
  const int added = static_cast<int>(rig.device->Model().channel[0].filterCount) - 1;
  ASSERT_GE(added, 0);
  EXPECT_EQ(rig.device->SetGain(added, 5.0f), -1);
  EXPECT_EQ(rig.device->StepOutputGain(0, false), -1);
  rig.Run(12000);
  const auto kept = [&] {
    const ChannelRecord& c = rig.device->Model().channel[0];
    return c.filterCount == static_cast<uint32_t>(added + 1) &&
           c.filters[added].gain == GainToCode(5.0f, kParametric) && c.outputGain == output - 1;
  };
  EXPECT_TRUE(kept());
  for (int id : rig.unit.ReceivedIds()) EXPECT_EQ(PriorityOf(id), 0) << "sent " << id;

  // The rig's private folder, which goes with it.
  const std::string path = rig.registry.folder() + "/home.eqp";
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  EXPECT_EQ(rig.device->SetGain(added, 0.0f), -1);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_TRUE(kept());
  char name[80];
  WORD modified = 9;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  EXPECT_EQ(modified, 0);
  // It goes out after the read in flight is given up, first of all that waits.
  const auto mutes = [&] { return Count(rig.unit.ReceivedIds(), kMuteOn) + Count(rig.unit.ReceivedIds(), kMuteOff); };
  for (int t = 0; t < 8000 && mutes() == 0; t += 500) rig.Run(500);
  EXPECT_GT(mutes(), 0);

  EXPECT_EQ(rig.device->RecallMemory(3), 0);
  EXPECT_EQ(rig.host.messages.back(), "Memory 3 could not be recalled: the MSP22e does not answer.");
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  rig.Run(12000);
  EXPECT_TRUE(kept());

  rig.unit.SetSilent(false);
  for (int t = 0; t < 60000 && (rig.device->IsDetected() != S_OK || rig.device->IsProgramPending() == S_OK); t += 500)
    rig.Run(500);
  ASSERT_EQ(rig.device->IsDetected(), S_OK);
  rig.Run(6000);  // the poll after it reads every setting again
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->Model().channel[0].filterCount, rig.unit.State().channel[0].filterCount);
  EXPECT_EQ(rig.device->Model().channel[0].outputGain, rig.unit.State().channel[0].outputGain);
}
