// tc1128_unit: a simulated TC 1128 on a pseudo-terminal that the program
// opens as a raw MIDI device, so that the eqlink36 plug-in can be tried in
// the program without hardware.
//
//   tc1128_unit --link DIR/midiC0D0 [--build NAME] [--device N]
//
// --device is the unit's MIDI device number (1..99, default 1; the device
// configured as "MIDI n"). It runs until interrupted and shows each message
// the program sends it.
#include <kaunits/midi_line.h>
#include <kaunits/tc1128_unit.h>
#include <tc_wire.h>
#include <kaunits/unit_program.h>

#include <string>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("tc1128_unit", "tc1128_unit --link DIR/midiC0D0 [--build NAME] [--device N]",
                               {{"eqlink36", "TC 1128", "MIDI {--device}", {}}});
  int device = 1;
  if (!program.OnMidi().Parse(argc, argv, {{"--device", &device, 1, tc::kMaxDevice + 1, "the MIDI device number"}}))
    return 2;
  kaunits::Tc1128Unit unit(static_cast<uint8_t>(device - 1));
  kaunits::MidiLineUnit line(unit);
  return program.Serve(line, "TC 1128, MIDI device " + std::to_string(device),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
