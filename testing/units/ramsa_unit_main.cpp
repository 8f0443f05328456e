// ramsa_unit: a simulated WZ-DM35 on a pseudo-terminal, so that the RAMSA
// plug-in can be tried in the program without hardware.
//
//   ramsa_unit [--build NAME] [--link PATH] [--com N] [--id U]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit id it answers to (1 unless told).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/ramsa_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("ramsa_unit", "ramsa_unit [--build NAME] [--link PATH] [--com N] [--id U]",
                               {{"eqlink04", "WZ-DM35", "COM n, SPEED 38400, ID {--id}", {}}});
  int id = 1;
  if (!program.Parse(argc, argv, {{"--id", &id, 1, 255, "the unit id"}})) return 2;
  kaunits::RamsaUnit unit(id);
  kaunits::RamsaSerialUnit serial(unit);
  return program.Serve(serial, "unit " + std::to_string(id),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
