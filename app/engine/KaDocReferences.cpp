// The document's references: a live result captured into a reference, the
// average of several references into E, and a stored register bound to its
// reference input and display traces.
#include "KaDoc.h"

#include <KaAppServices.h>
#include <KaAppPeers.h>
#include <ref_register.h>
#include <weighting_curve.h>
#include <cfft.h>
#include <ka_trace.h>
#include <mm_input.h>
#include <ref_input.h>
#include <win32/window_text.h>

#include <cstring>

namespace {
// Looks the application object up afresh on each call; the capture, average, load and bind methods
// below all check it for null before use.
KaAppServices* App() { return KaApp(); }

// The header fields every new reference takes from the settings.
RefHeader NewHeader(KaAppServices& app, CRefInput& target) {
  RefHeader h;
  CKaInput* live = app.m_pInputs[0];
  h.version = 0x500;
  // Without a live input the rate and the FFT size come from the settings; an FFT size setting of
  // 0xFFFF is passed on even when the live input has a size of its own.
  h.sampleRate = live ? static_cast<uint32_t>(live->GetSampleRate()) : static_cast<uint32_t>(app.m_samplerate0);
  h.fftSize = static_cast<uint16_t>(app.m_fftsize0 == 0xFFFF ? 0xFFFF : (live ? live->GetFftSize() : app.m_fftsize0));
  const bool transfer = app.IsTransferMode() != 0;
  h.channelMode = transfer ? 2 : 1;
  // Both callers have already run Clear on the target, so this copies whatever comment Clear
  // leaves in it.
  if (!app.m_bClearRefComment) W32CopyText(h.comment, sizeof h.comment, target.GetComment());
  h.flags = transfer && app.m_pPeers->IsFlipped() ? kRefFlagFlipped : 0;
  h.windowType = static_cast<uint16_t>(app.GetWindowType());
  h.delayChannel = static_cast<uint8_t>(app.m_delayChannel);
  h.delayMs = app.m_delayTime;
  h.fullScaleDb = app.m_pFft ? app.Fft().maxFftDb : 0.0f;
  h.levelOffsetDb = app.m_engDB;
  h.averageType = static_cast<uint8_t>(transfer ? app.m_averageTypeT : 1);
  h.atPercent = static_cast<uint8_t>(app.m_atPercent);
  return h;
}

// Returns either a literal or the caller's buffer, so the result must not outlive that buffer; a
// longer name is cut to size - 1 characters.
const char* CurrentWeightingName(KaAppServices& app, char* buffer, size_t size) {
  WeightingCurve* curve = *app.GetWeightingCurvePtr();
  if (!curve) return "None";
  std::string name;
  curve->GetName(name);
  std::snprintf(buffer, size, "%s", name.c_str());
  return buffer;
}
}  // namespace

void CKaDoc::captureReference(int n, int fromTimedAverage) {
  KaAppServices* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  CKaInput* live = app ? app->m_pInputs[0] : nullptr;
  // These checks come before Clear, so a capture that cannot start leaves the old reference in
  // place.
  if (!input || !live || !live->IsValid()) return;
  input->Clear();
  const int t = app->GetLiveTraceIndex();
  RefHeader h = NewHeader(*app, *input);
  CKaTrace* liveTrace = t >= 0 && t < 17 ? app->m_pTraces[t] : nullptr;
  h.yOffset = liveTrace ? liveTrace->offset : 0.0f;
  const int channel = t == 7 || t == 1 ? 1 : 0;
  // Only the low byte is kept: a depth of 300 would be recorded as 44.
  h.averageDepth = static_cast<uint8_t>(live->GetAverageDepth(channel) & 0xFF);
  char name[80];
  const char* weighting = CurrentWeightingName(*app, name, sizeof name);
  const double* magnitude = nullptr;
  const double* phase = nullptr;
  const double* coherence = nullptr;
  if (app->IsTransferMode()) {
    // Both windowed arrays must exist, otherwise the plain transfer result is captured; the
    // windowed case hands over no coherence.
    if (t == 7 && live->GetMagnitudeTW(0) && live->GetTimeWindowedPhase(CKaInput::kPhaseRaw)) {
      magnitude = live->GetMagnitudeTW(0);
      phase = live->GetTimeWindowedPhase(CKaInput::kPhaseRaw);
    } else {
      magnitude = live->GetMagnitude(0, 0, 0);
      phase = live->GetPhase(CKaInput::kPhaseRaw, 0);
      coherence = live->GetCoherence();
    }
  } else {
    // The timed measurement's average spectrum when it matches the live input's bins.
    const std::vector<double>* average = fromTimedAverage ? app->TimedAverage() : nullptr;
    // LoadTrace receives bare pointers without lengths, so an average with another bin count must
    // not reach it.
    if (average && static_cast<int>(average->size()) == live->GetNumBins())
      magnitude = average->data();
    else
      magnitude = live->GetMagnitude(channel, 0, 0);
  }
  // If loading fails, the input stays cleared and is not bound; on success the 1 also copies the
  // result into its register.
  if (input->LoadTrace(h, weighting, *app->GetWeightingCurvePtr(), 0, magnitude, phase, coherence))
    bindReference(input, n, 1);
}

