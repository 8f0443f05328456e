/*
 * Turns the levels of one input channel into the points a graph draws. Binding picks the input and
 * sizes the arrays, the axis then comes from the band table or the input's bins, and each frame is
 * copied or banded, shifted by the offset and weighted. A live trace goes on to update the
 * peak-hold trace linked to it. kNoData marks a point without a value, which the offset and power
 * steps skip.
 */
#include "ka_trace.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "band_table.h"
#include "engine_log.h"
#include "kainput.h"
#include "safe_log.h"

CKaTrace::CKaTrace(CTraceHost* host) : m_host(host) { KA_LOG(kLogTrace, "CKaTrace::constructor \n"); }

CKaTrace::~CKaTrace() { KA_LOG(kLogTrace, "CKaTrace::destructor \n"); }

// Clearing input is enough to make NewData return at once; the axis pointer stays as it was.
void CKaTrace::Unbind() {
  input = nullptr;
  flags = 0;
}

int CKaTrace::NewInput(int16_t newType, int index, int32_t newChannel, uint8_t newFlags) {
  KA_LOG(kLogTrace, "CKaTrace::NewInput num=%d channel=%d\n", index, newChannel);
  // Swapping with an empty temporary returns the memory, which clear() would not, so the old
  // arrays are gone before new ones are requested.
  std::vector<double>().swap(y);
  std::vector<double>().swap(y2);
  std::vector<uint32_t>().swap(times);
  type = newType;
  channel = newChannel;
  switch (type) {
    case kTypeLive:
    case kTypePeakHold:
    case kTypeLiveTimeWindowed: input = m_host->LiveInput(); break;
    case kTypeReference: input = m_host->ReferenceInput(index); break;
    default:
      Unbind();
      numPoints = 0;
      return 0;
  }
  flags |= newFlags;
  NewOctave();
  // At least kMaxBands entries, even for a small or absent input, so a later switch to a table of
  // up to that many bands needs no reallocation.
  const size_t size = std::max<size_t>(input ? input->GetNumBins() : 0, kMaxBands);
  try {
    y.assign(size, kNoData);
    y2.assign(size, kNoData);
    // Only peak hold gets times; ResetAverage and UpdatePeakHold take an empty times as the sign
    // that a trace holds no peaks.
    if (type == kTypePeakHold) times.assign(size, 0);
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "CKaTrace::NewInput, insufficient memory for Y arrays \n");
    m_host->ShowMessage("Insufficient Memory");
    std::vector<double>().swap(y);
    std::vector<double>().swap(y2);
    std::vector<uint32_t>().swap(times);
    Unbind();
    return -1;
  }
  ResetAverage();
  if (type == kTypeReference && input && input->active && input->IsValid()) NewData(0);
  return 0;
}

// x points into the band table or the input's own array rather than at a copy, so this must run
// again after either is replaced or reallocated.
void CKaTrace::NewOctave() {
  band = m_host->CurrentBandTable();
  if (band) {
    x = band->centre;
    numPoints = band->count;
  } else if (input) {
    x = input->GetX();
    numPoints = input->GetNumBins();
  } else {
    x = nullptr;
    numPoints = 0;
  }
  KA_LOG(kLogTrace, "CKaTrace::NewOctave lpOctave=%lx level=%d\n", (unsigned long)(uintptr_t)band,
         band ? int(band->fraction) : -1);
}

void CKaTrace::ResetAverage() {
  if (times.empty()) return;
  std::fill(y.begin(), y.end(), kNoData);
  std::fill(times.begin(), times.end(), 0u);
}

void CKaTrace::BandLevels(const double* levels, double* out) {
  const int n = input->GetNumBins();
  const double binWidth = (input->GetSampleRate() / 2.0) / n;
  weights.Fit(*band, n, binWidth);
  // Only the bins some band can reach are turned into power; a bin without
  // data adds nothing to its bands. Bins in a row at the same level (the
  // floor of a silent input, most often) are converted once.
  power.resize(static_cast<size_t>(std::max(n, 0)));
  // The starting pair already agrees, so a first bin without data gets power 0 with no conversion.
  double lastLevel = kNoData, lastPower = 0.0;
  for (int k = weights.Lowest(); k < weights.Highest(); ++k) {
    if (levels[k] != lastLevel) {
      lastLevel = levels[k];
      lastPower = lastLevel == kNoData ? 0.0 : std::pow(10.0, lastLevel / 10.0);
    }
    power[k] = lastPower;
  }
  const double* w = weights.Weights();
  for (int i = 0; i < band->count; ++i) {
    const BandWeights::Band& b = weights.Bands()[static_cast<size_t>(i)];
    const double* wk = w + b.at;
    double sum = 0.0;
    for (int k = b.first; k < b.end; ++k, ++wk)
      if (power[k] != 0.0) sum += power[k] * *wk;
    out[i] = sum == 0.0 ? kNoData : 10.0 * safeLog10(sum);
  }
}

