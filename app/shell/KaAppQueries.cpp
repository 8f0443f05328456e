// CKaApp: state queries and the operations that change the run state consistently.
#include "KaApp.h"

#include <analysis_sizes.h>
#include <tqchart.h>
#include <tqlog.h>
#include <win32/crt.h>

#include <cstdlib>
#include <cstring>

// Answers what is running and shown, from the mode flags, the two pane types of each mode and the
// trace lists, and changes that state so that linked values stay in step. A pane type of 0 is an
// empty pane, and impulse mode overrides the pane queries. The active reference comes from the
// lists m_mruSpec and m_mruXfer, most recent first, and peak tracking and the bars' colour follow
// from it. Questions about traces and graphs, and redraws, go through m_pPeers, so with the
// default peers no trace counts as usable.
int CKaApp::ShowsSpectrumType(int type) const {
  if (m_bImpulse || !IsSpectrumMode()) return 0;
  return (m_specPane[0] == type ? 1 : 0) | (m_specPane[1] == type ? 2 : 0);
}

// The result is a bit mask, 1 for the upper pane and 2 for the lower, which also serves as a plain
// yes or no.
int CKaApp::ShowsTransferType(int type) const {
  if (m_bImpulse || !IsTransferMode()) return 0;
  return (m_xferPane[0] == type ? 1 : 0) | (m_xferPane[1] == type ? 2 : 0);
}

// Impulse mode is tested first because its two graphs do not depend on the pane types.
int CKaApp::GetNumGraphs() const {
  if (m_bImpulse) return 2;
  if (IsSpectrumMode()) return (m_specPane[0] != 0) + (m_specPane[1] != 0);
  if (IsTransferMode()) return (m_xferPane[0] != 0) + (m_xferPane[1] != 0);
  return 1;
}

// The graph count rules out a mixed display: a spectrograph beside an RTA gives 0, a spectrograph
// beside the level history gives 1.
int CKaApp::ShowsOnlyHistory() const {
  const int spectrograph = ShowsSpectrograph(), history = ShowsSplHistory(), graphs = GetNumGraphs();
  return (spectrograph && graphs == 1) || (history && graphs == 1) || (spectrograph && history && graphs == 2);
}

int CKaApp::IsEqCurveShown() const { return m_bEqMode && (ShowsMagnitude() || ShowsControl()) && !m_bImpulse; }

int CKaApp::IsCoherenceThresholdOn() const { return IsTransferMode() && m_cohThreshold > 0; }

int CKaApp::IsEngCalibrated() const { return !m_bImpulse && m_engDB != 0.0f && !m_bPowerComparatorMode; }

int CKaApp::IsThdActive() const {
  return m_bUpdateThd && (ShowsRta() || ShowsSpectrograph()) && (m_xScale == 0 || m_xScale == 1 || m_xScale == 6);
}

int CKaApp::IsSyncGenerating() const { return m_bGenerating && m_genType >= 4 && m_genType <= 7; }

// Only a live trace is tracked: entry 0 or 1 in spectrum mode, 1 in transfer mode. A stored trace
// in front of the list ends the tracking without clearing m_bTrackPeak.
int CKaApp::IsTrackingPeak() {
  if (!m_bTrackPeak || m_bImpulse || !m_bRunning) return 0;
  const int active = GetActiveRef();
  if (IsSpectrumMode()) return active == 0 || active == 1;
  if (IsTransferMode()) return active == 1;
  return 0;
}

// With the live transfer trace hidden, the time window trace stands in for it even when it is not
// selected.
int CKaApp::IsTimeWindowTrace() const {
  return m_bTimeWindowing && !IsTransferFppo() && (m_bTimeWindowSelected || !m_bShowLiveTransfer);
}

int CKaApp::GetLiveTraceIndex() const {
  if (m_bImpulse) return 0;
  if (IsTransferMode()) return IsTimeWindowTrace() ? 7 : 1;
  return m_liveChannel;
}

short CKaApp::GetWindowType() const { return IsTransferMode() ? m_windowTrans : m_window; }

void CKaApp::SetWindowType(short type) { (IsTransferMode() ? m_windowTrans : m_window) = type; }

// Set 2 is the small one, 3 the impulse one and any other value the large one. The four GetLocate
// methods must choose alike, since GetImpulseTimeRange combines the rate of one with the size of
// another.
LONG CKaApp::GetLocateSR() const {
  return m_locateSet == 2 ? m_smallSR : m_locateSet == 3 ? m_srImpulse : m_largeSR;
}

