// The RTA bar broadcast: the registry switch, the record, the datagrams of a
// frame, the pacing, the drawing-status gate and real datagrams on loopback.
#include <win32/registry.h>

#include <cstring>
#include <string>

#include "bar_fixture.h"
#include "rta_broadcast.h"
#include "udp_listener.h"

namespace charttest {
namespace {

using tqchart::RrtaPacket;
namespace rrta = tqchart::rrta;

// Joins four bytes, the lowest first, so 0x34 0x12 0 0 gives 0x1234. The top byte is cast to
// unsigned before its shift, since a byte of 0x80 or more moved up by 24 bits doesn't fit a signed
// int. The offset isn't checked: at + 3 must lie inside the vector.
uint32_t U32(const std::vector<uint8_t>& p, int at) {
  return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
}
int32_t I32(const std::vector<uint8_t>& p, int at) { return static_cast<int32_t>(U32(p, at)); }
uint16_t U16(const std::vector<uint8_t>& p, int at) { return static_cast<uint16_t>(p[at] | (p[at + 1] << 8)); }
double F64(const std::vector<uint8_t>& p, int at) {
  uint64_t bits = 0;
  // The loop runs from the highest byte down, so the byte at the offset ends in the lowest eight
  // bits. The copy into v keeps the bit pattern, where a cast would convert the number.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[at + i];
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
std::vector<uint8_t> Bytes(const RrtaPacket& p) { return {p.begin(), p.end()}; }

class RtaBroadcastTest : public BarTest {
 protected:
  // The switch: nullptr for no key, "" for a key without the value.
  void Switch(const char* value) {
    // A null value leaves the registry as it is; a key made earlier stays, so the caller has to
    // delete it first.
    if (!value) return;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\VEL\\VEL-Tessra\\Quentro5", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The empty string stops here with the key made and no value in it. The size counts the
    // terminating zero, which REG_SZ data includes.
    if (*value)
      RegSetValueEx(key, "rrta", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                    static_cast<DWORD>(std::strlen(value) + 1));
    RegCloseKey(key);
  }
  // Sets the broadcast up towards the listener (any local port).
  bool SetUpTowards(const UdpListener& listener) {
    tqchart::RtaBroadcastEndpoints ep;
    // Port 0 lets the system choose a free local port. The destination is the loopback address
    // with its first octet in the high byte.
    ep.localPort = 0;
    ep.destAddress = 0x7F000001;
    ep.destPort = listener.port();
    return tqchart::RtaBroadcastSetUp(ep);
  }
  // n bands across the x range, one bar plot.
  WORD Bands(int n) {
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      // The bands run evenly from 0.1 to 9.9: with n = 31 the last is 0.1 + 9.8 * 30 / 30. A
      // single band divides by 1 instead of 0 and sits at 0.1. The heights repeat 1 to 9.
      x[i] = 0.1 + 9.8 * i / (n > 1 ? n - 1 : 1);
      y[i] = 1 + (i % 9);
    }
    return Bars(x, y, 6, RGB(255, 0, 0), -1, RGB(255, 0, 0));
  }
  void Redraw(WORD id) { WGRedrawBarPlots(graph_, &id, 1, canvas_->dc, nullptr, nullptr, 1); }
  // The status calls take no graph, so what a test sets isn't tied to the graph the base class
  // clears away. The first call puts the display pair back to the RTA alone, the second sets the
  // transfer pair.
  void TearDown() override {
    WGRTADrawingStatus(1, 0, 0);
    WGRTADrawingStatus(5, 0, 1);
    BarTest::TearDown();
  }
};

// The long numbers probe the parsing: 4294967307 is 2^32 + 11 and would pass as 11 if cut to 32
// bits, and the twenty nines don't fit 64 bits either. The set-up, the active flag and the range
// call must all give the same answer.
TEST_F(RtaBroadcastTest, OnlyTheValues11To20SwitchItOn) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{nullptr, false}, {"", false}, {"10", false}, {"21", false}, {"abc", false},
               {"-2147483648", false}, {"4294967307", false}, {"99999999999999999999", false},
               {"11", true},     {"13", true}, {"20", true}};
  UdpListener listener;
  ASSERT_TRUE(listener.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "no key");
    HKEY root = HKEY_LOCAL_MACHINE;
    // The key goes before each case; otherwise the cases that write no value would read the one
    // left by the case before.
    RegDeleteKey(root, "Software\\VEL\\VEL-Tessra\\Quentro5");
    Switch(c.value);
    EXPECT_EQ(SetUpTowards(listener), c.on);
    EXPECT_EQ(tqchart::RtaBroadcastActive(), c.on);
    EXPECT_EQ(tqchart::RtaBroadcastSetRange(0, -100, 20, 20000), c.on);
  }
}

