// sony_unit: a simulated SRP-F300 on a pseudo-terminal, so that the Sony
// plug-in can be tried in the program without hardware.
//
//   sony_unit [--link PATH] [--com N] [--id U]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit id it answers to (1 unless told).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/serial_registry.h>
#include <kaunits/sony_unit.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;
void Stop(int) { g_stop = 1; }

int Number(const char* text, int lo, int hi, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < lo || value > hi) {
    std::fprintf(stderr, "sony_unit: %s must be %d to %d\n", what, lo, hi);
    std::exit(2);
  }
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::string link;
  int com = 0, id = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: sony_unit [--link PATH] [--com N] [--id U]\n");
      return 2;
    }
    const char* value = argv[++i];
    if (option == "--link") link = value;
    else if (option == "--com") com = Number(value, 1, 9, "the port");
    else if (option == "--id") id = Number(value, 1, 99, "the unit id");
    else {
      std::fprintf(stderr, "sony_unit: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  kaunits::SonyUnit unit(id);
  kaunits::SonySerialUnit serial(unit);
  if (!link.empty() && !serial.LinkAt(link)) {
    std::fprintf(stderr, "sony_unit: cannot link %s\n", link.c_str());
    return 1;
  }
  if (com && !kaunits::RegisterSerialPort(com, serial.DevicePath())) {
    std::fprintf(stderr, "sony_unit: cannot enter COM%d in the registry\n", com);
    return 1;
  }
  std::printf("sony_unit: unit %d on %s%s%s\n", id, serial.DevicePath().c_str(), link.empty() ? "" : " as ",
              link.c_str());
  std::fflush(stdout);
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  size_t shown = 0;
  while (!g_stop) {
    if (serial.Pump(200) == 0) usleep(20000);
    for (; shown < unit.Received().size(); ++shown) {
      const std::string& frame = unit.Received()[shown];
      std::printf("<- %s%s(%zu characters)\n", frame.substr(0, 40).c_str(), frame.size() > 40 ? "... " : "",
                  frame.size());
    }
    std::fflush(stdout);
  }
  if (!link.empty()) unlink(link.c_str());
  return 0;
}
