// symetrix_unit: a simulated Symetrix 9022 on a pseudo-terminal, so that the
// plug-in can be tried in the program without hardware.
//
//   symetrix_unit [--build NAME] [--link PATH] [--com N] [--id U]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit ID it answers to (1 unless told).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/symetrix_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("symetrix_unit", "symetrix_unit [--build NAME] [--link PATH] [--com N] [--id U]",
                               {{"eqlink15", "Symetrix 9022", "COM n, SPEED 38400, ID {--id}", {}}});
  int id = 1;
  if (!program.Parse(argc, argv, {{"--id", &id, 1, 255, "the unit ID"}})) return 2;
  kaunits::SymetrixUnit unit(id);
  kaunits::SymetrixSerialUnit serial(unit);
  return program.Serve(serial, "unit " + std::to_string(id),
                       {[&] { return unit.Received().size(); },
                        [&](size_t i) {
                          const std::vector<uint8_t>& frame = unit.Received()[i];
                          std::printf("<- command %02X, %zu bytes\n", frame[4], frame.size());
                          kaunits::UnitProgram::ShowChanges(unit.Describe(frame));
                        }});
}
