/*
 * Owns the per-bin arrays and windows of one analysis and hands out pointers into them. setFFT
 * allocates one geometry and fills the windows; it also drops the averaging records, so NewAverage
 * has to follow it. Pointers from the getters last until the arrays are next freed or reallocated.
 * Coherence blanking in the magnitude and phase getters works on scratch copies, which leaves the
 * averages intact. Empty time-windowed arrays mean that time windowing was off when setFFT ran.
 */
#include "kainput.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "data_window.h"
#include "engine_log.h"
#include "safe_log.h"
#include "transfer_math.h"

namespace {

// Sizes a vector to n zeroes; throws std::bad_alloc when the memory is short.
void allocZero(std::vector<double>& v, size_t n) { v.assign(n, 0.0); }

// clear() would keep the capacity; here the temporary takes the block and frees it on destruction.
template <class T>
void release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace

CKaInput::CKaInput(CAnalysisHost* host) : m_host(host) {
  KA_LOG(kLogTrace, "CKaInput::constructor \n");
  const AnalysisSettings& s = m_host->Settings();
  dcOffset[0] = s.leftDCoffset;
  dcOffset[1] = s.rightDCoffset;
  KA_LOG(kLogTrace, "initial dcOffsets %d %d\n", dcOffset[0], dcOffset[1]);
}

CKaInput::~CKaInput() {
  KA_LOG(kLogTrace, "CKaInput::destructor \n");
  // freeArrays calls the virtual ClearNewData, which resolves to this class's version here because
  // the derived part is already destroyed.
  freeArrays();
}

// The base input reports itself as not valid, so SubtractReference ignores a reference whose class
// does not override this.
int CKaInput::IsValid() { return 0; }
int CKaInput::HasNewData() { return newData; }
void CKaInput::ClearNewData() { newData = 0; }
void CKaInput::Reset() {}

// Results computed in the former mode must not be taken as new ones of the mode just set.
void CKaInput::SetMode(int16_t m) {
  mode = m;
  ClearNewData();
}

// The old arrays go first, so both geometries are never held at once. The price is that a failed
// call leaves the input empty, with numBins and fftSize at 0, which Process and BuildWindows test
// for.
int CKaInput::setFFT(uint32_t rate, int32_t size, uint16_t bins) {
  KA_LOG(kLogTrace, "CKaInput::setFFT entry r=%ld f=%d b=%d\n", long(rate), size, int(bins));
  freeArrays();
  // Names the stage in progress and is updated ahead of each group, so the single handler below
  // can log which allocation failed.
  const char* what = "CKaInput::setFFT: can't allocate x array\n";
  if (size < 2 || bins < 1) {
    KA_LOG(kLogError, "CKaInput::setFFT:  not enough memory for minimum FFT\n");
    return -1;
  }
  try {
    allocZero(lpX, bins);
    what = "CKaInput::setFFT: can't allocate arrays\n";
    // Read once for the whole call. Switching time windowing on later leaves these arrays empty
    // until setFFT runs again.
    const bool timeWindowing = m_host->IsTimeWindowing();
    for (int c = 0; c < 2; ++c) {
      allocZero(lpMagAvg[c], bins);
      allocZero(lpMagInstSpectro[c], bins);
      allocZero(lpMagCohTholded[c], bins);
      if (timeWindowing) allocZero(lpMagTW[c], bins);
    }
    what = "CKaInput::setFFT: can't allocate phase arrays\n";
    for (auto* v : {&lpPhaseWAvg, &lpPhaseRawAvg, &lpPhaseUAvg, &lpPhaseGDAvg, &lpPhaseW, &lpPhaseRaw,
                    &lpPhaseU, &lpPhaseGD})
      allocZero(*v, bins);
    if (timeWindowing) {
      what = "CKaInput::setFFT: can't allocate time windowed phase arrays\n";
      for (auto* v : {&lpPhaseWTW, &lpPhaseRawTW, &lpPhaseUTW, &lpPhaseGDTW}) allocZero(*v, bins);
    }
    what = "CKaInput::setFFT: can't allocate coherence array\n";
    for (auto* v : {&lpCoherence, &lpCohAvgA2, &lpCohAvgB2, &lpCohAvgD0, &lpCohAvgD1})
      allocZero(*v, bins);
    lpCohCount.assign(bins, 0);
    what = "CKaInput::setFFT: can't allocate data window array\n";
    allocZero(lpDataWindow, size_t(size));
    what = "CKaInput::setFFT: can't allocate time window array\n";
    allocZero(lpTimeWindow, size_t(size));
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "%s", what);
    freeArrays();
    KA_LOG(kLogError, "CKaInput::setFFT:  not enough memory for minimum FFT\n");
    m_host->ShowMessage("Insufficient Memory");
    return -1;
  }
  (void)what;
  // The geometry is stored only after every allocation has succeeded, so a non-zero numBins
  // implies that the arrays above exist. BuildWindows needs fftSize, so it comes after this.
  sampleRate = rate;
  fftSize = size;
  numBins = bins;
  // Narrow-band bin frequencies; bin 0 holds 0.001 so that a logarithmic axis
  // can show it. A banded analysis fills its own frequencies.
  if (bins == size / 2 + 1) {
    // With a rate of 48000 and a size of 1024, bin 1 lies at 46.875 Hz and bin 512 at 24000 Hz.
    for (int i = 0; i < bins; ++i) lpX[i] = double(i) * rate / size;
    lpX[0] = 0.001;
  }
  BuildWindows();
  // Equal counts make IsCalibrating false after a resize; it turns true once calibSamples is below
  // the total. A size of 1024 gives 12288.
  calibSamples = calibTotal = 12 * size;
  return 0;
}

