// The document's delay locator: the recorder on the frame's window, the
// capture of both inputs to the temporary recording, the impulse response
// computed from it, stored impulses, and the impulse display values.
#include "KaDoc.h"

#include <KaAppServices.h>
#include <CConfig.h>
#include <KaAppPeers.h>
#include <KaFrameServices.h>
#include <live_input_host.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine_log.h"
#include "pcm_format.h"
#include "safe_log.h"

namespace {

KaAppServices* App() { return KaApp(); }
KaFrameServices* Frame(KaAppServices* app) { return app ? app->MainFrame() : nullptr; }

constexpr UINT kStringNoMemory = 62115;
constexpr UINT kStringCorruptFile = 62139;
constexpr UINT kStringRecordError = 61310;
constexpr UINT kStringCannotCreate = 61313;

// The locator's status texts and progress on the frame's right bar.
class FrameProgress : public LocatorProgress {
 public:
  explicit FrameProgress(KaFrameServices* frame) : m_frame(frame) {}
  void status(const char* text) override {
    if (m_frame) m_frame->SetDelayStatusText(text);
  }
  void progress(int percent) override {
    if (m_frame) m_frame->SetDelayProgress(percent, TRUE);
  }

 private:
  // May be null when there is no frame; both calls then do nothing.
  KaFrameServices* m_frame;
};

// Takes a snapshot of the application's locator settings. The high-pass filter is not part of it;
// ProcessDelayFile adds that itself.
LocatorParams ParamsOf(const KaAppServices& app, bool flip) {
  LocatorParams p;
  p.rate = app.GetLocateSR();
  p.fftSize = app.GetLocateFFT();
  p.overlap = app.GetLocateOverlap();
  p.frames = app.GetLocateFrames();
  p.slide = app.GetImpulseShift();
  p.fileDelayMs = app.m_fileDelay;
  p.delayChannel = app.m_delayChannel;
  p.flip = flip;
  // The window is left out while IsSyncGenerating reports true, whatever the setting says.
  p.window = app.m_bLocateWindow && !app.IsSyncGenerating();
  p.bits = app.m_bits;
  return p;
}

}  // namespace

// Opens the recorder with two channels at the locator's rate, starts monitoring and loads the
// high-pass filter for that rate. It returns 0 if the device cannot be opened or monitored. A
// filter that cannot be loaded does not make it fail.
int CKaDoc::InitDelayLocator() {
  KaAppServices* app = App();
  if (!app) return 0;
  const long rate = app->GetLocateSR();
  KA_LOG(kLogTrace, "doc::InitDelayLocator, sr=%ld\n", rate);
  AudioFormat format;
  makeWaveFormat(uint32_t(rate), 2, uint16_t(app->m_bits), &format);
  UINT device = 0;
  const bool haveDevice = app->LiveInputHost().ResolveWaveInDevice(&device);
  // The live input's open device is shared when it runs at the locator's rate.
  HWAVEIN live = app->LiveInputHost().SharedWaveIn();
  // At a different rate the recorder gets null instead of the live handle. The choice has to be
  // made before open.
  m_recorder.useDevice(live && app->LiveInputHost().SharedWaveInFormat().SampleRate() == uint32_t(rate) ? live : nullptr);
  const HWND window = app->MainWindow();
  if (!haveDevice || m_recorder.open(window, &format, app->m_monitorBufSamples, app->m_recordBufSamples,
                                     app->m_numRecordBufs, device, app->m_bWaveOldFormat) != 0) {
    app->AppMessageBox("Unable to open wave device with current parameters.");
    return 0;
  }
  if (!startMonitor()) {
    // The recorder is already open here, so it is closed again before the failure is reported.
    closeRecorder();
    app->AppMessageBox("Unable to initialize recording device.");
    return 0;
  }

  // Cleared first, so that a filter read for an earlier rate is not carried over.
  m_filter.clear();
  char path[600];
  // The rate selects the file: 48000 leads to firhp48000.txt in the System folder.
  std::snprintf(path, sizeof path, "%sSystem\\firhp%ld.txt", app->Config().GetModuleDir(), rate);
  switch (readFilterFile(path, app->GetLocateFFT(), &m_filter)) {
    case FilterFileStatus::kNoMemory: app->AppMessageBoxId(kStringNoMemory); break;
    case FilterFileStatus::kCorrupt:
      app->AppMessageBoxFmt2(kStringCorruptFile, path, errno ? std::strerror(errno) : "");
      break;
    default: break;
  }
  return 1;
}