// A peak-hold trace is turned away because UpdatePeakHold writes its values from the live trace.
void CKaTrace::NewData(int second) {
  if (type == kTypePeakHold || !input || y.empty()) return;
  const int n = std::min<int>(input->GetNumBins(), int(y.size()));
  double* dst = second ? y2.data() : y.data();
  const double* src = nullptr;
  if (type == kTypeLiveTimeWindowed && input->GetMagnitudeTW(channel))
    src = input->GetMagnitudeTW(channel);
  else
    src = input->GetMagnitude(channel, 1, second ? 1 : 0);
  if (!src || n <= 0) return;
  if (band)
    BandLevels(src, dst);
  else
    std::copy(src, src + n, dst);
  if (offset != 0.0f)
    for (int i = 0; i < numPoints; ++i)
      if (dst[i] != kNoData) dst[i] += offset;
  if (!m_host->IsTimedSpectrumLogActive() && x) {
    if (type == kTypeReference) {
      if (const CTraceWeighting* w = m_host->ReferenceWeighting(input)) w->Apply(x, dst, numPoints, 0);
    } else if (const CTraceWeighting* w = m_host->LiveWeighting()) {
      w->Apply(x, dst, numPoints, m_host->IsTransferMode() && m_host->IsFlipped() ? 1 : 0);
    }
  }
  // Peak hold and the comparator read y, so a y2 pass ends here.
  if (second) return;
  m_host->SetDisabledBars(0);
  if (type == kTypeLive) UpdatePeakHold();
  ComparePower();
}

void CKaTrace::UpdatePeakHold() {
  CKaTrace* peak = peakHold;
  if (!peak || peak->y.empty() || peak->times.empty()) return;
  const AnalysisSettings& s = m_host->Settings();
  const uint32_t now = m_host->TickCount();
  // Seconds to milliseconds: a setting of 3 holds for 3000.
  const uint32_t hold = uint32_t(channel == 0 ? s.peakDuration0 : s.peakDuration1) * 1000u;
  const bool infinite = channel == 0 ? s.infinitePeak0 : s.infinitePeak1;
  const int n = std::min<int>(numPoints, int(std::min(peak->y.size(), peak->times.size())));
  for (int i = 0; i < n; ++i) {
    const double v = y[i];
    const bool valid = v != kNoData;
    double& held = peak->y[i];
    // An expired peak takes the present value even if that is lower or kNoData. The unsigned
    // difference survives a wrap of the tick counter: 5 minus 4294967290 is 11.
    const bool take = (!infinite && now - peak->times[i] > hold) || (infinite && valid && held == kNoData) ||
                      (valid && v > held);
    if (take) {
      held = v;
      peak->times[i] = now;
    }
  }
}

void CKaTrace::ComparePower() {
  const int* a = m_host->PowerGroupA();
  const int* b = m_host->PowerGroupB();
  if (!a || !b) return;
  double sumA = 0.0, sumB = 0.0;
  const int n = std::min<int>(numPoints, kMaxBands);
  for (int i = 0; i < n; ++i) {
    if (y[i] == kNoData) continue;
    const double p = std::pow(10.0, y[i] / 10.0);
    if (a[i]) sumA += p;
    if (b[i]) sumB += p;
  }
  // The floor keeps the division finite: two empty groups give 1, and 60 dB against 50 dB gives
  // 10.
  ratio = float(std::max(sumA, 1e-10) / std::max(sumB, 1e-10));
}

int CKaTrace::GetPlotType(int graphKind) {
  const AnalysisSettings& s = m_host->Settings();
  // These cases override the bar setting. Otherwise octaveBarType 3 gives 11 for graph kinds 8 and
  // 9, and 8 for other kinds.
  if (m_host->IsTransferMode() || !band || s.ncMode) return 3;
  const bool wide = graphKind == 8 || graphKind == 9;
  switch (s.octaveBarType) {
    case 3: return wide ? 11 : 8;
    case 4: return 3;
    default: return wide ? 10 : 6;
  }
}
