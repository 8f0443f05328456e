// Replies of the DFR11EQ: taken apart, then their data bytes through every
// conversion the plug-in reads a filter, edge, output or limiter with.
#include <dfr_coefficients.h>
#include <dfr_model.h>
#include <dfr_wire.h>

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const dfr::Reply reply = dfr::ParseReply(data, size);
  if (reply.kind == dfr::Reply::kVersion) (void)dfr::FormatVersion(reply.data);
  if (reply.kind != dfr::Reply::kData) return 0;
  const uint8_t* d = reply.data.data();
  const double a = dfr::GetFixed24(d), b = dfr::GetFixed24(d + 3), gain = dfr::GainFromByte(d[6]);
  const dfr::CFilterSection sections[] = {
      dfr::FromBellCoefficients(a, b, gain),       dfr::FromLowEdgeCoefficient(b, gain),
      dfr::FromHighEdgeCoefficient(b, gain),       dfr::FromLowShelfStage(a, b, gain),
      dfr::FromHighShelfStage(a, b, gain)};
  for (const dfr::CFilterSection& s : sections) {
    if (!std::isfinite(dfr::SaneFrequency(s.frequency)) || !std::isfinite(s.bandwidth)) std::abort();
  }
  (void)dfr::OutputGainFromCoefficient(b);
  (void)dfr::ThresholdFromCoefficient(a);
  (void)dfr::TimeFromUnit(dfr::GetUnsigned24(d));
  (void)dfr::HandleOfCode(reply.parameter, (d[6] & 1) != 0);
  return 0;
}
