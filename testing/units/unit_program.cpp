/*
 * Gives the simulated units their common command line, start-up, main loop and printed lines.
 * Parse reads the options, keeps their values and finds which build they amount to; Settle can
 * correct the kept values afterwards, and Place then links the terminal and registers the COM
 * port. Announce, Hint and BuildNote draw on that state to say how the device is to be configured.
 * Run repeats a step until the signal handler set by the constructor raises g_stop, and then
 * removes the link.
 */
#include <kaunits/serial_registry.h>
#include <kaunits/unit_program.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <signal.h>
#include <unistd.h>

namespace kaunits {

namespace {
// This type is one a signal handler may write. Run tests it between steps, so a step under way
// finishes first and must return now and then for Ctrl+C to take effect.
volatile std::sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }

// Ctrl+C and a kill end the loop of Run, whenever they come: the handlers are
// set before the unit prints or links anything, so a signal between its first
// line and its loop does not end it by the default action.
void HandleStopSignals() {
  struct sigaction action {};
  action.sa_handler = Stop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a write cut by the signal goes on: no output is lost
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Whether link ends in a raw MIDI device's name, midiC<card>D<device>.
bool IsMidiLink(const std::string& link) {
  const size_t slash = link.rfind('/');
  const char* name = link.c_str() + (slash == std::string::npos ? 0 : slash + 1);
  int card = 0, device = 0, used = 0;
  // %n stores how many characters were read and does not count in sscanf's result. "midiC0D0" sets
  // used to 8, where the name ends; "midiC0D0x" also gives 2 but has an x at 8 and is refused.
  return std::sscanf(name, "midiC%dD%d%n", &card, &device, &used) == 2 && name[used] == '\0';
}
}  // namespace

// Ends the process with code 2 on an empty text, trailing characters or a value out of range, so
// callers have no failure to handle. With limits 1 to 9, "3" passes while "12" and "3x" do not.
int UnitProgram::Number(const char* text, const Option& option) const {
  char* end = nullptr;
  const long value = std::strtol(text, &end, option.base);
  if (!*text || *end || value < option.lo || value > option.hi) {
    std::fprintf(stderr, "%s: %s must be %d to %d\n", m_name, option.what, option.lo, option.hi);
    std::exit(2);
  }
  return static_cast<int>(value);
}

// The pointer leads into m_builds, and m_answering may keep it, so the list must not change once
// Parse has run.
const UnitProgram::Build* UnitProgram::FindBuild(const std::string& name) const {
  for (const Build& build : m_builds)
    if (name == build.name) return &build;
  return nullptr;
}

std::string UnitProgram::BuildList() const {
  std::string list;
  for (const Build& build : m_builds) {
    if (!list.empty()) list += ", ";
    list += build.name;
    list += " (";
    list += build.device;
    list += ")";
  }
  return list;
}

bool UnitProgram::Parse(int argc, char** argv, std::initializer_list<Option> options) {
  // The addresses of the variables set on the command line, so that a chosen build does not
  // overwrite them.
  std::vector<const int*> given;
  const Build* chosen = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // Options come in pairs of name and value, so a name in last place, a lone --help for
    // instance, prints the usage.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: %s\n", m_usage);
      return false;
    }
    const char* value = argv[++i];
    if (name == "--link") {
      m_link = value;
      continue;
    }
    // Taken from every unit: some are put on a MIDI line by their own options (--midi 1), after Parse.
    if (name == "--thru") {
      m_thru = value;
      continue;
    }
    if (name == "--com") {
      m_com = Number(value, {"--com", nullptr, 1, 9, "the port"});
      continue;
    }
    // In a unit without builds, --build falls through to the unit's own options and is refused
    // there unless one has that name.
    if (name == "--build" && !m_builds.empty()) {
      chosen = FindBuild(value);
      if (!chosen) {
        std::fprintf(stderr, "%s: no build %s; this unit answers as %s\n", m_name, value, BuildList().c_str());
        return false;
      }
      continue;
    }
    bool known = false;
    for (const Option& option : options) {
      if (name != option.name) continue;
      *option.value = Number(value, option);
      given.push_back(option.value);
      known = true;
    }
    if (!known) {
      std::fprintf(stderr, "%s: unknown option %s\n", m_name, name.c_str());
      return false;
    }
  }
  const auto isGiven = [&given](const int* value) {
    return std::find(given.begin(), given.end(), value) != given.end();
  };
  // Filled in after the whole command line is read, so the order of --build and the other options
  // does not matter. If the build sets an option to 4 and the user gave 7, it stays 7, and
  // makes(*chosen) is then false.
  if (chosen)
    for (const auto& [optionName, value] : chosen->values)
      for (const Option& option : options)
        if (std::strcmp(option.name, optionName) == 0 && !isGiven(option.value)) *option.value = value;
  // The build the options now make: the chosen one unless options given beside it changed it.
  const auto makes = [&options](const Build& build) {
    for (const auto& [optionName, value] : build.values)
      for (const Option& option : options)
        if (std::strcmp(option.name, optionName) == 0 && *option.value != value) return false;
    return true;
  };
  m_values.clear();
  // A copy of the values as they are now: a unit that changes its variables later has to call
  // Settle for the texts to follow.
  for (const Option& option : options) m_values.emplace_back(option.name, *option.value);
  m_answering = nullptr;
  // A chosen build whose values were changed leaves m_answering null, even if another build would
  // match. Without --build the first match in list order wins.
  if (chosen) {
    if (makes(*chosen)) m_answering = chosen;
  } else {
    for (const Build& build : m_builds)
      if (makes(build)) {
        m_answering = &build;
        break;
      }
  }
  return true;
}

