// What every build over its own image layout must do against its simulated
// processor, with the layout's limits at their edges: identification as
// family 3, dumps of the layout's block counts, edits as parameter messages
// of the build's function, output gain and filter budget at their ends,
// memories and EQ program files.
#include <gtest/gtest.h>

#include <eqp_header.h>
#include <katesting/dialog_driver.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "device_rig.h"
#include "program_file.h"

namespace {

using namespace dms;
using Parameter = DeviceRig::Parameter;

// The limits the tests expect are taken from this layout and not written as numbers, so the same
// tests hold for each build.
const Layout& L() { return *kBuild.layout; }
int FirstOutput() { return L().firstMinor; }

// Pairs the device under test with a simulated processor. Deliver hands the device a message
// directly, which lets a test silence the processor and decide each reply itself.
class VariantDevice : public ::testing::Test {
protected:
  // The processor starts with two filters in configuration 0; the tests that open and read the
  // device count on those two.
  void SetUp() override { rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(L(), 0, {120, 80}, "HOUSE"); }
  void Deliver(std::vector<uint8_t> message) { rig.Hand(std::move(message)); }
  static std::vector<uint8_t> Dump(const uint8_t* image, int blocks) {
    return DeviceRig::PlainDump(kBuild.dumpFunction, image, blocks);
  }
  // A well-formed identification reply: family 3 and the build's own device type.
  void Identify() {
    Deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x03, kBuild.deviceType, 0x05, 0xF7});
  }
  DeviceRig rig;
  CMyeq& dev() { return *rig.device; }
};

TEST_F(VariantDevice, IdentifiesAsFamilyThreeOfItsTypeOnly) {
  // A silent processor gives no answer of its own, so only the replies handed over below can
  // identify the device.
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", FirstOutput(), nullptr), S_OK);
  // Wrong family with the right type, then the right family with the next type: each must leave
  // the device undetected.
  Deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x00, kBuild.deviceType, 0x05, 0xF7});
  EXPECT_EQ(dev().IsDetected(), -1);
  Deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x03, static_cast<uint8_t>(kBuild.deviceType + 1), 0x05, 0xF7});
  EXPECT_EQ(dev().IsDetected(), -1);
  Identify();
  EXPECT_EQ(dev().IsDetected(), S_OK);
  // Exactly one program request shows that the two refused replies did not start a read.
  EXPECT_EQ(rig.unit.ProgramRequests(), 1);
}

TEST_F(VariantDevice, DumpsAreTakenOnlyWithinTheImage) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", FirstOutput(), nullptr), S_OK);
  Identify();
  ASSERT_EQ(dev().IsDetected(), S_OK);
  // Room for 127 blocks, the largest count tried below, so that Dump has image bytes for every
  // case.
  uint8_t image[16 * 127] = {};
  // A layout with a program kind expects it in byte 7; a negative kind means there is none to set.
  if (L().programKind >= 0) image[7] = static_cast<uint8_t>(L().programKind);
  const int first = L().HeaderBlocks(), last = L().MaxBlocks();
  // Both edges of the allowed range from either side. A layout of 13 to 73 blocks would be tried
  // with 12, 13, 14, 73, 74 and 127.
  const struct {
    int blocks;
    bool taken;
  } cases[] = {{first - 1, false}, {first, true}, {first + 1, true}, {last, true}, {last + 1, false}, {127, false}};
  for (const auto& c : cases) {
    rig.Run(200);
    // Every dump is preceded by a request of its own, so a refusal comes from the block count and
    // not from a dump nobody asked for.
    ASSERT_EQ(dev().SendProgramRequest(0), 1);
    // The count 7 is a marker: it survives a refused dump and is replaced by the count derived
    // from the blocks when the dump is taken.
    dev().EditModel().filterCount = 7;
    Deliver(Dump(image, c.blocks));
    EXPECT_EQ(dev().Model().filterCount, c.taken ? L().FilterCountOf(c.blocks) : 7) << c.blocks;
  }
  EXPECT_EQ(L().FilterCountOf(last), L().MaxFilters());
  // A configuration the processor cannot have is refused.
  image[L().configuration] = static_cast<uint8_t>(L().configurations);
  rig.Run(200);
  ASSERT_EQ(dev().SendProgramRequest(0), 1);
  // The block count lies inside the range, so the configuration, one past the last valid one, is
  // the only ground for refusal. The marker 7 is still in place from the last refused case.
  Deliver(Dump(image, first + 2));
  EXPECT_EQ(dev().Model().filterCount, 7);
}

