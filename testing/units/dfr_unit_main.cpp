// dfr_unit: a simulated DFR11EQ on a pseudo-terminal, so that the plug-in can
// be tried in the program without hardware.
//
//   dfr_unit [--build NAME] [--link PATH] [--com N] [--id U] [--model M]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the unit ID it answers to (1 unless told);
// --model is its model byte (2 graphic, 3 parametric, 7 both; 7 unless told).
// It runs until interrupted and shows each message the program sends it.
#include <kaunits/dfr_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("dfr_unit", "dfr_unit [--build NAME] [--link PATH] [--com N] [--id U] [--model M]",
                               {{"eqlink31", "DFR11EQ", "COM n, ID {--id}", {}}});
  int id = 1, model = 7;
  if (!program.Parse(argc, argv, {{"--id", &id, 0, 15, "the unit ID"}, {"--model", &model, 2, 7, "the model byte"}}))
    return 2;
  kaunits::DfrUnit unit(id, model);
  kaunits::DfrSerialUnit serial(unit);
  return program.Serve(serial, "unit " + std::to_string(id) + " (model " + std::to_string(model) + ")",
                       {[&] { return unit.Received().size(); },
                        [&](size_t i) {
                          const std::vector<uint8_t>& message = unit.Received()[i];
                          if (message[1] == 0x7E) std::printf("<- identity request\n");
                          else kaunits::UnitProgram::ShowMessage(message);
                          kaunits::UnitProgram::ShowChanges(unit.Changes().Of(i));
                        }});
}
