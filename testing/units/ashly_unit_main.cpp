// ashly_unit: a simulated four-channel equalizer on a pseudo-terminal, so
// that the plug-in can be tried in the program over its serial connection
// without hardware.
//
//   ashly_unit [--build NAME] [--link PATH] [--com N] [--model M]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --model is 1 (graphic, the default) or 2
// (parametric). Its channels answer on MIDI channels 1 to 4. It runs until
// interrupted and shows each message the program sends it.
#include <kaunits/ashly_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("ashly_unit", "ashly_unit [--build NAME] [--link PATH] [--com N] [--model M]",
                               {{"eqlink27", "Ashly equalizer", "COM n, MIDI 1,2,3,4", {}}});
  int model = 1;
  if (!program.Parse(argc, argv, {{"--model", &model, 1, 2, "the model (1 graphic, 2 parametric)"}})) return 2;
  kaunits::AshlyUnit unit(model);
  kaunits::AshlySerialUnit serial(unit);
  return program.Serve(serial, std::string(model == 1 ? "graphic" : "parametric") + " unit",
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                     [&]() -> auto& { return unit.Changes(); }));
}
