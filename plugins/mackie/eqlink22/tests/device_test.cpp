// The DX8 device object against the simulated mixer: the queue's order and
// duplicate rules, retries and loss, the filter handles and their edits,
// flattening, memories and EQ program files.
#include <gtest/gtest.h>

#include <eqp_file_io.h>
#include <mackie_file.h>
#include <mackie_tables.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "mackie_rig.h"

using namespace mackie;

namespace {

// Copies the handles out of the array the device hands back, so that a list taken earlier can
// still be compared after the device changes. A count of 0 gives an empty vector.
std::vector<EqFilterHandle> Filters(CMyeq* device) {
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  device->GetFilters(&handles, &count);
  return std::vector<EqFilterHandle>(handles, handles + count);
}

TEST(MackieQueue, AnEditGoesInFrontOfTheWaitingRequestWhichIsWrittenAgainAfterIt) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  // The request is written at once but stays at the front of the queue while its answer is
  // awaited. The record was cleared just before, so this write is frame 0.
  rig.device->RequestProgram();  // the first request goes out and waits
  ASSERT_FALSE(rig.device->Queue().empty());
  const MackieRequest waiting = rig.device->Queue().front();
  ASSERT_EQ(waiting.id, kDataRequest);
  ASSERT_EQ(rig.device->SetGain(3, 3.0f), S_OK);
  // The edit does not join the end: it takes the front and pushes the waiting request to second
  // place, although that request has already been written once.
  EXPECT_EQ(rig.device->Queue().front().id, kParmEdit);
  rig.Run(300);
  const std::vector<int> ids = rig.Ids();
  ASSERT_GE(ids.size(), 3u);
  EXPECT_EQ(ids[0], kDataRequest);
  EXPECT_EQ(ids[1], kParmEdit);
  // Comparing whole frames, not just ids, shows that this is the same request and not the next one
  // of the burst: request, edit, same request.
  EXPECT_EQ(rig.unit.Received()[2], rig.unit.Received()[0]);  // the request again
}

TEST(MackieQueue, TheSameRequestIsKeptOnceUnlessTheFirstIsWaitingAtTheHead) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.device->RequestProgram();
  const size_t queued = rig.device->Queue().size();
  const MackieRequest head = rig.device->Queue().front();
  // The burst already holds this request further back, so the duplicate is dropped and the size
  // stays the same.
  rig.device->QueueMessage(kDataRequest, kGlobal, 1, 1);  // Input 1's mute, queued behind the head
  EXPECT_EQ(rig.device->Queue().size(), queued);
  // The head has already been written and its answer may predate whatever led to the new request,
  // so it does not count as a duplicate and the queue grows by one.
  rig.device->QueueMessage(head.id, head.dataType, head.channel, head.parameter);
  EXPECT_EQ(rig.device->Queue().size(), queued + 1);
}

TEST(MackieQueue, FiveUnansweredWritesDropARequestAndLoseTheMixer) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  // Opening may already have updated the title, so the count is taken here and only a later rise
  // speaks for the loss.
  const int notices = rig.host.titleUpdates;
  rig.unit.SetSilent(true);
  rig.unit.ClearReceived();
  rig.device->RequestProgram();
  rig.Run(5200);
  const auto& frames = rig.unit.Received();
  ASSERT_GE(frames.size(), 6u);
  // Frames 0 to 4 are the five writes of one request. Frame 5 differs because the unanswered
  // request has then been dropped and the queue has moved on.
  for (int i = 1; i < 5; ++i) EXPECT_EQ(frames[static_cast<size_t>(i)], frames[0]);
  EXPECT_NE(frames[5], frames[0]);  // the next request is still written
  EXPECT_EQ(rig.device->IsDetected(), -1);
  // S_OK here means that a read is still pending: losing the mixer does not count as having read
  // the program.
  EXPECT_EQ(rig.device->IsProgramPending(), S_OK);
  EXPECT_GT(rig.host.titleUpdates, notices);
  // An edit while the mixer is lost changes the model, answers -1 and is not sent; it stays through
  // the ticks that follow.
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->SetGain(kLowShelf, 6.0f), -1);
  rig.Run(1000);
  float gain = 0;
  rig.device->GetGain(&gain, kLowShelf);
  // The model stores a one-byte index, not the dB value, so the expected gain takes the same way
  // through the scale: 6 dB to the nearest index and back.
  EXPECT_FLOAT_EQ(gain, GainFromIndex(GainToIndex(6.0f)));
  // Requests go on while the mixer is lost, which is how it can be found again; an edit frame
  // among them would mean that the refused gain had been sent.
  for (int id : rig.Ids()) EXPECT_EQ(id, kDataRequest);
}

