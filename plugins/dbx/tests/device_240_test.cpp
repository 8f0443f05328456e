// The dbx 240 plug-in's device object against a simulated 240 on a
// pseudo-terminal: handshake, program read, edits with their exact frames,
// flatten, memories, repetitions, loss and return, program files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dbx_program_file.h"
#include "dbx_rig.h"

namespace {

std::vector<uint8_t> Frame(uint8_t sequence, uint16_t id, std::vector<uint8_t> payload) {
  return dbx::BuildFrame(1, 0xF7, sequence, {id, std::move(payload)});
}

TEST(Dbx240Device, HandshakeThenProgramReadThenNamesAndFilters) {
  DbxRig rig(1);
  ASSERT_EQ(rig.device->Open(rig.Config().c_str(), 0, nullptr), S_OK);
  rig.Run(500);
  EXPECT_TRUE(rig.unit.Received().empty());  // nothing before the unit announces itself
  rig.Hand([&] { rig.unit.Announce(); });
  // The names come last, after the read's acknowledgements.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.device->Commands().empty() && rig.device->StoredName(1) == "Arena"; }));
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_GE(ids.size(), 7u);
  EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 7)), (std::vector<int>{3, 31, 80, 179, 112, 144, 103}));
  EXPECT_EQ(rig.unit.Received()[0], Frame(1, 3, {1, 0}));
  EXPECT_EQ(rig.unit.Received()[1], Frame(2, 31, {}));
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_NE(rig.device->IsProgramPending(), S_OK);
  EXPECT_EQ(rig.device->StoredName(1), "Arena");
  EXPECT_EQ(rig.device->Overwritable(), 3);

  // Input 1 shows its graphic equalizer (reported first), then the parametric one.
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  ASSERT_EQ(rig.device->GetFilters(&handles, &count), S_OK);
  ASSERT_EQ(count, 31u);
  float hz = 0;
  ASSERT_EQ(rig.device->GetFreq(&hz, handles[30]), S_OK);
  EXPECT_FLOAT_EQ(hz, 20000.0f);
  rig.device->EditModel().ChooseSection(3);
  ASSERT_EQ(rig.device->GetFilters(&handles, &count), S_OK);
  ASSERT_EQ(count, 9u);
  ASSERT_EQ(rig.device->GetFreq(&hz, handles[0]), S_OK);
  EXPECT_FLOAT_EQ(hz, 31.5f);  // band 0 at index 8

  // Output 1: its crossover edges from the band-pass block.
  ASSERT_EQ(rig.device->SetMinorDevice(2), S_OK);  // the program is read again
  ASSERT_TRUE(rig.SettleRead());
  ASSERT_EQ(rig.device->GetEdges(&handles, &count), S_OK);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(handles[0], 32);
  EXPECT_EQ(handles[1], 33);
  ASSERT_EQ(rig.device->GetFreq(&hz, 33), S_OK);
  EXPECT_FLOAT_EQ(hz, 6300.0f);
  EXPECT_EQ(rig.device->GetBandwidth(&hz, 33), -1);
  EXPECT_EQ(rig.device->SetMinorDevice(6), -1);
}

TEST(Dbx240Device, EditsGoOutAsExactFramesAndReachTheUnit) {
  DbxRig rig(1);
  ASSERT_TRUE(rig.OpenAndRead());
  EXPECT_EQ(rig.device->Model().SectionCode(), 2);  // the graphic block was reported first
  rig.device->EditModel().ChooseSection(3);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetGain(2, -6.0f), S_OK);  // band 2: gain word 9 of block 2
  ASSERT_TRUE(rig.Settle());
  ASSERT_FALSE(rig.unit.Received().empty());
  const std::vector<uint8_t>& sent = rig.unit.Received()[0];
  EXPECT_EQ((std::vector<uint8_t>(sent.begin() + 3, sent.end() - 1)), (std::vector<uint8_t>{6, 148, 0, 2, 9, 12, 0}));
  EXPECT_EQ(rig.unit.Image().Word(2, 9), 12);
  char name[80];
  WORD modified = 0;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_EQ(modified, 1);

  ASSERT_EQ(rig.device->StepFreq(2, 1), S_OK);
  ASSERT_EQ(rig.device->FlattenFilter(2), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.Image().Word(2, 8), 33);
  EXPECT_EQ(rig.unit.Image().Word(2, 9), 24);

  // Flatten all: the graphic and parametric blocks written whole.
  rig.unit.Image().SetWord(1, 5, 30);
  rig.device->EditModel().Image().SetWord(1, 5, 30);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.unit.ReceivedIds(), (std::vector<int>{145, 145}));
  EXPECT_EQ(rig.unit.Image().Word(1, 5), 24);
  EXPECT_EQ(rig.unit.Image().Word(2, 8), 32);
}

