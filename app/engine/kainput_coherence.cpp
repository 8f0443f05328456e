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

  // Bins are taken a block at a time; within a block the ring is summed slot
  // by slot, which reads each slot's values of the block's bins in order (the
  // histories keep a slot of all bins side by side). Each bin's sums still add
  // its slots in ring order.
  constexpr int kBlock = 256;
  double sumRe[kBlock], sumIm[kBlock], sumX[kBlock], sumY[kBlock];
  int slots[kBlock];
  for (int first = 0; first < n; first += kBlock) {
    const int last = std::min(n, first + kBlock);
    int most = 0;
    for (int i = first; i < last; ++i) {
      const int k = std::min<int>(ref.counts[i], depth);
      // Bins with fewer than two frames get a fixed coherence below.
      slots[i - first] = (k < depth && k <= 1) ? 0 : k;
      most = std::max(most, slots[i - first]);
      sumRe[i - first] = sumIm[i - first] = sumX[i - first] = sumY[i - first] = 0.0;
    }
    for (int j = 0; j < most; ++j) {
      const double* a = &xr.hist[xr.At(first, j)];
      const double* b = &xi.hist[xi.At(first, j)];
      const double* c = &yr.hist[yr.At(first, j)];
      const double* d = &yi.hist[yi.At(first, j)];
      for (int i = 0; i < last - first; ++i) {
        if (j >= slots[i]) continue;
        sumRe[i] += a[i] * c[i] + b[i] * d[i];
        sumIm[i] += b[i] * c[i] - a[i] * d[i];
        sumX[i] += a[i] * a[i] + b[i] * b[i];
        sumY[i] += c[i] * c[i] + d[i] * d[i];
      }
    }
    for (int i = first; i < last; ++i) {
      const int k = ref.counts[i];
      if (k < depth && k <= 1) {
        lpCoherence[i] = k == 0 ? kNoData : 1.0;
        continue;
      }
      double re = sumRe[i - first], im = sumIm[i - first], px = sumX[i - first], py = sumY[i - first];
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
  }
  cohTime = now;
}
