#include <algorithm>
#include <cmath>

#include "engine_log.h"
#include "kainput.h"
#include "safe_log.h"

// Coherence of numerator X and denominator Y from the histories of the raw
// channel spectra, averaged over time like the transfer function.
void CKaInput::ComputeCoherence() {
  KA_LOG(kLogTrace, "ComputeCoherence\n");
  const uint32_t now = m_host->TickCount();
  const AnalysisSettings& s = m_host->Settings();
  const int x = mode == kModeTransferInverted ? 1 : 0, y = 1 - x;
  const AverageState& xr = avg[x];
  const AverageState& xi = avg[2 + x];
  const AverageState& yr = avg[y];
  const AverageState& yi = avg[2 + y];
  const AverageState& ref = avg[0];
  const int depth = ref.depth;
  const int n = std::min<int>(numBins, ref.NumBins());
  if (depth < 1 || xr.NumBins() < n || xi.NumBins() < n || yr.NumBins() < n || yi.NumBins() < n) return;
  const int code = s.averageT;
  const double w = std::exp(-double(uint32_t(now - cohTime)) / (1000.0 * s.expFactorT));

  for (int i = 0; i < n; ++i) {
    int k = ref.counts[i];
    if (k < depth) {
      if (k == 0) {
        lpCoherence[i] = kNoData;
        continue;
      }
      if (k == 1) {
        lpCoherence[i] = 1.0;
        continue;
      }
    } else {
      k = depth;
    }
    const size_t base = size_t(i) * depth;
    double re = 0.0, im = 0.0, px = 0.0, py = 0.0;
    for (int j = 0; j < k; ++j) {
      const double a = xr.hist[base + j], b = xi.hist[base + j];
      const double c = yr.hist[base + j], d = yi.hist[base + j];
      re += a * c + b * d;
      im += b * c - a * d;
      px += a * a + b * b;
      py += c * c + d * d;
    }
    const uint32_t count = lpCohCount[i];
    if (code > 128) {
      double keep, take;
      if (code == 256 && count > 0) {
        keep = double(count - 1) / count, take = 1.0 / count;
      } else {
        keep = w, take = 1.0 - w;
      }
      re = keep * lpCohAvgA2[i] + take * re;
      im = keep * lpCohAvgB2[i] + take * im;
      px = keep * lpCohAvgD0[i] + take * px;
      py = keep * lpCohAvgD1[i] + take * py;
    }
    lpCohAvgA2[i] = re;
    lpCohAvgB2[i] = im;
    lpCohAvgD0[i] = px;
    lpCohAvgD1[i] = py;
    lpCohCount[i] = count + 1;
    const double denom = px * py;
    lpCoherence[i] = denom != 0.0 ? (re * re + im * im) / denom : 0.0;
    if (s.instantaneousT) lpCoherence[i] = 1.0;
  }
  cohTime = now;
}
