// Messages from a Richmond matrix (or from anyone on its MIDI port), cut at
// every F7 as the plug-in cuts the host's buffers: the protocol log, then the
// reply checks against each query that may be waiting, and the bands of the
// model they changed sent back out.
#include <richmond_wire.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int kQueries[] = {richmond::kQueryPresets, richmond::kQueryLevels, richmond::kQueryMutes,
                                 richmond::kQueryDelays, richmond::kQueryDelaysEnabled, richmond::kQueryBand};
  size_t start = 0;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != 0xF7) continue;
    const uint8_t* message = data + start;
    const size_t length = i + 1 - start;
    start = i + 1;
    richmond::DumpMessage(message, length);
    for (int query : kQueries) {
      richmond::RichmondModel model = richmond::DefaultModel();
      if (richmond::ApplyReply(message, length, query, 1, false, &model) == richmond::Reply::kRejected) break;
      for (int minor = 0; minor < richmond::kChannels; ++minor) {
        const richmond::RichmondChannel& c = model.channels[minor];
        for (int band = 0; band < c.count; ++band) {
          richmond::RichmondRequest r{richmond::kSetCoefficients, 1, minor % 16, static_cast<int16_t>(band), minor < 16, 0};
          richmond::BuildMessage(r, model, 1);
        }
      }
    }
  }
  if (start < size) richmond::DumpMessage(data + start, size - start);
  return 0;
}