TEST(Dbx240Device, StoreAndRecallProgramsOfTheUnit) {
  DbxRig rig(1);
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  rig.device->StoreToMemory(7, "Loud");  // beyond the 3 overwritable: a new program at 3
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.unit.Received().size(), 1u);
  EXPECT_EQ((std::vector<uint8_t>(rig.unit.Received()[0].begin() + 3, rig.unit.Received()[0].end() - 1)),
            (std::vector<uint8_t>{8, 88, 0, 3, 0xFF, 'L', 'o', 'u', 'd'}));
  EXPECT_EQ(rig.device->Overwritable(), 4);
  EXPECT_EQ(rig.device->StoredName(3), "Loud");
  EXPECT_EQ(rig.device->StoredName(2), "Speech");
  EXPECT_EQ(rig.unit.Names()[3], "Loud");

  rig.unit.Memory(1).SetWord(2, 9, 40);
  rig.unit.ClearReceived();
  rig.device->RecallProgram(1);
  EXPECT_EQ(rig.device->CurrentProgramName(), "Arena");
  float gain = 0;
  ASSERT_TRUE(rig.RunUntil([&] {
    rig.device->EditModel().ChooseSection(3);
    return rig.device->Commands().empty() && rig.device->GetGain(&gain, 2) == S_OK && gain == 8.0f;
  }));
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], 90);
  EXPECT_EQ(ids[1], 92);
  ASSERT_EQ(rig.device->GetGain(&gain, 2), S_OK);
  EXPECT_FLOAT_EQ(gain, 8.0f);
}

TEST(Dbx240Device, LocalFlagHoldsTheQueueAndForeignFramesAreIgnored) {
  DbxRig rig(1);
  ASSERT_TRUE(rig.OpenAndRead());
  rig.device->EditModel().ChooseSection(3);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetLocal(1), S_OK);
  ASSERT_EQ(rig.device->SetGain(1, 3.0f), S_OK);
  rig.Run(1500);
  EXPECT_TRUE(rig.unit.Received().empty());
  ASSERT_EQ(rig.device->SetLocal(0), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.unit.ReceivedIds(), std::vector<int>{148});

  // A frame from unit 5 changes nothing and sends nothing.
  rig.unit.ClearReceived();
  const std::vector<uint8_t> foreign = dbx::BuildFrame(119, 5, 1, {104, {9, 0, 0, 0}});
  EXPECT_EQ(rig.device->ProcessMessage(foreign.data(), foreign.size()), 1);
  EXPECT_EQ(rig.device->Overwritable(), 3);
  EXPECT_TRUE(rig.device->Commands().empty());
  // A frame with a wrong check byte is acknowledged, then refused.
  std::vector<uint8_t> damaged = dbx::BuildFrame(119, 0x81, 2, {104, {9, 0, 0, 0}});
  damaged.back() ^= 0xFF;
  EXPECT_EQ(rig.device->ProcessMessage(damaged.data(), damaged.size()), 0);
  EXPECT_EQ(rig.device->Overwritable(), 3);
}

TEST(Dbx240Device, UnansweredCommandIsSentFiveTimesThenDropped) {
  DbxRig rig(1);
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  rig.device->EditModel().ChooseSection(3);
  rig.unit.SetSilent(true);
  const uint8_t poll = dbx::kPoll;
  rig.device->ProcessMessage(&poll, 1);  // the last sign of life
  ASSERT_EQ(rig.device->SetGain(1, 3.0f), S_OK);
  ASSERT_EQ(rig.device->SetGain(3, 3.0f), S_OK);
  rig.Run(5000);
  const auto& frames = rig.unit.Received();
  rig.Drain([&] { return frames.size() >= 6; });  // the last one may still be on its way
  ASSERT_EQ(frames.size(), 6u);
  for (int i = 1; i < 5; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)], frames[0]);
  EXPECT_EQ(frames[5][2], frames[0][2] + 1);  // the next command, with a new number
  EXPECT_EQ(frames[5][7], 12);                // gain word 3h+3 of handle 3
  rig.Run(50);
  EXPECT_EQ(rig.device->IsDetected(), -1);  // more than 5 s without a sign of life
}

TEST(Dbx240Device, LostAfterFiveQuietSecondsAndFoundWhenTheUnitAnnouncesItselfAgain) {
  DbxRig rig(1);
  ASSERT_TRUE(rig.OpenAndRead());
  const int updates = rig.host.statusUpdates;
  rig.unit.SetSilent(true);
  rig.Run(6000);
  EXPECT_EQ(rig.device->IsDetected(), -1);
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  EXPECT_EQ(rig.device->ConnectState(), 0);
  EXPECT_GT(rig.host.statusUpdates, updates);
  rig.unit.SetSilent(false);
  rig.unit.ClearReceived();
  rig.Hand([&] { rig.unit.Announce(); });
  // The handshake's own frames are not queued: the read is queued after them.
  EXPECT_TRUE(rig.RunUntil([&] {
    return rig.device->IsDetected() == S_OK && rig.unit.ReceivedIds().size() >= 3 && rig.device->Commands().empty();
  }));
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  EXPECT_NE(rig.device->IsProgramPending(), S_OK);
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 31);
  EXPECT_EQ(ids[2], 80);
}

