// dbx_unit: a simulated dbx 480 or 240 on a pseudo-terminal, so that the dbx
// plug-ins can be tried in the program without hardware.
//
//   dbx_unit [--build NAME] [--model 480|240] [--id N] [--link PATH] [--com N]
//
// --link makes PATH a symbolic link to the terminal; --com N enters the
// terminal as serial port N (COMN) in the registry the program reads
// ($KA_REGISTRY when set). The unit announces itself every few seconds until
// the program answers its polls, and runs until interrupted.
#include <kaunits/dbx_unit.h>
#include <kaunits/unit_program.h>

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  kaunits::UnitProgram program("dbx_unit", "dbx_unit [--build NAME] [--model 480|240] [--id N] [--link PATH] [--com N]",
                               {{"eqlink01", "dbx 480", "COM n, ID {--id}", {{"--model", 480}}}, {"eqlink02", "dbx 240", "COM n, ID {--id}", {{"--model", 240}}}});
  int model = 240, id = -1;
  if (!program.Parse(argc, argv, {{"--model", &model, 240, 480, "the model"}, {"--id", &id, 0, 99, "the unit ID"}}))
    return 2;
  if (model != 240 && model != 480) {
    std::fprintf(stderr, "dbx_unit: the model is 480 or 240\n");
    return 2;
  }
  if (id < 0) id = model == 480 ? 0 : 1;
  program.Settle("--id", id);
  kaunits::DbxUnit unit(model == 480, static_cast<uint8_t>(id));
  int sinceAnnounce = 5000;
  kaunits::UnitProgram::Loop loop{[&] { return unit.Received().size(); }, [&](size_t i) {
                                    const std::vector<uint8_t>& f = unit.Received()[i];
                                    std::printf("<- command %d (%zu bytes)\n", f[4] | (f[5] << 8), f.size());
                                    kaunits::UnitProgram::ShowChanges(unit.Changes().Of(i));
                                  }};
  // The unit announces itself every 5 s while the program does not poll it.
  loop.pump = [&](int) {
    usleep(20000);
    const int polls = unit.PollAnswers();
    unit.Pump(20);
    if (unit.PollAnswers() == polls && (sinceAnnounce += 20) >= 5000) {
      sinceAnnounce = 0;
      unit.Announce();
    } else if (unit.PollAnswers() != polls) {
      sinceAnnounce = 0;
    }
    return 1;  // rested already
  };
  loop.watch = false;
  return program.Serve(unit, "dbx " + std::to_string(model) + ", unit ID " + std::to_string(id) + ",", loop);
}
