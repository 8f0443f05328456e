// jbl_unit: a simulated 280 (or FDS-388) processor on a pseudo-terminal that
// the program opens as a raw MIDI device, so that the eqlink28 and eqlink29
// plug-ins can be tried in the program without hardware.
//
//   jbl_unit --link DIR/midiC0D0 [--build NAME] [--channel C]
//
// --channel is the unit's MIDI channel (1..16, default 1; the device
// configured as "MIDI C"). The edit program is named "DEMO"; memory 1 holds
// "SPEECH". It runs until interrupted and shows each message the program
// sends it.
#include <kaunits/jbl_unit.h>
#include <kaunits/midi_line.h>
#include <kaunits/unit_program.h>

#include <string>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("jbl_unit", "jbl_unit --link DIR/midiC0D0 [--build NAME] [--channel C]",
                               {{"eqlink28", "JBL 280", "MIDI {--channel}", {}},
                                {"eqlink29", "FDS-388", "MIDI {--channel}", {}}});
  int channel = 1;
  if (!program.OnMidi().Parse(argc, argv, {{"--channel", &channel, 1, 16, "the MIDI channel"}})) return 2;
  kaunits::JblUnit unit('X', static_cast<uint8_t>(channel - 1));
  unit.Edit() = kaunits::JblUnit::MakeProgram("DEMO", 120);
  unit.Memory(1) = kaunits::JblUnit::MakeProgram("SPEECH", 100);
  kaunits::MidiLineUnit line(unit);
  return program.Serve(line, "MIDI channel " + std::to_string(channel),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
