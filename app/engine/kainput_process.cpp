/*
 * Analyses one frame at a time. Process fetches the newest channel spectra through NewData and
 * sends them down one of two paths: the spectrum path makes averaged levels per channel, while the
 * transfer path divides one channel by the other and derives magnitude, phase, group delay and
 * coherence. Slots 0 and 1 of lpR and lpI hold the channels, slot 2 their quotient H and slot 3
 * its time-windowed form. Bins without data are masked out of the averages, and setFFT must have
 * succeeded or nothing is analysed.
 */
#include <algorithm>
#include <cmath>

#include "cfft.h"
#include "engine_log.h"
#include "kainput.h"
#include "safe_log.h"
#include "spl_meter.h"
#include "transfer_math.h"

namespace {

// One scan per frame lets the callers skip their per-bin marking passes when every bin has data.
bool anyNoData(const std::vector<double>& v, int n) {
  for (int i = 0; i < n; ++i)
    if (v[i] == kNoData) return true;
  return false;
}

// The magnitude of H per bin: 10·log10(|H|²) or, in linear mode, |H|.
void transferMagnitude(const double* re, const double* im, double* out, int n, bool linear) {
  for (int i = 0; i < n; ++i) {
    if (re[i] == kNoData || im[i] == kNoData) {
      out[i] = kNoData;
      continue;
    }
    // For re 3 and im 4, p is 25, which gives 5 in linear mode and 13.98 dB otherwise.
    const double p = re[i] * re[i] + im[i] * im[i];
    out[i] = linear ? std::sqrt(p) : 10.0 * safeLog10(p);
  }
}

// Averaging type of the linear transfer averages for an averaging code.
int linearTypeOf(int code) { return code <= 128 ? kAvgMovingLinear : code == 256 ? kAvgInfLinear : kAvgExpLinear; }

}  // namespace

// Callers take the clock once and pass it to each averageBins call, so all averages of a frame see
// the same time.
AverageClock CKaInput::ClockNow() {
  const AnalysisSettings& s = m_host->Settings();
  AverageClock clock;
  clock.now = m_host->TickCount();
  // Impulse mode overrides the instantaneous setting of both analysis modes.
  clock.instantaneous = !m_host->IsImpulseMode() &&
                        (mode == kModeSpectrum ? s.instantaneous : s.instantaneousT);
  return clock;
}

void CKaInput::UpdateSpl(const double* power, int n) {
  CSplMeter* meter = m_host->SplMeter();
  if (!meter) return;
  const int sel = m_host->SelectedChannel() & 1;
  // Works on a copy because power is the caller's own array, where the kNoData marks must survive.
  std::vector<double> clean(power, power + n);
  for (double& p : clean)
    if (p == kNoData) p = 0.0;  // a bin without data adds no energy
  meter->UpdateSpl(clean.data(), n, sampleRate, clip[sel] != 0, ClockNow().instantaneous);
}

void CKaInput::SplWithoutCalibration() {
  if (CSplMeter* meter = m_host->SplMeter()) meter->NoCalibration();
}

int CKaInput::Process() {
  if (m_analysing) return 0;
  // Clears the flag on every way out, including the early returns and an exception; a flag left
  // set would stop all later analysis.
  struct Analysing {
    bool& flag;
    explicit Analysing(bool& f) : flag(f) { flag = true; }
    ~Analysing() { flag = false; }
  } analysing(m_analysing);
  if (!NewData()) return 0;
  if (numBins == 0) return 0;
  if (mode == kModeSpectrum)
    ProcessSpectrum();
  else
    ProcessTransfer();
  // Set only once the result arrays are complete. A frame that was not delivered leaves the flag
  // as it was.
  newData = 1;
  return 1;
}

