// Where the FDS-336 and FDS-334 differ from the DMS 1: partners by build,
// two lock gates with two masks, dump sizes from the 232- or 184-byte
// header, the 0.2 dB output gain and the edges' parameter numbers.
#include <gtest/gtest.h>

#include "device_rig.h"
#include "linked_program.h"
#include "program_file.h"

namespace {

using namespace dms;
const Layout& L() { return *kBuild.layout; }
const bool k336 = kBuild.layout->outputs == 6;

Program Linked(int configuration) { return LinkedProgram(L(), configuration); }

TEST(Fds33xModel, PartnersFollowTheBuildsConfigurations) {
  if (k336) {
    EXPECT_EQ(Linked(1).PartnerOf(4), 5);
    EXPECT_EQ(Linked(2).PartnerOf(0), 2);
    EXPECT_EQ(Linked(2).PartnerOf(4), -1);
    EXPECT_EQ(Linked(2).PartnerOf(6), 7);
  } else {
    EXPECT_EQ(Linked(1).PartnerOf(0), -1);  // no three-way on the FDS-334
    EXPECT_EQ(Linked(2).PartnerOf(0), 1);
    EXPECT_EQ(Linked(2).PartnerOf(3), 2);
    EXPECT_EQ(Linked(2).PartnerOf(4), 5);  // inputs A and B
    EXPECT_EQ(L().LastMinor(), 5);
  }
  EXPECT_EQ(Linked(0).PartnerOf(0), -1);
}

TEST(Fds33xModel, EachGateCountsItsOwnMask) {
  Program p = Linked(0);
  p.filterCount = 1;
  p.Filter(0)[0] = 0x01;  // first mask bit 0, second mask 0
  p.image[44] = 1;
  EXPECT_FALSE(p.IsLocked(0, 0));
  p.image[42] = 1;
  EXPECT_TRUE(p.IsLocked(0, 0));
  p.Output(0)[6] = 0x04;  // second mask: upper edge
  p.Output(0)[7] = 0x04;  // second mask: output gain (bit 10)
  EXPECT_FALSE(p.IsLocked(40, 0));
  EXPECT_TRUE(p.IsLocked(41, 0));
  EXPECT_TRUE(p.OutputGainLocked(0));
  p.image[44] = 0;
  EXPECT_FALSE(p.IsLocked(41, 0));
  p.image[44] = 1;
  p.image[20] = p.image[23] = 9;
  p.Unlock();
  EXPECT_EQ(p.image[42] | p.image[44] | p.image[20] | p.image[23], 0);
  EXPECT_FALSE(p.IsLocked(0, 0));
  EXPECT_EQ(p.OutputGain(0), 75);  // values stay
}

TEST(Fds33xModel, DumpBlocksCoverTheHeaderAndWholeBlocksOfFilters) {
  EXPECT_EQ(L().HeaderBlocks(), k336 ? 15 : 12);
  EXPECT_EQ(L().FilterCountOf(k336 ? 16 : 13), 1);  // one filter and 8 filler bytes
  EXPECT_EQ(L().Blocks(3), k336 ? 18 : 15);
  EXPECT_EQ(L().MaxBlocks(), k336 ? 74 : 71);
  EXPECT_EQ(L().outputGain.Index(0.0f), 75);
  EXPECT_EQ(ProgramFileSize(L()), k336 ? 1300u : 1252u);
}

TEST(Fds33xDevice, ThreeFiltersGoOutInA586Or490ByteDumpAndEdgesAsTheirParameters) {
  DeviceRig rig;
  rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(L(), 0, {100, 120, 140}, "FDS");
  rig.unit.EditBuffer().Output(0)[L().out.lowerFreq] = 20;
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SendProgramDump(0), 1);
  ASSERT_EQ(rig.unit.Received().size(), 1u);
  EXPECT_EQ(rig.unit.Received()[0].size(), k336 ? 586u : 490u);
  EXPECT_EQ(rig.unit.Received()[0][5], k336 ? 0x2C : 0x2A);
  rig.Run(1000);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->StepFreq(40, 1), S_OK);
  EXPECT_EQ(rig.unit.Received()[0],
            (std::vector<uint8_t>{0xF0, 0x00, 0x20, 0x18, 0x00, 0x2D, 0x60, 104, 0x00, 21, 0xF7}));
  // An output gain locked by either gate is refused.
  rig.device->EditModel().image[44] = 1;
  rig.device->EditModel().Output(0)[7] = 0x04;
  EXPECT_EQ(rig.device->SetOutputGain(3.0f), -1);
}

}  // namespace
