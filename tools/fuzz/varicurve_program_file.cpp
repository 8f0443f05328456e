// EQ program files offered to the two-channel parametric equalizer's plug-in:
// read, previewed, every index looked up in its table, and written back.
#include <program_file.h>
#include <value_tables.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  varicurve::PreviewProgramFile(data, size);
  varicurve::ProgramFile file;
  if (varicurve::DecodeProgramFile(data, size, &file) != varicurve::FileCheck::kOk) return 0;
  float sum = varicurve::OutputGainOf(file.model.outputGain[0]) + varicurve::OutputGainOf(file.model.outputGain[1]);
  for (const varicurve::FilterRecord& r : file.model.records)
    sum += varicurve::FreqOf(r.freq) + varicurve::BandwidthOf(r.bandwidth) + varicurve::GainOf(r.gain);
  (void)sum;
  varicurve::EncodeProgramFile(file.model, file.comment, file.kind);
  return 0;
}
