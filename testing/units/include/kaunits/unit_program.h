// What the programs of the simulated units share: their options (--link and
// --com for every unit, --build for a unit that can answer as several builds
// of the plug-ins, the unit's own numbers from a table), the terminal placed
// where the program under test finds it, the hint when the program's
// messages get no answer, and the loop that runs until the unit is
// interrupted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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
  // From here on SIGINT and SIGTERM end Run's loop (made first in main, before
  // anything is printed).
  UnitProgram(const char* name, const char* usage, std::vector<Build> builds = {});
  // A unit on a MIDI line: its terminal is a raw MIDI device of the program,
  // so Place needs --link DIR/midiC<card>D<device>, and the start-up line
  // says how the program finds it.
  UnitProgram& OnMidi() {
    m_midi = true;
    return *this;
  }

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
  // After each pump: the count of frames received so far and of the answers
  // just sent. kUnansweredFrames frames and never an answer bring the hint.
  void Watch(size_t received, int answers);
  static constexpr size_t kUnansweredFrames = 6;

  // A unit's life on its line: pump(waitMs) answers what arrived (the count
  // of answers), Watch follows unless watch is false, a short rest when
  // nothing was answered, check() looks for the unit's own hints, and each
  // message received since is shown (show(index) of received() messages).
  struct Loop {
    std::function<size_t()> received;
    std::function<void(size_t index)> show;
    std::function<int(int waitMs)> pump = {};
    std::function<void()> check = {};
    bool watch = true;
    // A line typed at the unit (its standard input), without its end.
    std::function<void(const std::string& line)> typed = {};
  };
  void Run(const Loop& loop);
  // A loop that shows each message of messages() (a function returning the
  // unit's list of received messages) as ShowMessage does.
  template <class Messages>
  static Loop Showing(Messages messages) {
    return {[messages] { return messages().size(); }, [messages](size_t i) { ShowMessage(messages()[i]); }};
  }
  // The same, each message followed by what it changed: changes() returns the unit's ChangeLog.
  template <class Messages, class Changes>
  static Loop Showing(Messages messages, Changes changes) {
    return {[messages] { return messages().size(); }, [messages, changes](size_t i) {
              ShowMessage(messages()[i]);
              ShowChanges(changes().Of(i));
            }};
  }
  // The line placed, the start-up line "<name>: <what> on <terminal>..." and
  // the loop (pumping the line unless loop.pump is set); the exit code.
  template <class Line>
  int Serve(Line& line, const std::string& what, Loop loop) {
    if (!Place(line)) return 1;
    Announce(what, line.DevicePath());
    if constexpr (requires { line.Pump(0); })
      if (!loop.pump) loop.pump = [&line](int waitMs) { return line.Pump(waitMs); };
    if constexpr (requires { line.SetThru(0); })
      if (!m_thru.empty()) {
        const int thru = OpenThru();
        if (thru < 0) return 1;
        line.SetThru(thru);
      }
    if constexpr (requires { line.Send(std::vector<uint8_t>{}); })
      if (m_midi && !loop.typed) {
        loop.typed = [this, &line](const std::string& typed) {
          if (const auto change = ProgramChangeOf(typed)) line.Send(*change);
        };
        OfferProgramChanges();
      }
    Run(loop);
    return 0;
  }
  // A line typed at a MIDI unit: "P" or "P C", a program change to program P (1 to 128) on channel C
  // (1 to 16; the unit's --channel, else 1), said as it goes out; anything else says how to ask.
  std::optional<std::vector<uint8_t>> ProgramChangeOf(const std::string& typed) const;
  void OfferProgramChanges() const;
  // The terminal of the unit chained behind this one (--thru), open raw and without waiting; -1
  // after saying why not.
  int OpenThru() const;
  void Announce(const std::string& what, const std::string& devicePath) const;
  // "<- F0 00 20 ... (N bytes)" (every byte, in rows of 16), "<- text (N characters)" (40 at most).
  static void ShowMessage(const std::vector<uint8_t>& message);
  // What a message changed, as the device would show it, one line each below the message.
  static void ShowChanges(const std::vector<std::string>& changes);
  // "<what> <first>-<last>: v v v ..." for count values numbered from first, 16 to a row.
  static std::vector<std::string> ValueRows(const std::string& what, const uint8_t* values, size_t count, int first);
  // A name of at most count bytes (ended early by a zero, trailing blanks left out), quoted.
  static std::string NameText(const char* bytes, size_t count);
  static void ShowMessage(const std::string& frame);

  // An option's value as the program settled it after Parse (for the configuration text).
  void Settle(const char* option, int value);
  // A text field "{field}" of the configuration text, as the program settled it.
  void Settle(const char* field, const std::string& text);
  // The port given with --com (0 when none).
  int Com() const { return m_com; }

private:
  int Number(const char* text, const Option& option) const;
  const Build* FindBuild(const std::string& name) const;
  std::string BuildList() const;
  std::string MidiDeviceName() const;

  const char* m_name;
  const char* m_usage;
  std::vector<Build> m_builds;
  const Build* m_answering = nullptr;
  std::vector<std::pair<std::string, int>> m_values;  // the options' values after Parse
  std::vector<std::pair<std::string, std::string>> m_texts;  // text fields of the configuration
  bool m_midi = false;
  bool m_hinted = false;
  long m_answered = 0;
  std::string m_link;
  std::string m_thru;  // --thru: the next unit's terminal on a MIDI line
  int m_com = 0;
};

}  // namespace kaunits