// A name Parse did not record is ignored, and the answering build is not worked out again.
void UnitProgram::Settle(const char* option, int value) {
  for (auto& [name, settled] : m_values)
    if (name == option) settled = value;
}

// Unlike the number form, this one adds a field it does not know yet; a second call for the same
// field replaces its text.
void UnitProgram::Settle(const char* field, const std::string& text) {
  for (auto& [name, settled] : m_texts)
    if (name == field) {
      settled = text;
      return;
    }
  m_texts.emplace_back(field, text);
}

// Empty when no build answers or the build has no configuration text. The texts go in first, so a
// "COM n" or a number field inside one of them is filled too. With --com 3 and --id 5, "COM n, ID
// {--id}" becomes "COM 3, ID 5"; without --com, "COM n" stays as it is.
std::string UnitProgram::Configuration() const {
  if (!m_answering || !m_answering->configuration) return "";
  std::string text = m_answering->configuration;
  for (const auto& [name, value] : m_texts) {
    const std::string field = "{" + name + "}";
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field)) text.replace(at, field.size(), value);
  }
  if (m_com) {
    const size_t at = text.find("COM n");
    if (at != std::string::npos) text.replace(at, 5, "COM " + std::to_string(m_com));
  }
  for (const auto& [name, value] : m_values) {
    const std::string field = "{" + name + "}";
    for (size_t at = text.find(field); at != std::string::npos; at = text.find(field))
      text.replace(at, field.size(), std::to_string(value));
  }
  return text;
}

std::string UnitProgram::BuildNote() const {
  if (m_builds.empty()) return "";
  if (!m_answering) return " (as no build of the plug-ins: the numbers given)";
  std::string note = std::string(" as ") + m_answering->name + " (" + m_answering->device + ")";
  if (const std::string configuration = Configuration(); !configuration.empty())
    note += "; configure the device as \"" + configuration + "\"";
  return note;
}

// Printed once in the life of the unit, whichever caller comes first; later calls return at once.
void UnitProgram::Hint(const std::string& what) {
  if (m_hinted) return;
  m_hinted = true;
  std::printf("%s: %s.\n", m_name, what.c_str());
  if (m_answering) {
    const std::string configuration = Configuration();
    std::printf("%s: this unit answers as %s (%s)%s%s%s.\n", m_name, m_answering->name, m_answering->device,
                configuration.empty() ? "" : ", configured in the program as \"", configuration.c_str(),
                configuration.empty() ? "" : "\"");
  }
  if (!m_builds.empty())
    std::printf("%s: start it with --build and the build the device was added as: %s.\n", m_name,
                BuildList().c_str());
  else
    std::printf("%s: compare the device's configuration in the program with this unit's options.\n", m_name);
}

