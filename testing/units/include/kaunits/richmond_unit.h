// A simulated audio matrix: takes the Show Control "set" commands and the
// EQ coefficient messages into its 32 channels, answers the queries of
// levels, mutes and solos, delays, delays enabled and EQ bands, and can be
// silenced. It speaks on a virtual MIDI port (RichmondMidiUnit, in the
// process under test) or on the master side of a pseudo-terminal that the
// program opens as a raw MIDI device (RichmondLineUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>
#include <kaunits/midi_line.h>
#include <richmond_coefficients.h>
#include <richmond_model.h>
#include <richmond_wire.h>

namespace kaunits {

class RichmondUnit {
public:
  explicit RichmondUnit(int unitId = 1);

  // Bytes from the line (whole messages or pieces); the answers, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // Every complete message that reached the unit, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_changes.Clear();
  }
  // The received messages of one kind: Show Control function (control byte 0x00) or system-exclusive command.
  int CountShowControl(uint8_t function) const;
  int CountSysEx(uint8_t command) const;

  richmond::RichmondModel& State() { return m_state; }
  // The coefficients last loaded into a band (minor device 0..31).
  const richmond::Coefficients& Loaded(int minor, int band) const { return m_loaded[minor][band]; }
  // A silent matrix answers and takes nothing (a cable pulled); what reached it is still recorded.
  void SetSilent(bool silent) { m_silent = silent; }
  int Queries() const { return m_queries; }

private:
  std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& m);
  void ShowControl(const std::vector<uint8_t>& m);
  void LoadBand(const std::vector<uint8_t>& m);
  std::vector<uint8_t> Reply(uint8_t command, const std::vector<uint8_t>& data) const;
  std::vector<uint8_t> BandReply(int minor, int band) const;

  int m_unitId;
  richmond::RichmondModel m_state;
  richmond::Coefficients m_loaded[richmond::kChannels][richmond::kFilterSlots];
  std::vector<uint8_t> m_pending;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
  bool m_silent = false;
  int m_queries = 0;
};

// The unit on virtual MIDI port `port`, answering at once.
class RichmondMidiUnit : public katesting::MidiPeer {
public:
  RichmondMidiUnit(RichmondUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  RichmondUnit& m_unit;
};

// The unit on a pseudo-terminal that the program opens as a raw MIDI device.
using RichmondLineUnit = MidiLineUnit<RichmondUnit>;

}  // namespace kaunits