// The checks pin the layout of the 536 bytes. Integer coordinates start as 100000, the mark for no
// data, while the other bytes checked outside the tag start as zero.
TEST_F(RtaBroadcastTest, TheRecordStartsWithTheTagAndNoDataAndTakesTheLabelledRange) {
  UdpListener listener;
  Switch("11");
  ASSERT_TRUE(SetUpTowards(listener));
  std::vector<uint8_t> r = Bytes(tqchart::RtaBroadcastRecord());
  ASSERT_EQ(r.size(), 536u);
  for (int i = 0; i < 28; ++i) EXPECT_EQ(r[i], 0) << i;
  EXPECT_EQ(U32(r, rrta::kTag), 0xAFBFCFDFu);
  for (int at : {rrta::kTop, rrta::kBottom, rrta::kLeft, rrta::kRight}) EXPECT_EQ(I32(r, at), 100000);
  for (int i = 48; i < 92; ++i) EXPECT_EQ(r[i], 0) << i;
  // 110 integers are 55 pairs of x and y, 440 bytes, which fill the record from offset 92 up to
  // the last four bytes at 532.
  for (int k = 0; k < 110; ++k) EXPECT_EQ(I32(r, rrta::kPoints + 4 * k), 100000);
  EXPECT_EQ(U32(r, 532), 0u);

  // Four different values, so that two swapped fields can't pass. The record is fetched again
  // because r is a copy of the earlier state.
  EXPECT_TRUE(tqchart::RtaBroadcastSetRange(-3.5, -103.5, 20.0, 20000.0));
  r = Bytes(tqchart::RtaBroadcastRecord());
  EXPECT_EQ(F64(r, rrta::kTopDb), -3.5);
  EXPECT_EQ(F64(r, rrta::kBottomDb), -103.5);
  EXPECT_EQ(F64(r, rrta::kLeftFreq), 20.0);
  EXPECT_EQ(F64(r, rrta::kRightFreq), 20000.0);
}