void CKaInput::ProcessSpectrum() {
  const AnalysisSettings& s = m_host->Settings();
  CFft& fft = m_host->Fft();
  const int n = numBins;
  const int sel = m_host->SelectedChannel() & 1;
  const AverageClock clock = ClockNow();
  for (int c : {sel, 1 - sel}) {
    const int code = c == 0 ? s.average0 : s.average1;
    const float tc = c == 0 ? s.expFactor0 : s.expFactor1;
    int avgType = 0;
    // Codes above 256 average exponentially and 256 averages without limit. Lower codes need a
    // moving average only when more than one frame is kept, so a depth of 1 leaves avgType at 0
    // and skips averaging.
    if (code > 256)
      avgType = kAvgExpDb;
    else if (code == 256)
      avgType = kAvgInfDb;
    else if (avg[4 + c].depth > 1)
      avgType = kAvgMovingDb;
    std::vector<double>& out = lpMagAvg[c];
    const bool noData = anyNoData(lpR[c], n);
    // At this point out holds power, not dB. The meter and the timed reference read it in that
    // form, and so does averageBins below; without averaging, the second conversion overwrites it
    // with levels.
    if (c == sel || avgType) {
      fft.fftToMagnitudeDBAndPower(lpR[c].data(), lpI[c].data(), nullptr, nullptr, out.data(), n, 1,
                                   c == sel && (tqlogMask() & kLogTrace) != 0);
      for (int i = 0; noData && i < n; ++i)
        if (lpR[c][i] == kNoData) out[i] = kNoData;
      if (c == sel) {
        if (m_host->IsEngCalibrated())
          UpdateSpl(out.data(), n);
        else
          SplWithoutCalibration();
        m_host->AccumulateTimedRefAverage(out.data(), n);
      }
    }
    if (avgType) {
      // Bins without data are kept out of the average and keep no data until fed.
      std::vector<double> mask;
      if (noData) {
        mask.assign(size_t(n), 0.0);
        for (int i = 0; i < n; ++i)
          if (lpR[c][i] == kNoData) mask[i] = kNoData;
      }
      // The mask is separate from out because the marks in lpR have to reach the average even
      // though out is both its input and its result.
      averageBins(out.data(), lpMagInstSpectro[c].data(), noData ? mask.data() : nullptr, &avg[4 + c], n,
                  avgType, tc, clock);
      // A count of 0 means the bin has never been fed. A bin that was fed earlier and merely lacks
      // data now keeps its average.
      for (int i = 0; noData && i < n; ++i)
        if (avg[4 + c].counts[i] == 0) out[i] = lpMagInstSpectro[c][i] = kNoData;
    } else {
      fft.fftToMagnitudeDBAndPower(lpR[c].data(), lpI[c].data(), nullptr, out.data(), nullptr, n, 1, 0);
      for (int i = 0; noData && i < n; ++i)
        if (lpR[c][i] == kNoData) out[i] = kNoData;
      // Without averaging, the instantaneous level and the displayed level are the same.
      std::copy(out.begin(), out.begin() + n, lpMagInstSpectro[c].begin());
    }
  }
}

// Takes H to the time domain, multiplies it by the time window and transforms it back, all within
// slot 3, so slot 2 keeps the unwindowed H.
void CKaInput::TimeWindowTransfer() {
  const int n = numBins;
  double* re = lpR[3].data();
  double* im = lpI[3].data();
  std::vector<char> missing(size_t(n), 0);
  for (int i = 0; i < n; ++i) {
    // Missing bins enter as 0, since a marker value would spread over every time sample. They are
    // remembered here because the transforms overwrite the slot, and are marked again at the end.
    missing[i] = lpR[2][i] == kNoData;
    re[i] = missing[i] ? 0.0 : lpR[2][i];
    im[i] = missing[i] ? 0.0 : lpI[2][i];
  }
  CFft& fft = m_host->Fft();
  fft.Inverse(re, im, fftSize);
  for (int i = 0; i < fftSize; ++i) re[i] *= lpTimeWindow[i];
  fft.Forward(re, im, fftSize);
  for (int i = 0; i < n; ++i)
    if (missing[i]) re[i] = im[i] = kNoData;
}

