// Replies from a Biamp Advantage MSP's serial line: the first two bytes
// choose the command in flight (a read of the burst, its channel and value),
// the rest is what the line brought. A reply that passes the checks goes into
// the model as the plug-in takes it; then every filter record is built into
// its write command (words and coefficients) and its values are read through
// the tables, as the plug-in does with what a unit reported.
#include <biamp_model.h>
#include <biamp_tables.h>
#include <biamp_wire.h>

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const int kReads[] = {biamp::kVersionRequest, biamp::kReadThresholds, biamp::kReadDynamics,
                               biamp::kReadGains,      biamp::kReadMatrix,     biamp::kReadDelay,
                               biamp::kReadFilterCount, biamp::kReadFilter};
  const int id = kReads[data[0] % 8];
  const int channel = data[1] & 1;
  const int value = (data[1] >> 1) % biamp::kRecords;
  const int type = (data[1] >> 7) ? 0 : 2;
  const char* reply = reinterpret_cast<const char*>(data + 2);
  const size_t length = size - 2;
  biamp::Model model;
  model.Reset(type);
  int reported = -1;
  if (id == biamp::kVersionRequest) {
    biamp::VersionReplyType(reply, length, &reported);
    return 0;
  }
  if (biamp::CheckReply(reply, length, id, channel, 1) != biamp::ReplyFault::kNone) return 0;
  const size_t echo = biamp::ShapeOf(id).echo;
  biamp::ApplyReply(model, id, channel, value, reply + echo, length - echo, type);
  for (int c = 0; c < biamp::kChannels; ++c) {
    const biamp::ChannelRecord& r = model.channel[c];
    for (int i = 0; i < biamp::kRecords; ++i) {
      biamp::BuildCommand(biamp::kWriteFilter, c, i, model, 1);
      biamp::FrequencyOfCode(r.filters[i].freq);
      biamp::BandwidthOfCode(r.filters[i].bandwidth);
      biamp::GainOfCode(r.filters[i].gain);
    }
    for (int e = 0; e < 4; ++e) biamp::BuildCommand(biamp::kSetMatrixGain, c, e, model, 1);
    biamp::DelayOfCode(static_cast<int>(r.delay));
    biamp::OutputGainOfCode(r.outputGain);
    biamp::InputGainOfCode(r.inputGain);
  }
  return 0;
}