LONG CKaApp::GetLocateFFT() const {
  return m_locateSet == 2 ? m_smallFFT : m_locateSet == 3 ? m_fftImpulse : m_largeFFT;
}

float CKaApp::GetLocateOverlap() const {
  return m_locateSet == 2 ? m_smallOverlap : m_locateSet == 3 ? m_impulseOverlap : m_largeOverlap;
}

short CKaApp::GetLocateFrames() const {
  return m_locateSet == 2 ? m_smallFrames : m_locateSet == 3 ? m_impulseFrames : m_largeFrames;
}

// Gives the address of the stored pointer, so the caller can replace the curve. Which one it is
// depends on the mode at the time of the call.
WeightingCurve** CKaApp::GetWeightingCurvePtr() {
  return IsTransferMode() ? &m_pTransferWeighting : &m_pRtaWeighting;
}

// One eighth of the range below the top: a range of -20 to 20 gives 15.
float CKaApp::GetTransferLabelY() const { return m_yTransferMax - (m_yTransferMax - m_yTransferMin) * 0.125f; }

// Picks the trace whose coherence is shown. With force the live trace, 1, goes first if it is
// visible; otherwise the most recent trace in the magnitude graph wins. 0 means none, so entry 0
// is skipped.
int CKaApp::GetCoherenceTraceIndex(int force) {
  if (!ShowsMagnitude() || !m_pPeers->HasView()) return 0;
  if (force && m_bShowLiveTransfer && m_pPeers->IsTraceInMagnitudeGraph(1)) return 1;
  for (short entry : m_mruXfer) {
    if (entry == 0 || (entry == 1 && !m_bShowLiveTransfer)) continue;
    if (m_pPeers->IsTraceInMagnitudeGraph(entry)) return entry;
  }
  return 0;
}

int CKaApp::IsCoherenceTraceShown() {
  if (!ShowsMagnitude() || !m_bCohTrace) return 0;
  const int index = GetCoherenceTraceIndex(m_bForceLiveCoherence);
  return index != 0 && m_pPeers->IsTraceFlaggedAndBound(index);
}

// The first usable entry of the mode's list, or -1. Live entries count only while running, and in
// transfer mode only while the live trace is shown; 8 and 9 are passed over.
int CKaApp::GetActiveRef() {
  const short* list = IsTransferMode() ? m_mruXfer : m_mruSpec;
  const bool liveCounts = m_bRunning && (!IsTransferMode() || m_bShowLiveTransfer);
  for (int i = 0; i < 10; ++i) {
    const int entry = list[i];
    if (entry == 8 || entry == 9) continue;
    if ((entry == 0 || entry == 1) && !liveCounts) continue;
    if (m_pPeers->IsTraceUsable(entry)) return entry;
  }
  return -1;
}

void CKaApp::SetActiveRef(int index) {
  short* list = IsTransferMode() ? m_mruXfer : m_mruSpec;
  if (list[0] != index) {
    for (int p = 1; p < 10; ++p) {
      if (list[p] != index) continue;
      // Runs downwards so that each entry is copied before it is overwritten: 1, 0, 7 with index 7
      // becomes 7, 1, 0. The list keeps the same entries, and an index not in it changes nothing.
      for (int i = p; i > 0; --i) list[i] = list[i - 1];
      list[0] = static_cast<short>(index);
      break;
    }
  }
  UpdateActiveRefColor();
}

COLORREF CKaApp::GetActiveRefColor() {
  if (!m_pCurrentScheme) return 0;
  const COLORREF* colors = m_pCurrentScheme->m_colors;
  const int active = GetActiveRef();
  if (active == 7) return colors[kColorTimeWindow];
  // This includes -1, so without an active reference the live colour is used.
  if (active < 2) {
    if (IsTransferMode() && !m_bImpulse) return colors[kColorTransfer];
    return colors[m_liveChannel ? kColorTrace1 : kColorTrace0];
  }
  return active < kSchemeColors ? colors[active] : 0;
}

void CKaApp::UpdateActiveRefColor() { m_pPeers->UpdateActiveRefColor(GetActiveRefColor()); }