TEST(MackieQueue, AFullBurstFollowsARecallAndPollingRotatesOtherwise) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead(0));
  rig.device->SetShown(kShowShelf, false);
  // Input 1 without shelves shown: one compressor value, one fader, the mutes and one shelf value.
  rig.device->RequestProgram();
  // 1 compressor value, 1 fader, 8 input mutes, 2 output mutes and 1 shelf value make 13 requests.
  // Later bursts take the next values in turn.
  EXPECT_EQ(rig.device->Queue().size(), 1u + 1 + 8 + 2 + 1);
  // The queue has to be empty before the recall, or left-over requests would spoil the count
  // below.
  ASSERT_TRUE(rig.Settle());
  rig.device->RecallMemory(2);
  EXPECT_EQ(rig.device->RefreshTimer(), CMyeq::kSoonMs);
  ASSERT_TRUE(rig.device->Queue().empty());
  rig.device->RequestProgram();
  // A recall can change any value in the mixer, so the next burst does not rotate: 12 compressor
  // values, 16 faders (8 inputs into 2 outputs), 10 mutes and 4 shelf values make 42 requests
  // instead of 13.
  EXPECT_EQ(rig.device->Queue().size(), 12u + 16 + 8 + 2 + 4);
}

TEST(MackieFilters, HandlesFollowTheChannelAndTheShowBoxes) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead(9));
  // Channel 9 is Output B: 31 graphic bands (handles 0 to 30), 5 parametric bands (31 to 35) and 2
  // shelves (36 and 37).
  EXPECT_EQ(Filters(rig.device).size(), 38u);
  rig.device->SetShown(kShowGraphic, false);
  rig.device->SetShown(kShowParametric, false);
  EXPECT_EQ(Filters(rig.device), (std::vector<EqFilterHandle>{kLowShelf, kHighShelf}));
  // Parametric bands sorted among themselves by frequency.
  rig.device->SetShown(kShowParametric, true);
  ASSERT_EQ(rig.device->SetFreq(31, 15000.0f), S_OK);
  // At 15 kHz handle 31 comes last, even behind the high shelf, so a handle's number says nothing
  // about its place in the list.
  EXPECT_EQ(Filters(rig.device), (std::vector<EqFilterHandle>{kLowShelf, 32, 33, 34, 35, kHighShelf, 31}));
  EqFilterHandle next = 0;
  rig.device->GetNextFilter(31, &next);
  EXPECT_EQ(next, kLowShelf);  // wraps round

  // An input: two shelves, no bandwidths, nothing else.
  ASSERT_EQ(rig.device->SetMinorDevice(2), S_OK);
  rig.Settle();
  float value = 0;
  // One handle of each kind, both shelves included: on an input even the filters that exist have
  // no bandwidth to read.
  for (LONG h : {0, 5, 31, 36, 37}) EXPECT_EQ(rig.device->GetBandwidth(&value, h), -1) << h;
  EXPECT_EQ(rig.device->GetFreq(&value, 5), -1);
  EXPECT_EQ(rig.device->SetFreq(36, 100.0f), S_OK);
  EXPECT_EQ(rig.device->SetGain(20, 1.0f), -1);
  // Channels run from 0 to 9, eight inputs and then two outputs. A refused number leaves the
  // current channel as it was.
  EXPECT_EQ(rig.device->SetMinorDevice(10), -1);
  EXPECT_EQ(rig.device->CurrentChannel(), 2);
}

