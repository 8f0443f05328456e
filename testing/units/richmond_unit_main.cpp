// richmond_unit: a simulated audio matrix on a pseudo-terminal that the
// program opens as a raw MIDI device, so that the eqlink30 plug-in can be
// tried in the program without hardware.
//
//   richmond_unit [--build NAME] [--link PATH] [--id N]
//
// The program lists raw MIDI devices named midiC<card>D<device> in the folder
// $KA_RAWMIDI_DIR, so --link DIR/midiC0D0 makes the terminal its first MIDI
// port in both directions. --id sets the unit id (0..111, default 1). It runs
// until interrupted and shows each message the program sends it.
#include <kaunits/richmond_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("richmond_unit", "richmond_unit [--build NAME] [--link PATH] [--id N]",
                               {{"eqlink30", "audio matrix", "ID {--id}", {}}});
  int id = 1;
  if (!program.Parse(argc, argv, {{"--id", &id, 0, 111, "the unit id"}})) return 2;
  kaunits::RichmondUnit unit(id);
  kaunits::RichmondLineUnit line(unit);
  if (!program.Place(line)) return 1;
  std::printf("richmond_unit: unit %d on %s%s%s\n", id, line.DevicePath().c_str(), program.LinkNote().c_str(), program.BuildNote().c_str());
  size_t shown = 0;
  program.Run([&] {
    const int answers = line.Pump(200);
    program.Watch(unit.Received().size(), answers);
    if (answers == 0) usleep(20000);
    for (; shown < unit.Received().size(); ++shown) {
      const std::vector<uint8_t>& m = unit.Received()[shown];
      if (m.size() > 8 && m[1] == 0x7F) std::printf("<- set %02X %02X, %zu bytes\n", m[6], m[7], m.size());
      else if (m.size() > 8) std::printf("<- command %02X, %zu bytes\n", m[7], m.size());
    }
  });
  return 0;
}
