// A simulated processor of the BSS system-exclusive protocol: answers
// identification with its device type, sends its edit buffer or a memory as a
// program dump, takes parameter changes, program dumps, stores and program
// changes into its state. It speaks through a virtual MIDI port
// (BssMidiUnit) or the master side of a pseudo-terminal (BssSerialUnit).
// It keeps its programs in the image layout of the processor it plays.
#pragma once

#include <program_image.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <kaunits/midi_peer.h>
#include <kaunits/pty_peer.h>

namespace kaunits {

using BssProgram = dms::Program;

class BssUnit {
public:
  // deviceType: what identification answers; start and step: the running
  // offset of the build the unit belongs to.
  BssUnit(uint8_t deviceType, uint8_t start, uint8_t step, uint8_t channel = 0);
  // A processor of another image layout: identification family 3, dumps
  // with dumpFunction and no offset byte, parameters with parameterFunction.
  BssUnit(const dms::Layout& layout, uint8_t deviceType, uint8_t dumpFunction, uint8_t parameterFunction,
          uint8_t channel = 0);

  // One message from the program (system exclusive or short); the answers
  // it makes, in order.
  std::vector<std::vector<uint8_t>> Handle(const uint8_t* bytes, size_t count);

  // What the program sent, for tests: every message, in order.
  const std::vector<std::vector<uint8_t>>& Received() const { return m_received; }
  // What a message handled changed, as the unit shows it: a parameter's number, channel and new
  // value (a filter's field by name), a memory's number and name, and for a program dump every
  // filter and output of the program taken; a request says what it asks for.
  std::vector<std::string> Describe(const std::vector<uint8_t>& message) const;
  void ClearReceived() { m_received.clear(); }

  BssProgram& EditBuffer() { return m_edit; }
  BssProgram& Memory(int n) { return m_memories[n - 1]; }
  // A silent unit answers nothing and takes nothing (a cable pulled); what was sent to it is still
  // among Received().
  void SetSilent(bool silent) { m_silent = silent; }
  void SetHardwareVersion(uint8_t version) { m_hardwareVersion = version; }
  // A processor of the family that answers identification with idFamily in
  // byte 7 and carries its dumps with dumpFunction, with or without the
  // offset byte.
  void SetDialect(uint8_t idFamily, uint8_t dumpFunction, bool offsetByte,
                  uint8_t parameterFunction = 0x0E) {
    m_idFamily = idFamily;
    m_dumpFunction = dumpFunction;
    m_offsetByte = offsetByte;
    m_parameterFunction = parameterFunction;
  }
  int IdRequests() const { return m_idRequests; }
  int ProgramRequests() const { return m_programRequests; }
  // Messages of the protocol for another MIDI channel (left unanswered), and the last such channel (0 to 15).
  int OtherChannelMessages() const { return m_otherChannelMessages; }
  int LastOtherChannel() const { return m_lastOtherChannel; }
  // Identity requests without a program request after them that show the program did not take the answer.
  static constexpr int kUnheededIdentities = 3;

  // A program of configuration with filters on output 1 (frequency indexes),
  // of a DMS 1 or of another layout.
  static BssProgram MakeProgram(uint8_t configuration, const std::vector<uint8_t>& outputFilterFreqs,
                                const std::string& name);
  static BssProgram MakeProgram(const dms::Layout& layout, uint8_t configuration,
                                const std::vector<uint8_t>& outputFilterFreqs, const std::string& name);
  const dms::Layout& Layout() const { return *m_layout; }
  std::vector<uint8_t> Dump(const BssProgram& program, uint8_t number) const;

private:
  void ApplyParameter(uint8_t code, int number, uint32_t value);
  // A change of the DMS 1's System Control window as the window shows it (ms, dBu, dB, Hz, on/off);
  // empty for a parameter the window does not hold.
  std::string SystemControlText(uint8_t code, int number, uint32_t value) const;
  bool TakeDump(const uint8_t* bytes, size_t count);
  int FilterRecord(uint8_t code, int ordinal) const;

  const dms::Layout* m_layout = &dms::kDmsLayout;
  uint8_t m_deviceType, m_start, m_step, m_channel;
  uint8_t m_hardwareVersion = 3;
  uint8_t m_idFamily = 0;
  uint8_t m_dumpFunction = 0x22;
  bool m_offsetByte = true;
  uint8_t m_parameterFunction = 0x0E;
  bool m_silent = false;
  BssProgram m_edit;
  BssProgram m_memories[60];
  int m_idRequests = 0;
  int m_programRequests = 0;
  int m_otherChannelMessages = 0;
  int m_lastOtherChannel = -1;
  std::vector<std::vector<uint8_t>> m_received;
};

// The unit on virtual MIDI port `port`, answering at once.
class BssMidiUnit : public katesting::MidiPeer {
public:
  BssMidiUnit(BssUnit& unit, unsigned port) : MidiPeer(port), m_unit(unit) {}

protected:
  void OnMessage(const uint8_t* bytes, size_t count) override;

private:
  BssUnit& m_unit;
};

// The unit on the master side of a pseudo-terminal; Pump reads what arrived
// and writes the answers.
class BssSerialUnit {
public:
  explicit BssSerialUnit(BssUnit& unit) : m_unit(unit) {}
  const std::string& DevicePath() const { return m_pty.DevicePath(); }
  bool LinkAt(const std::string& link) { return m_pty.LinkAt(link); }
  // Handles every complete message that arrived within waitMs; how many.
  int Pump(int waitMs);
  void HangUp() { m_pty.Close(); }

private:
  BssUnit& m_unit;
  PtyPeer m_pty;
  std::vector<uint8_t> m_pending;
};

}  // namespace kaunits
