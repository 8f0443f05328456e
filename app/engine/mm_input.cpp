// The live input's geometry, arrays and device: construction, setFFT, the
// delay offsets and the input threshold.
#include "mm_input.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "cfft.h"
#include "engine_log.h"
#include "octave_tables.h"
#include "safe_log.h"

namespace {

constexpr size_t kRingAlign = 16;

// One ring entry is a WiBuf with its sample bytes right behind it. The size is rounded up so that
// the next WiBuf in the block starts on a multiple of 16 from the block's start: 8250 bytes become
// 8256.
size_t ringStride(int32_t bufBytes) {
  const size_t raw = sizeof(WiBuf) + size_t(bufBytes);
  return (raw + kRingAlign - 1) / kRingAlign * kRingAlign;
}

// The handle is kept for globalFree, the locked pointer is for use. If the lock fails the handle
// is still set, so the caller must free it even though it got null.
void* globalAlloc(size_t bytes, HGLOBAL* handle) {
  *handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, bytes);
  if (!*handle) return nullptr;
  void* p = GlobalLock(*handle);
  KA_LOG(kLogTrace, "MyGlobalAlloc: p=%lx size=%lu\n", (unsigned long)(uintptr_t)p, (unsigned long)bytes);
  return p;
}

// An empty handle is passed over and a freed one is cleared, which lets FreeBuffers run on a
// half-made or already freed set of buffers.
void globalFree(HGLOBAL* handle) {
  if (!*handle) return;
  KA_LOG(kLogTrace, "MyGlobalFree: p=%lx\n", (unsigned long)(uintptr_t)*handle);
  GlobalUnlock(*handle);
  GlobalFree(*handle);
  *handle = nullptr;
}

}  // namespace

CMMInput::CMMInput(CLiveInputHost* host) : CKaInput(host), m_live(host) {
  type = kTypeLive;
  bits = host->InputBits();
  fullScale = fullScaleCode(bits);
  numBufs = 20;
  bufSamples = 2048;
  KA_LOG(kLogTrace, "CMMInput constructor returning\n");
}

CMMInput::~CMMInput() {
  KA_LOG(kLogTrace, "CMMInput destructor \n");
  reset();
}

int CMMInput::IsValid() { return hWave != nullptr; }

int CMMInput::NewData() { return bRecording ? newData() : 0; }

void CMMInput::reset() {
  KA_LOG(kLogTrace, "CMMInput::reset \n");
  cleanupWav();
  closeWav();
}

// Relies on bufBytes, numBufs, totalSamples and maxHeld, which setFFT must have worked out before.
// The whole ring lies in one global block, so a single free releases it. On failure whatever was
// obtained is given back.
bool CMMInput::Allocate() {
  const size_t stride = ringStride(bufBytes);
  auto* block = static_cast<uint8_t*>(globalAlloc(stride * size_t(numBufs), &ringBlock));
  samplesL = static_cast<double*>(globalAlloc(size_t(totalSamples) * sizeof(double), &samplesLBlock));
  samplesR = static_cast<double*>(globalAlloc(size_t(totalSamples) * sizeof(double), &samplesRBlock));
  if (!block || !samplesL || !samplesR) {
    KA_LOG(kLogError, "CMMInput::setFFT out of memory\n");
    FreeBuffers();
    return false;
  }
  ring = reinterpret_cast<WiBuf*>(block);
  for (int i = 0; i < numBufs; ++i) {
    WiBuf* b = reinterpret_cast<WiBuf*>(block + stride * size_t(i));
    // The modulo closes the circle: with 4 buffers entry 3 points to entry 0, and a single buffer
    // points to itself. Loops over the ring must stop on coming back to the start, not on null.
    b->next = reinterpret_cast<WiBuf*>(block + stride * size_t((i + 1) % numBufs));
    b->header.lpData = reinterpret_cast<LPSTR>(b + 1);
    b->header.dwBufferLength = DWORD(bufBytes);
  }
  head = oldestHeld = ring;
  try {
    slots.assign(size_t(maxHeld), FrameSlot());
    heldNow.assign(size_t(maxHeld), nullptr);
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "CMMInput::setFFT out of memory\n");
    FreeBuffers();
    return false;
  }
  return true;
}