void CKaInput::freeArrays() {
  KA_LOG(kLogTrace, "CKaInput::freeArrays \n");
  // Arrays that are already empty are skipped, so the log lists only real releases, and the
  // address is logged before the block is gone.
  auto freeLogged = [](std::vector<double>& v, const char* format, int index) {
    if (v.empty()) return;
    KA_LOG(kLogTrace, format, index, (unsigned long)(uintptr_t)v.data());
    release(v);
  };
  freeLogged(lpX, "CKaInput::freeing lpX[%d] %lx\n", 0);
  for (int c = 0; c < 2; ++c) {
    freeLogged(lpMagAvg[c], "CKaInput::freeing lpMagAvg[%d] %lx\n", c);
    freeLogged(lpMagInstSpectro[c], "CKaInput::freeing lpMagInstSpectro[%d] %lx\n", c);
    freeLogged(lpMagCohTholded[c], "CKaInput::freeing lpMagCohTholded[%d] %lx\n", c);
    freeLogged(lpMagTW[c], "CKaInput::freeing lpMagTW[%d] %lx\n", c);
  }
  for (int i = 0; i < 4; ++i) {
    freeLogged(lpR[i], "CKaInput::freeing lpR[%d] %lx\n", i);
    freeLogged(lpI[i], "CKaInput::freeing lpI[%d] %lx\n", i);
  }
  for (auto* v : {&lpPhaseWAvg, &lpPhaseRawAvg, &lpPhaseUAvg, &lpPhaseGDAvg, &lpPhaseW, &lpPhaseRaw,
                  &lpPhaseU, &lpPhaseGD, &lpPhaseWTW, &lpPhaseRawTW, &lpPhaseUTW, &lpPhaseGDTW,
                  &lpCoherence, &lpCohAvgA2, &lpCohAvgB2, &lpCohAvgD0, &lpCohAvgD1, &lpThresh,
                  &lpDataWindow, &lpTimeWindow})
    release(*v);
  release(lpCohCount);
  // The averaging records were sized for the old numBins and cannot outlive it.
  for (auto& a : avg) a.Free();
  for (auto& a : avgTW) a.Free();
  numBins = 0;
  fftSize = 0;
  ClearNewData();
}

void CKaInput::SetWindowType(uint16_t t) {
  windowType = t;
  BuildWindows();
}

void CKaInput::BuildWindows() {
  // Lets SetWindowType be called before setFFT: the type is kept, and the windows are built once
  // there is a size.
  if (lpDataWindow.size() < size_t(fftSize) || fftSize <= 0) return;
  const AnalysisSettings& s = m_host->Settings();
  const int c = timeWindowSamples(s.srTransfer, s.timeWindowMs, fftSize);
  buildTimeWindow(lpTimeWindow.data(), lpDataWindow.data(), fftSize, c);
  set1WindowValues(lpDataWindow.data(), fftSize, windowType);
  // The host's tables take this input's window type too, replacing what they held.
  if (SharedWindowTables* t = m_host->WindowTables()) {
    for (auto* w : {&t->w256, &t->w512, &t->w1024, &t->w4096}) {
      const size_t n = w == &t->w256 ? 256 : w == &t->w512 ? 512 : w == &t->w1024 ? 1024 : 4096;
      w->assign(n, 0.0);
      set1WindowValues(w->data(), int(n), windowType);
    }
  }
}

