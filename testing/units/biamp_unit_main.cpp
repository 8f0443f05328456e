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
  return program.Serve(serial, std::string(biamp::TypeName(type)) + ", unit " + std::to_string(id),
                       {[&] { return unit.Received().size(); },
                        [&](size_t i) {
                          std::printf("<- %s\n", unit.Received()[i].text.c_str());
                          kaunits::UnitProgram::ShowChanges(unit.Changes().Of(i));
                        }});
}
