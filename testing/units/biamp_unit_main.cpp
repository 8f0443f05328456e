// biamp_unit: a simulated Biamp Advantage MSP on a pseudo-terminal, so that
// the plug-in can be tried in the program without hardware.
//
//   biamp_unit [--build NAME] [--link PATH] [--com N] [--id U] [--type T]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit ID it answers to (1 unless told);
// --type the unit type (0 MSP11, 1 MSP22, 2 MSP22e; 2 unless told).
// It runs until interrupted and shows each command the program sends it.
#include <kaunits/biamp_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("biamp_unit", "biamp_unit [--build NAME] [--link PATH] [--com N] [--id U] [--type T]",
                               {{"eqlink19", "Advantage MSP", "COM n, SPEED 38400, TYPE {--type}, ID {--id}", {}}});
  int id = 1, type = 2;
  if (!program.Parse(argc, argv, {{"--id", &id, 0, 255, "the unit ID"}, {"--type", &type, 0, 2, "the unit type"}}))
    return 2;
  kaunits::BiampUnit unit(type, id);
  kaunits::BiampSerialUnit serial(unit);
  if (!program.Place(serial)) return 1;
  std::printf("biamp_unit: %s, unit %d on %s%s%s\n", biamp::TypeName(type), id, serial.DevicePath().c_str(),
              program.LinkNote().c_str(), program.BuildNote().c_str());
  size_t shown = 0;
  program.Run([&] {
    const int answers = serial.Pump(200);
    program.Watch(unit.Received().size(), answers);
    if (answers == 0) usleep(20000);
    for (; shown < unit.Received().size(); ++shown) {
      const kaunits::BiampCommand& command = unit.Received()[shown];
      std::printf("<- %s\n", command.text.c_str());
    }
  });
  return 0;
}
