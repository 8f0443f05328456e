// eaw_unit: a simulated 8750 processor on a pseudo-terminal, so that the EAW
// plug-in can be tried in the program over its serial connection without
// hardware.
//
//   eaw_unit [--build NAME] [--link PATH] [--com N]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). It answers every unit ID, runs until interrupted
// and shows each message the program sends it.
#include <kaunits/eaw_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("eaw_unit", "eaw_unit [--build NAME] [--link PATH] [--com N]",
                               {{"eqlink11", "EAW 8750", "COM n, ID 1", {}}});
  if (!program.Parse(argc, argv, {})) return 2;
  kaunits::EawUnit unit;
  kaunits::EawSerialUnit serial(unit);
  return program.Serve(serial, "EAW 8750",
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                     [&]() -> auto& { return unit.Changes(); }));
}