void CKaInput::ProcessTransfer() {
  AnalysisSettings& s = m_host->Settings();
  CFft& fft = m_host->Fft();
  const int n = numBins;
  // Normal mode divides channel 0 by channel 1; inverted mode swaps the two.
  const int num = mode == kModeTransferInverted ? 1 : 0, den = 1 - num;
  const AverageClock clock = ClockNow();

  // 1. H = N / D.
  ComputeTransfer(lpR[num].data(), lpI[num].data(), lpR[den].data(), lpI[den].data(), lpR[2].data(),
                  lpI[2].data(), n);

  // 2. Level of the selected channel for the sound-level meter.
  if (m_host->IsEngCalibrated() && !fppo) {
    const int sel = m_host->SelectedChannel() & 1;
    // lpMagAvg[0] serves as scratch for the power here; step 6 overwrites it with the magnitude.
    fft.fftToMagnitudeDBAndPower(lpR[sel].data(), lpI[sel].data(), nullptr, nullptr, lpMagAvg[0].data(), n,
                                 1, 0);
    UpdateSpl(lpMagAvg[0].data(), n);
  } else if (!m_host->IsEngCalibrated()) {
    SplWithoutCalibration();
  }

  // 3. Time windowing of this frame's H.
  const bool tw = m_host->IsTimeWindowing() && !fppo && HasTimeWindowArrays() &&
                  avgTW[0].HasArrays() && avgTW[2].HasArrays() && avgTW[3].HasArrays();
  // Needs both the arrays from setFFT and the records from NewAverage, as time windowing may have
  // been switched on after either ran.
  if (tw) TimeWindowTransfer();

  // 4. Input-threshold mask from the level of the reference channel D; bins
  // without data in H are kept out of this frame's averages as well.
  const bool threshold = s.atPercent >= 1 && lpThresh.size() >= size_t(n);
  const bool hNoData = anyNoData(lpR[2], n);
  double* mask = nullptr;
  if (threshold || hNoData) {
    // Borrows lpMagAvg[1], which is free until step 8 writes the smoothed magnitude there. In the
    // mask, 0.0 lets a bin into the averages and kNoData keeps it out.
    mask = lpMagAvg[1].data();
    if (threshold && fppo) {
      // The banded analysis built the mask from the reference channel's bins
      // while it averaged them into points.
    } else if (threshold) {
      fft.fftToMagnitudeDBAndPower(lpR[den].data(), lpI[den].data(), nullptr, mask, nullptr, n, 1, 0);
      // With a threshold of -60, a bin at -50 gets 0.0 and one at -70 gets kNoData.
      for (int i = 0; i < n; ++i) mask[i] = mask[i] >= lpThresh[i] ? 0.0 : kNoData;
    } else {
      std::fill(mask, mask + n, 0.0);
    }
    for (int i = 0; hNoData && i < n; ++i)
      if (lpR[2][i] == kNoData) mask[i] = kNoData;
  }

  // 5. Histories of the raw channel spectra for the coherence.
  averageBins(lpR[0].data(), nullptr, mask, &avg[0], n, kAvgHistoryOnly, 0.0f, clock);
  // Real parts go to records 0 and 1, imaginary parts to 2 and 3, the layout ComputeCoherence
  // expects. All four share one mask, because it uses the counts of record 0 for every one of
  // them.
  averageBins(lpR[1].data(), nullptr, mask, &avg[1], n, kAvgHistoryOnly, 0.0f, clock);
  averageBins(lpI[0].data(), nullptr, mask, &avg[2], n, kAvgHistoryOnly, 0.0f, clock);
  averageBins(lpI[1].data(), nullptr, mask, &avg[3], n, kAvgHistoryOnly, 0.0f, clock);

  // 6. Averaging and magnitude.
  const int linType = linearTypeOf(s.averageT);
  const float tc = s.expFactorT;
  const bool complexAveraging = s.averageTypeT == 3;
  const bool linear = s.linearTransfer;
  // Averaging magnitudes ignores phase: equal frames with H of 1 and -1 stay at 0 dB, whereas
  // their complex average cancels to 0. The magnitude has to be taken before slot 2 is averaged in
  // place below.
  if (!complexAveraging) {
    transferMagnitude(lpR[2].data(), lpI[2].data(), lpMagAvg[0].data(), n, linear);
    averageBins(lpMagAvg[0].data(), nullptr, mask, &avg[4], n, linType, tc, clock);
    if (tw) {
      transferMagnitude(lpR[3].data(), lpI[3].data(), lpMagTW[0].data(), n, linear);
      averageBins(lpMagTW[0].data(), nullptr, mask, &avgTW[0], n, linType, tc, clock);
    }
  }
  // Done for both averaging types, because step 7 derives the phase from the averaged real and
  // imaginary parts.
  averageBins(lpR[2].data(), nullptr, mask, &avg[6], n, linType, tc, clock);
  averageBins(lpI[2].data(), nullptr, mask, &avg[7], n, linType, tc, clock);
  if (tw) {
    averageBins(lpR[3].data(), nullptr, mask, &avgTW[2], n, linType, tc, clock);
    averageBins(lpI[3].data(), nullptr, mask, &avgTW[3], n, linType, tc, clock);
  }
  // Here the magnitude comes from the averaged H, so it must follow the four calls above.
  if (complexAveraging) {
    transferMagnitude(lpR[2].data(), lpI[2].data(), lpMagAvg[0].data(), n, linear);
    if (tw) transferMagnitude(lpR[3].data(), lpI[3].data(), lpMagTW[0].data(), n, linear);
  }
  if (linear) {
    // For 513 narrow-band bins this picks bin 22, and for 30 banded points it picks 15. The limit
    // of n - 1 matters for a single bin, where the square root would give 1.
    const int bin = fppo ? n / 2 : std::min(int(std::sqrt(double(n))), n - 1);
    const std::vector<double>& src = (tw && m_host->IsTimeWindowTrace()) ? lpMagTW[0] : lpMagAvg[0];
    // Stored before the conversion, which replaces the ratio with an impedance in the same array.
    m_host->StoreImpedanceRatio(src[bin]);
    ConvertToImpedance(lpMagAvg[0].data(), n, s.zShunt, s.zTopoDiff);
    if (tw) ConvertToImpedance(lpMagTW[0].data(), n, s.zShunt, s.zTopoDiff);
  }
  if (m_host->IsRunning() && m_host->ShowsMagnitude()) ComputeCoherence();
  if (threshold) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      // A bin that has passed the threshold since the last reset keeps its average, even if it is
      // below it now.
      if (avg[0].NumBins() > i && avg[0].counts[i] != 0) {
        any = true;
        continue;
      }
      // H is marked along with the magnitude, so that step 7 starts from the same missing bins.
      lpMagAvg[0][i] = lpR[2][i] = lpI[2][i] = kNoData;
      if (tw) lpMagTW[0][i] = lpR[3][i] = lpI[3][i] = kNoData;
    }
    // Reported in both directions, so the condition clears as soon as one bin has passed.
    m_host->SetNoDataAboveThreshold(!any);
  }

  // 7. Phase, unwrapped phase and group delay.
  const int smoothing = s.smoothingType;
  ComputePhase(lpR[2].data(), lpI[2].data(), lpPhaseRawAvg.data(), n);
  SmoothPhase(lpPhaseRawAvg.data(), lpPhaseWAvg.data(), n, smoothing);
  // Group delay is computed from the unwrapped phase, so it forces unwrapping even when that is
  // not selected for display.
  if (s.unwrap || s.groupDelay) UnwrapPhase(lpPhaseWAvg.data(), lpPhaseUAvg.data(), n);
  if (s.groupDelay) ComputeGroupDelay(lpX.data(), lpPhaseUAvg.data(), lpPhaseGDAvg.data(), n);
  if (tw) {
    ComputePhase(lpR[3].data(), lpI[3].data(), lpPhaseRawTW.data(), n);
    SmoothPhase(lpPhaseRawTW.data(), lpPhaseWTW.data(), n, smoothing);
    if (s.unwrap || s.groupDelay) UnwrapPhase(lpPhaseWTW.data(), lpPhaseUTW.data(), n);
    if (s.groupDelay) ComputeGroupDelay(lpX.data(), lpPhaseUTW.data(), lpPhaseGDTW.data(), n);
  }

  // 8. Smoothed magnitude and the subtraction of the active reference.
  Smooth(lpMagAvg[0].data(), lpMagAvg[1].data(), n, smoothing);
  if (tw) Smooth(lpMagTW[0].data(), lpMagTW[1].data(), n, smoothing);
  if (m_host->IsSubtractMode()) {
    SubtractReference(lpMagAvg[0].data(), lpMagAvg[1].data(), lpPhaseRawAvg.data(), lpPhaseWAvg.data());
    // The mode is asked again because the first call leaves subtract mode when the sizes differ; a
    // second call would repeat the message.
    if (tw && m_host->IsSubtractMode())
      SubtractReference(lpMagTW[0].data(), lpMagTW[1].data(), lpPhaseRawTW.data(), lpPhaseWTW.data());
  }
}

