// rane_unit: a simulated RPE 228 on a pseudo-terminal, so that the plug-in
// can be tried in the program without hardware.
//
//   rane_unit [--build NAME] [--link PATH] [--com N] [--address A]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --address is the device address it answers to (1
// unless told). Channel 1 starts with a small curve so that the program has
// something to show. It runs until interrupted and shows each request.
#include <kaunits/rane_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("rane_unit", "rane_unit [--build NAME] [--link PATH] [--com N] [--address A]",
                               {{"eqlink35", "RPE 228", "COM n, Addr {--address}", {}}});
  int address = 1;
  if (!program.Parse(argc, argv, {{"--address", &address, 1, 250, "the device address"}})) return 2;
  kaunits::RaneUnit unit(address);
  rpe::SetSigned(unit.Working(0), 10, 6);   // 315 Hz at +3 dB
  rpe::SetSigned(unit.Working(0), 20, -8);  // 3150 Hz at -4 dB
  unit.Working(0)[rpe::kLowCut] = 4;        // low cut at 40 Hz
  kaunits::RaneSerialUnit serial(unit);
  return program.Serve(serial, "address " + std::to_string(address),
                       {[&] { return unit.Received().size(); },
                        [&](size_t i) {
                          const std::vector<uint8_t>& request = unit.Received()[i];
                          if (request.size() < 3) return;
                          std::printf("<- request %02X", request[2]);
                          if (request.size() >= 5) std::printf(", channel %d, program %d", request[3], request[4]);
                          std::printf(" (%zu bytes)\n", request.size());
                          kaunits::UnitProgram::ShowChanges(unit.Changes().Of(i));
                        }});
}
