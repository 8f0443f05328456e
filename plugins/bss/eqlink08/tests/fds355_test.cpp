// Where the FDS-355 differs: minor devices 1 to 8, Mono and Stereo only,
// big-endian lock words, the lock flag sent with a store, old files.
#include <gtest/gtest.h>

#include <eqp_header.h>

#include <fstream>

#include "device_rig.h"
#include "program_file.h"

namespace {

using namespace dms;
using Parameter = DeviceRig::Parameter;
// Checks the FDS-355's lock words, partners and filter budget on a bare Program, then its channel
// numbering, store sequence and old files through DeviceRig and its simulated unit. ClearReceived
// comes right before the action under test, so that the messages examined afterwards belong to
// that action.
const Layout& L() { return *kBuild.layout; }

TEST(Fds355Model, LockWordsAreBigEndianAndPartnersOnlyInStereo) {
  Program p(L());
  p.Reset();
  p.image[L().configuration] = 1;
  p.image[L().link] = 1;
  EXPECT_EQ(p.PartnerOf(2), 3);
  EXPECT_EQ(p.PartnerOf(1), -1);
  EXPECT_EQ(p.PartnerOf(8), -1);
  EXPECT_EQ(p.PartnerOf(6), 7);
  // The link byte is still set; Mono alone removes the pairs.
  p.image[L().configuration] = 0;
  EXPECT_EQ(p.PartnerOf(2), -1);

  p.image[42] = 1;
  p.Output(0)[5] = 0x10;  // bit 4 of the word: its second byte
  EXPECT_TRUE(p.IsLocked(40, 1));
  p.Output(0)[5] = 0;
  // The first byte holds bits 8 to 15, so 0x10 here is bit 12, which is 108 & 15.
  p.Output(0)[4] = 0x10;  // bit 12: the output gain
  EXPECT_FALSE(p.IsLocked(40, 1));
  EXPECT_TRUE(p.OutputGainLocked(1));
  bool canAdd = false;
  EXPECT_EQ(p.FreeFilters(1, &canAdd), 25);  // output 1: pool A
  // Pool A's 25 and pool B's 28 together.
  EXPECT_EQ(p.FreeFilters(2, &canAdd), 53);
}

TEST(Fds355Device, MinorDevicesStartAtOneAndAStoreSendsTheLockFlag) {
  DeviceRig rig;
  rig.unit.EditBuffer() = kaunits::BssUnit::MakeProgram(L(), 0, {120}, "SUB");
  ASSERT_TRUE(rig.OpenAndRead());
  BYTE minor = 0;
  rig.device->GetMinorDevice(&minor);
  EXPECT_EQ(minor, 1);  // 0 is not a channel: Open took the first
  EXPECT_EQ(rig.device->SetMinorDevice(0), -1);
  // Five outputs are followed by inputs A, B and C as 6, 7 and 8, so 9 is past the end.
  EXPECT_EQ(rig.device->SetMinorDevice(9), -1);
  EXPECT_EQ(rig.device->SetMinorDevice(8), S_OK);
  ASSERT_EQ(rig.device->SetMinorDevice(1), S_OK);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  rig.device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 1u);  // output 1 has channel code 97

  rig.Run(1000);
  rig.unit.ClearReceived();
  rig.device->EditModel().image[9] = 1;
  ASSERT_EQ(rig.device->StoreToMemory(5), 1);
  const std::vector<Parameter> sent = rig.Parameters();
  ASSERT_GE(sent.size(), 4u);
  const std::vector<Parameter> tail(sent.end() - 4, sent.end());
  // The memory number, 5, goes last.
  EXPECT_EQ(tail, (std::vector<Parameter>{{137, 1, 1}, {140, 1, 1}, {141, 1, 1}, {139, 1, 5}}));
  EXPECT_EQ(rig.unit.Received()[0][5], 0x0F);
  // The 268-byte header and one 16-byte filter make 284 bytes, rounded up to 18 blocks of 16. Each
  // block is 32 nibbles on the wire, and 10 bytes frame the message.
  EXPECT_EQ(rig.unit.Received()[0].size(), 32u * 18 + 10);
}

TEST(Fds355Device, AnOldFileLoadsItsShortBodyAndTheRestReadsAsZeros) {
  DeviceRig rig;
  ASSERT_TRUE(rig.OpenAndRead());
  Program program = kaunits::BssUnit::MakeProgram(L(), 0, {60, 90}, "OLD");
  std::vector<uint8_t> file = WriteProgramFile(program, "FDS-355", "old");
  file[22] = 0;
  // The cut body is much shorter than the 1228-byte image but still reaches past both filter
  // records, which end at image byte 300.
  file.resize(104 + 592);
  const std::string path = rig.registry.folder() + "/old.eqp";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->RecallFromFile(path), 1);
  EXPECT_EQ(rig.device->Model().filterCount, 2);
  rig.Run(2000);
  // The recalled program has to reach the unit too, not just the model.
  EXPECT_EQ(rig.unit.EditBuffer().filterCount, 2);
  EXPECT_EQ(rig.unit.EditBuffer().Filter(1)[L().filter.freq], 90);
}

}  // namespace
