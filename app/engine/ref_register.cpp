/*
 * Moves reference traces between files, captures and the arrays of a register. Both loading paths
 * read into a scratch register, let LoadImage check and fill it, and hand the result over through
 * Adopt, so a failed load does not disturb the trace already held. Both saving paths meet in
 * WriteImage, which differs only in whether it is given a path or an open group file. A state of
 * -1 means empty, and Free is the common way back to it.
 */
#include "ref_register.h"

#include "engine_log.h"
#include "weighting_curve.h"

#include <cstring>

namespace {
constexpr const char kNotTransfer[] =
    "The selected file is not a transfer mode reference trace.\n\nChoose a reference trace that was saved in transfer "
    "mode, or switch out of transfer mode.";
constexpr const char kNotSpectrum[] =
    "The selected file is not a 2-Channel reference trace.\n\nChoose a reference trace that was saved in 2-Channel "
    "mode, or switch to transfer mode.";
constexpr const char kOldSmoothed[] =
    "Old style smoothed transfer reference traces will not be affected by the Quentro \"Smooth\" setting.";
}  // namespace

// The trace header, weighting name, curve and subtractMark are not reset, so they mean nothing
// while state is -1.
void CRefRegister::Free() {
  magnitude.clear();
  phase.clear();
  coherence.clear();
  bins = 0;
  state = -1;
  Close();
  unset();
  path.clear();
}

// The trace header must be set first, because the bin count comes from it. On failure nothing is
// changed, and LoadImage calls Free itself.
int CRefRegister::allocArrays() {
  const int count = RefBinsOf(trace);
  if (count <= 0) return 0;
  state = 1;
  bins = static_cast<uint16_t>(count);
  magnitude.assign(bins, 0.0);
  phase.assign(bins, 0.0);
  coherence.assign(bins, 0.0);
  return 1;
}

// A trace that cannot be loaded leaves the register as it was: the file is
// read into a scratch register, which hands its trace over only when complete.
int CRefRegister::Load(const char* file, CRefRegisterHost& host, bool* told) {
  if (told) *told = false;
  CRefRegister scratch;
  if (!scratch.Read(file) || !scratch.LoadImage(host, nullptr, told)) return 0;
  Adopt(scratch);
  // Adopt empties this register first, path included, so the path can only be set afterwards.
  path = file;
  return 1;
}

int CRefRegister::ReadFromGroup(FILE* file, int* noteShown, CRefRegisterHost& host) {
  CRefRegister scratch;
  // Stands in for the caller's flag when there is none, so the note on old traces then shows for
  // each such image.
  int shown = 0;
  if (!scratch.Read(file) || !scratch.LoadImage(host, noteShown ? noteShown : &shown)) return 0;
  Adopt(scratch);
  return 1;
}

// After Free the arrays here are empty, so the swaps move the data without copying and leave the
// other register with nothing to keep. The path is not carried over.
void CRefRegister::Adopt(CRefRegister& other) {
  Free();
  state = other.state;
  trace = other.trace;
  bins = other.bins;
  magnitude.swap(other.magnitude);
  phase.swap(other.phase);
  coherence.swap(other.coherence);
  curve = other.curve;
  std::memcpy(name, other.name, sizeof name);
  subtractMark = other.subtractMark;
  other.Free();
}