// Switches the recorder from monitoring to a capture into the temporary file. A return of 1 means
// only that the capture has started; its progress and end arrive through OnWimDone. A failure
// after monitoring has stopped closes the recorder.
int CKaDoc::recordDelay() {
  KaAppServices* app = App();
  if (!app) return 0;
  stopMonitor();
  app->m_delayTime = app->m_fileDelay;
  const LocatorParams p = ParamsOf(*app, m_bFlipImpulse);
  if (!locatorParamsUsable(p)) {
    app->AppMessageBoxId(kStringRecordError);
    closeRecorder();
    return 0;
  }
  // Kept in a member because OnWimDone measures progress against it.
  m_recordLength = impulseRecordLength(p);
  if (const int failed = m_recorder.record(0, m_recordLength, app->m_locatorTmpFile); failed != 0) {
    if (failed == CWaveIn::kNoOutputFile) {
      // Said with the file: a folder that cannot be written is the user's to mend.
      char text[sizeof app->m_locatorTmpFile + 200];
      std::snprintf(text, sizeof text, "%s\n\nThe recording file \"%s\" could not be created.",
                    static_cast<LPCTSTR>(app->ProgramText(kStringRecordError)), app->m_locatorTmpFile);
      app->AppMessageBox(text);
    } else {
      app->AppMessageBoxId(kStringRecordError);
    }
    closeRecorder();
    return 0;
  }
  return 1;
}

// Handles a buffer that the recorder has finished with. The level meters are updated for
// monitoring and capture alike; the rest applies only while capturing. Once the recorder reports
// the end, a failure is explained to the user and the result goes to the dialog or view that is
// waiting for it. The return value is 0 on every path.
int CKaDoc::OnWimDone(HWAVEIN handle, WAVEHDR* header) {
  int flags = 0;
  long written = 0;
  if (!m_recorder.OnWIMDone(handle, header, &flags, &written)) return 0;
  KaAppServices* app = App();
  KaFrameServices* frame = Frame(app);
  if (!app) return 0;
  int32_t levels[2];
  if (m_recorder.getLevels(&levels[0], &levels[1]) == 0 && frame) {
    // Subtracting the full-scale level makes the meters relative: a level equal to full scale
    // reads 0 dB, half of it about -6 dB.
    const double fullDb = 20.0 * std::log10(double(fullScaleCode(app->m_bits)));
    frame->SetLevelMeters(20.0 * safeLog10(levels[0]) - fullDb, 20.0 * safeLog10(levels[1]) - fullDb);
  }
  if (!m_bCapturing) return 0;
  KA_LOG(kLogTrace, "View::OnWimDone, done %ld total %ld flags %d\n", written, m_recordLength, flags);
  // The product is formed in long long because long has 32 bits on Windows and would overflow
  // beyond about 21 million samples. The cap keeps the bar at 100.
  if (frame && m_recordLength > 0)
    frame->SetDelayProgress(int(std::min<long long>((long long)written * 100 / m_recordLength, 100)), TRUE);
  if (!(flags & CWaveIn::kDone)) return 0;
  KA_LOG(kLogTrace, "Doc::OnWimDone, Finished\n");
  const CWaveIn::Failure failure = m_recorder.failure();
  if (failure != CWaveIn::Failure::kNone) {
    // The recording kept what it had; say why it ended early.
    char text[300];
    std::snprintf(text, sizeof text, "%s\n\n%s %ld of %ld samples were saved.",
                  static_cast<LPCTSTR>(KaApp()->ProgramText(kStringRecordError)),
                  failure == CWaveIn::Failure::kWrite ? "The recording could not be written (is the disk full?)."
                                                      : "The recording device stopped.",
                  m_recorder.framesWritten(), m_recordLength);
    app->AppMessageBox(text);
  }
  // The view processes a complete capture and ends an incomplete one.
  const int finished = failure == CWaveIn::Failure::kNone ? 1 : 0;
  CKaAppPeers* peers = app->m_pPeers;
  const bool view = app->m_pView != nullptr;
  // With the automatic delay dialog open, the peers take over completely, so recording is not
  // stopped and monitoring not restarted here. Otherwise the capture is stopped, the view is told,
  // and monitoring resumes so that the meters keep moving. Without a view, the capturing flag is
  // cleared here.
  if (app->m_pAutoDelayDlg && view) {
    peers->AlignRecordDone(finished);
  } else {
    stopRecording();
    if (view)
      peers->DelayRecordDone(finished);
    else
      m_bCapturing = FALSE;
    startMonitor();
  }
  return 0;
}

