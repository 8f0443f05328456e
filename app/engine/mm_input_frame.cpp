// The live input's frames: the held buffers taken as samples (mm_input_held),
// the input levels, and the spectra of both channels, narrow band or banded.
#include <algorithm>
#include <cmath>

#include "cfft.h"
#include "engine_log.h"
#include "fir_decimate.h"
#include "mm_input.h"
#include "octave_tables.h"
#include "safe_log.h"

// Delivers at most one frame per call and returns 0 when there is none. ready is cleared before
// the conversion but bufNumber only after it, so when ConvertHeld meets an unfinished buffer, a
// later processWiBufs can set ready again.
int CMMInput::newData() {
  if (!ready || numBufsDone < maxHeld || !ring) return 0;
  ready = 0;
  KA_LOG(kLogTrace, "CMMInput::newWiData: start %lx\n", (unsigned long)(uintptr_t)oldestHeld);
  if (!ConvertHeld()) return 0;
  // The oldest buffer may go back to the driver only now that its samples are converted, since new
  // audio will overwrite it. Giving it up slides the window by one buffer, and the cleared
  // bufNumber makes processWiBufs count analyseAfter further buffers before the next frame.
  WiBuf* oldest = oldestHeld;
  oldestHeld = oldestHeld->next;
  --numBufsDone;
  bufNumber = 0;
  postWavBuf(oldest);

  if (!m_live->IsDelayFinderRunning() && !m_live->IsInMenu()) InputLevels();
  return fppo ? fppoNewData() : processWiNonFixed();
}

int CMMInput::processWiNonFixed() {
  KA_LOG(kLogTrace, "CMMInput::processWiNonFixed: FFT %hd\n", (short)fftSize);
  const double* src[2] = {samplesL + copyOffset[0], samplesR + copyOffset[1]};
  const bool windowed = !m_live->IsPeriodicGenerating();
  CFft& fft = m_host->Fft();
  for (int c = 0; c < 2; ++c) {
    // The windowed copy goes to lpR, not back into samplesL or samplesR, because ConvertHeld moves
    // those samples along into the next frame.
    double* re = lpR[c].data();
    if (windowed)
      for (int i = 0; i < fftSize; ++i) re[i] = src[c][i] * lpDataWindow[i];
    else
      std::copy(src[c], src[c] + fftSize, re);
    fft.Forward(re, lpI[c].data(), fftSize);
  }
  KA_LOG(kLogTrace, "CMMInput::processWiNonFixed: out\n");
  return 1;
}

// Takes the sound level from the newest 4096 samples of the banded frame. A real input of that
// length has 4096 / 2 + 1 = 2049 distinct bins, the count handed to UpdateSpl.
void CMMInput::fppoSplSpectrum(const double* samples) {
  if (!m_host->IsEngCalibrated()) {
    SplWithoutCalibration();
    return;
  }
  const SharedWindowTables* t = m_host->WindowTables();
  const double* window = (t && t->w4096.size() == 4096 && !m_live->IsPeriodicGenerating()) ? t->w4096.data() : nullptr;
  const double* last = samples + kFppoFrameSamples - 4096;
  for (int i = 0; i < 4096; ++i) splRe[i] = window ? last[i] * window[i] : last[i];
  CFft& fft = m_host->Fft();
  fft.Forward(splRe.data(), splIm.data(), 4096);
  fft.fftToMagnitudeDBAndPower(splRe.data(), splIm.data(), nullptr, nullptr, splPower.data(), 2049, 1, 0);
  UpdateSpl(splPower.data(), 2049);
}

int CMMInput::fppoNewData() {
  const COctaveTables* tables = m_live->Octaves();
  if (!tables || !fppoWork.IsAllocated()) return 0;
  const SharedWindowTables* t = m_host->WindowTables();
  // All three windows are used or none: one table of the wrong size leaves all three pointers
  // null.
  const bool windowed = t && !m_live->IsPeriodicGenerating() && t->w256.size() == 256 && t->w512.size() == 512 &&
                        t->w1024.size() == 1024;
  FppoParams p;
  p.layout = &tables->LayoutFor(sampleRate);
  p.first = &firstDecimator(sampleRate);
  p.second = &secondDecimator(sampleRate);
  p.w256 = windowed ? t->w256.data() : nullptr;
  p.w512 = windowed ? t->w512.data() : nullptr;
  p.w1024 = windowed ? t->w1024.data() : nullptr;
  p.thresh = lpThresh.size() >= 899 ? lpThresh.data() : nullptr;
  p.levelOffset = double(m_host->Fft().engDb) - double(m_host->Fft().maxFftDb);
  const bool threshold = m_host->Settings().atPercent >= 1 && p.thresh;
  const int reference = mode == kModeTransferInverted ? 0 : 1;
  const double* samples[2] = {samplesL + copyOffset[0], samplesR + copyOffset[1]};
  const int selected = m_host->SelectedChannel() & 1;
  // The reference channel is analysed first, and only its pass can receive lpMagAvg[1]. In
  // inverted transfer mode the order is 0, 1, otherwise 1, 0.
  for (int c : {reference, 1 - reference}) {
    std::copy(samples[c], samples[c] + kFppoFrameSamples, fppoWork.Samples(c));
    if (c == selected) fppoSplSpectrum(fppoWork.Samples(c));
    const bool first = c == reference;
    // Frames move on by whole buffers.
    if (!fppoWork.fppoChannel(m_host->Fft(), p, threshold, first, lpR[c].data(), lpI[c].data(),
                              threshold && first ? lpMagAvg[1].data() : nullptr, c, bufSamples))
      return 0;
  }
  return 1;
}
