// The DP2xx protocol object: builds each request and send frame, exchanges
// it with the unit over RS-232, RS-485 (with the turnaround of the line's
// direction) or the host's MIDI ports, and keeps what the checked replies
// say. One request, one reply: nothing is queued.
#pragma once

#include <midi_block.h>
#include <midi_comm.h>
#include <wire.h>

#include <cstdint>
#include <vector>

// What the exchange needs of the device object that owns it.
class Dp2xxExchangeOwner {
public:
  virtual int PortMode() const = 0;
  // Counts per second of the performance counter (1000 until opened).
  virtual double CounterFrequency() const = 0;
  virtual plugin::MidiBlock& MidiBuffer() = 0;
  // IEqHost::SendLongMessage; negative when the host refused it.
  virtual HRESULT SendToHost(MIDIHDR* header) = 0;
  virtual void SetResponsePending(bool pending) = 0;
  // A send that changes the unit, other than a memory's recall or store, goes out.
  virtual void ChangeSent() {}

protected:
  ~Dp2xxExchangeOwner() = default;
};

class CSendReceive {
public:
  static constexpr DWORD kSendGapMs = 10;
  static constexpr DWORD kMidiReplyMs = 1000;
  static constexpr int kBaud = 38400;

  CSendReceive();
  void Bind(CMIDIComm* port, Dp2xxExchangeOwner* owner) {
    m_port = port;
    m_owner = owner;
  }
  dp2xx::ProtocolState& State() { return m_state; }
  const dp2xx::ProtocolState& State() const { return m_state; }

  // Requests: 1 when the reply came and passed its checks, else 0.
  int RequestHello(int unitId);
  int RequestForm(int channel);
  int RequestParametric(int channel, int number);
  int RequestMemoryName(int channel, int number);
  int RequestConfig(int number);
  // Reads channel whole into record (guided by the capabilities record already has).
  int GetChannel(int channel, dp2xx::ChannelRecord* record);
  // Hello for unitId into info; 1 on success.
  int GetUnitInfo(int unitId, dp2xx::UnitInfo* info);

  // Sends of the state's channel record, filter and memory: 1 when acknowledged.
  int SendDelay(int channel);
  int SendGain(int channel);
  int SendMute(int channel);
  int SendPhase(int channel);
  int SendHighPass(int channel);
  int SendLowPass(int channel);
  int SendParametric(int channel, int number);
  int SendConfig(int number);
  int SendRecallMemory(int channel, int number);
  int SendStoreMemory(int channel, int number);

  // A system-exclusive reply from the host (the device's ProcessMessage).
  void StoreReceived(const uint8_t* bytes, size_t size);
  size_t ReceivedLength() const { return m_received; }

  // Sends the frame and waits for expected reply bytes: the serial results
  // are expected (reply read), 0 (none expected), -1 (no port or write
  // failed), -2 (no whole reply); on MIDI 1 at once for an acknowledge, the
  // received length minus one, or -1.
  int Eqlink06SendReceive(size_t frameLength, size_t expected);
  // The last frame built.
  std::vector<uint8_t> LastFrame() const { return {m_frame, m_frame + m_frameLength}; }

private:
  int Medium() const;
  uint8_t FrameType() const { return static_cast<uint8_t>(m_state.type); }
  size_t Build(bool ack, uint8_t type, uint8_t id, const std::vector<uint8_t>& body);
  int Request(uint8_t code, uint8_t channelByte, uint8_t section, uint8_t type, uint8_t id);
  int Send(const std::vector<uint8_t>& body);
  int SerialExchange(size_t frameLength, size_t expected);
  int MidiExchange(size_t frameLength, size_t expected);
  void WaitSendGap();
  void DropRtsWhenSent(size_t frameLength);

  dp2xx::ProtocolState m_state;
  CMIDIComm* m_port = nullptr;
  Dp2xxExchangeOwner* m_owner = nullptr;
  uint8_t m_frame[dp2xx::kMaxFrame] = {};
  size_t m_frameLength = 0;
  uint8_t m_reply[dp2xx::kMaxFrame] = {};
  size_t m_received = 0;
  DWORD m_lastSend = 0;
};
