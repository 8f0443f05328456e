// sony_unit: a simulated SRP-F300 on a pseudo-terminal, so that the Sony
// plug-in can be tried in the program without hardware.
//
//   sony_unit [--build NAME] [--link PATH] [--com N] [--id U]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit id it answers to (1 unless told).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/sony_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("sony_unit", "sony_unit [--build NAME] [--link PATH] [--com N] [--id U]",
                               {{"eqlink03", "SRP-F300", "COM n, ID {--id}", {}}});
  int id = 1;
  if (!program.Parse(argc, argv, {{"--id", &id, 1, 99, "the unit id"}})) return 2;
  kaunits::SonyUnit unit(id);
  kaunits::SonySerialUnit serial(unit);
  return program.Serve(serial, "unit " + std::to_string(id),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