TEST_F(VariantDevice, EditsGoOutAsParametersOfTheBuildAndReachTheProcessor) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_EQ(dev().Model().filterCount, 2);
  const uint8_t output1 = L().ChannelCode(FirstOutput());
  // Clears what opening sent, so that the first message received afterwards is the gain edit.
  rig.unit.ClearReceived();
  const float step = L().gain.step;
  ASSERT_EQ(dev().SetGain(0, 6 * step), S_OK);
  // Six steps above 0 dB lie six indexes above the scale's zero.
  const int index = L().gain.zero + 6;
  const int number = L().outputFilterParameter + 2;
  ASSERT_FALSE(rig.unit.Received().empty());
  // The parameter number is split into its low 7 bits and bit 7, the value into 7-bit groups with
  // the lowest first. The fixed upper group 0x02 holds for indexes 256 to 383: 300 would be sent
  // as 0x2C, 0x02.
  EXPECT_EQ(rig.unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, kBuild.parameterFunction, output1,
                                  static_cast<uint8_t>(number & 0x7F), static_cast<uint8_t>(number >> 7),
                                  static_cast<uint8_t>(index & 0x7F), 0x02, 0xF7}));
  // A step never lands on 0 dB; the gain scale ends where the layout says.
  ASSERT_EQ(dev().SetGain(1, -step), S_OK);
  // The filter stands at zero - 1, so one step up has to pass over zero and reach zero + 1.
  ASSERT_EQ(dev().StepGain(1, 1), S_OK);
  EXPECT_EQ(dev().Model().Filter(1)[L().filter.gain], L().gain.zero + 1);
  // A value far beyond the scale is cut to its top index, and a further step up stays there
  // without an error.
  ASSERT_EQ(dev().SetGain(1, 1000.0f), S_OK);
  EXPECT_EQ(dev().Model().Filter(1)[L().filter.gain], L().gain.hi);
  ASSERT_EQ(dev().StepGain(1, 1), S_OK);
  EXPECT_EQ(dev().Model().Filter(1)[L().filter.gain], L().gain.hi);
  // Frequencies end at the top of the layout's scale.
  ASSERT_EQ(dev().SetFreq(0, 30000.0f), S_OK);
  EXPECT_EQ(dev().Model().Filter(0)[L().filter.freq], L().freqHi);
  ASSERT_EQ(dev().StepFreq(0, 1), S_OK);
  EXPECT_EQ(dev().Model().Filter(0)[L().filter.freq], L().freqHi);
  // Edits may still be waiting to go out, so the rig runs on before the processor's own buffer is
  // compared. Gain and frequency of filter 0 were edited separately, and both must have arrived.
  rig.Run(3000);
  EXPECT_EQ(rig.unit.EditBuffer().Filter(0)[L().filter.gain], index);
  EXPECT_EQ(rig.unit.EditBuffer().Filter(0)[L().filter.freq], L().freqHi);
  EXPECT_EQ(rig.unit.EditBuffer().Filter(1)[L().filter.gain], L().gain.hi);
}