// Steps after the read: the mode check, the arrays, the weighting curve.
int CRefRegister::LoadImage(CRefRegisterHost& host, int* noteShown, bool* told) {
  trace = header;
  const bool transfer = host.IsTransferMode();
  // True when the two disagree: transfer mode with a spectrum trace (channelMode 1), or spectrum
  // mode with any other channelMode.
  if (transfer == (trace.channelMode == 1)) {
    host.ShowMessage(transfer ? kNotTransfer : kNotSpectrum);
    if (told) *told = true;
    Free();
    return 0;
  }
  if (transfer && trace.channelMode == 3 && (!noteShown || *noteShown == 0)) {
    host.ShowMessage(kOldSmoothed);
    if (noteShown) *noteShown = 1;
  }
  if (!allocArrays()) {
    Free();
    return 0;
  }
  bool ok = GetData(magnitude.data()) != 0;
  // Spectrum traces and versions below 0x200 skip this and keep the zeros from allocArrays.
  if (ok && trace.version >= 0x200 && trace.channelMode != 1) ok = GetPhase(phase.data()) != 0;
  curve = nullptr;
  subtractMark = 0;
  // Coherence is read only from version 0x500 on; older traces count as fully coherent and
  // unweighted.
  if (ok && trace.version < 0x500) {
    std::fill(coherence.begin(), coherence.end(), 1.0);
    std::strcpy(name, "None");
  } else if (ok) {
    ok = GetCoherence(coherence.data()) != 0;
    std::memcpy(name, weightingName, sizeof name);
    name[sizeof name - 1] = '\0';
    curve = host.FindWeightingCurve(name);
    // With the flag set, a name that matches no curve is dropped. With it clear, an unmatched name
    // is kept, and a matched one sets subtractMark. WriteImage clears the flag just when a
    // weighting is named but its curve is not at hand.
    if (weightingFlag && !curve) std::strcpy(name, "None");
    if (!weightingFlag && curve) subtractMark = 1;
  }
  if (!ok) {
    Free();
    return 0;
  }
  Close();
  return 1;
}

int CRefRegister::refsave(const char* file, CRefRegisterHost& host) {
  if (trace.version < 0x200) {
    KA_LOG(kLogTrace, "refsave: h.version = %hu, can't save\n", trace.version);
    host.ShowMessage("Traces from previous versions cannot be saved.\n");
    return 0;
  }
  return WriteImage(file, nullptr);
}

int CRefRegister::WriteToGroup(FILE* file) { return WriteImage(nullptr, file); }

int CRefRegister::WriteImage(const char* toPath, FILE* file) {
  if (state == -1 || magnitude.empty()) return 0;
  SetHeader(trace);
  // A banded trace keeps the bin count its arrays have.
  if (header.fftSize == 0xFFFF) header.bandBins = bins;
  // Save is handed bare pointers without a length, so a header that describes another bin count
  // than the arrays hold is refused.
  if (RefBinsOf(header) != bins) return 0;
  const int flag = curve ? 1 : std::strcmp(name, "None") == 0;
  const double* p = phase.empty() ? nullptr : phase.data();
  const double* c = coherence.empty() ? nullptr : coherence.data();
  if (file) return Save(file, name, flag, magnitude.data(), p, c);
  const int result = Save(toPath, name, flag, magnitude.data(), p, c);
  // Only the file opened by path is closed here; a group file stays open for its next image.
  Close();
  return result;
}

int CRefRegister::SetData(int newState, const RefHeader& source, const char* weighting,
                          WeightingCurve* weightingCurve, const double* magnitudeIn, const double* phaseIn,
                          const double* coherenceIn) {
  // This clears the arrays, so the incoming pointers must not point into this register's own data.
  Free();
  trace = source;
  std::snprintf(name, sizeof name, "%.79s", weighting ? weighting : "None");
  curve = weightingCurve;
  subtractMark = 0;
  // A banded capture gets 241 bins whatever its bandBins says, and each array passed in must hold
  // at least that many values.
  const int count = trace.fftSize == 0xFFFF ? 241 : RefBinsOf(trace);
  if (count <= 0) {
    Free();
    return 0;
  }
  bins = static_cast<uint16_t>(count);
  magnitude.assign(bins, 0.0);
  phase.assign(bins, 0.0);
  coherence.assign(bins, 0.0);
  if (magnitudeIn) std::copy(magnitudeIn, magnitudeIn + bins, magnitude.begin());
  if (phaseIn) std::copy(phaseIn, phaseIn + bins, phase.begin());
  if (coherenceIn) std::copy(coherenceIn, coherenceIn + bins, coherence.begin());
  state = newState;
  return 1;
}

// Phase and coherence stay as they are, and a second flip restores the trace.
void CRefRegister::Flip() {
  trace.flags ^= kRefFlagFlipped;
  for (double& value : magnitude) value = -value;
}
