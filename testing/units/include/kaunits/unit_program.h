// What the programs of the simulated units share: their options (--link and
// --com for every unit, --build for a unit that can answer as several builds
// of the plug-ins, the unit's own numbers from a table), the terminal placed
// where the program under test finds it, the hint when the program's
// messages get no answer, and the loop that runs until the unit is
// interrupted.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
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

  // A build of the plug-ins the unit answers as: its name (--build NAME), the
  // device, how that device is configured in the program, and the values of
  // the unit's own options that make the unit answer as it.
  struct Build {
    const char* name;
    const char* device;
    const char* configuration;
    std::vector<std::pair<const char*, int>> values;
  };

  // builds: what --build offers; the first is the one the unit answers as by default.
  UnitProgram(const char* name, const char* usage, std::vector<Build> builds = {})
      : m_name(name), m_usage(usage), m_builds(std::move(builds)) {}

  // The command line; false after the usage or the reason (exit code 2).
  // A number out of its range ends the program with code 2. --build sets the
  // options its build names, unless they are given themselves.
  bool Parse(int argc, char** argv, std::initializer_list<Option> options);
  // The build the options make the unit answer as; null when they make it none of them.
  const Build* Answering() const { return m_answering; }
  // How the device is configured in the program for this unit: the build's
  // text with "COM n" and "{--option}" filled in from the command line.
  std::string Configuration() const;
  // " as eqlink17 (D26); configure the device as ..." for the start-up line.
  std::string BuildNote() const;
  // Says, once, that the program's messages find no unit here, why that may be,
  // and what makes the unit answer as the build the program expects.
  void Hint(const std::string& what);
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
  // With Watch after each pump.
  void RunShowingFrames(const std::function<int(int waitMs)>& pump, const std::vector<std::string>& received);
  // After each pump: the count of frames received so far and of the answers
  // just sent. kUnansweredFrames frames and never an answer bring the hint.
  void Watch(size_t received, int answers);
  static constexpr size_t kUnansweredFrames = 6;
  // An option's value as the program settled it after Parse (for the configuration text).
  void Settle(const char* option, int value);

private:
  int Number(const char* text, const Option& option) const;
  const Build* FindBuild(const std::string& name) const;
  std::string BuildList() const;

  const char* m_name;
  const char* m_usage;
  std::vector<Build> m_builds;
  const Build* m_answering = nullptr;
  std::vector<std::pair<std::string, int>> m_values;  // the options' values after Parse
  bool m_hinted = false;
  long m_answered = 0;
  std::string m_link;
  int m_com = 0;
};

}  // namespace kaunits
