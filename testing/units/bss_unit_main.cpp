// bss_unit: a simulated BSS-protocol processor on a pseudo-terminal, so that
// a plug-in can be tried in the program without hardware.
//
//   bss_unit [--link PATH] [--com N] [--type T] [--start S] [--step D] [--channel C] [--jbl 1]
//            [--fds 336|334|366|355]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). The unit answers as a DMS 1 (type 60) of the
// eqlink12 build unless told otherwise; other builds need their type, start
// and step. --jbl 1 makes it a JBL 260 (type 26, family 6, dumps 0x1D
// without an offset). --fds makes it the FDS processor of that number, in
// its own image layout. It runs until interrupted.
#include <kaunits/bss_unit.h>
#include <kaunits/unit_program.h>
#include <fds33x_layout.h>
#include <fds355_layout.h>
#include <fds366_layout.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("bss_unit",
                               "bss_unit [--link PATH] [--com N] [--type T] [--start S] [--step D] [--channel C] "
                               "[--jbl 1] [--fds 336|334|366|355]");
  int type = 60, start = 0x11, step = 0x03, channel = 1, jbl = 0, fds = 0;
  if (!program.Parse(argc, argv,
                     {{"--type", &type, 0, 127, "the device type", 0},
                      {"--start", &start, 0, 127, "the start value", 0},
                      {"--step", &step, 0, 255, "the step", 0},
                      {"--jbl", &jbl, 0, 1, "--jbl", 0},
                      {"--fds", &fds, 334, 366, "--fds", 0},
                      {"--channel", &channel, 1, 16, "the MIDI channel", 0}}))
    return 2;
  kaunits::BssUnit unit(static_cast<uint8_t>(type), static_cast<uint8_t>(start), static_cast<uint8_t>(step),
                        static_cast<uint8_t>(channel - 1));
  if (jbl) {
    unit = kaunits::BssUnit(26, 0, 0, static_cast<uint8_t>(channel - 1));
    unit.SetDialect(6, 0x1D, false);
    type = 26;
  }
  // The FDS processors: layout, device type, dump and parameter functions.
  const struct {
    int number;
    const dms::Layout* layout;
    uint8_t type, dump, parameter;
  } kFds[] = {{336, &dms::kFds336Layout, 0x24, 0x2C, 0x2D},
              {334, &dms::kFds334Layout, 0x22, 0x2A, 0x2D},
              {366, &dms::kFds366Layout, 0x42, 0x25, 0x0E},
              {355, &dms::kFds355Layout, 0x37, 0x0F, 0x0E}};
  bool known = fds == 0;
  for (const auto& f : kFds) {
    if (f.number != fds) continue;
    unit = kaunits::BssUnit(*f.layout, f.type, f.dump, f.parameter, static_cast<uint8_t>(channel - 1));
    type = f.type;
    known = true;
  }
  if (!known) {
    std::fprintf(stderr, "bss_unit: --fds must be 336, 334, 366 or 355\n");
    return 2;
  }
  unit.EditBuffer() = kaunits::BssUnit::MakeProgram(unit.Layout(), 0, {60, 120, 160}, "DEMO");
  kaunits::BssSerialUnit serial(unit);
  if (!program.Place(serial)) return 1;
  std::printf("bss_unit: device type %d on %s%s\n", type, serial.DevicePath().c_str(), program.LinkNote().c_str());
  size_t shown = 0;
  program.Run([&] {
    if (serial.Pump(200) == 0) usleep(20000);  // also when the program has the port closed
    // Each message from the program, as a line of hex (dumps cut short).
    for (; shown < unit.Received().size(); ++shown) {
      const std::vector<uint8_t>& m = unit.Received()[shown];
      std::string line;
      char hex[4];
      for (size_t i = 0; i < m.size() && i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", m[i]);
        line += hex;
      }
      std::printf("<- %s%s(%zu bytes)\n", line.c_str(), m.size() > 16 ? "... " : "", m.size());
    }
  });
  return 0;
}