void CKaApp::GetRefRegisterLabel(CString& text) const {
  if (m_refGroup < 0 || m_refGroup > 4) {
    text.Empty();
    return;
  }
  // Group 2 with register 4 selected gives "C5".
  text.Format("%c%d", 'A' + m_refGroup, m_refSelected[m_refGroup] + 1);
}

// A thousandth of the FFT size in samples, limited to about 2 ms and then made even. At 44100 Hz,
// 65536 gives 65 samples (1.5 ms) and stays; 131072 gives 131 (3 ms) and becomes 88.
int CKaApp::GetImpulseShift() const {
  if (!m_bImpulseShift) return 0;
  const double rate = GetLocateSR();
  const int n = static_cast<int>(GetLocateFFT() * 0.001);
  if (rate > 0 && n * 1000.0 / rate > 2.0) return (1 + static_cast<int>(0.002 * rate)) & ~1;
  return n;
}

// Times in milliseconds, with a margin of a twentieth of the FFT on both sides. For 16384 at 44100
// Hz and a shift of 16 the range is about -18.9 to 389.7.
void CKaApp::GetImpulseTimeRange(double* start, double* end) const {
  const LONG fft = GetLocateFFT();
  const double rate = GetLocateSR();
  const int shift = GetImpulseShift();
  if (rate <= 0) {
    *start = *end = 0;
    return;
  }
  *start = -(fft / 20 + shift) / rate * 1000.0;
  *end = (fft + fft / 20 - shift) / rate * 1000.0;
}

namespace {
bool TimedOfType(int current, int type) { return type == 0 || current == type; }
}  // namespace

// Both times at 0 mean that nothing is set, and type 0 accepts any type. Start and stop both
// belong to the run.
int CKaApp::IsTimedRunning(int type) const {
  if ((m_timedStart == 0 && m_timedStop == 0) || !TimedOfType(m_logCurrentType, type)) return 0;
  const time_t now = w32_time(nullptr);
  return m_timedStart <= now && now <= m_timedStop;
}

// Unlike IsTimedRunning this is also true before the start time.
int CKaApp::IsTimedActive(int type) const {
  if ((m_timedStart == 0 && m_timedStop == 0) || !TimedOfType(m_logCurrentType, type)) return 0;
  return w32_time(nullptr) <= m_timedStop;
}

// Returns 1 and changes nothing while a timed spectrum log is pending. Any channel other than 0
// and 1 means the transfer average.
int CKaApp::SetAverage(int channel, int code) {
  if (m_pPeers->IsTimedSpectrumLogPending()) return 1;
  int& average = channel == 0 ? m_average0rta : channel == 1 ? m_average1rta : m_averageT;
  float& factor = channel == 0 ? m_expFactor0 : channel == 1 ? m_expFactor1 : m_expFactorT;
  average = code;
  // Only these two codes set the exponential factor; with any other code the old factor stays.
  if (code == 512) factor = 0.125f;
  if (code == 1024) factor = 1.0f;
  return 0;
}

void CKaApp::SetShiftIncrements(float shiftStep, int normalStep, int transferStep) {
  m_shiftIncrement = shiftStep;
  m_normalIncrement = normalStep;
  m_transferIncrement = transferStep;
}

// Removes the type if it is shown, else puts it in the lower pane, replacing what was there: panes
// 1 and 2 with type 3 become 1 and 3. Returns 0 when nothing changed.
int CKaApp::ToggleGraphType(int type) {
  if (m_bImpulse) return 0;
  const bool transfer = IsTransferMode();
  if (!transfer && !IsSpectrumMode()) return 0;
  BYTE* panes = transfer ? m_xferPane : m_specPane;
  BYTE& upper = panes[0];
  BYTE& lower = panes[1];
  if (lower == type) {
    lower = 0;
  } else if (upper == type && lower != 0) {
    // The lower graph moves up, so the graph contents must be swapped along with the types.
    upper = lower;
    lower = 0;
    if (transfer) {
      m_pPeers->RtaDrawingStatus(upper, lower, 1);
      m_pPeers->SwapGraphContents();
      return 1;
    }
    m_pPeers->SwapGraphContents();
  } else if (upper == type) {
    return 0;  // the last graph is never removed
  } else {
    lower = static_cast<BYTE>(type);
  }
  m_pPeers->RtaDrawingStatus(upper, lower, transfer ? 1 : 0);
  return 1;
}

