// dbx EQ program files: the checks, then the loaded image's chains walked
// for every channel and section of a dbx 240 and a dbx 480.
#include <dbx_model.h>
#include <dbx_program_file.h>

namespace {

struct NoCommands : dbx::CommandSink {
  void QueueCommand(int, int, int) override {}
};

void Walk(const dbx::ModelTraits& traits, const dbx::ProgramImage& image) {
  NoCommands sink;
  dbx::DeviceModel model(traits, sink);
  model.Image() = image;
  model.Rebuild();
  for (int channel = 0; channel <= model.LastChannel(); ++channel) {
    model.SetCurrentChannel(channel);
    for (int section : {2, 3, 4, 5, 7}) {
      if (model.IsInput(channel)) model.ChooseSection(section);
      for (int h = 0; h < model.FilterCount(); ++h) {
        float value = 0;
        model.GetFreq(h, &value);
        model.GetGain(h, &value);
        model.GetBandwidth(h, &value);
      }
      for (int edge : {dbx::kLowerEdge, dbx::kUpperEdge}) model.FrequencyText(edge);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const char* tag : {"dbx eqlink01 240", "dbx"}) {
    dbx::ProgramImage image;
    std::string comment;
    if (dbx::ReadProgramFile(data, size, tag, &image, &comment) == dbx::FileCheck::kOk)
      Walk(std::string(tag) == "dbx" ? dbx::k480 : dbx::k240, image);
  }
  return 0;
}