// With no unit online a program of the unit is refused aloud and named nowhere, a program file fills
// the model and is named, and an edit to it stays through the ticks; both wait in the queue and reach
// the unit once it is online, before the read that follows.
TEST(Dbx240Device, WithNoUnitOnlineTheModelIsTheUsersAndWaitsForTheUnit) {
  DbxRig rig(1);
  const std::string path = rig.registry.folder() + "/Stage.eqp";
  std::vector<uint8_t> file = dbx::WriteProgramFile(rig.unit.Image(), "dbx eqlink01 240", "Stage");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(file.data()), static_cast<long>(file.size()));
  rig.unit.SetSilent(true);
  ASSERT_EQ(rig.device->Open(rig.Config().c_str(), 0, nullptr), S_OK);
  rig.Run(1000);
  ASSERT_FALSE(rig.device->Online());

  EXPECT_FALSE(rig.device->RecallOnUnit(1));
  EXPECT_FALSE(rig.device->StoreOnUnit(1, "Loud"));
  EXPECT_EQ(rig.host.messages, (std::vector<std::string>{"Memory 2 could not be recalled: the dbx eqlink01 240 does not answer.",
                                                         "Memory 2 could not be stored: the dbx eqlink01 240 does not answer."}));
  EXPECT_EQ(rig.device->CurrentProgramName(), "<No Memory>");

  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_EQ(rig.device->CurrentProgramName(), "Stage");
  rig.device->EditModel().ChooseSection(3);
  ASSERT_EQ(rig.device->SetGain(2, -6.0f), S_OK);
  rig.Run(7000);
  float gain = 0;
  ASSERT_EQ(rig.device->GetGain(&gain, 2), S_OK);
  EXPECT_FLOAT_EQ(gain, -6.0f);
  EXPECT_TRUE(rig.device->Modified());
  EXPECT_FALSE(rig.device->Commands().empty());

  rig.unit.Image().SetWord(2, 9, 30);
  rig.unit.SetSilent(false);
  rig.unit.ClearReceived();
  rig.Hand([&] { rig.unit.Announce(); });
  ASSERT_TRUE(rig.SettleRead());
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], 3);  // the handshake
  EXPECT_EQ(ids[1], 31);
  EXPECT_EQ(rig.unit.Image().Word(2, 9), 12);  // the edit made with no unit, uploaded with the file
  EXPECT_EQ(rig.device->IsDetected(), S_OK);
  rig.device->EditModel().ChooseSection(3);
  ASSERT_EQ(rig.device->GetGain(&gain, 2), S_OK);
  EXPECT_FLOAT_EQ(gain, -6.0f);
}

TEST(Dbx240Device, ProgramFilesAreWrittenLoadedAndUploadedBlockByBlock) {
  DbxRig rig(1);
  ASSERT_TRUE(rig.OpenAndRead());
  const std::string folder = rig.registry.folder();
  const std::string path = folder + "/Stage.eqp";
  ASSERT_EQ(rig.device->StoreToFile(path, ""), 1);
  EXPECT_EQ(rig.device->CurrentProgramName(), "Stage");
  EXPECT_FALSE(rig.device->Modified());

  // A store that cannot be written says so and keeps the program modified.
  rig.device->SetGain(2, 6.0f);
  ASSERT_TRUE(rig.Settle());
  ASSERT_TRUE(rig.device->Modified());
  EXPECT_EQ(rig.device->StoreToFile(folder + "/missing/x.eqp", "x"), 0);
  ASSERT_EQ(rig.host.messages.size(), 1u);
  EXPECT_TRUE(rig.device->Modified());
  EXPECT_EQ(rig.device->CurrentProgramName(), "Stage");

  // A short file and a file of the other build are refused before anything changes.
  std::vector<char> bytes(5006);
  std::ifstream(path, std::ios::binary).read(bytes.data(), 5006);
  std::ofstream(folder + "/short.eqp", std::ios::binary).write(bytes.data(), 5000);
  EXPECT_EQ(rig.device->RecallFromFile(folder + "/short.eqp"), 0);
  std::vector<uint8_t> other = dbx::WriteProgramFile(dbx::ProgramImage(), "dbx", "x");
  std::ofstream(folder + "/480.eqp", std::ios::binary).write(reinterpret_cast<char*>(other.data()), 5006);
  EXPECT_EQ(rig.device->RecallFromFile(folder + "/480.eqp"), 0);
  ASSERT_EQ(rig.host.messages.size(), 3u);
  EXPECT_EQ(rig.host.messages[2], "\"" + folder + "/480.eqp\" is not a dbx eqlink01 240 file.");
  EXPECT_TRUE(rig.device->Commands().empty());

  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_EQ(rig.device->CurrentProgramName(), "Stage");
  EXPECT_FALSE(rig.device->Modified());
  ASSERT_TRUE(rig.Settle());
  std::vector<int> expected{113, 118};
  for (int b = 0; b < 11; ++b) expected.push_back(115);
  for (int id : {114, 80, 179, 112, 144, 103}) expected.push_back(id);
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_GE(ids.size(), expected.size());
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(rig.unit.Image().Word(2, 9), 24);  // the file's value, uploaded
}

}  // namespace