TEST(MackieFilters, EditsStoreTheNearestIndexAndReachTheMixer) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead(8));
  ASSERT_EQ(rig.device->SetGain(4, 0.0f), S_OK);
  // Indices 127 and 128 both read 0 dB; the tie goes to the upper one, so a gain set to 0 is
  // stored as 128.
  EXPECT_EQ(rig.device->Model().At(OutputOffset(0, field::kGraphicBands + 4)), kGainFlat);
  // Writing through EditModel changes the model without queueing anything, so a frame for this
  // band can only come from the step below.
  rig.device->EditModel().At(OutputOffset(0, field::kGraphicBands + 5)) = 255;
  ASSERT_EQ(rig.device->StepGain(5, 1), S_OK);  // stays at the top, still sent
  EXPECT_EQ(rig.device->Model().At(OutputOffset(0, field::kGraphicBands + 5)), 255);
  EXPECT_EQ(rig.device->StepFreq(5, 1), -1);  // graphic bands have fixed centres
  ASSERT_EQ(rig.device->SetBandwidth(35, 1.0f), S_OK);
  rig.unit.ClearReceived();
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  const auto edits = rig.unit.Edits();
  const std::vector<std::array<uint8_t, 4>> wanted = {
      {kGraphicEq, 1, 7, 255}, {kParametricEq, 1, 16, static_cast<uint8_t>(BandwidthToIndex(1.0f))}};
  for (const auto& w : wanted) EXPECT_NE(std::find(edits.begin(), edits.end(), w), edits.end()) << int(w[2]);
  EXPECT_EQ(rig.unit.Image().At(OutputOffset(0, field::kGraphicBands + 4)), kGainFlat);
  // Local mode: the model changes, nothing is sent.
  rig.device->SetLocal(1);
  // The answer is -1, as for a lost mixer, although this mixer is present: it tells that the edit
  // was not sent, not that the model refused it.
  EXPECT_EQ(rig.device->SetGain(6, 3.0f), -1);
}

TEST(MackieFilters, FlatteningZeroesGainsAndCentresFlatBands) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead(8));
  // This is a reference to the live model, not a copy, so the checks after FlattenAll see what
  // flattening did to it.
  Image& image = rig.device->EditModel();
  image.At(OutputOffset(0, field::kGraphicBands + 2)) = 10;
  image.At(BandOffset(0, 1, 0)) = 200;  // band 2 boosted
  image.At(BandOffset(0, 1, 1)) = 30;
  // Only the frequency is moved here, the gain being left as read. Flattening has to centre a band
  // that ends up flat even if its gain needed no change.
  image.At(BandOffset(0, 3, 1)) = 40;   // band 4 flat after all
  image.At(RecordOffset(8, field::kLowFreq)) = 3;
  ASSERT_EQ(rig.device->FlattenAll(), S_OK);
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  for (int b = 0; b < kGraphicBands; ++b) EXPECT_EQ(image.At(OutputOffset(0, field::kGraphicBands + b)), kGainFlat);
  EXPECT_EQ(image.At(BandOffset(0, 1, 0)), kGainFlat);
  // Gains and frequencies rest on different indices: band 2's gain goes from 200 to 128
  // (kGainFlat), its frequency from 30 to 127 (kGainMiddle).
  EXPECT_EQ(image.At(BandOffset(0, 1, 1)), kGainMiddle);
  EXPECT_EQ(image.At(BandOffset(0, 3, 1)), kGainMiddle);
  EXPECT_EQ(image.At(RecordOffset(8, field::kLowFreq)), kGainMiddle);
  EXPECT_EQ(rig.unit.Image().At(OutputOffset(0, field::kGraphicBands + 2)), kGainFlat);
  EXPECT_EQ(rig.unit.Image().At(BandOffset(0, 1, 1)), kGainMiddle);
  EXPECT_EQ(rig.unit.Image().At(RecordOffset(8, field::kLowFreq)), kGainMiddle);
  EXPECT_EQ(rig.device->FlattenFilter(-1), -1);
}