TEST_F(VariantDevice, OutputGainMovesOnTheLayoutsScaleToItsEnds) {
  ASSERT_TRUE(rig.OpenAndRead());
  const Scale& scale = L().outputGain;
  rig.unit.ClearReceived();
  // Zero is followed by values 5 beyond either end, so the model must show the zero, hi and lo
  // indexes in turn. The step after each end must not move it.
  ASSERT_EQ(dev().SetOutputGain(0.0f), 0);
  EXPECT_EQ(dev().Model().OutputGain(0), scale.zero);
  ASSERT_EQ(dev().SetOutputGain(scale.Value(scale.hi) + 5.0f), 0);
  EXPECT_EQ(dev().Model().OutputGain(0), scale.hi);
  ASSERT_EQ(dev().StepOutputGain(true), 0);
  EXPECT_EQ(dev().Model().OutputGain(0), scale.hi);
  ASSERT_EQ(dev().SetOutputGain(scale.Value(scale.lo) - 5.0f), 0);
  ASSERT_EQ(dev().StepOutputGain(false), 0);
  EXPECT_EQ(dev().Model().OutputGain(0), scale.lo);
  const std::vector<Parameter> sent = rig.Parameters();
  ASSERT_FALSE(sent.empty());
  // The first edit goes out with the layout's parameter number and the first output's channel
  // code.
  EXPECT_EQ(sent.front(), (Parameter{L().outputGainParameter, L().ChannelCode(FirstOutput()), static_cast<uint32_t>(scale.zero)}));
  // The second message carries the index after limiting, not the value that was asked for.
  EXPECT_EQ(sent[1].value, static_cast<uint32_t>(scale.hi));
  rig.Run(3000);
  EXPECT_EQ(rig.unit.EditBuffer().OutputGain(0), scale.lo);
}

TEST_F(VariantDevice, FiltersAreAddedUntilTheBudgetIsSpent) {
  ASSERT_TRUE(rig.OpenAndRead());
  bool canAdd = false;
  // The free count is taken before anything is added, since each new filter uses up some of it.
  const int free = dev().Model().FreeFilters(FirstOutput(), &canAdd);
  ASSERT_GT(free, 0);
  int added = 0;
  // The limit of 100 ends the loop should AddFilter never refuse. Running the rig after each
  // addition lets it go out before the next.
  while (dev().AddFilter(1000.0f, 0.0f, 1.0f) == S_OK && added < 100) {
    ++added;
    rig.Run(600);
  }
  EXPECT_EQ(added, free);
  dev().Model().FreeFilters(FirstOutput(), &canAdd);
  EXPECT_FALSE(canAdd);
  rig.Run(3000);
  // The two filters from SetUp are still there beside the added ones.
  EXPECT_EQ(rig.unit.EditBuffer().filterCount, 2 + free);
}

TEST_F(VariantDevice, MemoriesAreStoredAndRecalled) {
  ASSERT_TRUE(rig.OpenAndRead());
  ASSERT_EQ(dev().SetGain(0, 2 * L().gain.step), S_OK);
  // Lets the gain edit reach the processor before the store, because the memory is expected to
  // hold the edited gain.
  rig.Run(1000);
  ASSERT_EQ(dev().StoreToMemory(4), 1);
  EXPECT_EQ(rig.unit.Memory(4).filterCount, 2);
  EXPECT_EQ(rig.unit.Memory(4).Filter(0)[L().filter.gain], L().gain.zero + 2);
  // A single filter here against two in the edit buffer makes the recall visible in the filter
  // count.
  rig.unit.Memory(9) = kaunits::BssUnit::MakeProgram(L(), 0, {90}, "SPEECH");
  rig.Run(6000);
  ASSERT_EQ(dev().ProgramChange(9), 1);
  rig.Run(4000);
  EXPECT_EQ(dev().Model().filterCount, 1);
}

TEST_F(VariantDevice, StoreOverAnOwnerLockedProgramIsRefusedWithTheProcessorsText) {
  rig.unit.Memory(4) = kaunits::BssUnit::MakeProgram(L(), 0, {90}, "FACTORY");
  // The lock is set in the processor's memory before the device is opened.
  rig.unit.Memory(4).image[L().gate[1]] = 1;  // gate B: the maker's or the owner's lock
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  katesting::ModalHandlers modals;
  // The handler must be registered before RunStoreDialog, which does not return until the modal
  // dialog closes. It enters 4, the locked memory, presses the button and then cancels, as the
  // refusal may leave the dialog open.
  modals.on(351, [](HWND dialog) {
    katesting::SetItemText(dialog, 1181, "4");
    katesting::PressButton(dialog, 1265);
    katesting::PressButton(dialog, IDCANCEL);
  });
  dev().RunStoreDialog();
  ASSERT_FALSE(rig.host.messages.empty());
  // Layouts with two owner lock bytes name the owner in the text as well; the others name only the
  // OEM.
  EXPECT_EQ(rig.host.messages.back(), L().ownerLockBytes == 2 ? "Program is OEM or Owner locked.  Unable to overwrite."
                                                              : "Program is OEM locked.  Unable to overwrite.");
  EXPECT_TRUE(rig.Parameters().empty());  // nothing stored
}