// Builds the average in input 4, which is cleared before the inputs are read and so must not be
// one of them.
void CKaDoc::averageReferences(CRefInput* const* inputs, int count) {
  KaAppServices* app = App();
  CRefInput* target = app ? app->RefInput(4) : nullptr;
  if (!target || count < 1 || !inputs[0]) return;
  target->Clear();
  RefHeader h = NewHeader(*app, *target);
  RefHeader first;
  inputs[0]->GetHeader(&first);
  // The header must describe the averaged data, not the current settings: references taken at
  // 44100 keep that rate while the live input runs at 48000.
  h.sampleRate = first.sampleRate;
  h.fftSize = first.fftSize;
  h.yOffset = 0.0f;
  // Of the flags from NewHeader only the flipped bit survives; the averaged bit is what later
  // makes bindReference leave the phase trace unbound.
  h.flags = (h.flags & kRefFlagFlipped) | kRefFlagAveraged;
  h.averageDepth = 1;
  if (target->AverageTraces(h, inputs, count)) bindReference(target, 4, 1);
}

// Binds with store 0, so the register bank is not written; a failed load returns 0 with the input
// left cleared.
int CKaDoc::loadReference(int n, const RefHeader& header, const char* weightingName, WeightingCurve* curve,
                          int subtract, const double* magnitude, const double* phase, const double* coherence) {
  KaAppServices* app = App();
  CRefInput* input = app ? app->RefInput(n) : nullptr;
  if (!input) return 0;
  input->Clear();
  if (!input->LoadTrace(header, weightingName, curve, subtract, magnitude, phase, coherence)) return 0;
  return bindReference(input, n, 0);
}

// Expects an input that already holds its data. Reference n owns magnitude trace 2 + n and phase
// trace 11 + n, so n = 4 uses traces 6 and 15.
int CKaDoc::bindReference(CRefInput* input, int n, int store) {
  KaAppServices* app = App();
  if (!app || !input || n < 0 || n > 4) return 0;
  CKaTrace* magnitude = app->m_pTraces[2 + n];
  CKaTrace* phase = app->m_pTraces[11 + n];
  if (!magnitude || !phase) return 0;
  const int transfer = app->IsTransferMode() ? 1 : 0;
  magnitude->offset = input->GetOffset();
  phase->offset = 0.0f;
  const int shows = transfer ? app->ShowsMagnitude() : app->ShowsRta();
  // The traces read the input only once it counts as holding a trace.
  input->active = 1;
  // An average has no phase: its phase trace reads nothing.
  const int16_t phaseType = input->IsAveraged() ? CKaTrace::kTypeUnbound : CKaTrace::kTypeReference;
  // A nonzero result from either trace undoes the activation and clears the input, so a failed
  // binding does not leave an active reference.
  if (magnitude->NewInput(CKaTrace::kTypeReference, n, transfer, static_cast<uint8_t>(shows)) != 0 ||
      phase->NewInput(phaseType, n, 0, static_cast<uint8_t>(app->ShowsPhase())) != 0) {
    input->active = 0;
    input->Clear();
    return 0;
  }
  int one = 1;
  input->NewAverage(&one, transfer, 0.0f, 1);
  if (!input->IsAveraged()) input->NewAverage(&one, 0, 0.0f, 1);
  if (store) {
    const int bank = transfer;
    // The mask keeps the slot within 0 to 3, and the mode picks the bank: 0 for spectrum, 1 for
    // transfer.
    const int slot = app->m_refSlots[bank][n] & 3;
    RefHeader h;
    // The register is filled from what the input now holds, not from the caller's arrays.
    input->GetHeader(&h);
    app->RefBank(bank)[n * CRefRegister::kSlotsPerGroup + slot].SetData(
        1, h, input->GetWeightingName(), input->weighting, input->GetMagnitude(0, 0, 0),
        input->GetPhase(CKaInput::kPhaseRaw, 0), input->GetCoherence());
  }
  return 1;
}
