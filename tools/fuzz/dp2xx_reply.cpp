// Replies of the DP2xx processors: each request's check and decoding on every
// medium, and the model's scales walked over what was accepted.
#include <channel_model.h>
#include <wire.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint8_t kCodes[] = {dp2xx::kRequestHello,    dp2xx::kRequestForm,    dp2xx::kRequestDelay,
                                   dp2xx::kRequestGain,     dp2xx::kRequestHighPass, dp2xx::kRequestLowPass,
                                   dp2xx::kRequestFilter,   dp2xx::kRequestMute,    dp2xx::kRequestMemoryName,
                                   dp2xx::kRequestPhase,    dp2xx::kRequestConfig};
  for (int medium : {dp2xx::kRs232, dp2xx::kRs485, dp2xx::kMidi})
    for (uint8_t code : kCodes) {
      dp2xx::ProtocolState state;
      state.codeFormat = size > 0 ? data[0] & 1 : 0;
      // The channel and section the reply echoes, as if they were asked for.
      const size_t shift = medium == dp2xx::kMidi ? 1 : 0;
      const uint8_t channel = size > 7 + shift ? data[7 + shift] : 0;
      const uint8_t section = size > 8 + shift ? data[8 + shift] : 0;
      if (!dp2xx::TakeReply(medium, data, size, code, channel, section, &state)) continue;
      const dp2xx::ChannelRecord& c = state.channel;
      dp2xx::IndexToFreq(c.highPass.freq, c.highPass.form);
      dp2xx::IndexToFreq(c.lowPass.freq, c.lowPass.form);
      dp2xx::ShapeName(c.highPass.shape);
      dp2xx::LowPassTypeCode(c.lowPass.shape);
      dp2xx::IndexToOutputGain(c.gain);
      dp2xx::IndexToFreq(state.filter.freq, state.filter.form);
      dp2xx::IndexToBandwidth(state.filter.q);
      dp2xx::IndexToGain(state.filter.gain);
      uint8_t packed[4];
      dp2xx::EncodeFilter(state.codeFormat, state.filter, packed);
      if (c.filterCount > dp2xx::kFilters || state.info.inputs > dp2xx::kMaxInputs ||
          state.info.outputs > dp2xx::kMaxOutputs)
        __builtin_trap();
    }
  return 0;
}
