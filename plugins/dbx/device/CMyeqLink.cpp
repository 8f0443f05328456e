// The serial link of the dbx device object: one command in flight at a time,
// each acknowledged before the next; repetitions after a second of silence,
// polls answered, the connect handshake, loss after five quiet seconds, and
// the processor's replies taken into the model.
#include <tqlog.h>
#include <win32/kernel.h>

#include <algorithm>
#include <cstring>

#include <tick_timers.h>

#include "CMyeq.h"

using namespace dbx;

namespace {

// Drives the serial protocol from the host's timer tick: received bytes are framed, handled and
// answered, and queued commands go out one by one. The queue's head stays in place until it is
// acknowledged or has used up its repetitions; the response timer is zero when nothing is
// outstanding. Payloads are built from the model at sending time, and replies are written back
// into the same model unless a queued write would make them stale. The 240 has to pass through
// connect states 1 to 4 before the queue moves, while the 480 needs an announcement and a known
// addressing. Losing the link resets the program but keeps the queue.
constexpr uint32_t kTrace = 128;
bool g_inTimer = false;  // one tick at a time in the whole module

}  // namespace

// An announcement alone is not enough on the 480: until a frame has shown direct or network
// addressing, commands stay queued.
bool CMyeq::Online() const {
  return Is480() ? m_online && m_addressing != Addressing::kLost : m_connectState == 4;
}

void CMyeq::SetOffline() {
  m_online = false;
  m_addressing = Addressing::kLost;
  std::fill(m_present, m_present + 100, false);
}

void CMyeq::Queue(int command, int first, int second, const std::string& text) {
  CommandNode node{command, static_cast<uint8_t>(first), static_cast<uint8_t>(second), text, 0, 0};
  // On the 480 a 255 overtakes the waiting commands, unless another 255 is already at the head.
  if (Is480() && command == 255 && !m_queue.empty() && m_queue.front().command != 255) {
    m_queue.push_front(node);
  } else {
    // The search for a duplicate starts behind the head, because the head may already have gone
    // out with older values. A waiting duplicate can stand for both, since block, word and mute
    // values are read from the model only when the frame is built.
    for (size_t i = 1; i < m_queue.size(); ++i) {
      const CommandNode& q = m_queue[i];
      if (q.command == command && q.first == node.first && q.second == node.second && q.text == text) return;
    }
    m_queue.push_back(node);
  }
  // A zero timer means that no answer is awaited, so the command may go out now; otherwise the
  // acknowledgement or the timeout moves the queue on.
  if (m_responseTimer == 0) SendNextCommand(false);
}