// Clearing ring also makes RunsAs answer false, so the next setFFT builds everything anew. The
// swaps with empty vectors hand their memory back, which clear() would not do.
void CMMInput::FreeBuffers() {
  globalFree(&ringBlock);
  globalFree(&samplesLBlock);
  globalFree(&samplesRBlock);
  ring = head = oldestHeld = nullptr;
  samplesL = samplesR = nullptr;
  std::vector<FrameSlot>().swap(slots);
  std::vector<WiBuf*>().swap(heldNow);
  std::vector<double>().swap(lpThresh);
  fppoWork.Free();
  for (auto* v : {&splRe, &splIm, &splPower}) std::vector<double>().swap(*v);
}

// Gathers the values on which the ring and the device depend, for RunsAs to compare with the setup
// in use. A new setting that changes the buffer geometry has to be added here as well, or setFFT
// would keep the old ring when it changes. A device that does not resolve is passed back as false,
// and setFFT acts on it later.
bool CMMInput::SetupFor(uint32_t rate, int32_t size, uint16_t bins, LiveInputSetup* out) {
  const AnalysisSettings& s = m_host->Settings();
  LiveInputSetup& k = *out;
  k.rate = rate;
  k.size = size;
  k.bins = bins;
  k.bits = m_live->InputBits();
  k.transfer = mode != kModeSpectrum;
  k.timeWindowing = m_host->IsTimeWindowing();
  k.delayTimeMs = s.delayTimeMs;
  k.delayChannel = s.delayChannel;
  k.numWiBufs = s.numWiBufs;
  k.wiBufSamples = s.wiBufSamples;
  k.wiBufsRta = s.wiBufsRta;
  k.wiBufsTransfer = s.wiBufsTransfer;
  k.slowComputer = s.slowComputer;
  k.waveOldFormat = s.waveOldFormat;
  return m_live->ResolveWaveInDevice(&k.device);
}

// True when capture is under way, is still wanted and has the same setup. An input that is stopped
// is thus rebuilt even if nothing changed.
bool CMMInput::RunsAs(const LiveInputSetup& wanted) {
  const bool recordingWanted = m_host->IsRunning() || m_live->WasRunningBeforeReconfigure();
  return ring && hWave && bRecording && recordingWanted && setup == wanted;
}

