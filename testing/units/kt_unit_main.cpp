// kt_unit: a simulated 3600 graphic equalizer on a pseudo-terminal that the
// program opens as a raw MIDI device, so that the eqlink34 plug-in can be
// tried in the program without hardware.
//
//   kt_unit --link DIR/midiC0D0 [--build NAME] [--address A]
//
// --address is the unit's address on the MIDI line (0..126, default 1; the
// device configured as "Addr A"). It runs until interrupted and shows each
// message the program sends it.
#include <kaunits/kt_unit.h>
#include <kaunits/midi_line.h>
#include <kaunits/unit_program.h>

#include <string>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("kt_unit", "kt_unit --link DIR/midiC0D0 [--build NAME] [--address A]",
                               {{"eqlink34", "3600", "Addr {--address}", {}}});
  int address = 1;
  if (!program.OnMidi().Parse(argc, argv, {{"--address", &address, 0, 126, "the unit address"}})) return 2;
  kaunits::KtUnit unit(static_cast<uint8_t>(address));
  kaunits::MidiLineUnit line(unit);
  return program.Serve(line, "3600, address " + std::to_string(address),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
