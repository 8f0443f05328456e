// dp2xx_unit: a simulated DP2xx loudspeaker processor on a pseudo-terminal,
// so that the plug-in can be tried in the program over RS-232 or RS-485
// without hardware.
//
//   dp2xx_unit [--link PATH] [--com N] [--type T] [--id I] [--format F] [--rs485 1]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). --type is the unit type (72 DP200, 74 DP202,
// 85 MX8600, 96 DP224, 98 DP226, the default), --id its unit id (1), --format
// its code format (0 or 1, the default); --rs485 1 makes it an RS-485 unit
// (its frames end in 0x7F). It runs until interrupted and shows each frame
// the program sends it.
#include <kaunits/dp2xx_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("dp2xx_unit",
                               "dp2xx_unit [--link PATH] [--com N] [--type T] [--id I] [--format F] [--rs485 1]");
  int type = dp2xx::kTypeDP226, id = 1, format = 1, rs485 = 0;
  if (!program.Parse(argc, argv,
                     {{"--type", &type, 72, 98, "the unit type"},
                      {"--id", &id, 0, 32, "the unit id"},
                      {"--format", &format, 0, 1, "the code format"},
                      {"--rs485", &rs485, 0, 1, "1 for an RS-485 unit"}}))
    return 2;
  if (dp2xx::TypeOf(type).code == 0) {
    std::fprintf(stderr, "dp2xx_unit: unknown type %d (72, 74, 85, 96 or 98)\n", type);
    return 2;
  }
  kaunits::Dp2xxUnit unit(type, id, format);
  kaunits::Dp2xxSerialUnit serial(unit, rs485 ? dp2xx::kRs485 : dp2xx::kRs232);
  if (!program.Place(serial)) return 1;
  std::printf("dp2xx_unit: %s, id %d, on %s%s\n", dp2xx::TypeOf(type).name, id, serial.DevicePath().c_str(),
              program.LinkNote().c_str());
  size_t shown = 0;
  program.Run([&] {
    usleep(100000);
    auto hold = serial.Lock();
    for (; shown < unit.received.size(); ++shown)
      std::printf("<- %s, channel byte %02X\n", dp2xx::CodeName(unit.received[shown].code).c_str(),
                  unit.received[shown].payload.empty() ? 0 : unit.received[shown].payload[0]);
  });
  return 0;
}