// Window 2 is forced without narrowband or on scales 2 to 6. The saved window is replaced only
// without narrowband, so a scale change alone leaves it as it was.
void CKaApp::CheckBandWindow() {
  if (!m_bNarrowbandRta || (m_xScale >= 2 && m_xScale <= 6)) m_window = 2;
  if (!m_bNarrowbandRta) m_windowSave = 2;
}

// Each link copies from the side that changed to the other; a flag of 0 makes the follower the
// source. The limits are copied in every mode, but axes are redone only in the mode that shows
// them.
void CKaApp::SyncFollowZooms(int rtaChanged, int rtaChangedForControl, int transferChanged, int redraw) {
  const bool spectrum = IsSpectrumMode();
  if (m_bSpecFollowsRta) {
    if (rtaChanged) {
      m_spectroMinY = m_xZoomMin;
      m_spectroMaxY = m_xZoomMax;
      if (spectrum) m_pPeers->ApplyZoomAxes(0, redraw);
    } else {
      m_xZoomMin = m_spectroMinY;
      m_xZoomMax = m_spectroMaxY;
      if (spectrum) m_pPeers->ApplyZoomAxes(1, redraw);
    }
  }
  if (m_bControlFollowsRta) {
    if (rtaChangedForControl) {
      m_controlMin = m_xZoomMin;
      m_controlMax = m_xZoomMax;
      if (spectrum) m_pPeers->ApplyZoomAxes(2, redraw);
    } else {
      m_xZoomMin = m_controlMin;
      m_xZoomMax = m_controlMax;
      if (spectrum) m_pPeers->ApplyZoomAxes(1, redraw);
      // The RTA has just taken the control's range, so a spectrograph that follows the RTA may
      // hold the old one. The second pass, with the RTA now as the source for the control, passes
      // the range on; its flag of 1 prevents a third. It also handles the phase link, hence the
      // return.
      SyncFollowZooms(rtaChanged, 1, transferChanged, redraw);
      return;
    }
  }
  if (m_bPhaseFollowsTransfer) {
    if (transferChanged) {
      m_phaseZoomMin = m_transferZoomMin;
      m_phaseZoomMax = m_transferZoomMax;
    } else {
      m_transferZoomMin = m_phaseZoomMin;
      m_transferZoomMax = m_phaseZoomMax;
    }
    if (IsTransferMode()) m_pPeers->ApplyZoomAxes(3, redraw);
  }
}

void CKaApp::ClearGraphCursors() {
  if (!m_bFreeCursor) return;
  m_bFreeCursor = 0;
  if (m_pPeers->HasView()) m_pPeers->ResetCursors();
}

void CKaApp::updateEqStatus(int setTitle) {
  _log(128, "CKaApp::updateEqStatus, bSetTitle=%d\n", setTitle);
  if (setTitle) m_pPeers->UpdateTitle();
  m_pPeers->UpdateDeviceFilters();
}

LONG CKaApp::ParseSizeK(const char* text) { return analysis_params::ParseSizeK(text); }

void CKaApp::FormatSizeK(unsigned long value, CString& text) { text = analysis_params::SizeKText(value); }

COLORREF CKaApp::GetRefRegisterColor(int group, int index) {
  if (group < 0 || group > 4 || !m_pCurrentScheme) return 0;
  // Groups 0 to 4 use colours 2 to 6, the same entries GetActiveRefColor takes for traces 2 to 6.
  const COLORREF groupColor = m_pCurrentScheme->m_colors[2 + group];
  const CRefRegister* bank = m_refRegisters[IsTransferMode() ? 1 : 0];
  const int slot = group * CRefRegister::kSlotsPerGroup + index;
  // An index outside the group is not looked up and is coloured like an empty register.
  if (index >= 0 && index < CRefRegister::kSlotsPerGroup && bank[slot].HoldsTrace()) return groupColor;
  if (m_bLowColorDisplay) return 0xC0C0C0;
  // An empty register: the group colour with its lightness byte 60 lower (8-bit, so dark colours wrap light).
  BYTE hue = 0, lightness = 0, saturation = 0;
  ::RGBtoHLS(groupColor, &hue, &lightness, &saturation);
  // A lightness of 160 becomes 100, while 40 wraps to 236.
  return ::HLStoRGB(hue, static_cast<BYTE>(lightness - 60), saturation);
}
