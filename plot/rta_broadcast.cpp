// The RTA bar broadcast: the registry switch, the socket, the record the
// datagrams are made from, the pacing and the sending of one frame.
#include "rta_broadcast.h"

#include <tqchart.h>
#include <tqlog.h>
#include <win32/kernel.h>
#include <win32/registry.h>
#include <win32/sockets.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>

namespace tqchart {
namespace {

constexpr const char* kSwitchKey = "Software\\VEL\\VEL-Tessra\\Quentro5";
constexpr const char* kSwitchValue = "rrta";

// A successful set-up leaves both a socket and a record; any other outcome leaves neither. `setUp`
// says only that the switch was tried, so it can be true while the broadcast is off.
struct BroadcastState {
  bool setUp = false;  // the switch has been read (whatever the outcome)
  bool socketsStarted = false;
  SOCKET socket = INVALID_SOCKET;
  sockaddr_in destination = {};
  std::unique_ptr<RrtaPacket> record;
  int sendingFreq = 0;
  int sendingCounter = 0;
  uint32_t sequence = kRrtaFirstSequence;
};

BroadcastState g_broadcast;

// The drawing status pairs the program reports (kept across set-ups).
uint8_t g_rtaStatus1 = 1, g_rtaStatus2 = 0;
uint8_t g_transferStatus1 = 5, g_transferStatus2 = 0;

// A line for the debugger output, with the failures also in the log.
void Debug(const char* text, bool failure = false) {
  OutputDebugString(text);
  if (failure) _log(128, "%s", text);
}

// Writing byte by byte fixes the order in the datagram whatever the host's order, and needs no
// alignment: 0x1234 is stored as 0x34, 0x12.
void Put16(RrtaPacket& p, int at, uint16_t v) {
  p[at] = static_cast<uint8_t>(v);
  p[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(RrtaPacket& p, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The bit pattern is copied into an integer first, so that the shifts can put the lowest byte
// first.
void PutF64(RrtaPacket& p, int at, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) p[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

void ClearPairs(RrtaPacket& p) {
  for (int k = 0; k < kRrtaPointsPerPacket; ++k) {
    Put32(p, rrta::kPoints + 8 * k, static_cast<uint32_t>(kRrtaUnused));
    Put32(p, rrta::kPoints + 8 * k + 4, static_cast<uint32_t>(kRrtaUnused));
  }
}

// The test is on `setUp`, not on the socket, so a switch that is off or a socket that failed is
// not tried again at every redraw.
void EnsureSetUp() {
  if (!g_broadcast.setUp) RtaBroadcastSetUp();
}

bool SocketReady() { return g_broadcast.socket != INVALID_SOCKET && g_broadcast.record; }

// The frequency from the switch: 1..10, or 0 when the broadcast stays off.
int ReadSendingFrequency() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSwitchKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    Debug("DllStart: no quentro5\n");
    return 0;
  }
  Debug("DllStart: got quentro5\n");
  char text[257] = {};
  // The size leaves out the last byte of `text`, which stays free for the terminator.
  DWORD size = 256, type = 0;
  LONG got = RegQueryValueEx(key, kSwitchValue, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (got != ERROR_SUCCESS) {
    Debug("DllStart: no rrta\n");
    return 0;
  }
  // A registry string may be stored without its terminating zero, so one is added after the bytes
  // received. A full 256 bytes put it at index 256, the last element.
  text[size < 256 ? size : 256] = '\0';
  // Only "11" to "20" mean anything; a number too large for an int is not
  // one of them (and must not overflow on its way).
  long parsed = std::strtol(text, nullptr, 10);
  int value = parsed >= 0 && parsed <= 100 ? static_cast<int>(parsed) : 0;
  Debug("DllStart: got rrta\n");
  char line[320];
  std::snprintf(line, sizeof line, "DllStart: rrta=<%s>=%d\n", text, value);
  Debug(line);
  // "13" gives 3, so every third frame is sent. "10", "21" and text that is no number all end as
  // 0, which is off.
  int n = value - 10;
  return n >= 1 && n <= 10 ? n : 0;
}

// The socket, bound and allowed to broadcast; false (and nothing left open)
// when any step fails.
bool OpenSocket(const RtaBroadcastEndpoints& ep) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
    Debug("DllStart: WSAStartup failed\n", true);
    return false;
  }
  // Each successful WSAStartup needs one WSACleanup. The flag leaves that to RtaBroadcastShutDown,
  // unless a later step fails here and cleans up itself.
  g_broadcast.socketsStarted = true;
  SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
  const char* failure = nullptr;
  if (s == INVALID_SOCKET) {
    failure = "DllStart: socket failed\n";
  } else {
    BOOL on = TRUE;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(ep.localPort);
    local.sin_addr.s_addr = static_cast<uint32_t>(htonl(ep.localAddress));
    // The default destination is the broadcast address, and Winsock refuses to send there from a
    // socket without SO_BROADCAST.
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) != 0)
      failure = "DllStart: setsocketopt failed\n";
    else if (bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
      failure = "DllStart: bind failed\n";
  }
  if (failure) {
    Debug(failure, true);
    if (s != INVALID_SOCKET) closesocket(s);
    WSACleanup();
    g_broadcast.socketsStarted = false;
    return false;
  }
  // The socket is published only after every step has worked, so SocketReady cannot see one that
  // is half prepared.
  g_broadcast.socket = s;
  g_broadcast.destination = {};
  g_broadcast.destination.sin_family = AF_INET;
  g_broadcast.destination.sin_port = htons(ep.destPort);
  g_broadcast.destination.sin_addr.s_addr = static_cast<uint32_t>(htonl(ep.destAddress));
  return true;
}

// Closes the broadcast when the module's static objects are destroyed. The instance must stay
// defined after g_broadcast: destruction runs in reverse order, so the state is still alive when
// the destructor uses it.
struct Unload {
  ~Unload() { RtaBroadcastShutDown(); }
};
Unload g_unload;

}  // namespace

bool RtaBroadcastSetUp(const RtaBroadcastEndpoints& endpoints) {
  RtaBroadcastShutDown();
  // This must follow the shut-down, which clears the flag. It is set before the switch is read, so
  // a failed attempt counts as done too.
  g_broadcast.setUp = true;
  int n = ReadSendingFrequency();
  g_broadcast.sendingFreq = n;
  if (n == 0) return false;
  g_broadcast.sendingCounter = 0;
  char line[96];
  std::snprintf(line, sizeof line, "Start RRTA sendingFreq=%d sendingCounter=%d\n", n, 0);
  Debug(line);
  if (!OpenSocket(endpoints)) return false;
  auto record = std::make_unique<RrtaPacket>();
  record->fill(0);
  Put32(*record, rrta::kTag, kRrtaTag);
  // Until the first frame is sent, the rectangle fields hold the unused mark.
  for (int at : {rrta::kTop, rrta::kBottom, rrta::kLeft, rrta::kRight})
    Put32(*record, at, static_cast<uint32_t>(kRrtaUnused));
  ClearPairs(*record);
  g_broadcast.record = std::move(record);
  g_broadcast.sequence = kRrtaFirstSequence;
  return true;
}

// Can be called repeatedly or without a set-up: each resource is tested before its release and
// marked as gone afterwards. The socket is closed before WSACleanup ends the use of Winsock.
void RtaBroadcastShutDown() {
  if (g_broadcast.socket != INVALID_SOCKET) closesocket(g_broadcast.socket);
  if (g_broadcast.socketsStarted) WSACleanup();
  g_broadcast.socket = INVALID_SOCKET;
  g_broadcast.socketsStarted = false;
  g_broadcast.record.reset();
  g_broadcast.sendingFreq = 0;
  g_broadcast.sendingCounter = 0;
  g_broadcast.setUp = false;
}

bool RtaBroadcastActive() {
  EnsureSetUp();
  return SocketReady();
}

bool RtaBroadcastSetRange(double yMax, double yMin, double xMin, double xMax) {
  if (!RtaBroadcastActive()) return false;
  RrtaPacket& r = *g_broadcast.record;
  // The range stays in the record and is copied into every later datagram until the next call
  // replaces it.
  PutF64(r, rrta::kTopDb, yMax);
  PutF64(r, rrta::kBottomDb, yMin);
  PutF64(r, rrta::kLeftFreq, xMin);
  PutF64(r, rrta::kRightFreq, xMax);
  return true;
}

// Without a set-up record the result is all zero bytes. It does not start a set-up itself.
RrtaPacket RtaBroadcastRecord() {
  RrtaPacket copy{};
  if (g_broadcast.record) copy = *g_broadcast.record;
  return copy;
}

uint32_t RtaNextSequence(uint32_t sequence) {
  return sequence >= kRrtaLastSequence ? kRrtaFirstSequence : sequence + 1;
}

bool RtaBroadcastDue(int n, int* counter) {
  // A counter left over from another frequency starts again: with n = 3, a value of 9 becomes 0.
  // In the normal cycle for n = 3 the calls count 1, 2, 3 and the third one sends.
  if (*counter < 0 || *counter > n + 2) *counter = 0;
  ++*counter;
  if (*counter < n) {
    _log(128, "DrawManyBars: (sendingFreq=%d sendingCounter=%d) NOT Sending Data\n", n, *counter);
    return false;
  }
  _log(128, "DrawManyBars: (sendingFreq=%d sendingCounter=%d) Sending Data\n", n, *counter);
  *counter = 0;
  return true;
}

std::vector<RrtaPacket> RtaBuildFrame(const RrtaPacket& record, const RECT& rect, const POINT* points, int count,
                                      uint32_t sequence) {
  std::vector<POINT> in;
  // The limit keeps the total within the 16-bit field; points after the first 65535 accepted ones
  // are dropped.
  for (int i = 0; i < count && in.size() < 0xFFFF; ++i) {
    const POINT& p = points[i];
    // Both side edges count as inside. The y value is compared only with the "no data" mark, so
    // tops above or below the rectangle are sent too.
    if (p.x >= rect.left && p.x <= rect.right && p.y != kRrtaUnused) in.push_back(p);
  }
  const auto total = static_cast<uint16_t>(in.size());
  const auto packets = static_cast<uint16_t>(total / kRrtaPointsPerPacket + 1);
  _log(128, "DrawManyBars seqNumber=0x%x, totalPoints=%d, totalPackets=%d\n", sequence, total, packets);
  std::vector<RrtaPacket> frame;
  // With 120 accepted points the loop makes datagrams of 55, 55 and 10 pairs, numbered 1 to 3, and
  // `packets` is 120 / 55 + 1 = 3.
  for (size_t first = 0; first < in.size(); first += kRrtaPointsPerPacket) {
    RrtaPacket p = record;
    // Pairs beyond `used` keep the unused mark, so a short datagram still has the full size.
    ClearPairs(p);
    const size_t used = std::min<size_t>(kRrtaPointsPerPacket, in.size() - first);
    Put32(p, rrta::kSeqNumber, sequence);
    Put16(p, rrta::kTotalPoints, total);
    Put16(p, rrta::kTotalPackets, packets);
    Put16(p, rrta::kPacketId, static_cast<uint16_t>(frame.size() + 1));
    Put16(p, rrta::kNumPoints, static_cast<uint16_t>(used));
    for (size_t k = 0; k < used; ++k) {
      Put32(p, rrta::kPoints + 8 * static_cast<int>(k), static_cast<uint32_t>(in[first + k].x));
      Put32(p, rrta::kPoints + 8 * static_cast<int>(k) + 4, static_cast<uint32_t>(in[first + k].y));
    }
    frame.push_back(p);
  }
  return frame;
}

void RtaBroadcastFrame(const RECT& rect, const POINT* points, int count) {
  EnsureSetUp();
  const int status = g_rtaStatus1 + g_rtaStatus2;
  _log(128, "DrawManyBars: DrawingStatus=%d\n", status);
  // The two status bytes are added as int, so only the pairs 1, 0 and 0, 1 let a frame through.
  // This test precedes the pacing, so frames held back here do not advance the counter.
  if (status != 1 || !SocketReady() || g_broadcast.sendingFreq < 1) return;
  if (!RtaBroadcastDue(g_broadcast.sendingFreq, &g_broadcast.sendingCounter)) return;
  RrtaPacket& record = *g_broadcast.record;
  Put32(record, rrta::kTop, static_cast<uint32_t>(rect.top));
  Put32(record, rrta::kBottom, static_cast<uint32_t>(rect.bottom));
  Put32(record, rrta::kLeft, static_cast<uint32_t>(rect.left));
  Put32(record, rrta::kRight, static_cast<uint32_t>(rect.right));
  _log(128, "DrawManyBars top=%d, bottom=%d left=%d, right=%d\n", static_cast<int>(rect.top),
       static_cast<int>(rect.bottom), static_cast<int>(rect.left), static_cast<int>(rect.right));
  const uint32_t sequence = g_broadcast.sequence;
  // The number is used up before the frame is built, so a frame without points or with a failed
  // send still leaves a gap in the sequence.
  g_broadcast.sequence = RtaNextSequence(sequence);
  std::vector<RrtaPacket> frame = RtaBuildFrame(record, rect, points, count, sequence);
  for (size_t i = 0; i < frame.size(); ++i) {
    const RrtaPacket& p = frame[i];
    const bool last = i + 1 == frame.size();
    const int used = p[rrta::kNumPoints] | (p[rrta::kNumPoints + 1] << 8);
    _log(128, "DrawManyBars packetID=%d, numPoints=%d\n", static_cast<int>(i + 1), used);
    // The mask is tested once here to spare the loop over the points when their log lines are not
    // wanted.
    if (tqlogMask() & 128) {
      for (int k = 0; k < used; ++k) {
        int32_t x, y;
        std::memcpy(&x, &p[rrta::kPoints + 8 * k], 4);
        std::memcpy(&y, &p[rrta::kPoints + 8 * k + 4], 4);
        _log(128, "------data point kk=%d xx=%d yy=%d\n", k, x, y);
      }
    }
    _log(128, "DrawManyBars: before sendto packetSize=%d (%d)\n", kRrtaPacketSize, last ? 2 : 1);
    int sent = sendto(g_broadcast.socket, reinterpret_cast<const char*>(p.data()), kRrtaPacketSize, 0,
                      reinterpret_cast<const sockaddr*>(&g_broadcast.destination), sizeof g_broadcast.destination);
    // A failure before the last datagram abandons the rest of the frame; nothing is sent again.
    if (sent == SOCKET_ERROR && !last) {
      _log(128, "sendto failed\n");
      return;
    }
  }
  _log(128, "DrawManyBars SENDING DONE\n");
}

}  // namespace tqchart

void WGRTADrawingStatus(BYTE status1, BYTE status2, BYTE kind) {
  using namespace tqchart;
  // Every kind other than 1 sets the pair whose sum RtaBroadcastFrame tests.
  if (kind == 1) {
    g_transferStatus1 = status1;
    g_transferStatus2 = status2;
  } else {
    g_rtaStatus1 = status1;
    g_rtaStatus2 = status2;
  }
  _log(256, "WGRTADrawingStatus: rtaDrawingStatus1=%d rtaDrawingStatus2=%d\n", g_rtaStatus1, g_rtaStatus2);
  _log(256, "WGRTADrawingStatus: transferDrawingStatus1=%d transferDrawingStatus2=%d\n", g_transferStatus1,
       g_transferStatus2);
}