// Starts from an empty list, so the names and ids checked here are the defaults that Configure
// creates itself.
TEST_F(VariantDevice, ConfigurationOfANewDeviceNamesItFdsAndListsOutputsThenInputs) {
  ASSERT_NE(kBuild.dialogs, nullptr);
  katesting::ModalHandlers modals;
  std::string name;
  modals.on(kBuild.dialogs->configTemplate, [&](HWND dialog) {
    // The name is read before OK is pressed, while the dialog still exists.
    name = katesting::ItemText(dialog, 1200);
    katesting::PressButton(dialog, IDOK);
  });
  char config[64] = "MIDI 1, Mono";
  WORD count = 0;
  MinorDevice* entries = nullptr;
  ASSERT_EQ(dev().Configure(config, sizeof config, &count, &entries, 1, 0, nullptr), S_OK);
  EXPECT_EQ(name, "fds1");
  // One entry for the unit itself, then one per output and per input: 6 outputs and 3 inputs give
  // 10 entries.
  ASSERT_EQ(count, 1 + L().outputs + L().inputChannels);
  EXPECT_EQ(entries[0].id, 255);
  EXPECT_STREQ(entries[0].name, "fds1");
  // Ids run on without a gap from the first minor, so the inputs continue where the outputs end.
  for (int i = 1; i < count; ++i) EXPECT_EQ(entries[i].id, L().firstMinor + i - 1);
  EXPECT_STREQ(entries[1].name, L().outputs == 6 && L().inputChannels == 3 ? "Band 1" : "Out 1");  // Mono
  EXPECT_STREQ(entries[count - 1].name, L().inputChannels == 3 ? "In C" : "In B");
}

TEST_F(VariantDevice, ConfigurationChosenAgainIsKeptAndNamedInThePortDescription) {
  const BuildDialogs& d = *kBuild.dialogs;
  // Configuration 0 is left out; the loop covers the remaining ones.
  for (int c = 1; c < L().configurations; ++c) {
    // Two tables are involved: configurationChoice leads from a configuration to its place in the
    // combo box, and choiceConfiguration leads back. The way back need not end at the same
    // configuration.
    const int shown = d.configurationChoice[c];
    katesting::ModalHandlers modals;
    // Starts at -1 so that the comparison below fails if the dialog never opened.
    LRESULT selected = -1;
    modals.on(d.configTemplate, [&](HWND dialog) {
      // The selection is read before the same item is chosen again; otherwise it would only show
      // the test's own choice.
      selected = SendDlgItemMessageA(dialog, 1201, CB_GETCURSEL, 0, 0);
      EXPECT_TRUE(katesting::ChooseComboItem(dialog, 1201, d.choiceNames[shown]));
      katesting::PressButton(dialog, IDOK);
    });
    // An existing device this time: the unit entry with id 255 and one active output.
    MinorDevice list[2] = {};
    list[0].id = 255;
    std::strcpy(list[0].name, "Rack");
    list[1].id = static_cast<BYTE>(FirstOutput());
    list[1].flags = kMinorDeviceActive;
    std::strcpy(list[1].name, "Low");
    MinorDevice* entries = list;
    WORD count = 2;
    char config[64];
    std::snprintf(config, sizeof config, "MIDI 1, %s", L().ConfigurationName(c));
    ASSERT_EQ(dev().Configure(config, sizeof config, &count, &entries, 1, 0, nullptr), S_OK) << c;
    EXPECT_EQ(selected, shown) << c;
    // The entry's configuration (the FDS-334 shows 2way for every stereo value and takes it as 2way).
    EXPECT_EQ(std::string(config), std::string("MIDI 1, ") + L().ConfigurationName(d.choiceConfiguration[shown])) << c;
  }
}

