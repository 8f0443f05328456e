/*
 * Turns each request or change into one frame, exchanges it with the unit over a serial line or
 * MIDI, and decodes replies into m_state. Requests pass through Request, which waits for the reply
 * length of its code and lets TakeReply check the bytes; changes pass through Send, which waits
 * for a one-byte acknowledge on a serial line. Values to send are taken from m_state, so the
 * caller fills in the channel, filter or memory there first. Both paths share m_frame and m_reply,
 * so one exchange must end before the next begins. Bind must come before any exchange.
 */
#include "CSendReceive.h"

#include <tqlog.h>
#include <win32/comm.h>
#include <win32/user.h>

#include <algorithm>
#include <cstring>

#include "packet_dump.h"

using namespace dp2xx;

CSendReceive::CSendReceive() : m_lastSend(GetTickCount()) {}

// A port mode other than the two serial ones counts as MIDI, and so does a missing owner, for
// which MidiExchange then returns -1.
int CSendReceive::Medium() const {
  if (!m_owner) return kMidi;
  const int mode = m_owner->PortMode();
  return mode == kRs232 || mode == kRs485 ? mode : kMidi;
}

size_t CSendReceive::Build(bool ack, uint8_t type, uint8_t id, const std::vector<uint8_t>& body) {
  const std::vector<uint8_t> frame = BuildFrame(Medium(), ack, type, id, body);
  m_frameLength = std::min(frame.size(), sizeof m_frame);
  std::memcpy(m_frame, frame.data(), m_frameLength);
  return m_frameLength;
}

// Gives 1 only when the length matches and TakeReply accepts the bytes. Type and id are parameters
// because hello goes out with type 0 and the id being looked for, while other requests use those
// in m_state.
int CSendReceive::Request(uint8_t code, uint8_t channelByte, uint8_t section, uint8_t type, uint8_t id) {
  const size_t length = Build(false, type, id, {code, channelByte, static_cast<uint8_t>(section & 0x7F)});
  const size_t expected = ReplyLength(code);
  const int got = Eqlink06SendReceive(length, expected);
  // Compared as int, since failures are negative. On MIDI the result leaves out the F0, so a
  // message of 20 bytes matches an expected length of 19.
  if (got != static_cast<int>(expected)) return 0;
  // The MIDI path stored the whole message with its F0; a serial reply sits as read.
  const size_t size = Medium() == kMidi ? m_received : expected;
  return TakeReply(Medium(), m_reply, size, code, channelByte, section & 0x7F, &m_state) ? 1 : 0;
}

int CSendReceive::Send(const std::vector<uint8_t>& body) {
  // The owner is told before the frame goes out, so it also hears of a change that then fails. The
  // test for an empty body must come before body[0] is read.
  if (m_owner && !body.empty() && body[0] != kSendRecall && body[0] != kSendStore) m_owner->ChangeSent();
  const size_t length = Build(true, FrameType(), static_cast<uint8_t>(m_state.id), body);
  // On a serial line one byte must be read for success; on MIDI the exchange returns 1 as soon as
  // the host has taken the message.
  return Eqlink06SendReceive(length, 1) == 1 ? 1 : 0;
}

int CSendReceive::RequestHello(int unitId) {
  return Request(kRequestHello, 0, 0, 0, static_cast<uint8_t>(unitId));
}

int CSendReceive::GetUnitInfo(int unitId, UnitInfo* info) {
  if (!RequestHello(unitId)) return 0;
  // info may be null; the answer is then kept in m_state alone.
  if (info) *info = m_state.info;
  return 1;
}

int CSendReceive::RequestForm(int channel) {
  return Request(kRequestForm, ChannelByte(channel), 0, FrameType(), static_cast<uint8_t>(m_state.id));
}

int CSendReceive::RequestParametric(int channel, int number) {
  return Request(kRequestFilter, ChannelByte(channel), static_cast<uint8_t>(number), FrameType(),
                 static_cast<uint8_t>(m_state.id));
}

int CSendReceive::RequestMemoryName(int channel, int number) {
  return Request(kRequestMemoryName, ChannelByte(channel), static_cast<uint8_t>(number), FrameType(),
                 static_cast<uint8_t>(m_state.id));
}

int CSendReceive::RequestConfig(int number) {
  return Request(kRequestConfig, static_cast<uint8_t>(number), 0, FrameType(), static_cast<uint8_t>(m_state.id));
}