// The checks of the options come before the first side effect, so a wrong command line leaves
// neither a link nor a registry entry behind. A false return has already printed its reason.
bool UnitProgram::Place(const std::string& devicePath, const std::function<bool(const std::string&)>& linkAt) {
  if (!m_thru.empty() && !m_midi) {
    std::fprintf(stderr, "%s: --thru chains units on a MIDI line; this unit is on a serial line\nusage: %s\n", m_name,
                 m_usage);
    return false;
  }
  if (m_midi && !IsMidiLink(m_link)) {
    std::fprintf(stderr, "%s: --link DIR/midiC0D0 is needed: the program finds MIDI devices by that name in the folder "
                 "KA_RAWMIDI_DIR\nusage: %s\n", m_name, m_usage);
    return false;
  }
  if (!m_link.empty() && !linkAt(m_link)) {
    std::fprintf(stderr, "%s: cannot link %s\n", m_name, m_link.c_str());
    return false;
  }
  if (m_com && !RegisterSerialPort(m_com, devicePath)) {
    std::fprintf(stderr, "%s: cannot enter COM%d in the registry\n", m_name, m_com);
    return false;
  }
  return true;
}

UnitProgram::UnitProgram(const char* name, const char* usage, std::vector<Build> builds)
    : m_name(name), m_usage(usage), m_builds(std::move(builds)) {
  HandleStopSignals();
}

void UnitProgram::Run(const std::function<void()>& step) {
  // Output to a file or pipe is buffered in blocks, so without the flushes here and after each
  // step a reader would not see the lines while the unit runs.
  std::fflush(stdout);
  while (!g_stop) {
    step();
    std::fflush(stdout);
  }
  if (!m_link.empty()) unlink(m_link.c_str());
}

// received is the total so far, while answers counts the latest step alone and is added up here.
// One answer is enough to rule the hint out for good.
void UnitProgram::Watch(size_t received, int answers) {
  m_answered += answers;
  if (m_answered == 0 && received >= kUnansweredFrames)
    Hint("the program sent " + std::to_string(received) + " messages and none was for this unit");
}

namespace {
// The lines typed at the unit so far (a part line waits for its end); none once the input has ended.
std::vector<std::string> TypedLines() {
  // Kept between calls: "5\n7" gives the line "5" now, and "7" waits for its Return.
  static std::string pending;
  static bool ended = false;
  std::vector<std::string> lines;
  while (!ended) {
    // A zero timeout keeps the read below from holding up the unit's loop. POLLHUP is let through
    // so that read can report the end of input.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0 || !(in.revents & (POLLIN | POLLHUP))) break;
    char bytes[256];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) {
      ended = true;
      break;
    }
    pending.append(bytes, static_cast<size_t>(n));
  }
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1))
    lines.push_back(pending.substr(0, end));
  return lines;
}
}  // namespace

// The channel is the typed one, else the unit's --channel, else 1. Both numbers go out counted
// from 0: "5 2" gives C1 04. A blank line gives nothing and prints no help.
std::optional<std::vector<uint8_t>> UnitProgram::ProgramChangeOf(const std::string& typed) const {
  int channel = 1;
  for (const auto& [name, value] : m_values)
    if (name == "--channel") channel = value;
  std::istringstream in(typed);
  int program = 0;
  bool read = static_cast<bool>(in >> program);
  // Whatever follows the program number must be one channel and nothing more: "5 x" and "5 2 9"
  // are both refused.
  if (read && !(in >> std::ws).eof()) read = static_cast<bool>(in >> channel) && (in >> std::ws).eof();
  if (!read || program < 1 || program > 128 || channel < 1 || channel > 16) {
    if (typed.find_first_not_of(" \t\r") != std::string::npos)
      std::printf("%s: type a program number (1 to 128) and, after it, a MIDI channel (1 to 16) to send a program change\n",
                  m_name);
    return std::nullopt;
  }
  const std::vector<uint8_t> change = {static_cast<uint8_t>(0xC0 | (channel - 1)), static_cast<uint8_t>(program - 1)};
  std::printf("-> program change to program %d on MIDI channel %d (%02X %02X)\n", program, channel, change[0], change[1]);
  return change;
}