bool CKaInput::IsCalibrating() {
  KA_LOG(kLogTrace, "IsCalibrating: Samples = %ld Total = %ld\n", long(calibSamples), long(calibTotal));
  return calibSamples < calibTotal;
}

// Slot 3 needs fftSize entries rather than numBins, because TimeWindowTransfer runs its transforms
// in place there. One magnitude and one phase array stand for the rest, which setFFT allocates
// together with them.
bool CKaInput::HasTimeWindowArrays() const {
  return !lpMagTW[0].empty() && !lpPhaseRawTW.empty() && lpR[3].size() >= size_t(fftSize) &&
         lpI[3].size() >= size_t(fftSize);
}

void CKaInput::BlankByCoherence(double* array) {
  ::BlankByCoherence(array, lpCoherence.data(), m_host->Settings().coherenceThreshold, numBins);
}

// A blanked request takes the averaged level even when instantaneous is set. Its result sits in
// one scratch array per channel, so the next blanked call for that channel overwrites it.
double* CKaInput::GetMagnitude(int channel, int blanked, int instantaneous) {
  if (blanked && m_host->IsCoherenceThresholdOn()) {
    std::copy(lpMagAvg[channel].begin(), lpMagAvg[channel].end(), lpMagCohTholded[channel].begin());
    BlankByCoherence(lpMagCohTholded[channel].data());
    return lpMagCohTholded[channel].data();
  }
  return instantaneous ? lpMagInstSpectro[channel].data() : lpMagAvg[channel].data();
}

std::vector<double>* CKaInput::PhaseArray(int kind, bool timeWindowed) {
  // Other kinds, such as the 0 passed by CopyPhase, follow the settings, where group delay wins
  // over unwrapped and unwrapped over wrapped.
  if (kind != kPhaseWrapped && kind != kPhaseUnwrapped && kind != kPhaseRaw && kind != kPhaseGroupDelay) {
    const AnalysisSettings& s = m_host->Settings();
    kind = s.groupDelay ? kPhaseGroupDelay : s.unwrap ? kPhaseUnwrapped : kPhaseWrapped;
  }
  switch (kind) {
    case kPhaseUnwrapped: return timeWindowed ? &lpPhaseUTW : &lpPhaseUAvg;
    case kPhaseRaw: return timeWindowed ? &lpPhaseRawTW : &lpPhaseRawAvg;
    case kPhaseGroupDelay: return timeWindowed ? &lpPhaseGDTW : &lpPhaseGDAvg;
    default: return timeWindowed ? &lpPhaseWTW : &lpPhaseWAvg;
  }
}

double* CKaInput::GetPhase(int kind, int blanked) {
  std::vector<double>* src = PhaseArray(kind, false);
  if (blanked && m_host->IsCoherenceThresholdOn()) {
    // The scratch array is chosen from the array found, not from kind, because PhaseArray may have
    // replaced kind by the settings' choice.
    std::vector<double>* copy = src == &lpPhaseUAvg      ? &lpPhaseU
                                : src == &lpPhaseRawAvg  ? &lpPhaseRaw
                                : src == &lpPhaseGDAvg   ? &lpPhaseGD
                                                         : &lpPhaseW;
    std::copy(src->begin(), src->end(), copy->begin());
    BlankByCoherence(copy->data());
    return copy->data();
  }
  return src->data();
}

double* CKaInput::GetTimeWindowedPhase(int kind) {
  std::vector<double>* v = PhaseArray(kind, true);
  return v->empty() ? nullptr : v->data();
}

// dst must have room for numBins values; blanking is done in dst itself, so no scratch array is
// touched.
void CKaInput::CopyPhase(double* dst, int blanked) {
  const std::vector<double>* src = PhaseArray(0, false);
  std::copy(src->begin(), src->end(), dst);
  if (blanked && m_host->IsCoherenceThresholdOn()) BlankByCoherence(dst);
}

// A null dst makes this a test for existence: it returns true with bytes at 0. With dst given, 513
// bins report 4104 bytes.
bool CKaInput::CopyTimeWindowedPhase(double* dst, long* bytes) {
  const std::vector<double>* src = PhaseArray(0, true);
  if (src->empty()) {
    if (bytes) *bytes = 0;
    return false;
  }
  if (dst) std::copy(src->begin(), src->end(), dst);
  if (bytes) *bytes = dst ? long(src->size() * sizeof(double)) : 0;
  return true;
}