int CSendReceive::GetChannel(int channel, ChannelRecord* record) {
  m_state.channel = *record;
  const uint8_t type = FrameType(), id = static_cast<uint8_t>(m_state.id), byte = ChannelByte(channel);
  if (!Request(kRequestForm, byte, 0, type, id)) return 0;
  // The flags come from the caller's record, not from the form reply just received. hasMute covers
  // both the mute and the phase.
  const struct {
    bool wanted;
    uint8_t code;
  } steps[] = {{record->hasHighPass != 0, kRequestHighPass}, {record->hasLowPass != 0, kRequestLowPass},
               {record->hasGain != 0, kRequestGain},         {record->hasDelay != 0, kRequestDelay},
               {record->hasMute != 0, kRequestMute},         {record->hasMute != 0, kRequestPhase}};
  for (const auto& step : steps)
    if (step.wanted && !Request(step.code, byte, 0, type, id)) return 0;
  m_state.channel.input = IsInputChannel(channel) ? 1 : 0;
  // Numbers start at 1 on each side: channel 0 is input 1 and channel kMaxInputs is output 1.
  m_state.channel.number = (channel < kMaxInputs ? channel : channel - kMaxInputs) + 1;
  *record = m_state.channel;
  return 1;
}

int CSendReceive::SendDelay(int channel) {
  const ChannelRecord& c = m_state.channel;
  // The delay goes out as three bytes, highest first, with seven bits in each of the lower two.
  // The top byte carries four bits in the fine form and one otherwise, so other forms hold at most
  // 32767. A delay of 20000 is sent as 1, 28, 32 (16384 + 28 * 128 + 32).
  const int top = c.delayForm == kFineForm ? 0x0F : 0x01;
  return Send({kSendDelay, ChannelByte(channel), static_cast<uint8_t>((c.delay >> 14) & top),
               static_cast<uint8_t>((c.delay >> 7) & 0x7F), static_cast<uint8_t>(c.delay & 0x7F)});
}

int CSendReceive::SendGain(int channel) {
  const int gain = m_state.channel.gain;
  // Two bytes of seven bits, high one first: a gain of 300 goes out as 2 and 44.
  return Send({kSendGain, ChannelByte(channel), static_cast<uint8_t>((gain >> 7) & 0x7F),
               static_cast<uint8_t>(gain & 0x7F)});
}

int CSendReceive::SendMute(int channel) {
  return Send({kSendMute, ChannelByte(channel), static_cast<uint8_t>(m_state.channel.muted ? 1 : 0)});
}

int CSendReceive::SendPhase(int channel) {
  return Send({kSendPhase, ChannelByte(channel), static_cast<uint8_t>(m_state.channel.phase ? 1 : 0)});
}

int CSendReceive::SendHighPass(int channel) {
  uint8_t a = 0, b = 0;
  EncodeEdge(m_state.codeFormat, m_state.channel.highPass.freq, m_state.channel.highPass.shape, &a, &b);
  return Send({kSendHighPass, ChannelByte(channel), a, b});
}

int CSendReceive::SendLowPass(int channel) {
  uint8_t a = 0, b = 0;
  EncodeEdge(m_state.codeFormat, m_state.channel.lowPass.freq, m_state.channel.lowPass.shape, &a, &b);
  return Send({kSendLowPass, ChannelByte(channel), a, b});
}

int CSendReceive::SendParametric(int channel, int number) {
  uint8_t code = 0, byte = 0, values[4];
  // Unlike the other sends, the code is not fixed here: FilterSendAddress supplies both the code
  // and the address byte from the filter's number and channel.
  FilterSendAddress(number, channel, &code, &byte);
  EncodeFilter(m_state.codeFormat, m_state.filter, values);
  return Send({code, byte, values[0], values[1], values[2], values[3]});
}

int CSendReceive::SendConfig(int number) { return Send({kSendConfig, static_cast<uint8_t>(number & 0x7F), 0}); }

int CSendReceive::SendRecallMemory(int channel, int number) {
  return Send({kSendRecall, ChannelByte(channel), static_cast<uint8_t>(number & 0x7F)});
}

int CSendReceive::SendStoreMemory(int channel, int number) {
  std::vector<uint8_t> body = {kSendStore, ChannelByte(channel), static_cast<uint8_t>(number & 0x7F),
                               static_cast<uint8_t>(m_state.memory.nameValid ? 1 : 0)};
  // All 16 characters are sent whatever the name's length, cut to seven bits because a MIDI data
  // byte must stay below 0x80.
  for (int i = 0; i < 16; ++i) body.push_back(static_cast<uint8_t>(m_state.memory.name[i] & 0x7F));
  return Send(body);
}

// Runs while MidiExchange dispatches the host's message; m_received is what that loop reads next.
// A longer message is cut to the size of m_reply.
void CSendReceive::StoreReceived(const uint8_t* bytes, size_t size) {
  m_received = std::min(size, sizeof m_reply);
  std::memcpy(m_reply, bytes, m_received);
}

int CSendReceive::Eqlink06SendReceive(size_t frameLength, size_t expected) {
  return Medium() == kMidi ? MidiExchange(frameLength, expected) : SerialExchange(frameLength, expected);
}

void CSendReceive::WaitSendGap() {
  // The unsigned difference stays right when the tick count wraps. After 4 ms the wait is 6 ms
  // more; after 10 ms or longer it is still 1 ms.
  const DWORD since = GetTickCount() - m_lastSend;
  MsgWaitForMultipleObjects(0, nullptr, FALSE, since < kSendGapMs ? kSendGapMs - since : 1, 0);
}