void CKaDoc::stopMonitor() { m_recorder.StopMonitoring(); }
void CKaDoc::stopRecording() { m_recorder.StopRecording(); }
int CKaDoc::startMonitor() { return m_recorder.monitor() == 0; }
void CKaDoc::closeRecorder() { m_recorder.close(); }

void CKaDoc::closeDelayLocator() {
  closeRecorder();
  freeImpulse();
}

// Afterwards the array getters return null until a new impulse is computed or read. The filter is
// kept, since it goes with the recorder setup and not with the impulse.
void CKaDoc::freeImpulse() {
  m_impulse = {};
  m_display = {};
}

// Computes the impulse response from the temporary recording, stores it in the output file and
// prepares its display. The work goes into a local result that replaces the member only on
// success, so a failed run leaves the previous impulse in place.
int CKaDoc::ProcessDelayFile() {
  KaAppServices* app = App();
  if (!app) return 0;
  LocatorParams p = ParamsOf(*app, m_bFlipImpulse);
  // The filter is used only if the setting is on and InitDelayLocator has loaded one.
  if (app->m_bHighpass && !m_filter.empty()) p.filter = &m_filter;
  FrameProgress progress(Frame(app));
  ImpulseArrays result;
  const ImpulseStatus status = computeImpulseResponse(app->m_locatorTmpFile, p, &result, &progress);
  // Running out of memory is the one status reported here; the others that are not kOk just return
  // 0.
  if (status == ImpulseStatus::kNoMemory) app->AppMessageBoxId(kStringNoMemory);
  if (status != ImpulseStatus::kOk) return 0;
  m_impulse = std::move(result);
  // The result is not checked: saveResponse reports a failed write itself, and the impulse is
  // still shown.
  saveResponse(app->m_locatorOutFile, m_impulse.raw.data(), long(m_impulse.raw.size()));
  setImpulseDisplay(app->m_yStyle);
  progress.progress(100);
  return 1;
}

