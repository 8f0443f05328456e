// A simulated unit's program started as a process of its own on a raw MIDI
// line (--link <folder>/midiC0D0 in a folder of its own, its registry there
// too), and the line opened as the program opens a raw MIDI device. It is
// interrupted, as a person ends it with Ctrl+C, when the object goes.
// Its line is linked only once it takes Ctrl+C: a unit started is one that
// may be interrupted.
#pragma once

#include <kaunits/midi_line.h>

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace katesting {

class UnitProcess {
public:
  // program with args after --link; Started() says whether its line came up.
  // What it prints goes to a file of its folder, or to output when one is given.
  UnitProcess(const std::string& program, const std::vector<std::string>& args, int output = -1);
  ~UnitProcess();
  UnitProcess(const UnitProcess&) = delete;
  UnitProcess& operator=(const UnitProcess&) = delete;

  bool Started() const { return m_line >= 0; }
  void Send(const std::vector<uint8_t>& bytes);
  // Text typed at the unit, as a person types into its terminal (its standard input).
  void Type(const std::string& text);
  // The unit's line left to another (a unit chained in front of it): closed here, its link path.
  std::string HandOverLine();
  // The next whole message from the unit, read until it is complete or
  // limitMs pass (empty then).
  std::vector<uint8_t> Answer(int limitMs = 10000);
  // Whether no message comes within ms (for a message the unit must not answer).
  bool Quiet(int ms);
  // Sends Ctrl+C's signal and returns at once.
  void Interrupt() const;
  // Interrupts the unit; its exit code (-1 when it did not end by itself within
  // the limit, or when a signal ended it).
  int Stop();
  // What the unit has printed so far.
  std::string Output() const;

private:
  std::string m_folder;
  pid_t m_pid = -1;
  int m_exit = -1;  // the exit code once the unit ended
  int m_line = -1;
  int m_typing = -1;  // the writing end of the unit's standard input
  kaunits::MidiStreamSplitter m_splitter;
  std::vector<std::vector<uint8_t>> m_messages;
};

}  // namespace katesting
