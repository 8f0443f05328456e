// The broadcast of the live RTA bar tops as UDP datagrams to listeners on the
// local network, and the record that every datagram starts from.
//
// The broadcast is switched on by the value "rrta" (text "11".."20": every
// (value - 10)-th grouped bar redraw is sent) of the key
// HKEY_LOCAL_MACHINE\Software\VEL\VEL-Tessra\Quentro5. The switch is read
// once per process, the first time any function of this header is used (the
// first axis-label drawing or grouped bar redraw); a changed value takes
// effect at the next start. Sending runs on the user-interface thread inside
// the redraw.
#pragma once

#include <win32/types.h>

#include <array>
#include <cstdint>
#include <vector>

namespace tqchart {

// ---- The datagram ---------------------------------------------------------
// 536 bytes, every number little-endian.
constexpr int kRrtaPacketSize = 536;
constexpr int kRrtaPointsPerPacket = 55;
constexpr uint32_t kRrtaTag = 0xAFBFCFDF;
constexpr uint32_t kRrtaFirstSequence = 16;
constexpr uint32_t kRrtaLastSequence = 0xEFFFFFFF;
constexpr int32_t kRrtaUnused = 100000;  // unused pairs and the frame before the first

// Byte offsets of the fields.
namespace rrta {
constexpr int kTag = 28;          // u32 kRrtaTag
constexpr int kTop = 32;          // i32 plot rectangle (graph logical units)
constexpr int kBottom = 36;       // i32
constexpr int kLeft = 40;         // i32
constexpr int kRight = 44;        // i32
constexpr int kTopDb = 48;        // f64 y maximum of the last labelled axis
constexpr int kBottomDb = 56;     // f64 y minimum
constexpr int kLeftFreq = 64;     // f64 x minimum
constexpr int kRightFreq = 72;    // f64 x maximum
constexpr int kSeqNumber = 80;    // u32 one value per frame
constexpr int kTotalPoints = 84;  // u16 bar tops sent in the frame
constexpr int kTotalPackets = 86; // u16 totalPoints / 55 + 1
constexpr int kPacketId = 88;     // u16 1-based number of the datagram in its frame
constexpr int kNumPoints = 90;    // u16 pairs used in this datagram
constexpr int kPoints = 92;       // 55 pairs of i32 (x, y)
}  // namespace rrta

using RrtaPacket = std::array<uint8_t, kRrtaPacketSize>;

// ---- For the axis-label drawing ------------------------------------------
// True while the broadcast is on (switch set and socket ready).
bool RtaBroadcastActive();
// When the broadcast is on: writes the labelled axis's range into bytes 48..79
// of the record every datagram is made from (yMax, yMin, xMin, xMax, in that
// order) and returns true. Off: writes nothing and returns false.
bool RtaBroadcastSetRange(double yMax, double yMin, double xMin, double xMax);

// ---- For the grouped bar renderer ----------------------------------------
// One frame: paced, gated by the RTA drawing status, sent from the points
// (graph logical units) of the first bar plot inside the plot rectangle.
void RtaBroadcastFrame(const RECT& plotRect, const POINT* points, int count);

// ---- Parts, exposed for the library's own use and its tests --------------
// Where the datagrams go. The library uses the defaults: bound to port 6006
// of any local address, sent to 255.255.255.255 port 6003.
struct RtaBroadcastEndpoints {
  uint32_t localAddress = 0;           // host byte order
  uint16_t localPort = 6006;           // 0: any free port
  uint32_t destAddress = 0xFFFFFFFF;   // host byte order
  uint16_t destPort = 6003;
};
// Reads the switch and sets the broadcast up (again), after shutting down
// what an earlier set-up left. Returns whether the broadcast is on.
bool RtaBroadcastSetUp(const RtaBroadcastEndpoints& endpoints = RtaBroadcastEndpoints());
// Closes the socket and frees the record; the next use sets up again.
void RtaBroadcastShutDown();
// The pacing step of a frame: true when this frame is due to be sent.
// `counter` cycles 1..n; n is the sending frequency (1..10).
bool RtaBroadcastDue(int n, int* counter);
// The datagrams of one frame made from `record` (the record with the plot
// rectangle written in) and the points: those with left <= x <= right and
// y not "no data", 55 to a datagram. An empty result when no point is in.
std::vector<RrtaPacket> RtaBuildFrame(const RrtaPacket& record, const RECT& plotRect, const POINT* points,
                                      int count, uint32_t sequence);
// The sequence number of the frame after `sequence`: back to 16 after 0xEFFFFFFF.
uint32_t RtaNextSequence(uint32_t sequence);
// The record of the current set-up (a copy), for tests.
RrtaPacket RtaBroadcastRecord();

}  // namespace tqchart