// Loads a stored impulse in stages: the file is probed for its FFT size and rate, these are
// checked and adopted as settings, and only then are the samples read.
int CKaDoc::ReadDelayOutput() {
  KaAppServices* app = App();
  if (!app) return 0;
  const char* path = app->m_locatorOutFile;
  long fft = 0, rate = 0, bytes = 0;
  switch (probeStoredImpulse(path, app->m_bits, app->GetLocateFFT(), &fft, &rate, &bytes)) {
    case StoredImpulseStatus::kUnreadable: return 0;
    case StoredImpulseStatus::kBadSize: {
      char text[160];
      std::snprintf(text, sizeof text, "The size of the selected file, %.3f kB, does not match an available FFT size.",
                    bytes / 1024.0);
      app->AppMessageBox(text);
      return 0;
    }
    case StoredImpulseStatus::kOk: break;
  }
  if (rate != app->GetLocateSR()) {
    bool supported = false;
    // One table entry must match the rate and be supported as well; a listed but unsupported rate
    // is refused.
    for (const auto& entry : app->m_srTable) supported |= entry.rate == rate && entry.supported;
    if (!supported) {
      KA_LOG(kLogError, "ReadDelayOutput:  Invalid sample rate:  %ld\n", rate);
      char text[160];
      std::snprintf(text, sizeof text, "The sample rate of the selected file, %d samples per second, is not available.",
                    int(rate));
      app->AppMessageBox(text);
      return 0;
    }
  }
  if (fft != app->GetLocateFFT() || rate != app->GetLocateSR()) {
    // The file's size and rate become the current locator set's.
    LONG* setRate = app->m_locateSet == 2 ? &app->m_smallSR : app->m_locateSet == 3 ? &app->m_srImpulse : &app->m_largeSR;
    *setRate = rate;
    // Must select the same set as the rate above, so that size and rate stay together: 2 is small,
    // 3 is impulse and any other value is large.
    if (app->m_locateSet == 2)
      app->m_smallFFT = fft;
    else if (app->m_locateSet == 3)
      app->m_fftImpulse = int(fft);
    else
      app->m_largeFFT = fft;
    // An open locator starts again with the file's rate and size.
    if (m_recorder.handle()) {
      if (KaFrameServices* frame = Frame(app)) {
        frame->RestartDelayLocator();
      } else {
        // Without a frame to restart the locator, the recorder is closed and then opened again at
        // the new rate.
        closeRecorder();
        InitDelayLocator();
      }
    }
  }
  std::vector<double> raw;
  if (!readStoredImpulse(path, fft, &raw)) return 0;
  // Time axis and samples are replaced together once the read has succeeded, so that they describe
  // the same impulse.
  m_impulse.time = impulseTimeAxis(fft, app->GetImpulseShift(), rate);
  m_impulse.raw = std::move(raw);
  setImpulseDisplay(app->m_yStyle);
  return 1;
}

// Writes samples at the current locator rate and bit depth. ReadDelayOutput adopts a file's rate
// for this reason before it uses the data.
int CKaDoc::saveResponse(const char* path, const double* samples, long count) {
  KaAppServices* app = App();
  if (!app) return 0;
  if (!saveImpulseWave(path, app->GetLocateSR(), app->m_bits, samples, count)) {
    KA_LOG(kLogError, "CKaDoc::saveResponse, can't write %s\n", path);
    app->AppMessageBoxFmt2(kStringCannotCreate, path, nullptr);
    return 0;
  }
  return 1;
}

void CKaDoc::setImpulseDisplay(int type) {
  KaAppServices* app = App();
  if (!app) return;
  // The style is stored even when there is no impulse, because the next one computed or read is
  // displayed with it.
  app->m_yStyle = short(type);
  if (m_impulse.raw.empty()) return;
  computeImpulseDisplay(type, m_impulse.raw, app->m_bits, &m_display);
  // The envelopes are rebuilt last, when the new display values are in place.
  app->m_pPeers->RebuildImpulseEnvelopes();
}

std::vector<double> CKaDoc::getImpulsePercent() const {
  KaAppServices* app = App();
  std::vector<double> percent;
  // Display type 1 is the percent scale. It goes into a local vector, so the values on display and
  // the chosen style stay unchanged.
  if (app && !m_impulse.raw.empty()) computeImpulseDisplay(1, m_impulse.raw, app->m_bits, &percent);
  return percent;
}

// The leading :: selects the free function; without it the name would find this member instead.
double CKaDoc::impulseValueAt(double timeMs) const { return ::impulseValueAt(m_impulse, timeMs); }

int CKaDoc::findImpulsePeak(double* timeMs, double* value) const {
  return ::findImpulsePeak(m_impulse, timeMs, value) ? 1 : 0;
}

void CKaDoc::updateView() {
  KaAppServices* app = App();
  if (app && app->m_pView) app->m_pPeers->UpdateView();
}