TEST(MackieDevice, PortDescriptionsParseOrKeepThePreviousOnes) {
  MackieRig rig;
  EXPECT_TRUE(rig.device->ParsePortDescription("COM 2, ID 17"));
  EXPECT_EQ(rig.device->PortNumber(), 2);
  EXPECT_EQ(rig.device->UnitId(), 17);
  // A missing space, a wrong word, an empty text and a port that is no number. The second has a
  // valid port, yet the unit ID stays 17: a description is not taken in part.
  for (const char* bad : {"COM2, ID 3", "COM 2, UNIT 3", "", "COM x, ID 1"}) {
    EXPECT_FALSE(rig.device->ParsePortDescription(bad)) << bad;
    EXPECT_EQ(rig.device->UnitId(), 17);
  }
  char text[16];
  ASSERT_EQ(rig.device->GetDefaultPortDescription(text, sizeof text), S_OK);
  EXPECT_STREQ(text, "COM 1, ID 0");
  // Five bytes cannot hold "COM 2, ID 17", so the call fails instead of giving a shortened
  // description.
  EXPECT_EQ(rig.device->GetPortDescription(text, 5), -1);
  // The port description is good; the open is refused for channel 12, which is beyond Output B's
  // 9.
  EXPECT_EQ(rig.device->Open("COM 4, ID 0", 12, nullptr), -1);
}

TEST(MackieMemories, StoreAndRecallWorkOnTheMixerAndNameTheProgram) {
  MackieRig rig;
  ASSERT_TRUE(rig.OpenAndRead(8));
  rig.device->SetGain(0, 5.0f);
  rig.unit.ClearReceived();
  // The memory and file calls answer 1 for done and 0 for refused, unlike the S_OK and -1 of the
  // filter calls.
  ASSERT_EQ(rig.device->StoreMemory(3, "Sunday Service With A Very Long Name"), 1);
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  const std::vector<int> ids = rig.Ids();
  const auto string = std::find(ids.begin(), ids.end(), kReceiveString);
  ASSERT_NE(string, ids.end());
  // The search starts at the name's frame, so this holds only if the save follows the name.
  EXPECT_NE(std::find(string, ids.end(), kSaveToPreset), ids.end());
  // Names are cut to 32 characters, here just after the space that follows "Long"; the mixer and
  // the program name below agree on the cut.
  EXPECT_EQ(rig.unit.Preset(3).name, "Sunday Service With A Very Long ");
  EXPECT_EQ(rig.unit.Preset(3).image.At(OutputOffset(0, field::kGraphicBands)), GainToIndex(5.0f));
  char name[80];
  // Preset to 1, so that the 0 below must have been written by the call.
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Sunday Service With A Very Long ");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(rig.device->StoreMemory(17, "x"), 0);

  // The names come from the mixer; recalling memory 16 names the program after it.
  rig.device->RequestMemoryNames();
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.device->MemoryName(16), "Preset 16");
  ASSERT_EQ(rig.device->RecallMemory(16), 1);
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "Preset 16");
}

class MackieFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder,
    // which TearDown removes with all its contents.
    folder = std::filesystem::temp_directory_path() / ("mackie_files_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Path(const char* name) const { return (folder / name).string(); }
  std::filesystem::path folder;
  MackieRig rig;
};

