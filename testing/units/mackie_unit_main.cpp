// mackie_unit: a simulated Mackie DX8 on a pseudo-terminal, so that the
// plug-in can be tried in the program without hardware.
//
//   mackie_unit [--build NAME] [--link PATH] [--com N] [--id U]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit ID it answers to (0 unless told).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/mackie_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("mackie_unit", "mackie_unit [--build NAME] [--link PATH] [--com N] [--id U]",
                               {{"eqlink22", "Mackie DX8", "COM n, ID {--id}", {}}});
  int id = 0;
  if (!program.Parse(argc, argv, {{"--id", &id, 0, 65535, "the unit ID"}})) return 2;
  kaunits::MackieUnit unit(id);
  kaunits::MackieSerialUnit serial(unit);
  if (!program.Place(serial)) return 1;
  std::printf("mackie_unit: unit %d on %s%s%s\n", id, serial.DevicePath().c_str(), program.LinkNote().c_str(), program.BuildNote().c_str());
  size_t shown = 0;
  program.Run([&] {
    const int answers = serial.Pump(200);
    program.Watch(unit.Received().size(), answers);
    if (answers == 0) usleep(20000);
    for (; shown < unit.Received().size(); ++shown) {
      const std::vector<uint8_t>& frame = unit.Received()[shown];
      std::printf("<-");
      for (uint8_t b : frame) std::printf(" %02X", b);
      std::printf("\n");
    }
  });
  return 0;
}