int CMMInput::setFFT(uint32_t rate, int32_t size, uint16_t bins) {
  KA_LOG(kLogTrace, "CMMInput::setFFT \n");
  LiveInputSetup wanted;
  const bool resolved = SetupFor(rate, size, bins, &wanted);
  if (resolved && RunsAs(wanted)) {
    // Only the display changed: capture goes on in the same ring, so that the
    // level meter and its logs miss no frame. The windows and the threshold
    // follow their settings.
    KA_LOG(kLogTrace, "CMMInput::setFFT, set up as asked: capture goes on\n");
    BuildWindows();
    computeThreshold();
    return 0;
  }
  // The ring is made anew: the buffers the device holds of it come back at
  // once, also while the generator plays, rather than as the card fills them
  // (the level meter would miss those seconds). Not while the delay finder
  // records on the device.
  if (ring && hWave && !m_live->IsDelayFinderRunning()) waveInReset(hWave);
  cleanupWav();
  int32_t f = size;
  int b = bins;
  // A size of 0xFFFF is not a length but selects the mode with a fixed frame and a fixed number of
  // points. Otherwise one point is added because both ends of the axis count, 0 Hz and half the
  // sample rate: 2048 bins make 2049 points.
  if (size == 0xFFFF) {
    fppo = 1;
    f = kFppoFrameSamples;
    b = kFppoPoints;
  } else {
    fppo = 0;
    b = bins + 1;
  }
  bits = m_live->InputBits();
  fullScale = fullScaleCode(bits);

  const AnalysisSettings& s = m_host->Settings();
  // Adding 0.5 before the cut to an integer rounds to the nearest sample: 0.4 ms at 44100 Hz is
  // 17.64, so 18.14 is cut to 18.
  const double delay = double(s.delayTimeMs) * rate * 0.001 + 0.5;
  // A negative delay means none; one beyond the sample arithmetic is refused.
  if (!(delay < double(INT32_MAX / 64)) || f <= 0 || rate == 0) {
    KA_LOG(kLogError, "CMMInput::setFFT, unusable delay %f or size %d\n", double(s.delayTimeMs), f);
    return -1;
  }
  delaySamples = delay > 0.0 ? int32_t(delay) : 0;
  delayChannel = s.delayChannel;
  samplesPerBuf = delaySamples + f;

  makeWaveFormat(rate, 2, uint16_t(bits), &format);
  const int32_t align = format.BlockAlign();
  frameBytes = align * f;
  delaySize = align * delaySamples;

  const bool transfer = mode != kModeSpectrum;
  // Here one buffer holds a whole frame with its delay and is analysed as soon as it is full, for
  // example with 1024 samples at 8000 Hz. In the other case the settings give the buffer size, and
  // a frame may span several buffers.
  if (s.slowComputer || (f < 2000 && rate < 10000)) {
    numBufs = transfer ? 2 : 1;
    bufSamples = delaySamples + f;
    analyseAfter = 1;
  } else {
    numBufs = s.numWiBufs;
    bufSamples = s.wiBufSamples;
    analyseAfter = transfer ? s.wiBufsTransfer : s.wiBufsRta;
  }
  // The product is formed in 64 bits, so the test itself cannot overflow; it keeps bufBytes below
  // within 32 bits.
  if (numBufs < 1 || bufSamples < 1 || analyseAfter < 1 || int64_t(bufSamples) * align > INT32_MAX / 2) {
    KA_LOG(kLogError, "CMMInput::setFFT, unusable buffer settings %d x %d\n", numBufs, bufSamples);
    return -1;
  }
  bufBytes = align * bufSamples;
  bufDoubleBytes = bufSamples * int32_t(sizeof(double));
  // The number of buffers that delay and frame together touch, rounded up. With 4 bytes per sample
  // pair, a frame of 4096 and buffers of 2048 samples, no delay gives 24575 / 8192 = 2, and a
  // delay of one sample already gives 3.
  maxHeld = (delaySize + bufBytes - 1 + frameBytes) / bufBytes;
  // The driver must keep buffers while a whole frame is held, or capture
  // would stall with every buffer waiting for a frame that never completes.
  if (numBufs < maxHeld + 2 && !(s.slowComputer || (f < 2000 && rate < 10000))) numBufs = maxHeld + 2;
  totalSamples = bufSamples * maxHeld;
  numBufsDone = bufNumber = ready = 0;
  KA_LOG(kLogTrace, "CMMInput::setFFT, delayTime = %f, delaySamples = %d, delaySize = %d\n",
         double(s.delayTimeMs), delaySamples, delaySize);

  if (!Allocate()) {
    cleanupWav();
    return -1;
  }
  if (CKaInput::setFFT(rate, f, uint16_t(b)) != 0) {
    cleanupWav();
    return -1;
  }
  try {
    // 899 is the sum of the three runs that computeThreshold writes in this mode: 129 + 257 + 513.
    lpThresh.assign(fppo ? 899 : size_t(numBins), 0.0);
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "CMMInput::setFFT: can't allocate lpThresh\n");
    FreeBuffers();
    cleanupWav();
    return -1;
  }
  // Names the arrays being allocated, so that the one catch below logs the right message for
  // either stage.
  const char* what = fppo ? "CMMInput::setFFT: can't allocate fixed arrays\n"
                          : "CMMInput::setFFT: can't allocate nonfixed arrays\n";
  try {
    const size_t n = fppo ? size_t(numBins) : size_t(f);
    const int arrays = m_host->IsTimeWindowing() ? 4 : 3;
    for (int k = 0; k < arrays; ++k) lpR[k].assign(n, 0.0), lpI[k].assign(n, 0.0);
    if (fppo) {
      what = "CMMInput::setFFT: can't allocate fixed special arrays\n";
      fppoWork.Allocate();
      splRe.assign(4096, 0.0);
      splIm.assign(4096, 0.0);
      splPower.assign(2049, 0.0);
    }
  } catch (const std::bad_alloc&) {
    KA_LOG(kLogError, "%s", what);
    FreeBuffers();
    cleanupWav();
    return -1;
  }
  if (!fppo) {
    // Spreads the points evenly from 0 to half the rate: 5 points at 48000 Hz lie at 0, 6000,
    // 12000, 18000 and 24000. The first is then moved to 0.001, which keeps its logarithm finite.
    for (int i = 0; i < numBins; ++i) lpX[i] = i * (rate / 2.0) / (numBins - 1);
    lpX[0] = 0.001;
  } else {
    if (const COctaveTables* t = m_live->Octaves()) std::copy(t->FreqsFor(rate), t->FreqsFor(rate) + kFppoPoints, lpX.begin());
    if (std::vector<double>* axis = m_live->SplAxis4096()) {
      axis->assign(2049, 0.0);
      // A 4096-point transform has 2049 points from 0 to half the rate; at 48000 Hz they are
      // 11.71875 Hz apart.
      for (int i = 0; i < 2049; ++i) (*axis)[i] = double(i) * rate / 4096.0;
      (*axis)[0] = 0.001;
    }
  }
  makeWaveFormat(rate, 2, uint16_t(bits), &format);
  setCopyPtrs(&format);
  computeThreshold();

  if (!resolved) {
    KA_LOG(kLogError, "CMMInput::setFFT, no wave-in device\n");
    FreeBuffers();
    cleanupWav();
    return -1;
  }
  const int rc = OpenDevice(wanted.device);
  if (rc != 0) {
    FreeBuffers();
    return rc;
  }
  // Hands each buffer of the ring over once, ending when next leads back to the start. This comes
  // before StartRecording, so the device has buffers to fill from the first sample on.
  for (WiBuf* p = ring; p; p = p->next == ring ? nullptr : p->next) {
    if (!postWavBuf(p)) {
      reset();
      return -1;
    }
  }
  int result = 0;
  if (m_host->IsRunning() || m_live->WasRunningBeforeReconfigure()) result = StartRecording();
  allocatedReported = false;
  // Stored once the device is open and the buffers are posted. RunsAs asks for bRecording as well,
  // so a setup stored while stopped does not pass for a running one.
  setup = wanted;
  return result;
}