TEST_F(MackieFiles, StoredProgramLoadsBackAndGoesToTheMixerCurrentChannelFirst) {
  ASSERT_TRUE(rig.OpenAndRead(2));
  // Set in the model alone: the mixer does not get 123 for Input 6 into Output B until the
  // recalled file is sent.
  rig.device->EditModel().At(FaderOffset(5, 1)) = 123;
  // With an empty name the program is called after the file, without folder or extension.
  ASSERT_EQ(rig.device->StoreToFile(Path("evening.eqp"), ""), 1);
  char name[80];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "evening");
  EXPECT_EQ(modified, 0);
  EXPECT_EQ(rig.device->LastFolder(), folder.string());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plugin::ReadEqpFile(Path("evening.eqp"), 1000, &bytes));
  ASSERT_EQ(bytes.size(), kFileSize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[24])), "evening");

  // Cleared so that the 123 found after the recall can only have come from the file.
  rig.device->EditModel().At(FaderOffset(5, 1)) = 0;
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(Path("evening.eqp")), 1);
  EXPECT_EQ(rig.device->Model().At(FaderOffset(5, 1)), 123);
  ASSERT_TRUE(rig.Settle());
  rig.Run(1200);
  const auto edits = rig.unit.Edits();
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front(), (std::array<uint8_t, 4>{kFader, 1, 3, kLevelOff}));  // Input 3 into Output A
  const auto& outputA = edits[edits.size() - 2];
  // The value byte is left out, because only the place of Output A's mute matters: the two output
  // mutes close the sequence.
  EXPECT_EQ(std::vector<uint8_t>(outputA.begin(), outputA.begin() + 3), (std::vector<uint8_t>{kGlobal, 0, 1}));
  EXPECT_EQ(edits.back()[2], 3);  // Output B's mute last
  EXPECT_EQ(rig.unit.Image().At(FaderOffset(5, 1)), 123);

  // For a mixer found gone the file still fills the model, names the program and goes out on the line.
  rig.device->EditModel().At(FaderOffset(5, 1)) = 0;
  // This store also renames the program to "other", so finding "evening" again later proves that
  // the recall named it.
  ASSERT_EQ(rig.device->StoreToFile(Path("other.eqp"), ""), 1);
  rig.unit.SetSilent(true);
  // Loss is noticed only after repeated unanswered writes, so time is run in steps until the
  // device reports it, with a limit that keeps the test from hanging.
  for (int t = 0; t < 30000 && rig.device->IsDetected() == S_OK; t += 1000) rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->RecallFromFile(Path("evening.eqp")), 1);
  EXPECT_EQ(rig.device->Model().At(FaderOffset(5, 1)), 123);
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "evening");
  rig.Run(6000);
  EXPECT_EQ(rig.device->Model().At(FaderOffset(5, 1)), 123);
  const std::vector<int> sent = rig.Ids();
  // Unlike a single gain edit, which is held back while the mixer is lost, a recalled file is
  // written to the line all the same.
  EXPECT_NE(std::find(sent.begin(), sent.end(), kParmEdit), sent.end());
}