// The caller owns the descriptor returned; -1 means the reason has been printed. A path that is
// not a terminal fails at tcgetattr and is refused as well.
int UnitProgram::OpenThru() const {
  const int fd = ::open(m_thru.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  termios mode{};
  if (fd < 0 || tcgetattr(fd, &mode) != 0) {
    std::fprintf(stderr, "%s: cannot open %s, the unit to pass the MIDI line on to (start it first)\n", m_name,
                 m_thru.c_str());
    if (fd >= 0) ::close(fd);
    return -1;
  }
  // Without raw mode the terminal would treat some MIDI bytes as control characters or line ends,
  // and hold input back until a line was complete.
  cfmakeraw(&mode);
  tcsetattr(fd, TCSANOW, &mode);
  std::printf("%s: what the program sends goes on to the unit at %s, and its answers back to the program\n", m_name,
              m_thru.c_str());
  return fd;
}

void UnitProgram::OfferProgramChanges() const {
  std::printf("%s: type a program number and Return to send a program change (a MIDI channel after it for another channel)\n",
              m_name);
}

// typed, watch and check may be left empty, but pump, received and show are called without a test.
// Typed lines go first, and messages are shown after the pump that brought them.
void UnitProgram::Run(const Loop& loop) {
  size_t shown = 0;
  Run([&] {
    if (loop.typed)
      for (const std::string& typed : TypedLines()) loop.typed(typed);
    const int answers = loop.pump(200);
    if (loop.watch) Watch(loop.received(), answers);
    if (answers == 0) usleep(20000);  // also while the program has the line closed
    if (loop.check) loop.check();
    // shown outlives the step, so a message is printed once and in order, even when one pump
    // brings several.
    for (const size_t received = loop.received(); shown < received; ++shown) loop.show(shown);
  });
}

void UnitProgram::Announce(const std::string& what, const std::string& devicePath) const {
  std::printf("%s: %s on %s%s%s\n", m_name, what.c_str(), devicePath.c_str(), LinkNote().c_str(), BuildNote().c_str());
  if (!m_midi) return;
  // The folder part of the link is what KA_RAWMIDI_DIR needs: "/tmp/a/midiC0D0" gives "/tmp/a",
  // and a bare "midiC0D0" gives ".".
  const size_t slash = m_link.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : m_link.substr(0, slash);
  std::printf("%s: start the program with KA_RAWMIDI_DIR=%s and choose the MIDI device \"%s\" for its MIDI in and out\n",
              m_name, folder.c_str(), MidiDeviceName().c_str());
}

// Relies on Place having checked the link's name. "midiC1D0" gives "MIDI 1 0", or the card's id in
// place of the 1 if the system lists one.
std::string UnitProgram::MidiDeviceName() const {
  const size_t slash = m_link.rfind('/');
  int card = 0, device = 0;
  std::sscanf(m_link.c_str() + (slash == std::string::npos ? 0 : slash + 1), "midiC%dD%d", &card, &device);
  // The program names a card by its id where the system has one, as it lists the devices.
  std::string id;
  if (std::ifstream in("/proc/asound/card" + std::to_string(card) + "/id"); in) std::getline(in, id);
  return "MIDI " + (id.empty() ? std::to_string(card) : id) + " " + std::to_string(device);
}

void UnitProgram::ShowMessage(const std::vector<uint8_t>& message) {
  // Every byte: a long message (a whole program) in rows of 16 below its first.
  std::string rows;
  // Room for two digits, the space and the closing zero.
  char hex[4];
  for (size_t i = 0; i < message.size(); ++i) {
    if (i > 0 && i % 16 == 0) rows += "\n   ";
    std::snprintf(hex, sizeof hex, "%02X ", message[i]);
    rows += hex;
  }
  std::printf("<- %s(%zu bytes)\n", rows.c_str(), message.size());
}

void UnitProgram::ShowChanges(const std::vector<std::string>& changes) {
  for (const std::string& change : changes) std::printf("   %s\n", change.c_str());
}

// Rows of up to 16 values, labelled with the numbers of their first and last: 18 values from first
// 1 give "1-16" and "17-18". A count of 0 gives no rows.
std::vector<std::string> UnitProgram::ValueRows(const std::string& what, const uint8_t* values, size_t count,
                                                int first) {
  std::vector<std::string> rows;
  for (size_t at = 0; at < count; at += 16) {
    const size_t end = std::min(count, at + 16);
    std::string row = what + " " + std::to_string(first + static_cast<int>(at)) + "-" +
                      std::to_string(first + static_cast<int>(end) - 1) + ":";
    for (size_t i = at; i < end; ++i) row += " " + std::to_string(values[i]);
    rows.push_back(row);
  }
  return rows;
}

// strnlen stops at a zero byte or at count, so a name that fills its field needs no terminator.
// Padding spaces at the end are dropped.
std::string UnitProgram::NameText(const char* bytes, size_t count) {
  std::string name(bytes, strnlen(bytes, count));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return "\"" + name + "\"";
}

// Cuts the text at 40 characters, but the count printed is that of the whole frame.
void UnitProgram::ShowMessage(const std::string& frame) {
  std::printf("<- %s%s(%zu characters)\n", frame.substr(0, 40).c_str(), frame.size() > 40 ? "... " : "", frame.size());
}

}  // namespace kaunits