// Subtracts the reference's averaged magnitude and raw phase in place, then smooths the
// differences again, since the earlier smoothed arrays still describe the unsubtracted trace. With
// no valid reference the arrays stay as they are.
void CKaInput::SubtractReference(double* mag, double* magSmoothed, double* rawPhase, double* wrappedPhase) {
  CKaInput* ref = m_host->ActiveTransferReference();
  if (!ref || !ref->IsValid()) return;
  // The subtraction pairs bins by index, so both inputs must have the same number of them.
  if (ref->GetNumBins() != numBins) {
    m_host->ShowMessage("Current FFT size no longer matches active reference FFT size.\r\n\r\nLeaving subtract mode.");
    m_host->LeaveSubtractMode();
    return;
  }
  const int n = numBins;
  const double* refMag = ref->lpMagAvg[0].data();
  const double* refPhase = ref->lpPhaseRawAvg.data();
  // A bin missing on either side stays missing. Otherwise levels subtract, so 10 dB against a
  // reference of 4 dB leaves 6 dB.
  for (int i = 0; i < n; ++i) mag[i] = (mag[i] == kNoData || refMag[i] == kNoData) ? kNoData : mag[i] - refMag[i];
  const int smoothing = m_host->Settings().smoothingType;
  Smooth(mag, magSmoothed, n, smoothing);
  for (int i = 0; i < n; ++i)
    rawPhase[i] = (rawPhase[i] == kNoData || refPhase[i] == kNoData) ? kNoData : rawPhase[i] - refPhase[i];
  SmoothPhase(rawPhase, wrappedPhase, n, smoothing);
}