// With no mixer ever found the model is the user's: edits are kept (answered -1, not sent, not put back
// by the ticks), Store On Disk writes them, a file recalled fills the model, a memory on the mixer is
// refused aloud; once the mixer answers it is read whole.
TEST_F(MackieFiles, WithNoMixerFoundTheModelIsTheUsersUntilItIsRead) {
  rig.unit.SetSilent(true);
  // Open succeeds without an answer from the mixer; only IsDetected tells whether one is there.
  ASSERT_EQ(rig.device->Open("COM 4, ID 0", 8, nullptr), S_OK);
  rig.Run(1000);
  ASSERT_NE(rig.device->IsDetected(), S_OK);
  rig.unit.ClearReceived();
  EXPECT_EQ(rig.device->SetGain(3, 4.0f), -1);
  EXPECT_EQ(rig.device->SetFreq(kHighShelf, 2000.0f), -1);
  rig.Run(6000);
  float gain = 0, freq = 0;
  ASSERT_EQ(rig.device->GetGain(&gain, 3), S_OK);
  EXPECT_FLOAT_EQ(gain, GainFromIndex(GainToIndex(4.0f)));
  ASSERT_EQ(rig.device->GetFreq(&freq, kHighShelf), S_OK);
  EXPECT_NEAR(freq, 2000.0f, 50.0f);
  for (int id : rig.Ids()) EXPECT_EQ(id, kDataRequest);

  ASSERT_EQ(rig.device->StoreToFile(Path("home.eqp"), ""), 1);
  // Moves the gain away from 4 dB, so that the recall has something to restore.
  ASSERT_EQ(rig.device->SetGain(3, 0.0f), -1);
  ASSERT_EQ(rig.device->RecallFromFile(Path("home.eqp")), 1);
  ASSERT_EQ(rig.device->GetGain(&gain, 3), S_OK);
  EXPECT_FLOAT_EQ(gain, GainFromIndex(GainToIndex(4.0f)));
  char name[80];
  WORD modified = 1;
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");
  rig.unit.ClearReceived();
  rig.Run(1500);
  const std::vector<int> sent = rig.Ids();
  EXPECT_NE(std::find(sent.begin(), sent.end(), kParmEdit), sent.end());

  EXPECT_EQ(rig.device->RecallMemory(2), 0);
  EXPECT_EQ(rig.host.messages.back(), "Memory 2 could not be recalled: the DX8 does not answer.");
  rig.device->GetProgramName(name, sizeof name, &modified);
  EXPECT_STREQ(name, "home");

  rig.unit.SetSilent(false);
  for (int t = 0; t < 30000 && rig.device->IsDetected() != S_OK; t += 500) rig.Run(500);
  ASSERT_EQ(rig.device->IsDetected(), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.device->GetGain(&gain, 3), S_OK);
  // The full read replaces the user's model, so the 4 dB from the file gives way to what the mixer
  // holds.
  EXPECT_FLOAT_EQ(gain, GainFromIndex(rig.unit.Image().At(OutputOffset(0, field::kGraphicBands + 3))));
  EXPECT_NE(gain, GainFromIndex(GainToIndex(4.0f)));  // the mixer took nothing while it was silent
}

TEST_F(MackieFiles, ForeignShortAndUnwritableFilesChangeNothing) {
  ASSERT_TRUE(rig.OpenAndRead(8));
  Image image;
  image.Reset();
  std::vector<uint8_t> file = WriteMackieFile(image, "x");
  // One letter in the wrong case is enough to make the file foreign. It is put back before the
  // file is cut to 300 bytes, so the second file fails for its length alone.
  file[4] = 'm';
  ASSERT_TRUE(plugin::WriteEqpFile(Path("other.eqp"), file));
  file[4] = 'M';
  file.resize(300);
  ASSERT_TRUE(plugin::WriteEqpFile(Path("short.eqp"), file));
  const Image before = rig.device->Model();
  EXPECT_EQ(rig.device->RecallFromFile(Path("other.eqp")), 0);
  EXPECT_EQ(rig.device->RecallFromFile(Path("short.eqp")), 0);
  EXPECT_EQ(rig.device->RecallFromFile(Path("missing.eqp")), 0);
  // Three failed recalls leave two messages, so one of them is refused without a message from this
  // host.
  ASSERT_EQ(rig.host.messages.size(), 2u);
  EXPECT_EQ(rig.host.messages[0], "\"" + Path("other.eqp") + "\" is not a Mackie file.");
  EXPECT_EQ(rig.device->Model(), before);

  rig.device->SetGain(1, 4.0f);
  rig.device->StoreToFile((folder / "no_such_folder" / "x.eqp").string(), "kept?");
  char name[80];
  WORD modified = 0;
  rig.device->GetProgramName(name, sizeof name, &modified);
  // A failed store takes over neither the given name nor the saved state: the gain edit above
  // still counts as a modification.
  EXPECT_STREQ(name, "<No Memory>");
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(rig.host.messages.size(), 3u);
}

}  // namespace
