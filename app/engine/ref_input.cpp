/*
 * Holds one stored trace in the arrays of an analysis input. LoadTrace and AverageTraces both copy
 * a header, size the arrays through setFFT, fill lpMagAvg[0], smooth transfer traces and only then
 * set the state to holding a trace. When sizing fails they go through Clear, so the state tells
 * whether the arrays may be read. Resmooth and Flip later rebuild smoothed arrays from the
 * unsmoothed ones kept beside them.
 */
#include "ref_input.h"

#include "engine_log.h"
#include "octave_tables.h"
#include "safe_log.h"
#include "transfer_math.h"
#include "weighting_curve.h"

#include <win32/window_text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

CRefInput::CRefInput(CAnalysisHost* host, const COctaveTables* octaves) : CKaInput(host), m_octaves(octaves) {
  SetType(kTypeReference);
  header.comment[0] = '\0';
}

CRefInput::~CRefInput() { Clear(); }

int CRefInput::NewData() {
  // A reference has data only in the mode it was captured in (the input's mode
  // is that of its bank: spectrum for A to E of spectrum mode, else transfer).
  if (!IsValid()) return 0;
  const bool transfer = GetMode() != kModeSpectrum;
  return transfer ? header.channelMode != 1 : header.channelMode == 1;
}

int CRefInput::setFFT(uint32_t rate, int32_t size, uint16_t b) {
  KA_LOG(kLogTrace, "CRefInput::setFFT entry r=%ld f=%d\n", static_cast<long>(rate), size);
  const bool banded = size == 0xFFFF;
  // LoadTrace and AverageTraces pass half the FFT size, so 1024 gives b = 512 and 513 bins, both
  // ends included.
  int count = b + 1;
  if (banded) {
    // For a banded trace b only picks the layout: 161 keeps the older one, while any other value,
    // such as the 0 from AverageTraces, gives 241 points and is noted in the header. The header
    // must therefore be copied in before this call, not after it.
    count = b == 161 ? 161 : 241;
    if (b != 161) {
      header.bandFftSize = 0x8000;
      header.bandBins = 241;
    }
  }
  // 0xFFFF is a marker and not a length, so the base class and the calibration count work with
  // 32768 instead, which makes calibSamples 393216.
  const int32_t stored = banded ? 0x8000 : size;
  if (CKaInput::setFFT(rate, stored, static_cast<uint16_t>(count)) != 0) return -1;
  fppo = banded ? 1 : 0;
  if (banded) {
    const double* axis = nullptr;
    if (m_octaves) axis = count == 161 ? m_octaves->axis16 : m_octaves->FreqsFor(rate);
    for (int i = 0; i < count; ++i) lpX[i] = axis ? axis[i] : 0.0;
  } else {
    // Bins run evenly from 0 to half the rate: at 48000 with 513 bins they lie 46.875 apart and
    // the last is 24000. The first is then raised to 0.001, which keeps it usable on a logarithmic
    // axis.
    for (int i = 0; i < count; ++i) lpX[i] = count > 1 ? i * (rate / 2.0) / (count - 1) : 0.0;
    lpX[0] = 0.001;
  }
  calibSamples = calibTotal = 12 * stored;
  return 0;
}

void CRefInput::SmoothTransfer() {
  Smooth(lpMagAvg[0].data(), lpMagAvg[1].data(), numBins, m_host->Settings().smoothingType);
}

void CRefInput::Resmooth() {
  if (IsValid() && header.channelMode != 1) SmoothAll();
}

// Each step reads what the one before it wrote: raw phase is smoothed, the smoothed phase
// unwrapped, and the group delay taken from the unwrapped phase. Traces older than version 0x300
// skip the unwrapping and use the smoothed phase as it is.
void CRefInput::SmoothAll() {
  const int n = numBins;
  SmoothTransfer();
  SmoothPhase(lpPhaseRawAvg.data(), lpPhaseWAvg.data(), n, m_host->Settings().smoothingType);
  if (header.version >= 0x300) UnwrapPhase(lpPhaseWAvg.data(), lpPhaseUAvg.data(), n);
  else lpPhaseUAvg = lpPhaseWAvg;
  ComputeGroupDelay(lpX.data(), lpPhaseUAvg.data(), lpPhaseGDAvg.data(), n);
}

