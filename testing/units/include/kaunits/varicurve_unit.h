// A simulated two-channel parametric equalizer: answers identification
// with its family, type and hardware version, sends its active settings
// (program 0 channel 1, program 58 channel 2) or a stored program as a
// program reply, and takes NRPN parameter writes, stores (parameter 43) and
// program changes into its state. It speaks through a virtual MIDI port
// (VaricurveMidiUnit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <kaunits/change_log.h>
#include <kaunits/midi_peer.h>

#include "varicurve_wire.h"

namespace kaunits {

struct VaricurveSettings {
  varicurve::ChannelProgram channel[2];
  int access = 3;  // 0 mono, 3 stereo; 1 and 2 single-channel programs
  bool eqOut = false;
};

class VaricurveUnit {
public:
  explicit VaricurveUnit(uint8_t type = varicurve::kTypeFcs920, uint8_t channel = 0);

  // One message from the program; the answers it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // The NRPN writes received since ClearReceived: (parameter, controller 6, controller 38).
  struct Nrpn {
    int parameter, cc6, cc38;
    bool operator==(const Nrpn&) const = default;
  };
  const std::vector<Nrpn>& Nrpns() const { return m_nrpns; }
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What each received message changed, as the device would show it (by its place in Received()).
  const ChangeLog& Changes() const { return m_changes; }
  void ClearReceived() {
    m_received.clear();
    m_nrpns.clear();
    m_changes.Clear();
  }

  VaricurveSettings& Active() { return m_active; }
  VaricurveSettings& Stored(int n) { return m_stored[n - 1]; }
  void SetSilent(bool silent) { m_silent = silent; }
  void SetBadChecksum(bool bad) { m_badChecksum = bad; }
  int IdRequests() const { return m_idRequests; }

  // Settings with every filter at freqIndex, gain gainIndex, bandwidth 4 (0.5 octave).
  static VaricurveSettings MakeSettings(int freqIndex, int gainIndex, int access);

private:
  std::vector<uint8_t> Reply(const VaricurveSettings& settings, int half, uint8_t number) const;
  void Apply(int parameter, int cc6, int cc38);

  uint8_t m_type, m_channel;
  uint8_t m_version = 3;
  bool m_silent = false;
  bool m_badChecksum = false;
  int m_idRequests = 0;
  int m_cc[4] = {0, 0, 0, 0};  // controllers 98, 99, 6, 38
  VaricurveSettings m_active;
  VaricurveSettings m_stored[varicurve::kStoredPrograms];
  std::vector<Nrpn> m_nrpns;
  std::vector<std::vector<uint8_t>> m_received;
  ChangeLog m_changes;
};

// The unit on virtual MIDI port `port`, answering at once.
class VaricurveMidiUnit : public katesting::MidiPeer {
public:
  VaricurveMidiUnit(VaricurveUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override {
    for (const auto& answer : m_unit.Handle(bytes, count)) Send(answer);
  }

private:
  VaricurveUnit& m_unit;
};

}  // namespace kaunits
