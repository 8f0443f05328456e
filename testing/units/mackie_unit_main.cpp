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
  return program.Serve(serial, "unit " + std::to_string(id),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
