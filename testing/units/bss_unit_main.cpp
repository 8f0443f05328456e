// bss_unit: a simulated BSS-protocol processor on a pseudo-terminal, so that
// a plug-in can be tried in the program without hardware.
//
//   bss_unit [--link PATH] [--com N] [--build NAME] [--channel C]
//            [--type T] [--start S] [--step D] [--jbl 1] [--fds 336|334|366|355] [--midi 1]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). The unit answers as a DMS 1 of the eqlink12 build
// unless told otherwise: --build names the plug-in build it answers as
// (eqlink17 for the D26, eqlink10 for the FDS-336, ...). Underneath, a build
// is its device type, start and step; --jbl 1 makes it a JBL 260 (type 26,
// family 6, dumps 0x1D without an offset), --fds the FDS processor of that
// number in its own image layout. When the program keeps asking for the
// identity without reading a program, or speaks on another MIDI channel, the
// unit says why the program may not find it. It runs until interrupted.
#include <kaunits/bss_unit.h>
#include <kaunits/midi_line.h>
#include <kaunits/unit_program.h>
#include <fds33x_layout.h>
#include <fds355_layout.h>
#include <fds366_layout.h>
#include <build_numbers.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>
#include <unistd.h>

namespace {

// The builds the unit answers as: the DMS 1's sources by their numbers, the
// JBL 260 and the FDS processors by their own options.
std::vector<kaunits::UnitProgram::Build> Builds() {
  std::vector<kaunits::UnitProgram::Build> builds;
  for (const dms::BuildNumbers& n : dms::kBuildNumbers) {
    if (std::string(n.build) == "eqlink26") {
      builds.push_back({n.build, "JBL 260", "{port}MIDI 1, Mono", {{"--jbl", 1}, {"--fds", 0}}});
      continue;
    }
    builds.push_back({n.build, n.device, "{port}MIDI 1, Mono",
                      {{"--type", n.deviceType}, {"--start", n.start}, {"--step", n.step}, {"--jbl", 0}, {"--fds", 0}}});
  }
  for (const auto& [build, device, number] : {std::tuple{"eqlink10", "FDS-336", 336}, {"eqlink24", "FDS-334", 334},
                                              {"eqlink07", "FDS-366", 366}, {"eqlink08", "FDS-355", 355}})
    builds.push_back({build, device, "{port}MIDI 1", {{"--fds", number}, {"--jbl", 0}}});
  return builds;
}

}  // namespace

int main(int argc, char** argv) {
  kaunits::UnitProgram program("bss_unit",
                               "bss_unit [--link PATH] [--com N] [--build NAME] [--channel C] [--type T] [--start S] "
                               "[--step D] [--jbl 1] [--fds 336|334|366|355] [--midi 1]",
                               Builds());
  int type = 60, start = 0x11, step = 0x03, channel = 1, jbl = 0, fds = 0, midi = 0;
  if (!program.Parse(argc, argv,
                     {{"--type", &type, 0, 127, "the device type", 0},
                      {"--start", &start, 0, 127, "the start value", 0},
                      {"--step", &step, 0, 255, "the step", 0},
                      {"--jbl", &jbl, 0, 1, "--jbl", 0},
                      {"--fds", &fds, 334, 366, "--fds", 0},
                      {"--channel", &channel, 1, 16, "the MIDI channel", 0},
                      {"--midi", &midi, 0, 1, "1 for a unit on the program's MIDI ports", 0}}))
    return 2;
  // The device's text names its serial port; on the MIDI connection it names none.
  program.Settle("port", midi ? std::string() : std::string("COM n, "));
  kaunits::BssUnit unit(static_cast<uint8_t>(type), static_cast<uint8_t>(start), static_cast<uint8_t>(step),
                        static_cast<uint8_t>(channel - 1));
  if (jbl) {
    unit = kaunits::BssUnit(26, 0, 0, static_cast<uint8_t>(channel - 1));
    unit.SetDialect(6, 0x1D, false);
    type = 26;
  }
  // The FDS processors: layout, device type, dump and parameter functions.
  const struct {
    int number;
    const dms::Layout* layout;
    uint8_t type, dump, parameter;
  } kFds[] = {{336, &dms::kFds336Layout, 0x24, 0x2C, 0x2D},
              {334, &dms::kFds334Layout, 0x22, 0x2A, 0x2D},
              {366, &dms::kFds366Layout, 0x42, 0x25, 0x0E},
              {355, &dms::kFds355Layout, 0x37, 0x0F, 0x0E}};
  bool known = fds == 0;
  for (const auto& f : kFds) {
    if (f.number != fds) continue;
    unit = kaunits::BssUnit(*f.layout, f.type, f.dump, f.parameter, static_cast<uint8_t>(channel - 1));
    type = f.type;
    known = true;
  }
  if (!known) {
    std::fprintf(stderr, "bss_unit: --fds must be 336, 334, 366 or 355\n");
    return 2;
  }
  unit.EditBuffer() = kaunits::BssUnit::MakeProgram(unit.Layout(), 0, {60, 120, 160}, "DEMO");
  kaunits::BssSerialUnit serial(unit);
  kaunits::UnitProgram::Loop loop = {[&] { return unit.Received().size(); }, [&](size_t i) {
                                       kaunits::UnitProgram::ShowMessage(unit.Received()[i]);
                                       kaunits::UnitProgram::ShowChanges(unit.Describe(unit.Received()[i]));
                                     }};
  loop.watch = false;  // the unit answers every identity request; its own hints say more
  loop.check = [&] {
    // Identified again and again but never asked for a program: the program
    // expects another device type (or reads the dumps with another offset).
    if (unit.IdRequests() >= kaunits::BssUnit::kUnheededIdentities && unit.ProgramRequests() == 0)
      program.Hint("the program asked " + std::to_string(unit.IdRequests()) +
                   " times who this unit is and did not take the answer (device type " + std::to_string(type) +
                   "): its device was added as another build");
    if (unit.OtherChannelMessages() >= kaunits::BssUnit::kUnheededIdentities)
      program.Hint("the program speaks on MIDI channel " + std::to_string(unit.LastOtherChannel() + 1) +
                   ", this unit listens on channel " + std::to_string(channel) + ": start it with --channel " +
                   std::to_string(unit.LastOtherChannel() + 1));
  };
  const std::string what = "device type " + std::to_string(type) + ", MIDI channel " + std::to_string(channel) + ",";
  if (midi) {
    kaunits::MidiLineUnit<kaunits::BssUnit> line(unit);
    return program.OnMidi().Serve(line, what, loop);
  }
  return program.Serve(serial, what, loop);
}
