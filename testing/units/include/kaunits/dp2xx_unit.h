// A simulated DP2xx loudspeaker processor: its type, id, name and code
// format, eight channels with their filters and edges in the plug-in's
// record layout, input and output memories, and crossover configurations.
// It answers every request of the protocol, takes every send into its state
// and acknowledges it (one byte on a serial line). It speaks on a
// pseudo-terminal as an RS-232 or RS-485 unit (Dp2xxSerialUnit, answering
// from a thread of its own, as the plug-in waits for each reply) or on a
// virtual MIDI port (Dp2xxMidiUnit).
#pragma once

#include <channel_model.h>
#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>
#include <kaunits/pty_peer.h>
#include <wire.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kaunits {

class Dp2xxUnit {
public:
  struct Memory {
    std::string name;  // 16 characters
    bool valid = false;
    bool locked = false;
    dp2xx::Program program;
  };

  explicit Dp2xxUnit(int type = dp2xx::kTypeDP226, int id = 1, int codeFormat = 1);

  // One whole frame from the program; the reply (empty when none is due).
  std::vector<uint8_t> Handle(int medium, const uint8_t* bytes, size_t size);

  int type, id, codeFormat;
  std::string name = "DP2xx Sim";
  int inputs, outputs;
  dp2xx::Program program;
  std::vector<Memory> inputMemories, outputMemories;
  std::vector<std::string> configurations = {"3 WAY", "2 WAY + SUB"};
  int configuration = 1;  // 1-based
  // When 0 or more, the number a reply to configuration 0 names instead of the current one (a faulty unit).
  int namedConfiguration = -1;
  std::atomic<bool> silent{false};
  // Every well-formed frame received, in order.
  std::vector<dp2xx::ParsedFrame> received;
  // What each received frame changed, as the device would show it (by its place in received).
  ChangeLog changes;

private:
  std::vector<uint8_t> Answer(int medium, const dp2xx::ParsedFrame& frame);
  void Take(const dp2xx::ParsedFrame& frame);
  int ChannelOf(uint8_t byte) const;
};

// The unit on a pseudo-terminal, answering from its own thread while it lives.
class Dp2xxSerialUnit {
public:
  Dp2xxSerialUnit(Dp2xxUnit& unit, int medium = dp2xx::kRs232);
  ~Dp2xxSerialUnit();
  Dp2xxSerialUnit(const Dp2xxSerialUnit&) = delete;
  Dp2xxSerialUnit& operator=(const Dp2xxSerialUnit&) = delete;

  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Held while the test reads or changes the unit's state.
  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_lock); }
  // Frames answered so far.
  int Answered() const { return m_answered; }

private:
  void Run();
  void Feed(uint8_t byte);

  Dp2xxUnit& m_unit;
  const int m_medium;
  PtyPeer m_pty;
  std::mutex m_lock;
  std::vector<uint8_t> m_frame;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_answered{0};
  std::thread m_thread;
};

// The unit on virtual MIDI port `port`, answering at once.
class Dp2xxMidiUnit : public katesting::MidiPeer {
public:
  Dp2xxMidiUnit(Dp2xxUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    const std::vector<uint8_t> answer = m_unit.Handle(dp2xx::kMidi, bytes, count);
    if (!answer.empty()) Send(answer);
  }

private:
  Dp2xxUnit& m_unit;
};

}  // namespace kaunits