TEST_F(VariantDevice, ProgramFilesHoldTheWholeImageAndRefuseWhatDoesNotFit) {
  ASSERT_TRUE(rig.OpenAndRead());
  const std::string path = rig.registry.folder() + "/house.eqp";
  ASSERT_EQ(dev().StoreToFile(path, ""), 1);
  // A file is 108 bytes of header followed by the whole image, regardless of how many filters are
  // in use.
  EXPECT_EQ(std::filesystem::file_size(path), 108 + L().imageSize);
  // Changes the gain after saving, so that its return to zero below proves the recall.
  dev().SetGain(0, 4 * L().gain.step);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RecallFromFile(path), 1);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0][5], kBuild.dumpFunction);
  // The dump carries only the blocks needed for two filters, 32 bytes each, plus 10 bytes around
  // them: 15 blocks would make 490 bytes.
  EXPECT_EQ(rig.unit.Received()[0].size(), 32u * L().Blocks(2) + 10);
  rig.Run(2000);
  EXPECT_EQ(rig.unit.EditBuffer().Filter(0)[L().filter.gain], L().gain.zero);

  // Beyond the image, another configuration, another tag: refused, the model kept.
  std::vector<uint8_t> bytes(108 + L().imageSize);
  std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), static_cast<long>(bytes.size()));
  // Refusal means three things together: a result of 0, exactly one new message to the host, and a
  // model that still has its two filters.
  auto refused = [&](std::vector<uint8_t> file) {
    const std::string bad = rig.registry.folder() + "/bad.eqp";
    std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
    const size_t shown = rig.host.messages.size();
    const int result = dev().RecallFromFile(bad);
    return result == 0 && rig.host.messages.size() == shown + 1 && dev().Model().filterCount == 2;
  };
  std::vector<uint8_t> tooMany = bytes;
  // Byte 104 of the header holds the filter count; one above the maximum must fail.
  tooMany[104] = static_cast<uint8_t>(L().MaxFilters() + 1);
  EXPECT_TRUE(refused(tooMany));
  std::vector<uint8_t> atMost = bytes;
  atMost[104] = static_cast<uint8_t>(L().MaxFilters());
  Program read(L());
  // The count at the maximum is read directly and not recalled through the device, so the model
  // keeps the two filters that refused looks for.
  EXPECT_EQ(ReadProgramFile(atMost.data(), atMost.size(), kBuild.names.shortName, &read), ProgramFileCheck::kOk);
  std::vector<uint8_t> badConfiguration = bytes;
  badConfiguration[108 + L().configuration] = static_cast<uint8_t>(L().configurations);
  EXPECT_TRUE(refused(badConfiguration));
  // One byte short is enough for a refusal.
  std::vector<uint8_t> shortFile(bytes.begin(), bytes.end() - 1);
  EXPECT_TRUE(refused(shortFile));
  std::vector<uint8_t> otherTag = bytes;
  // Seven bytes from offset 4 are replaced, including the two zeros after the text, so the tag
  // names another kind of file while size and contents stay valid.
  std::memcpy(otherTag.data() + 4, "DMS 1\0\0", 7);
  EXPECT_TRUE(refused(otherTag));
  EXPECT_EQ(rig.host.messages.back(), "\"" + rig.registry.folder() + "/bad.eqp\" is not a " +
                                          kBuild.names.shortName + " file.");
}

TEST_F(VariantDevice, LostAfterThreeMissedPollsAndFoundAgain) {
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.SetSilent(true);
  // Long enough for the missed polls to add up to a lost device.
  rig.Run(16000);
  EXPECT_EQ(dev().IsDetected(), -1);
  rig.unit.SetSilent(false);
  rig.Run(6000);
  EXPECT_EQ(dev().IsDetected(), S_OK);
  // Being found again is not enough: the program read that follows must have finished too.
  EXPECT_NE(dev().IsProgramPending(), S_OK);
}

}  // namespace