// Returns false for a command without a layout or with an unusable block, which the caller drops.
// With wait set it returns true but the payload is unfinished, and the command must stay queued.
bool CMyeq::BuildPayload(const CommandNode& node, Command* command, bool* wait) {
  *wait = false;
  command->id = static_cast<uint16_t>(node.command == 255 ? 31 : node.command);
  std::vector<uint8_t>& p = command->payload;
  const ProgramImage& image = m_model.Image();
  // Words travel low byte first: 0x1234 is sent as 0x34, 0x12.
  auto words = [&](int block, int count) {
    for (int w = 0; w < count; ++w) {
      const uint16_t v = image.Word(block, w);
      p.push_back(static_cast<uint8_t>(v & 0xFF));
      p.push_back(static_cast<uint8_t>(v >> 8));
    }
  };
  switch (node.command) {
    case 3: p = {1, 0}; return true;
    case 31: case 255: case 80: case 179: case 144: case 103: case 92: case 113: case 114: return true;
    case 112:
      // The 480 needs the byte that reply 81 delivers, and -1 says it has not come since the
      // reset. AfterMessage tries the head again after that reply.
      if (Is480() && m_lastByte81 < 0) {
        *wait = true;
        return true;
      }
      p.push_back(static_cast<uint8_t>(std::max(m_lastByte81, 0)));
      return true;
    case 86: case 90: case 146: case 118: p.push_back(node.first); return true;
    case 88: {
      p.push_back(node.first);
      // An index equal to the overwritable count is the first one past the existing entries and
      // gets 0xFF: with a count of 10, index 10 gets 0xFF and index 9 gets 0.
      p.push_back(node.first == m_overwritable ? 0xFF : 0x00);
      const size_t n = std::min(node.text.size(), kNameMax);
      p.insert(p.end(), node.text.begin(), node.text.begin() + static_cast<long>(n));
      return true;
    }
    case 115: {
      if (!IsBlock(node.first) || image.WordCount(node.first) > kMaxWords) return false;
      p.push_back(node.first);
      p.insert(p.end(), image.Header(node.first), image.Header(node.first) + 6);
      p.push_back(0);
      words(node.first, image.WordCount(node.first));
      return true;
    }
    case 145:
      if (!IsBlock(node.first) || image.WordCount(node.first) > kMaxWords) return false;
      p = {node.first, 0};
      words(node.first, image.WordCount(node.first));
      return true;
    case 148: {
      const uint16_t v = image.Word(node.first, node.second);
      p = {node.first, node.second, static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
      return true;
    }
    case 149: p = {node.first, node.second}; return true;
    case 184: p.push_back(m_model.MuteBits()); return true;
    default: return false;
  }
}

// With repeat false, a head that already has a sequence number is not sent again; only its
// response timer restarts. With repeat true it goes out once more under the same number.
void CMyeq::SendNextCommand(bool repeat) {
  if (!m_active || m_local || m_queue.empty() || !Online()) return;
  CommandNode& head = m_queue.front();
  const uint8_t destination = head.command == 255 ? 0 : static_cast<uint8_t>(m_unitId);
  // Returns before the timer starts, so an absent unit costs the command none of its repetitions.
  if (Is480() && m_addressing == Addressing::kNetwork && !m_present[destination & 0x7F]) return;
  // Started before the payload is built, so that a command that has to wait is also tried again,
  // and finally dropped, by the timeout.
  m_responseTimer = kResponseMs;
  if (repeat || head.sequence == 0) {
    Command command;
    bool wait = false;
    if (!BuildPayload(head, &command, &wait)) {
      _log(kTrace, "CMyeq::SendNextCommand dropped command %d\n", head.command);
      m_queue.pop_front();
      m_responseTimer = 0;
      return;
    }
    if (wait) return;
    // Numbers run from 1 to 255 and back to 1. Zero is left out because it marks a command that
    // has not been sent yet.
    if (head.sequence == 0) {
      head.sequence = m_sequence;
      m_sequence = static_cast<uint8_t>(m_sequence == 255 ? 1 : m_sequence + 1);
    }
    const bool network = Is480() && (m_addressing == Addressing::kNetwork || m_unitId == 0);
    const std::vector<uint8_t> frame =
        BuildFrame(destination, network ? 0xFB : 0xF7, head.sequence, command);
    if (frame.empty()) {
      m_queue.pop_front();
      m_responseTimer = 0;
      return;
    }
    SendBytes(frame.data(), frame.size());
  }
  UpdateModified();
}

void CMyeq::OnResponseTimeout() {
  if (m_queue.empty()) return;
  // The first four timeouts send the head again and the fifth drops it, so that an unanswered
  // command cannot block the queue for good.
  if (++m_queue.front().repetitions > kMaxRepetitions) {
    m_queue.pop_front();
    m_responseTimer = 0;
  }
  SendNextCommand(true);
}

void CMyeq::SendBytes(const uint8_t* bytes, size_t count) {
  _log(kTrace, "CMyeq::sendMessage length=%d\n", static_cast<int>(count));
  _hexLog(kTrace, bytes, static_cast<int>(count));
  if (!m_port.Write(bytes, static_cast<DWORD>(count))) _log(kTrace, "\t\tSerial write failed.\n");
}

void CMyeq::SendControl(uint8_t byte) { SendBytes(&byte, 1); }

void CMyeq::QueueProgramRead() {
  // The order matters: the answer to 80 brings the byte that 112 carries, and 103 comes last
  // because its answer, the names' count, completes the read-back of a recall.
  for (int command : {80, 179, 112, 144, 103}) Queue(command, 0, 0, "");
}

void CMyeq::SendIdRequest() {
  _log(kTrace, "CMyeq::SendIdRequest\n");
  m_rereadTimer = kRereadMs;
  QueueProgramRead();
}

void CMyeq::ResetProgram() {
  m_model.Reset();
  m_mutesKnown = false;
  m_programPending = true;
  // On the 480 this holds 112 back until a fresh reply 81 arrives; the 240 sends it with 0 and
  // does not wait.
  m_lastByte81 = Is480() ? -1 : 0;
}

void CMyeq::ReopenSerial() {
  m_port.Close();
  if (Is480()) SetOffline();
  else m_connectState = 0;
  ResetProgram();
  // Drops a half-received message, which would otherwise be joined to the first bytes from the new
  // port.
  m_framer.Reset();
  // With a port outside 1 to 9 nothing is opened, and PollSerial returns at once.
  if (m_comPort >= 1 && m_comPort <= 9 && !m_port.Open(m_comPort, kLineSettings))
    _log(1, "CMyeq::ReopenSerial: COM%d cannot be opened\n", m_comPort);
  if (Is480()) Queue(31, 0, 0, "");
  SendIdRequest();
}

HRESULT CMyeq::Connect(const char* config) {
  m_port.Close();
  if (Is480()) SetOffline();
  else m_connectState = 0;
  // Has to come before ReopenSerial, which opens the port held in m_comPort.
  ParsePortDescription(config);
  ReopenSerial();
  ResetProgram();
  const bool was = m_answered;
  m_answered = false;
  NotifyHost(was ? 1 : 0);
  if (Is480()) Queue(31, 0, 0, "");
  SendIdRequest();
  return S_OK;
}

void CMyeq::ReadUnitProgram() {
  QueueProgramRead();
}

void CMyeq::StopRequests() {
  m_responseTimer = 0;
  m_rereadTimer = 0;
}

void CMyeq::CloseLink() {
  m_port.Close();
  if (Is480()) SetOffline();
  else m_connectState = 0;
}

// Takes the device back to its unconnected state while the port stays open to hear the next
// announcement. Queued commands are kept, and the program read is queued behind them for the
// reconnect.
void CMyeq::LinkLost() {
  if (Is480()) SetOffline();
  else m_connectState = 0;
  ResetProgram();
  const bool was = m_answered;
  m_answered = false;
  // The host gets the title notice only if the unit had answered before; DeviceAnswered does the
  // reverse on the first answer.
  NotifyHost(was ? 1 : 0);
  if (Is480()) Queue(31, 0, 0, "");
  QueueProgramRead();
}

HRESULT CMyeq::OnTimer(DWORD elapsedMs) {
  // PollSerial lets the host pump messages, so another tick can arrive while this one still runs;
  // that one leaves at once.
  const plugin::TickGuard tick(g_inTimer);
  if (!tick.Entered()) return S_OK;
  const int e = static_cast<int16_t>(elapsedMs & 0xFFFF);
  m_idleTime += e;
  // Tests the announcement alone for the 480, so a unit that announced itself but never showed its
  // addressing is also given up after the quiet time.
  const bool online = Is480() ? m_online : m_connectState == 4;
  if (online && m_idleTime > kLostMs) {
    LinkLost();
    return S_OK;
  }
  PollSerial();
  if (plugin::RunOut(m_responseTimer, e)) OnResponseTimeout();
  if (plugin::RunOut(m_rereadTimer, e)) SendIdRequest();
  return S_OK;
}

// Reads until the line has been quiet for about 10 ms, so that a reply still arriving is finished
// within this tick. Each received byte restarts the wait.
void CMyeq::PollSerial() {
  if (!m_port.IsOpen()) return;
  DWORD waitStart = GetTickCount();
  for (;;) {
    bool got = false;
    while (!m_framer.Full() && m_port.GetInQueue() > 0) {
      uint8_t byte = 0;
      if (!m_port.Read(&byte, 1)) {
        _log(kTrace, "\t\tSerial read failed.\n");
        continue;
      }
      got = true;
      if (m_framer.Add(byte)) {
        const std::vector<uint8_t> message = m_framer.Message();
        ProcessMessage(message.data(), message.size());
        // Handling a message notifies the host, which may close the link from within that call.
        if (!m_port.IsOpen()) return;
      }
    }
    if (m_framer.Full()) return;
    if (got) waitStart = GetTickCount();
    if (GetTickCount() - waitStart >= 10) return;
    try {
      if (m_host) m_host->PumpMessages(0, 0);
    } catch (...) {
      return;
    }
    if (m_port.GetInQueue() == 0) Sleep(1);
  }
}

void CMyeq::HandleControl(uint8_t byte) {
  switch (byte) {
    case kAck:
      // Handshake frames are sent past the queue, so their acknowledgements must not remove its
      // head. In state 2 the acknowledgement triggers command 31; in state 3 it completes the
      // connection and starts the queue.
      if (!Is480() && (m_connectState == 2 || m_connectState == 3)) {
        if (m_connectState == 2) {
          const std::vector<uint8_t> frame = BuildFrame(static_cast<uint8_t>(m_unitId), 0xF7, m_sequence, {31, {}});
          m_sequence = static_cast<uint8_t>(m_sequence == 255 ? 1 : m_sequence + 1);
          SendBytes(frame.data(), frame.size());
          m_connectState = 3;
        } else {
          m_connectState = 4;
          m_responseTimer = 0;
          // Uses true because the head may still carry a sequence number from before a loss; with
          // false it would not be sent.
          SendNextCommand(true);
        }
        break;
      }
      if (!Is480()) _log(kTrace, "CMyeq::ProcessMessage ACK_BYTE\n");
      if (!m_queue.empty()) {
        const CommandNode head = m_queue.front();
        m_queue.pop_front();
        // Storing at the index just past the overwritable memories adds one: with a count of 10,
        // an acknowledged store at 10 makes it 11.
        if (!Is480() && head.command == 88 && head.first == m_overwritable) ++m_overwritable;
      }
      m_responseTimer = 0;
      SendNextCommand(true);
      break;
    case kPoll:
      // A poll proves that the line is alive even before the connection stands, but it is echoed
      // only once connected.
      m_idleTime = 0;
      if (Is480() ? m_online : m_connectState == 4) SendControl(kPoll);
      break;
    case kAnnounce1:
    case kAnnounce2:
      if (Is480()) m_online = true;
      else m_connectState = 1;
      m_rereadTimer = kRereadMs;
      break;
    case kResync:
      // Answers the first byte of an unbroken run and then each 4096th, so that a stream of these
      // bytes does not set off a burst apiece. ProcessMessage ends the run at any other byte.
      if (m_resyncRun % 4096 == 0) {
        if (!Is480()) m_connectState = 0;
        const std::vector<uint8_t> burst(kResyncBurst, kAnnounce2);
        SendBytes(burst.data(), burst.size());
        if (Is480()) m_online = true;
        else m_connectState = 1;
        m_rereadTimer = kRereadMs;
      }
      ++m_resyncRun;
      break;
    default: break;
  }
}

void CMyeq::AfterMessage() {
  // A recall held back during the handshake is queued once, as soon as state 4 is reached.
  if (!Is480() && m_connectState == 4 && m_pendingRecall >= 0) {
    const int index = m_pendingRecall;
    m_pendingRecall = -1;
    Queue(90, index, 0, "");
  }
  SendNextCommand(false);
}

int CMyeq::ProcessMessage(const uint8_t* bytes, size_t length) {
  if (length == 0) return 0;
  if (bytes[0] != kResync) m_resyncRun = 0;
  if (bytes[0] & 0x80) {
    HandleControl(bytes[0]);
    AfterMessage();
    return 1;
  }
  _log(kTrace, "CMyeq::ProcessMessage length=%d\n", static_cast<int>(length));
  _hexLog(kTrace, bytes, static_cast<int>(length));
  m_idleTime = 0;
  if (length > 1 && (bytes[1] & 0x80)) SendControl(kAck);
  // A bad destination is let through here, because the 480 learns its addressing from the frame
  // before the destination is judged.
  switch (CheckFrame(bytes, length)) {
    case FrameCheck::kBadLength:
      _log(kTrace, "CMyeq::ProcessMessage invalid length:  received %d, actual %d\n",
           length >= 4 ? bytes[3] + 5 : 0, static_cast<int>(length));
      return 0;
    case FrameCheck::kBadChecksum:
      _log(kTrace, "CMyeq::ProcessMessage invalid checksum:  received 0x%x, computed 0x%x\n", bytes[length - 1],
           Crc8(bytes, length - 1));
      return 0;
    default: break;
  }
  const FrameView frame{bytes, length};
  if (Is480()) {
    if (frame.Destination() == kNetworkAddress && frame.Source() == 0) {
      m_addressing = Addressing::kNetwork;
      if (frame.Id() == 1 && frame.Has(6, 16)) {
        Queue(255, 0, 0, "");
        // Sixteen bytes hold one presence bit per address: address 19 is bit 3 of byte 8, since 19
        // / 8 is 2 and the map starts at byte 6.
        for (int a = 0; a < 128; ++a) m_present[a] = (frame.Byte(6 + a / 8) >> (a % 8)) & 1;
        m_present[kNetworkAddress] = false;
      }
    } else if (frame.Destination() == kOwnAddress && frame.Source() == m_unitId) {
      m_addressing = Addressing::kDirect;
    }
  }
  // A frame from another unit counts as taken but must not touch this model or mark this device as
  // answered.
  if (frame.Source() != m_unitId) {
    _log(kTrace, "CMyeq::ProcessMessage incorrect source:  %d\n", frame.SourceByte());
    return 1;
  }
  if (CheckFrame(bytes, length) == FrameCheck::kBadDestination) {
    _log(kTrace, "CMyeq::ProcessMessage invalid destination:  %d\n", frame.Destination());
    return 0;
  }
  HandleReply(frame);
  ModelMoved();  // what the reply changed shows in the System Control window
  DeviceAnswered();
  AfterMessage();
  return 1;
}

void CMyeq::DeviceAnswered() {
  m_programPending = false;
  const bool was = m_answered;
  m_answered = true;
  NotifyHost(was ? 0 : 1);
  UpdatePanel();
}

// A negative block matches the command for any block.
bool CMyeq::IsQueued(int command, int block) const {
  return std::any_of(m_queue.begin(), m_queue.end(), [&](const CommandNode& n) {
    return n.command == command && (block < 0 || n.first == block);
  });
}

void CMyeq::HandleReply(const FrameView& frame) {
  ProgramImage& image = m_model.Image();
  switch (frame.Id()) {
    case 2:
      if (!Is480() && m_connectState == 1) {
        const std::vector<uint8_t> out = BuildFrame(static_cast<uint8_t>(m_unitId), 0xF7, m_sequence, {3, {1, 0}});
        m_sequence = static_cast<uint8_t>(m_sequence == 255 ? 1 : m_sequence + 1);
        SendBytes(out.data(), out.size());
        m_connectState = 2;
      }
      break;
    case 81:
      if (frame.Has(6)) m_lastByte81 = frame.Byte(6);
      break;
    case 87:
      if (frame.Has(6)) {
        // The limit to the payload's end turns a frame too short for a name into an empty name.
        // The text stops at its first zero byte.
        const size_t from = std::min<size_t>(8, frame.PayloadEnd());
        std::string name(reinterpret_cast<const char*>(frame.bytes + from), frame.PayloadEnd() - from);
        name = name.substr(0, std::min(name.find('\0'), kNameMax + 1));
        m_names[frame.Byte(6)] = name;
      }
      break;
    case 89:
      m_recallRead.Answered();
      SendIdRequest();
      break;
    case 91:
      // Only a recall that is still pending sends 92; clearing the flag keeps a second reply 91
      // from sending it again.
      if (m_recallPending) {
        Queue(92, 0, 0, "");
        m_recallPending = false;
      }
      break;
    case 93:
      ResetProgram();
      SendIdRequest();
      break;
    case 104:
      if (frame.Has(6, 4)) {
        m_overwritable = std::min<int>(frame.Word(6), kNameSlots);
        // The two counts together never exceed the 256 slots: 200 overwritable and 100 further are
        // cut to 200 and 56. One name request per memory follows.
        m_further = std::min<int>(frame.Word(8), kNameSlots - m_overwritable);
        for (int i = 0; i < m_overwritable + m_further; ++i) Queue(86, i, 0, "");
      }
      m_recallRead.SettingsRead(*this);
      break;
    case 117:
      if (frame.Has(6, 7) && IsBlock(frame.Byte(6))) {
        image.SetHeader(frame.Byte(6), frame.bytes + 7);
        m_model.Rebuild();
      }
      break;
    case 147: {
      if (!frame.Has(7) || !IsBlock(frame.Byte(7)) || frame.length < 10) break;
      const int block = frame.Byte(7);
      // A write still waiting in the queue is newer than this reply, and taking the reply would
      // undo the user's change in the model.
      if (IsQueued(145, block) || IsQueued(148, block) || IsQueued(113, -1) || IsQueued(114, -1)) break;
      // Nine bytes precede the words and one checksum byte follows them, so a frame of 30 bytes
      // holds 10 words.
      const int count = static_cast<int>((frame.length - 10) / 2);
      image.SetWords(block, frame.bytes + 9, count);
      break;
    }
    case 150: {
      if (!frame.Has(10, 2) || !IsBlock(frame.Byte(7)) || frame.Byte(8) >= kMaxWords) break;
      const int block = frame.Byte(7), word = frame.Byte(8);
      const uint16_t value = frame.Word(10);
      image.SetWord(block, word, value);
      const int type = image.Type(block);
      if (Is480()) {
        // For these types the high byte of the value is also kept as a word of its own: 0x1234 in
        // word 2 puts 0x12 into word 3. The 240 does the same from word 1 to word 2 for its own
        // types.
        if (word == 2 && ((type >= 33 && type <= 36) || (type >= 111 && type <= 114)))
          image.SetWord(block, 3, static_cast<uint16_t>(value >> 8));
      } else {
        if (word == 1 && ((type >= 128 && type <= 129) || (type >= 154 && type <= 157)))
          image.SetWord(block, 2, static_cast<uint16_t>(value >> 8));
        if (type >= 131 && type <= 145) Queue(146, block, 0, "");
      }
      break;
    }
    case 180:
      // Ignored while an own mute command is queued, since the reply would bring back the old
      // mutes. Bit n belongs to output n: 0x05 mutes outputs 0 and 2.
      if (!frame.Has(6) || IsQueued(184, -1)) break;
      for (int n = 0; n < m_model.Traits().outputs; ++n) m_model.EditOutput(n).muted = (frame.Byte(6) >> n) & 1;
      m_mutesKnown = true;
      break;
    default: break;
  }
}