// The line turns back to receiving only once the last stop bit has left:
// with a fast counter after ten bit times per byte and one byte more, counted
// from the end of the write; else when the driver reports the transmitter
// empty, and a millisecond (more than a byte's time) later.
void CSendReceive::DropRtsWhenSent(size_t frameLength) {
  const double frequency = m_owner ? m_owner->CounterFrequency() : 0.0;
  if (frequency > 1000000.0) {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    // A frame of 9 bytes gives 10 * (9 + 1) = 100 bit times, about 2.6 ms at 38400 baud.
    const double deadline = static_cast<double>(now.QuadPart) + 10.0 * (frameLength + 1) * frequency / kBaud;
    // Spins instead of sleeping, because a sleep can overrun and RTS would then still be up when
    // the unit begins to answer.
    do {
      QueryPerformanceCounter(&now);
    } while (static_cast<double>(now.QuadPart) < deadline);
  } else {
    DWORD events = 0;
    m_port->WaitEvent(&events);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, 0);
  }
  m_port->ClearRts();
}

int CSendReceive::SerialExchange(size_t frameLength, size_t expected) {
  if (!m_port) return -1;
  WaitSendGap();
  m_port->Purge(false, true);
  DumpOutgoingSerialPacket(m_frame, frameLength, m_state.codeFormat);
  const bool rs485 = Medium() == kRs485;
  const double frequency = m_owner ? m_owner->CounterFrequency() : 0.0;
  if (rs485) {
    // Same test as in DropRtsWhenSent: without a fast counter that method waits for this event, so
    // the mask must be set before the write.
    if (!(frequency > 1000000.0)) m_port->SetEventMask(EV_TXEMPTY);
    m_port->SetRts();
  }
  int result = 0;
  if (m_port->Write(m_frame, static_cast<DWORD>(frameLength))) {
    _log(128, "CSendReceive::Eqlink06SendReceive: sent:\n");
  } else {
    _log(128, "CSendReceive::Eqlink06SendReceive: could not send:\n");
    result = -1;
  }
  // Done after a failed write too, so RTS doesn't stay raised.
  if (rs485) DropRtsWhenSent(frameLength);
  // Taken after the frame has left on RS-485, so the gap before the next send doesn't include the
  // time the bytes took there.
  m_lastSend = GetTickCount();
  _hexLog(128, m_frame, static_cast<int>(frameLength));
  if (result < 0) return -1;
  if (expected == 0) return 0;
  const size_t want = std::min(expected, sizeof m_reply);
  if (!m_port->Read(m_reply, static_cast<DWORD>(want))) {
    _log(128, "CSendReceive::Eqlink06SendReceive: could not read %d:\n", static_cast<int>(expected));
    _hexLog(128, m_reply, static_cast<int>(want));
    return -2;
  }
  _log(128, "CSendReceive::Eqlink06SendReceive: got:\n");
  _hexLog(128, m_reply, static_cast<int>(want));
  DumpIncomingSerialPacket(m_reply, want, m_state.codeFormat);
  return static_cast<int>(expected);
}

int CSendReceive::MidiExchange(size_t frameLength, size_t expected) {
  if (!m_owner) return -1;
  plugin::MidiBlock& buffer = m_owner->MidiBuffer();
  // The frame must fit the owner's buffer whole; it is refused, not cut.
  if (!buffer.IsAllocated() || frameLength > buffer.Capacity()) return -1;
  std::memcpy(buffer.Message(), m_frame, frameLength);
  buffer.SetLength(frameLength);
  DumpOutgoingMIDIPacket(m_frame, frameLength, m_state.codeFormat);
  if (m_owner->SendToHost(buffer.Header()) < 0) {
    _log(128, "CSendReceive::Eqlink06SendReceive: could not send MIDI:\n");
    return -1;
  }
  _log(128, "CSendReceive::Eqlink06SendReceive: sent MIDI:\n");
  if (expected == 1) return 1;
  m_owner->SetResponsePending(true);
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    // Only this message is taken from the queue. Dispatching it must lead to StoreReceived before
    // the call returns, since m_reply and m_received are read straight after.
    if (PeekMessage(&message, nullptr, MM_MIM_LONGDATA, MM_MIM_LONGDATA, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
      _hexLog(128, m_reply, static_cast<int>(m_received));
      DumpIncomingMIDIPacket(m_reply, m_received, m_state.codeFormat);
      return static_cast<int>(m_received) - 1;
    }
    // Measured from the start on each pass, so other posted messages can wake the loop without
    // extending the time limit. The check also keeps the unsigned subtraction below from wrapping.
    const DWORD waited = GetTickCount() - start;
    if (waited >= kMidiReplyMs) return -1;
    // Until something is posted (the reply, as a rule) or the time is up.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, kMidiReplyMs - waited, QS_POSTMESSAGE);
  }
}
