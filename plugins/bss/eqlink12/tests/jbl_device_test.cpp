// The JBL 260 build against its simulated processor: identification as
// family 6, dumps with function 0x1D and no running offset in both
// directions, its block-count limits, the 3way configuration parameter and
// its own program files.
#include <katesting/dialog_driver.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "device_rig.h"
#include "program_file.h"

namespace {

using namespace dms;
using Parameter = DeviceRig::Parameter;

class Jbl260Device : public ::testing::Test {
protected:
  void SetUp() override { rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(0, {120, 80}, "JBL"); }
  void Deliver(std::vector<uint8_t> message) { rig.Hand(std::move(message)); }
  // A dump as the processor sends it, with b blocks of image bytes.
  static std::vector<uint8_t> Dump(const uint8_t* image, int blocks) { return DeviceRig::PlainDump(0x1D, image, blocks); }
  DeviceRig rig;
  CMyeq& dev() { return *rig.device; }
};

TEST_F(Jbl260Device, IdentifiesAsFamilySixOnlyAndReadsItsOwnDump) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", 0, nullptr), S_OK);
  // The same reply with the framework's family byte is not this processor.
  Deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x00, 0x1A, 0x05, 0xF7});
  EXPECT_EQ(dev().IsDetected(), -1);
  Deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x06, 0x1A, 0x05, 0xF7});
  EXPECT_EQ(dev().IsDetected(), S_OK);
  EXPECT_EQ(rig.unit.ProgramRequests(), 1);

  // A model without filters: 13 blocks, 426 bytes, nibbles from byte 8.
  kaunits::BssProgram empty = kaunits::BssUnit::MakeProgram(0, {}, "EMPTY");
  const std::vector<uint8_t> dump = Dump(empty.image, 13);
  ASSERT_EQ(dump.size(), 426u);
  EXPECT_EQ(rig.unit.Dump(empty, 0), dump);  // the unit speaks the same dump
  Deliver(dump);
  EXPECT_NE(dev().IsProgramPending(), S_OK);
  EXPECT_EQ(dev().Model().filterCount, 0);
  EXPECT_EQ(dev().Model().image[kName], 'E');
}

TEST_F(Jbl260Device, DumpsOutsideTheImageOrInTheFrameworkFormAreRefused) {
  rig.unit.SetSilent(true);
  ASSERT_EQ(dev().Open("MIDI 1, Mono", 0, nullptr), S_OK);
  uint8_t image[16 * 127] = {};
  const struct {
    int blocks;
    bool taken;
  } cases[] = {{12, false}, {13, true}, {73, true}, {74, false}, {127, false}};
  Deliver({0xF0, 0x00, 0x20, 0x18, 0x00, 0x06, 0x02, 0x06, 0x1A, 0x05, 0xF7});
  ASSERT_EQ(dev().IsDetected(), S_OK);
  for (const auto& c : cases) {
    rig.Run(200);  // past the gap; then one request, one answer
    ASSERT_EQ(dev().SendProgramRequest(0), 1);
    dev().EditModel().filterCount = 7;
    Deliver(Dump(image, c.blocks));
    EXPECT_EQ(dev().Model().filterCount, c.taken ? c.blocks - 13 : 7) << c.blocks;
  }
  // The framework's dump (0x22 with an offset byte) is not a dump here.
  rig.Run(200);
  ASSERT_EQ(dev().SendProgramRequest(0), 1);
  dev().EditModel().filterCount = 7;
  kaunits::BssUnit framework(0x3C, 0x11, 0x03);
  Deliver(framework.Dump(kaunits::BssUnit::MakeProgram(0, {1}, "X"), 0));
  EXPECT_EQ(dev().Model().filterCount, 7);
  // One byte short of its length is refused too.
  rig.Run(200);
  ASSERT_EQ(dev().SendProgramRequest(0), 1);
  std::vector<uint8_t> shortDump = Dump(image, 14);
  shortDump.erase(shortDump.end() - 3);
  Deliver(shortDump);
  EXPECT_EQ(dev().Model().filterCount, 7);
}

TEST_F(Jbl260Device, EditsStoresAndConfigurationGoOutInItsOwnForm) {
  katesting::ModalHandlers modals;  // the configuration mismatch: change the hardware
  modals.on(133, [](HWND dialog) {
    katesting::ClickButton(dialog, 1030);
    katesting::PressButton(dialog, IDOK);
  });
  ASSERT_TRUE(rig.OpenAndRead("MIDI 1, 3way"));
  EXPECT_EQ(rig.unit.EditBuffer().image[kConfiguration], 1);  // the mismatch sent 147
  EXPECT_EQ(dev().Model().filterCount, 2);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SendConfiguration(), 1);
  dev().EditModel().image[kConfiguration] = 2;
  ASSERT_EQ(dev().SendConfiguration(), 1);
  dev().EditModel().image[kConfiguration] = 0;
  ASSERT_EQ(dev().SendConfiguration(), 1);
  EXPECT_EQ(rig.Parameters(), (std::vector<Parameter>{{147, 1, 1}, {146, 1, 2}, {145, 1, 0}}));
  rig.Run(4000);

  rig.unit.ClearReceived();
  ASSERT_EQ(dev().SetGain(0, 3.0f), S_OK);
  EXPECT_EQ(rig.unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x0E, 0x60, 0x6D, 0x00, 0x24, 0x02, 0xF7}));

  // A store into a memory carries the plain image in a 0x1D dump.
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().StoreToMemory(4), 1);
  ASSERT_FALSE(rig.unit.Received().empty());
  const std::vector<uint8_t>& sent = rig.unit.Received()[0];
  EXPECT_EQ(sent[5], 0x1D);
  EXPECT_EQ(sent.size(), 32u * 15 + 10);
  EXPECT_EQ(sent[8 + 2 * kName], 'J' & 0x0F);
  EXPECT_EQ(rig.unit.Memory(4).filterCount, 2);
  EXPECT_EQ(rig.unit.Memory(4).image[208 + kFilterGain], 36);
}

TEST_F(Jbl260Device, ProgramFilesCarryItsTagAndComeBackAsA1DDump) {
  ASSERT_TRUE(rig.OpenAndRead());
  const std::string path = rig.registry.folder() + "/jbl.eqp";
  ASSERT_EQ(dev().StoreToFile(path, ""), 1);
  EXPECT_EQ(std::filesystem::file_size(path), kProgramFileSize);
  dev().SetGain(0, 6.0f);
  rig.unit.ClearReceived();
  ASSERT_EQ(dev().RecallFromFile(path), 1);
  ASSERT_FALSE(rig.unit.Received().empty());
  EXPECT_EQ(rig.unit.Received()[0][5], 0x1D);
  rig.Run(2000);
  EXPECT_EQ(rig.unit.EditBuffer().image[208 + kFilterGain], 30);
}

}  // namespace
