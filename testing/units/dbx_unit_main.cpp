// dbx_unit: a simulated dbx 480 or 240 on a pseudo-terminal, so that the dbx
// plug-ins can be tried in the program without hardware.
//
//   dbx_unit [--model 480|240] [--id N] [--link PATH] [--com N]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). The unit announces itself every few seconds until
// the program answers its polls, and runs until interrupted.
#include <kaunits/dbx_unit.h>
#include <kaunits/serial_registry.h>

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
    std::fprintf(stderr, "dbx_unit: %s must be %d to %d\n", what, lo, hi);
    std::exit(2);
  }
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::string link;
  int com = 0, model = 240, id = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "usage: dbx_unit [--model 480|240] [--id N] [--link PATH] [--com N]\n");
      return 2;
    }
    const char* value = argv[++i];
    if (option == "--link") link = value;
    else if (option == "--com") com = Number(value, 1, 9, "the port");
    else if (option == "--model") model = Number(value, 240, 480, "the model");
    else if (option == "--id") id = Number(value, 0, 99, "the unit ID");
    else {
      std::fprintf(stderr, "dbx_unit: unknown option %s\n", option.c_str());
      return 2;
    }
  }
  if (model != 240 && model != 480) {
    std::fprintf(stderr, "dbx_unit: the model is 480 or 240\n");
    return 2;
  }
  if (id < 0) id = model == 480 ? 0 : 1;
  kaunits::DbxUnit unit(model == 480, static_cast<uint8_t>(id));
  if (!link.empty() && !unit.LinkAt(link)) {
    std::fprintf(stderr, "dbx_unit: cannot link %s\n", link.c_str());
    return 1;
  }
  if (com && !kaunits::RegisterSerialPort(com, unit.DevicePath())) {
    std::fprintf(stderr, "dbx_unit: cannot enter COM%d in the registry\n", com);
    return 1;
  }
  std::printf("dbx_unit: dbx %d, unit ID %d, on %s%s%s\n", model, id, unit.DevicePath().c_str(),
              link.empty() ? "" : " as ", link.c_str());
  std::fflush(stdout);
  std::signal(SIGINT, Stop);
  std::signal(SIGTERM, Stop);
  size_t shown = 0;
  int sinceAnnounce = 5000;
  while (!g_stop) {
    usleep(20000);
    const int polls = unit.PollAnswers();
    unit.Pump(20);
    if (unit.PollAnswers() == polls && (sinceAnnounce += 20) >= 5000) {
      sinceAnnounce = 0;
      unit.Announce();
    } else if (unit.PollAnswers() != polls) {
      sinceAnnounce = 0;
    }
    for (; shown < unit.Received().size(); ++shown) {
      const std::vector<uint8_t>& f = unit.Received()[shown];
      std::printf("<- command %d (%zu bytes)\n", f[4] | (f[5] << 8), f.size());
    }
    std::fflush(stdout);
  }
  if (!link.empty()) unlink(link.c_str());
  return 0;
}
