// EQ program files offered to the Biamp plug-in: a file it takes is written
// back and every filter record and setting is built into the command that
// sends it, as a recall does.
#include <biamp_file.h>
#include <biamp_wire.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int type = 0; type <= 2; type += 2) {
    biamp::Model model;
    model.Reset(type);
    std::string comment;
    if (!biamp::ReadBiampFile(data, size, type, &model, &comment)) continue;
    biamp::WriteBiampFile(model, comment);
    for (int c = 0; c < biamp::kChannels; ++c) {
      for (uint32_t i = 0; i < model.channel[c].filterCount; ++i)
        biamp::BuildCommand(biamp::kWriteFilter, c, static_cast<int>(i), model, 1);
      for (int index : {biamp::kCdHorn, biamp::kLowPass, biamp::kLowPass + 1, biamp::kHighPass, biamp::kCrossover + 1})
        biamp::BuildCommand(biamp::kWriteFilter, c, index, model, 1);
      for (int id : {biamp::kSetDelay, biamp::kSetDynamics, biamp::kSetFilterCount, biamp::kSetOutputGain})
        biamp::BuildCommand(id, c, 0, model, 1);
      for (int e = 0; e < 4; ++e) biamp::BuildCommand(biamp::kSetMatrixGain, c, e, model, 1);
    }
  }
  return 0;
}
