// What the programs of the simulated units share: their options (--link and
// --com for every unit, the unit's own numbers from a table), the terminal
// placed where the program under test finds it, and the loop that runs
// until the unit is interrupted.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace kaunits {

class UnitProgram {
public:
  // A number option: --name value, within lo to hi (base 0 also takes 0x...).
  struct Option {
    const char* name;
    int* value;
    int lo, hi;
    const char* what;
    int base = 10;
  };

  UnitProgram(const char* name, const char* usage) : m_name(name), m_usage(usage) {}

  // The command line; false after the usage or the reason (exit code 2).
  // A number out of its range ends the program with code 2.
  bool Parse(int argc, char** argv, std::initializer_list<Option> options);
  // The terminal linked at --link and entered as --com; false after saying why.
  template <class Unit>
  bool Place(Unit& unit) {
    return Place(unit.DevicePath(), [&unit](const std::string& link) { return unit.LinkAt(link); });
  }
  bool Place(const std::string& devicePath, const std::function<bool(const std::string&)>& linkAt);
  // " as <link>" when the terminal is linked.
  std::string LinkNote() const { return m_link.empty() ? "" : " as " + m_link; }
  // step() until SIGINT or SIGTERM, the output flushed after each; then the link goes.
  void Run(const std::function<void()>& step);
  // Run for a unit on a serial line: pump(waitMs) answers what arrived (the
  // count of answers), and every frame in received since is shown.
  void RunShowingFrames(const std::function<int(int waitMs)>& pump, const std::vector<std::string>& received);

private:
  int Number(const char* text, const Option& option) const;

  const char* m_name;
  const char* m_usage;
  std::string m_link;
  int m_com = 0;
};

}  // namespace kaunits
