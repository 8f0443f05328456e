// dp2xx_unit: a simulated DP2xx loudspeaker processor on a pseudo-terminal,
// so that the eqlink06 plug-in can be tried in the program over RS-232,
// RS-485 or MIDI without hardware.
//
//   dp2xx_unit [--build NAME] [--link PATH] [--com N] [--type T] [--id I] [--format F] [--rs485 1] [--midi 1]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). --type is the unit type (72 DP200, 74 DP202,
// 85 MX8600, 96 DP224, 98 DP226, the default), --id its unit id (1), --format
// its code format (0 or 1, the default); --rs485 1 makes it an RS-485 unit
// (its frames end in 0x7F), --midi 1 a unit on the program's MIDI ports
// (--link DIR/midiC0D0: a terminal the program opens as a raw MIDI device).
// It runs until interrupted and shows each frame the program sends it.
#include <kaunits/dp2xx_unit.h>
#include <kaunits/midi_line.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// How the unit shows a frame the program sent.
void Show(const kaunits::Dp2xxUnit& unit, size_t i) {
  const dp2xx::ParsedFrame& frame = unit.received[i];
  std::printf("<- %s, channel byte %02X\n", dp2xx::CodeName(frame.code).c_str(),
              frame.payload.empty() ? 0 : frame.payload[0]);
  kaunits::UnitProgram::ShowChanges(unit.changes.Of(i));
}

}  // namespace

int main(int argc, char** argv) {
  kaunits::UnitProgram program(
      "dp2xx_unit",
      "dp2xx_unit [--build NAME] [--link PATH] [--com N] [--type T] [--id I] [--format F] [--rs485 1] [--midi 1]",
      {{"eqlink06", "DP2xx", "{port}, ID {--id}, TYPE {type}", {}}});
  int type = dp2xx::kTypeDP226, id = 1, format = 1, rs485 = 0, midi = 0;
  if (!program.Parse(argc, argv,
                     {{"--type", &type, 72, 98, "the unit type"},
                      {"--id", &id, 0, 32, "the unit id"},
                      {"--format", &format, 0, 1, "the code format"},
                      {"--rs485", &rs485, 0, 1, "1 for an RS-485 unit"},
                      {"--midi", &midi, 0, 1, "1 for a unit on the MIDI ports"}}))
    return 2;
  if (dp2xx::TypeOf(type).code == 0) {
    std::fprintf(stderr, "dp2xx_unit: unknown type %d (72, 74, 85, 96 or 98)\n", type);
    return 2;
  }
  const std::string com = std::to_string(program.Com() ? program.Com() : 1);
  program.Settle("port", midi ? "MIDI" : rs485 ? "COM485 " + com : "COM " + com);
  program.Settle("type", dp2xx::TypeOf(type).name);
  const std::string what = std::string(dp2xx::TypeOf(type).name) + ", id " + std::to_string(id);
  kaunits::Dp2xxUnit unit(type, id, format);
  if (midi) {
    kaunits::MidiLine line([&unit](const uint8_t* bytes, size_t count) {
      std::vector<std::vector<uint8_t>> answers;
      if (std::vector<uint8_t> answer = unit.Handle(dp2xx::kMidi, bytes, count); !answer.empty())
        answers.push_back(std::move(answer));
      return answers;
    });
    return program.OnMidi().Serve(line, what, {[&] { return unit.received.size(); }, [&](size_t i) { Show(unit, i); }});
  }
  // On a serial line the unit answers from a thread of its own, as the plug-in waits for each reply.
  kaunits::Dp2xxSerialUnit serial(unit, rs485 ? dp2xx::kRs485 : dp2xx::kRs232);
  int answered = 0;
  return program.Serve(serial, what,
                       {[&] {
                          const auto hold = serial.Lock();
                          return unit.received.size();
                        },
                        [&](size_t i) {
                          const auto hold = serial.Lock();
                          Show(unit, i);
                        },
                        [&](int waitMs) {
                          usleep(static_cast<useconds_t>(waitMs) * 500);
                          const int before = answered;
                          answered = serial.Answered();
                          return answered - before;
                        }});
}
