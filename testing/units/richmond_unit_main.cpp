// richmond_unit: a simulated audio matrix on a pseudo-terminal that the
// program opens as a raw MIDI device, so that the eqlink30 plug-in can be
// tried in the program without hardware.
//
//   richmond_unit --link DIR/midiC0D0 [--build NAME] [--id N]
//
// The program lists raw MIDI devices named midiC<card>D<device> in the folder
// $KA_RAWMIDI_DIR, so --link DIR/midiC0D0 makes the terminal its first MIDI
// port in both directions. --id sets the unit id (0..111, default 1). It runs
// until interrupted and shows each message the program sends it.
#include <kaunits/midi_line.h>
#include <kaunits/richmond_unit.h>
#include <kaunits/unit_program.h>

#include <string>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("richmond_unit", "richmond_unit --link DIR/midiC0D0 [--build NAME] [--id N]",
                               {{"eqlink30", "audio matrix", "ID {--id}", {}}});
  int id = 1;
  if (!program.OnMidi().Parse(argc, argv, {{"--id", &id, 0, 111, "the unit id"}})) return 2;
  kaunits::RichmondUnit unit(id);
  kaunits::MidiLineUnit line(unit);
  return program.Serve(line, "unit " + std::to_string(id),
                       kaunits::UnitProgram::Showing([&]() -> auto& { return unit.Received(); },
                                                             [&]() -> auto& { return unit.Changes(); }));
}