// Takes over the shared handle if it is open at the wanted rate. Otherwise it closes the old one
// and opens the device in the full format, unless the old format is set, and then in plain PCM.
// Success publishes handle and format through the host and returns 0; failure shows a message,
// logs some trial openings and returns an error code.
int CMMInput::OpenDevice(UINT device) {
  HWAVEIN& shared = m_live->SharedWaveIn();
  if (shared && m_live->SharedWaveInFormat().SampleRate() == format.SampleRate()) {
    hWave = shared;
    return 0;
  }
  closeWav();
  const HWND wnd = m_live->MainWindow();
  const AnalysisSettings& s = m_host->Settings();
  AudioFormat plain = format;
  toPlainPcmFormat(&plain);
  // The callback flag has to go with the window: without one the device is opened with no
  // notification at all.
  auto open = [&](UINT id, const AudioFormat& fmt, HWND window, HWAVEIN* out) {
    return waveInOpen(out, id, reinterpret_cast<LPCWAVEFORMATEX>(fmt.bytes), DWORD_PTR(window), 0,
                      window ? CALLBACK_WINDOW : CALLBACK_NULL);
  };
  MMRESULT rc = MMSYSERR_ERROR;
  if (!s.waveOldFormat) {
    rc = open(device, format, wnd, &hWave);
    KA_LOG(kLogTrace, "CMMInput::setFFT, waveInOpen ret %d id %x hwnd %lx\n", int(rc), device,
           (unsigned long)(uintptr_t)wnd);
    if (rc != MMSYSERR_NOERROR) hWave = nullptr;
  }
  if (!hWave) {
    rc = open(device, plain, wnd, &hWave);
    KA_LOG(kLogTrace, "CMMInput::setFFT, waveInOpen ret %d id %x hwnd %lx\n", int(rc), device,
           (unsigned long)(uintptr_t)wnd);
    if (rc != MMSYSERR_NOERROR) hWave = nullptr;
  }
  if (hWave) {
    shared = hWave;
    m_live->SharedWaveInFormat() = format;
    return 0;
  }
  // Tell the user by the error of the plain PCM attempt.
  if (rc == MMSYSERR_ALLOCATED) {
    // The flag keeps the message from coming up on each new attempt while the device stays taken.
    // setFFT clears it once it has the device open and its buffers posted.
    if (!allocatedReported) m_live->ShowStringMessage(kStrDeviceAllocated, "");
    allocatedReported = true;
  } else if (rc == 8 || rc == WAVERR_BADFORMAT) {
    WAVEINCAPSA caps{};
    // The name is emptied if the query fails, so the message still appears, just without a device
    // name.
    if (waveInGetDevCapsA(device, &caps, sizeof caps) != MMSYSERR_NOERROR) caps.szPname[0] = 0;
    m_live->ShowStringMessage(kStrDeviceNoMemoryOrFormat, caps.szPname);
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%u", unsigned(rc));
    m_live->ShowStringMessage(kStrStartRecordingError, number);
  }
  // For the log only: the device without callback, the mapper with and without.
  struct Attempt {
    UINT id;
    HWND window;
    const char* text;
  };
  const Attempt attempts[] = {{device, nullptr, "CMMInput::setFFT, waveInOpen ret %d id %x NULL\n"},
                              {WAVE_MAPPER, wnd, "CMMInput::setFFT, waveInOpen ret %d WAVE_MAPPER hwnd %x\n"},
                              {WAVE_MAPPER, nullptr, "CMMInput::setFFT, waveInOpen ret %d WAVE_MAPPER NULL\n"}};
  for (const Attempt& a : attempts) {
    for (const AudioFormat* fmt : {&format, &plain}) {
      HWAVEIN probe = nullptr;
      const MMRESULT r = open(a.id, *fmt, a.window, &probe);
      if (a.id == WAVE_MAPPER)
        KA_LOG(kLogTrace, a.text, int(r), unsigned(uintptr_t(a.window)));
      else
        KA_LOG(kLogTrace, a.text, int(r), a.id);
      // A trial that succeeds is closed at once, so that it does not hold the device. The trials
      // change neither hWave nor the code returned.
      if (r == MMSYSERR_NOERROR) waveInClose(probe);
    }
  }
  return s.waveOldFormat ? int(WAVERR_BADFORMAT) : int(rc);
}

