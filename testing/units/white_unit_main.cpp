// white_unit: a simulated White equalizer on a pseudo-terminal, so that the White
// plug-in can be tried in the program without hardware.
//
//   white_unit [--build NAME] [--link PATH] [--com N] [--id U]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit id it answers to (0 unless told).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/white_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("white_unit", "white_unit [--build NAME] [--link PATH] [--com N] [--id U]",
                               {{"eqlink05", "White equalizer", "COM n, CHANNELS 6, ID {--id}", {}}});
  int id = 0;
  if (!program.Parse(argc, argv, {{"--id", &id, 0, 255, "the unit id"}})) return 2;
  kaunits::WhiteUnit unit(id);
  kaunits::WhiteSerialUnit serial(unit);
  return program.Serve(serial, "unit " + std::to_string(id),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
