// The dbx 480 plug-in's device object against a simulated 480: online by
// announcement, addressing set by the first frame, the program read with
// the byte of message 81, shared-point edges, and network presence.
#include <gtest/gtest.h>

#include "dbx_rig.h"

namespace {

TEST(Dbx480Device, OnlineAfterAnnouncementAndAFrameThenProgramRead) {
  DbxRig rig(0, 4);
  ASSERT_TRUE(rig.OpenAndRead());
  const std::vector<int> ids = rig.unit.ReceivedIds();
  ASSERT_GE(ids.size(), 6u);
  EXPECT_EQ((std::vector<int>(ids.begin(), ids.begin() + 6)), (std::vector<int>{31, 80, 179, 112, 144, 103}));
  const std::vector<uint8_t>& read112 = rig.unit.Received()[3];
  EXPECT_EQ(read112[0], 0);     // unit ID 0
  EXPECT_EQ(read112[1], 0xFB);  // network source while the unit ID is 0
  EXPECT_EQ(read112[6], 7);     // the byte of message 81
  EXPECT_EQ(rig.device->IsDetected(), S_OK);

  // Input 1: parametric shown, its high-pass as the lower edge.
  EXPECT_EQ(rig.device->Model().SectionCode(), 5);
  EqFilterHandle* handles = nullptr;
  DWORD count = 0;
  rig.device->GetFilters(&handles, &count);
  EXPECT_EQ(count, 9u);
  rig.device->GetLowerEdge(&handles, &count);
  ASSERT_EQ(count, 1u);
  float hz = 0;
  EXPECT_EQ(rig.device->GetFreq(&hz, 32), -1);  // high-pass off

  // Output 2 (channel 5): the upper edge, the low-pass of crossover point 1.
  ASSERT_EQ(rig.device->SetMinorDevice(5), S_OK);  // the program is read again
  ASSERT_TRUE(rig.SettleRead());
  rig.device->GetEdges(&handles, &count);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(handles[0], 33);
  ASSERT_EQ(rig.device->GetFreq(&hz, 33), S_OK);
  EXPECT_FLOAT_EQ(hz, 630.0f);
  rig.unit.ClearReceived();
  ASSERT_EQ(rig.device->SetFreq(33, 1000.0f), S_OK);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.unit.Received().size(), 1u);
  const std::vector<uint8_t>& edit = rig.unit.Received()[0];
  EXPECT_EQ((std::vector<uint8_t>(edit.begin() + 3, edit.end() - 1)), (std::vector<uint8_t>{6, 148, 0, 4, 0, 68, 0}));
  EXPECT_EQ(rig.unit.Image().Word(4, 0), 68);
}

TEST(Dbx480Device, NetworkPresenceSendsTheIdRequestFirstToAddressZero) {
  DbxRig rig(0, 4);
  ASSERT_TRUE(rig.OpenAndRead());
  rig.unit.ClearReceived();
  std::vector<uint8_t> bitmap(16, 0);
  bitmap[0] = 0x01;  // address 0 present
  const std::vector<uint8_t> presence = dbx::BuildFrame(dbx::kNetworkAddress, 0, 1, {1, bitmap});
  ASSERT_EQ(rig.device->ProcessMessage(presence.data(), presence.size()), 1);
  ASSERT_TRUE(rig.RunUntil([&] { return !rig.unit.Received().empty(); }));
  ASSERT_FALSE(rig.unit.Received().empty());
  const std::vector<uint8_t>& request = rig.unit.Received()[0];
  EXPECT_EQ(request[0], 0);
  EXPECT_EQ(request[1], 0xFB);
  EXPECT_EQ(request[4], 31);
}

}  // namespace
