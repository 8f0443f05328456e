// sabine_unit: simulated GRAPHI-Q units on a pseudo-terminal, so that the
// Sabine plug-in can be tried in the program without hardware.
//
//   sabine_unit [--build NAME] [--link PATH] [--com N] [--id U] [--units K] [--channels C]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set); --id is the first unit's device number (0 unless
// told), --units how many units share the line (numbered on from --id), and
// --channels their channel count (1 unless told). It runs until interrupted and shows each
// frame the program sends. When the program talks only to another device
// number, it says so and which --id answers it.
#include <kaunits/sabine_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("sabine_unit", "sabine_unit [--build NAME] [--link PATH] [--com N] [--id U] [--units K] [--channels C]",
                               {{"eqlink09", "GRAPHI-Q", "COM n, CHANNELS {--channels}, ID {--id}", {}}});
  int id = 0, units = 1, channels = kaunits::SabineUnit::kDefaultChannels;
  if (!program.Parse(argc, argv, {{"--id", &id, 0, (1 << 21) - 8, "the first unit's device number"},
                                  {"--units", &units, 1, 8, "the units on the line"},
                                  {"--channels", &channels, 1, 2, "the channels of each unit"}}))
    return 2;
  std::vector<std::unique_ptr<kaunits::SabineUnit>> owned;
  std::vector<kaunits::SabineUnit*> line;
  for (int u = 0; u < units; ++u) {
    owned.push_back(std::make_unique<kaunits::SabineUnit>(static_cast<uint32_t>(id + u), channels));
    line.push_back(owned.back().get());
  }
  kaunits::SabineSerialUnit serial(line);
  // Each unit's frames, shown in the order they are counted: unit by unit.
  const auto received = [&] {
    size_t count = 0;
    for (const kaunits::SabineUnit* unit : line) count += unit->Received().size();
    return count;
  };
  std::vector<size_t> shown(line.size(), 0);
  kaunits::UnitProgram::Loop loop{received, [&](size_t) {
                                    for (size_t u = 0; u < line.size(); ++u)
                                      if (shown[u] < line[u]->Received().size()) {
                                        const size_t index = shown[u]++;
                                        const std::vector<uint8_t>& frame = line[u]->Received()[index];
                                        std::printf("<- unit %u: %s (%zu bytes)\n", line[u]->UnitId(),
                                                    sabine::CommandName(frame[4]), frame.size());
                                        kaunits::UnitProgram::ShowChanges(line[u]->Changes().Of(index));
                                        return;
                                      }
                                  }};
  loop.watch = false;
  // The program talks to a device number none of these units has: its device was configured with another ID.
  loop.check = [&] {
    if (received() == 0 && serial.Unaddressed() >= kaunits::UnitProgram::kUnansweredFrames)
      program.Hint("the program sent " + std::to_string(serial.Unaddressed()) + " messages to device number " +
                   std::to_string(serial.LastUnaddressedDevice()) + " and none to this line's " +
                   (units == 1 ? "unit " + std::to_string(id)
                               : "units " + std::to_string(id) + " to " + std::to_string(id + units - 1)) +
                   ": start it with --id " + std::to_string(serial.LastUnaddressedDevice()));
  };
  return program.Serve(serial, std::to_string(units) + " unit(s) from " + std::to_string(id), loop);
}