// Sets the start offset of each channel in samples. The channel named by delayChannel gets 0 and
// the other one delaySamples: channel 1 with 480 samples gives copyOffset[1] = 0 and copyOffset[0]
// = 480. A value other than 1 counts as channel 0.
void CMMInput::setCopyPtrs(const AudioFormat*) {
  if (delayChannel == 1) {
    copyOffset[1] = 0;
    copyOffset[0] = delaySamples;
  } else {
    copyOffset[0] = 0;
    copyOffset[1] = delaySamples;
  }
  KA_LOG(kLogTrace, "CMMInput::setCopyPtrs, lpL=%lx, lpR=%lx\n", (unsigned long)copyOffset[0],
         (unsigned long)copyOffset[1]);
}

void CMMInput::computeThreshold() {
  if (mode == kModeSpectrum || lpThresh.empty()) return;
  const CFft& fft = m_host->Fft();
  const double F = fft.maxFftDb, E = fft.engDb;
  // The same as E - F * (1 - atPercent / 100): 100 percent gives E, and with F = 96, 50 percent
  // gives E - 48.
  const double d = m_host->Settings().atPercent * 0.01 * F - F + E;
  if (!fppo) {
    lpThresh[0] = d;
    // The threshold falls by 10 dB per tenfold bin number: d - 10 at bin 10, d - 20 at bin 100.
    // Bin 0 is set apart because its logarithm is not finite.
    for (size_t i = 1; i < lpThresh.size(); ++i) lpThresh[i] = d - 10.0 * std::log10(double(i));
    return;
  }
  size_t at = 0;
  // Three runs lie one behind the other, each starting again at d and falling with its own k.
  // Their lengths must add up to the size setFFT gives lpThresh in this mode, or the writes would
  // pass its end.
  for (int run : {128, 256, 512}) {
    lpThresh[at++] = d;
    for (int k = 1; k <= run; ++k) lpThresh[at++] = d - 10.0 * std::log10(double(k));
  }
}