// The expected total is points / 55 + 1 in whole numbers: 120 gives 3, 110 gives 3, 55 gives 2 and
// 0 gives 1. The datagrams really built are counted by perPacket, and no points build none.
TEST(RtaFrame, BandsAreSent55ToADatagram) {
  RrtaPacket record{};
  record.fill(0);
  const RECT rect = {100, 50, 900, 700};
  struct Case {
    int points;
    std::vector<int> perPacket;
    int totalPackets;
  } cases[] = {
      {31, {31}, 1},
      {120, {55, 55, 10}, 3},
      {110, {55, 55}, 3},  // the count in the datagrams says one more than are sent
      {55, {55}, 2},
      {0, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    std::vector<POINT> points;
    // The points stay inside the rectangle, x up to 100 + 119 * 5 = 695 and y up to 179, so none
    // is filtered out and the counts depend on the splitting alone.
    for (int i = 0; i < c.points; ++i) points.push_back({100 + i * 5, 60 + i});
    auto frame = tqchart::RtaBuildFrame(record, rect, points.data(), c.points, 0x1234);
    ASSERT_EQ(frame.size(), c.perPacket.size());
    int sent = 0;
    for (size_t k = 0; k < frame.size(); ++k) {
      std::vector<uint8_t> p = Bytes(frame[k]);
      EXPECT_EQ(U32(p, rrta::kSeqNumber), 0x1234u);
      EXPECT_EQ(U16(p, rrta::kTotalPoints), c.points);
      EXPECT_EQ(U16(p, rrta::kTotalPackets), c.totalPackets);
      EXPECT_EQ(U16(p, rrta::kPacketId), k + 1);
      EXPECT_EQ(U16(p, rrta::kNumPoints), c.perPacket[k]);
      // All 55 slots are compared, so a short datagram must carry 100000 behind its last point.
      // With 120 points the third one has sent = 110: slots 0 to 9 hold points 110 to 119, slots
      // 10 to 54 the mark.
      for (int j = 0; j < 55; ++j) {
        const bool used = j < c.perPacket[k];
        EXPECT_EQ(I32(p, rrta::kPoints + 8 * j), used ? points[sent + j].x : 100000) << j;
        EXPECT_EQ(I32(p, rrta::kPoints + 8 * j + 4), used ? points[sent + j].y : 100000) << j;
      }
      sent += c.perPacket[k];
    }
  }
}

// Both edges count as inside: x = 100 and x = 900 go out, 99 and 901 don't, and the point whose y
// is 100000 has no data. The points kept close up, so 900 is in the second slot.
TEST(RtaFrame, OnlyPointsWithDataInsideThePlotAreSent) {
  RrtaPacket record{};
  const RECT rect = {100, 50, 900, 700};
  const POINT points[] = {{99, 60}, {100, 61}, {500, 100000}, {900, 62}, {901, 63}};
  auto frame = tqchart::RtaBuildFrame(record, rect, points, 5, 16);
  ASSERT_EQ(frame.size(), 1u);
  std::vector<uint8_t> p = Bytes(frame[0]);
  EXPECT_EQ(U16(p, rrta::kNumPoints), 2);
  EXPECT_EQ(I32(p, rrta::kPoints), 100);
  EXPECT_EQ(I32(p, rrta::kPoints + 8), 900);
}

TEST(RtaFrame, PacingSendsEveryNthFrameAndTheSequenceWraps) {
  int counter = 0;
  std::string sent;
  for (int i = 0; i < 7; ++i) sent += tqchart::RtaBroadcastDue(3, &counter) ? '1' : '0';
  EXPECT_EQ(sent, "0010010");
  // With N = 3 the valid counter values are 0 to 5. A value outside restarts the count, and the
  // call that finds it already counts as the first, which leaves 1.
  for (int odd : {-1, 6}) {  // outside 0..N+2: starts again
    counter = odd;
    EXPECT_FALSE(tqchart::RtaBroadcastDue(3, &counter));
    EXPECT_EQ(counter, 1);
  }
  counter = 0;
  EXPECT_TRUE(tqchart::RtaBroadcastDue(1, &counter));
  EXPECT_TRUE(tqchart::RtaBroadcastDue(1, &counter));
  // Sequence numbers run from 16 to 0xEFFFFFFF and then return to 16, so 0 to 15 don't come up.
  EXPECT_EQ(tqchart::RtaNextSequence(16), 17u);
  EXPECT_EQ(tqchart::RtaNextSequence(0xEFFFFFFE), 0xEFFFFFFFu);
  EXPECT_EQ(tqchart::RtaNextSequence(0xEFFFFFFF), 16u);
}

TEST_F(RtaBroadcastTest, EveryThirdBarRedrawSendsTheBandsWhileTheRtaIsDrawnAlone) {
  UdpListener listener;
  ASSERT_TRUE(listener.ok());
  Switch("13");
  ASSERT_TRUE(SetUpTowards(listener));
  ASSERT_TRUE(tqchart::RtaBroadcastSetRange(0, -100, 20, 20000));
  WORD id = Bands(31);
  Redraw(id);
  Redraw(id);
  // Nothing may have arrived after two redraws; this ties the datagram received below to the
  // third.
  EXPECT_TRUE(listener.Receive(100).empty());
  Redraw(id);
  auto got = listener.Receive(1000, 1);
  ASSERT_EQ(got.size(), 1u);
  const std::vector<uint8_t>& p = got[0];
  ASSERT_EQ(p.size(), 536u);
  EXPECT_EQ(U32(p, rrta::kTag), 0xAFBFCFDFu);
  EXPECT_EQ(I32(p, rrta::kTop), graph_->rcPlot.top);
  EXPECT_EQ(I32(p, rrta::kBottom), graph_->rcPlot.bottom);
  EXPECT_EQ(I32(p, rrta::kLeft), graph_->rcPlot.left);
  EXPECT_EQ(I32(p, rrta::kRight), graph_->rcPlot.right);
  EXPECT_EQ(F64(p, rrta::kBottomDb), -100.0);
  EXPECT_EQ(F64(p, rrta::kRightFreq), 20000.0);
  EXPECT_EQ(U32(p, rrta::kSeqNumber), 16u);
  EXPECT_EQ(U16(p, rrta::kTotalPoints), 31);
  EXPECT_EQ(U16(p, rrta::kTotalPackets), 1);
  EXPECT_EQ(U16(p, rrta::kPacketId), 1);
  EXPECT_EQ(U16(p, rrta::kNumPoints), 31);
  // The datagram is compared with the points the plot itself holds, read before another redraw can
  // calculate them again.
  const auto* points = static_cast<const POINT*>(tqchart::AsPlot(GetObjDesc(graph_, id, nullptr))->hCalc);
  for (int j = 0; j < 55; ++j) {
    EXPECT_EQ(I32(p, rrta::kPoints + 8 * j), j < 31 ? points[j].x : 100000) << j;
    EXPECT_EQ(I32(p, rrta::kPoints + 8 * j + 4), j < 31 ? points[j].y : 100000) << j;
  }

  // RTA with a second display, or none: nothing is sent and the pacing holds.
  for (BYTE second : {1, 2}) {
    WGRTADrawingStatus(1, second, 0);
    // Four redraws are more than the interval of three, so at least one would fall due if the gate
    // let them through.
    for (int i = 0; i < 4; ++i) Redraw(id);
  }
  WGRTADrawingStatus(0, 0, 0);
  Redraw(id);
  EXPECT_TRUE(listener.Receive(100).empty());
  // The transfer pair is only recorded.
  WGRTADrawingStatus(1, 0, 0);
  // With 1 as the last argument the zeros go to the transfer pair, so the display pair set just
  // before still says RTA alone and the third redraw sends.
  WGRTADrawingStatus(0, 0, 1);
  Redraw(id);
  Redraw(id);
  EXPECT_TRUE(listener.Receive(100).empty());
  Redraw(id);
  got = listener.Receive(1000, 1);
  ASSERT_EQ(got.size(), 1u);
  // The number went from 16 to 17 over all the redraws in between: it counts frames sent, not
  // redraws.
  EXPECT_EQ(U32(got[0], rrta::kSeqNumber), 17u);
}

// With the value 11 a single redraw is enough to send. The three datagrams share one sequence
// number and are told apart by their packet id, which is checked in the order of arrival; 55 + 55
// + 10 makes the 120 bands.
TEST_F(RtaBroadcastTest, ManyBandsGoOutAsSeveralDatagramsOfOneFrame) {
  UdpListener listener;
  Switch("11");
  ASSERT_TRUE(SetUpTowards(listener));
  WORD id = Bands(120);
  Redraw(id);
  auto got = listener.Receive(1000, 3);
  ASSERT_EQ(got.size(), 3u);
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(U32(got[k], rrta::kSeqNumber), 16u);
    EXPECT_EQ(U16(got[k], rrta::kTotalPackets), 3);
    EXPECT_EQ(U16(got[k], rrta::kPacketId), k + 1);
    EXPECT_EQ(U16(got[k], rrta::kNumPoints), k < 2 ? 55 : 10);
  }
}

}  // namespace
}  // namespace charttest
