// The engine's objects owned by the application: the live input, the ten
// reference inputs and the seventeen display traces, the band tables, and the
// live traces' binding.
#include "KaApp.h"

#include <cfft.h>
#include <ka_trace.h>
#include <kainput.h>
#include <mm_input.h>
#include <octave_tables.h>
#include <ref_input.h>
#include <spl_meter.h>
#include <tqlog.h>

#include <new>

namespace {
// Creates, prepares and frees the measurement objects that the application holds through its input
// and trace arrays, along with the sound-level meter. AllocateEngine has to succeed before
// InitLiveTraces, which uses the traces without testing them. SetUpLiveInput gives the live input
// its FFT, averages and window, and InitLiveTraces binds traces to that input only if it reports
// itself valid. Incoming wave data goes through OnWimData to the same live input. FreeEngine ends
// the life of all these objects.
constexpr UINT kFileCorrupt = 62139;

// A band file that cannot be used is reported with string 62139.
class BandFileReporter : public CFileErrorReporter {
public:
  explicit BandFileReporter(CKaApp& app) : m_app(app) {}
  void ReportFileError(const char* path, const char* reason) override {
    m_app.AppMessageBoxFmt2(kFileCorrupt, path, reason);
  }

private:
  CKaApp& m_app;
};
}  // namespace

int CKaApp::initializeoctaves() {
  // Lives on the stack, so it serves this one call only.
  BandFileReporter reporter(*this);
  return m_pOctaves->initializeoctaves(m_config.GetModuleDir(), &reporter);
}

int CKaApp::AllocateEngine() {
  _log(128, "InitInstance: before input allocation\n");
  // The objects made below are handed this host, so its settings record is filled first.
  m_engineHost.SyncSettings();
  m_pInputs[engine_input::kLive] = new (std::nothrow) CMMInput(&m_engineHost);
  if (!m_pInputs[engine_input::kLive]) {
    AppMessageBox("Failed to allocate multi-media input 0\n", MB_OK);
    // A failed start leaves the objects made so far in their arrays, where FreeEngine finds them.
    return 0;
  }
  for (int i = engine_input::kFirstSpectrumRef; i < engine_input::kCount; ++i) {
    auto* reference = new (std::nothrow) CRefInput(&m_engineHost, m_pOctaves);
    if (!reference) {
      AppMessageBox("Failed to allocate reference input \n", MB_OK);
      return 0;
    }
    // CKaEngineHost::ReferenceInput relies on this split when it picks the group for the current
    // mode.
    reference->SetMode(i < engine_input::kFirstTransferRef ? CKaInput::kModeSpectrum : CKaInput::kModeTransfer);
    m_pInputs[i] = reference;
  }
  for (CKaTrace*& trace : m_pTraces) {
    trace = new (std::nothrow) CKaTrace(&m_engineHost);
    if (!trace) {
      AppMessageBox("Failed to allocate trace\n", MB_OK);
      return 0;
    }
  }
  m_pSplMeter.reset(new (std::nothrow) CSplMeter(&m_splHost));
  if (!m_pSplMeter) {
    AppMessageBox("Failed to allocate the sound-level meter\n", MB_OK);
    return 0;
  }
  // These links do not own anything: the peak-hold traces are deleted through the array. They can
  // be set only once the loop has made all the traces.
  m_pTraces[engine_trace::kLive0]->peakHold = m_pTraces[engine_trace::kPeakHold0];
  m_pTraces[engine_trace::kLive1]->peakHold = m_pTraces[engine_trace::kPeakHold1];
  _log(128, "InitInstance: after trace allocation\n");
  setTraceColors();
  m_pTraces[engine_trace::kLive0]->offset = m_shift0;
  m_pTraces[engine_trace::kLive1]->offset = m_shift1;
  return 1;
}

void CKaApp::SetUpLiveInput() {
  _log(128, "InitInstance: before MM setFFT call\n");
  CKaInput* live = m_pInputs[engine_input::kLive];
  if (!live) return;
  // A nonzero result means the FFT was not set up, and averages and window are then left alone.
  // The last argument is half the length, 16384 for 32768.
  if (live->setFFT(static_cast<uint32_t>(m_samplerate0), m_fftsize0, static_cast<uint16_t>(m_fftsize0 / 2)) != 0)
    return;
  live->NewAverage(&m_average0rta, 0, m_expFactor0, 1);
  live->NewAverage(&m_average1rta, 1, m_expFactor1, 1);
  live->SetWindowType(static_cast<uint16_t>(GetWindowType()));
}

void CKaApp::InitLiveTraces() {
  CKaInput* live = m_pInputs[engine_input::kLive];
  if (live && live->IsValid()) {
    live->active = 1;
    m_pTraces[engine_trace::kLive0]->NewInput(CKaTrace::kTypeLive, 0, 0, 1);
    m_pTraces[engine_trace::kLive1]->NewInput(CKaTrace::kTypeLive, 0, 1, 1);
    m_pTraces[engine_trace::kLiveWindowed]->NewInput(CKaTrace::kTypeLiveTimeWindowed, 0, 1, 1);
  } else {
    // Without a valid input the three live traces are left unbound, so that none of them draws on
    // it.
    if (live) live->active = 0;
    m_pTraces[engine_trace::kLive0]->NewInput(CKaTrace::kTypeUnbound, 0, 0, 1);
    m_pTraces[engine_trace::kLive1]->NewInput(CKaTrace::kTypeUnbound, 0, 1, 1);
    m_pTraces[engine_trace::kLiveWindowed]->NewInput(CKaTrace::kTypeUnbound, 0, 1, 1);
  }
  // Unbound in both cases; the live traces reach them through their peakHold links.
  m_pTraces[engine_trace::kPeakHold0]->NewInput(CKaTrace::kTypeUnbound, 0, 0, 1);
  m_pTraces[engine_trace::kPeakHold1]->NewInput(CKaTrace::kTypeUnbound, 0, 1, 1);
  m_pPeers->RefreshBarControls();
  m_pPeers->RefreshBarControls();
}

// The cast is valid because AllocateEngine puts nothing but a CMMInput in this slot. A null slot
// comes back as null.
CMMInput* CKaApp::LiveInput() { return static_cast<CMMInput*>(m_pInputs[engine_input::kLive]); }

int CKaApp::OnWimData(HWAVEIN handle, WAVEHDR* header) {
  CMMInput* live = LiveInput();
  return live ? live->OnWimData(handle, header) : 0;
}

void CKaApp::FreeEngine() {
  // Deleting null does nothing, so this also works after a partial allocation or a second time.
  // Clearing the slots makes LiveInput return null afterwards.
  for (CKaInput*& input : m_pInputs) {
    delete input;
    input = nullptr;
  }
  for (CKaTrace*& trace : m_pTraces) {
    delete trace;
    trace = nullptr;
  }
  m_pSplMeter.reset();
}
