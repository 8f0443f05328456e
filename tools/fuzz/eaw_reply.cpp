// Messages from an EAW 8750 (or from anyone on its MIDI port): the header
// check, the 508-byte program dump and the writes the simulated processor
// takes, each decoded into a model that is then sent back out.
#include <eaw_protocol.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  eaw::EawModel model;
  eaw::SetDefaults(&model);
  if (eaw::BadHeaderByte(data, size) >= 0) return 0;
  if (!eaw::DecodeDump(data, size, &model) && !eaw::ApplyWrite(data, size, &model)) return 0;
  for (int kind : {eaw::kGroupWrite, eaw::kSwitchWrite})
    for (int group = 0; group < 2; ++group) eaw::BuildMessage(kind, group, 0, model, 1);
  for (int channel = 0; channel < eaw::kChannels; ++channel)
    for (int band = 0; band < eaw::FilterCount(channel); ++band) eaw::BuildMessage(eaw::kBandWrite, channel, band, model, 1);
  return 0;
}