int CRefInput::LoadTrace(const RefHeader& source, const char* weightingText, WeightingCurve* curve,
                         int subtractCurve, const double* magnitude, const double* rawPhase,
                         const double* coherence) {
  header = source;
  header.comment[sizeof header.comment - 1] = '\0';
  const uint16_t b = header.fftSize == 0xFFFF ? header.bandBins : static_cast<uint16_t>(header.fftSize / 2);
  if (!magnitude || setFFT(header.sampleRate, header.fftSize, b) != 0) {
    Clear();
    return 0;
  }
  const int n = numBins;
  std::snprintf(weightingName, sizeof weightingName, "%.79s", weightingText ? weightingText : "None");
  weighting = curve;
  std::copy(magnitude, magnitude + n, lpMagAvg[0].begin());
  // The curve has to come out before SmoothAll, since the smoothed magnitude is computed from this
  // array.
  if (curve && subtractCurve) curve->Apply(lpX.data(), lpMagAvg[0].data(), n, 1);
  if (header.channelMode != 1) {
    if (rawPhase) std::copy(rawPhase, rawPhase + n, lpPhaseRawAvg.begin());
    SmoothAll();
    if (coherence) std::copy(coherence, coherence + n, lpCoherence.begin());
    else std::fill(lpCoherence.begin(), lpCoherence.end(), 1.0);
    for (auto* sum : {&lpCohAvgA2, &lpCohAvgB2, &lpCohAvgD0, &lpCohAvgD1}) std::fill(sum->begin(), sum->end(), 0.0);
    std::fill(lpCohCount.begin(), lpCohCount.end(), 0u);
    cohTime = 0;
  }
  state = kStateHoldsTrace;
  return 1;
}

int CRefInput::AverageTraces(const RefHeader& source, CRefInput* const* inputs, int count) {
  header = source;
  header.comment[sizeof header.comment - 1] = '\0';
  const uint16_t b = header.fftSize == 0xFFFF ? 0 : static_cast<uint16_t>(header.fftSize / 2);
  if (count < 1 || setFFT(header.sampleRate, header.fftSize, b) != 0) {
    Clear();
    return 0;
  }
  const int n = numBins;
  const bool transfer = header.channelMode != 1;
  for (int k = 0; k < n; ++k) {
    double magSum = 0.0, cohSum = 0.0;
    int magCount = 0, cohCount = 0;
    for (int i = 0; i < count; ++i) {
      CRefInput* in = inputs[i];
      // Only traces of this geometry have a value at bin k.
      if (!in || !in->IsValid() || in->numBins != n) continue;
      const double m = in->lpMagAvg[0][k];
      if (m != kNoData) {
        // Offsets are added before averaging, and the mean is one of dB values, not of powers: -20
        // with an offset of 3 and -10 with none give -13.5.
        magSum += in->GetOffset() + m;
        ++magCount;
      }
      if (transfer && in->header.channelMode != 1 && !in->lpCoherence.empty() && in->lpCoherence[k] != kNoData) {
        cohSum += in->lpCoherence[k];
        ++cohCount;
      }
    }
    // Each bin has its own divisor, so an input without a value there does not pull the mean down.
    // A bin that no input fills gets the marker instead of a division by zero.
    lpMagAvg[0][k] = magCount ? magSum / magCount : kNoData;
    if (transfer) lpCoherence[k] = cohCount ? cohSum / cohCount : kNoData;
  }
  std::fill(lpCohCount.begin(), lpCohCount.end(), 0u);
  // The weighting of the average: one name and curve only when they agree.
  CRefInput* first = inputs[0];
  const char* name = first ? first->weightingName : "None";
  WeightingCurve* curve = first ? first->weighting : nullptr;
  if (count > 1) {
    bool namedWithoutCurve = false, sameNames = true, sameCurves = true;
    for (int i = 1; i < count; ++i) {
      if (!inputs[i] || !first) continue;
      if (std::strcmp(inputs[i]->weightingName, "None") != 0 && !inputs[i]->weighting) namedWithoutCurve = true;
      if (std::strcmp(inputs[i]->weightingName, first->weightingName) != 0) sameNames = false;
      if (inputs[i]->weighting != first->weighting) sameCurves = false;
    }
    // A later input that names a weighting but has no curve pointer drops the curve for the whole
    // average; the name survives if all agree and becomes "Mixed" otherwise. Failing that,
    // differing curves reset both name and curve.
    if (namedWithoutCurve) {
      if (!sameNames) name = "Mixed";
      curve = nullptr;
    } else if (!sameCurves) {
      name = "None";
      curve = nullptr;
    }
  }
  std::snprintf(weightingName, sizeof weightingName, "%s", name);
  weighting = curve;
  if (transfer) SmoothTransfer();
  state = kStateHoldsTrace;
  return 1;
}

// The header, weighting name and curve pointer keep their old values, so callers must ask IsValid
// before trusting them.
void CRefInput::Clear() {
  freeArrays();
  state = kStateEmpty;
}

void CRefInput::Flip() {
  header.flags ^= kRefFlagFlipped;
  // A negated marker would be -100000 and pass for a real level, so bins without data are left
  // alone.
  for (double& value : lpMagAvg[0])
    if (value != kNoData) value = -value;
  if (header.channelMode != 1 && !lpMagAvg[1].empty()) SmoothTransfer();
}

void CRefInput::SetComment(const char* text) {
  W32CopyText(header.comment, sizeof header.comment, text);
}
