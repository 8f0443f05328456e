// Program replies from the two-channel parametric equalizer (or from anyone
// on its MIDI port): decoded, each index looked up in its table, and the
// reply built back.
#include <value_tables.h>
#include <varicurve_wire.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varicurve::ChannelProgram program;
  if (!varicurve::HasBssHeader(data, size)) return 0;
  if (varicurve::DecodeProgramReply(data, size, &program).check != varicurve::ProgramCheck::kOk) return 0;
  float sum = varicurve::OutputGainOf(program.outputGain);
  for (int k = 0; k < 6; ++k)
    sum += varicurve::FreqOf(program.freq[k]) + varicurve::BandwidthOf(program.bandwidth[k]) +
           varicurve::GainOf(program.gain[k]);
  (void)sum;
  varicurve::EncodeProgramReply(data[4], program, program.access);
  return 0;
}
