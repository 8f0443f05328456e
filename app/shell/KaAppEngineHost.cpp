// The engine's view of the application.
#include "KaAppEngineHost.h"

#include <ref_input.h>

#include "KaApp.h"

#include <cfft.h>
#include <kainput.h>
#include <octave_tables.h>
#include <spl_meter.h>
#include <win32/kernel.h>

// Answers the measurement engine's questions from the application object. Settings reach the
// engine as a copy: this method fills the settings record and the two power-group arrays, and a
// later change stays unseen there until it runs again. Questions about the mode or run state are
// instead answered at the moment of the call, from the application or through m_pPeers, and need
// no sync. The reference lookups depend on the layout of the input array, with spectrum references
// from slot 1 and transfer references from slot 6. Pointers handed out stay owned by the
// application or by this host.
void CKaEngineHost::SyncSettings() {
  // The application derives from the settings, so this is a view of its own fields and not a copy.
  KaSettings& s = m_app;
  AnalysisSettings& a = m_settings;
  a.leftDCoffset = s.m_leftDCoffset;
  a.rightDCoffset = s.m_rightDCoffset;
  a.srTransfer = static_cast<unsigned>(s.m_srTransfer);
  a.atPercent = s.m_atPercent;
  a.timeWindowMs = s.m_timeWindow;
  a.coherenceThreshold = s.m_cohThreshold;
  // Flags are kept as integers in the settings; any nonzero value counts as set.
  a.unwrap = s.m_bUnwrap != 0;
  a.groupDelay = s.m_bGroupDelay != 0;
  a.average0 = s.m_average0rta;
  a.average1 = s.m_average1rta;
  a.averageT = s.m_averageT;
  a.averageTypeT = s.m_averageTypeT;
  a.expFactor0 = s.m_expFactor0;
  a.expFactor1 = s.m_expFactor1;
  a.expFactorT = s.m_expFactorT;
  a.linearTransfer = s.m_bLinearTransfer != 0;
  a.zShunt = s.m_zCalibRShunt;
  a.zTopoDiff = s.m_bZCalibTopoDiff != 0;
  a.smoothingType = s.m_smoothingType;
  a.instantaneous = s.m_bInstantaneous != 0;
  a.instantaneousT = s.m_bInstantaneousT != 0;
  a.splType = s.m_splType;
  a.splAveraged = s.m_splAveraged;
  a.splFileEnabled = s.m_bSplFileEnabled != 0;
  a.splFilePath = s.m_splFilePath;
  a.splFileInterval = s.m_splFileInterval;
  a.logFilePath = s.m_logFilePath;
  a.logTimePeriod = s.m_logTimePeriod;
  a.alarmShortLevel = s.m_alarmShortLevel;
  a.alarmLongLevel = s.m_alarmLongLevel;
  a.alarmShortTime = s.m_alarmShortTime;
  a.alarmLongTime = s.m_alarmLongTime;
  a.peakHold = s.m_bMeterPeakHold != 0;
  a.peakDuration = s.m_meterPeakDuration;
  a.peakDuration0 = s.m_peakDuration0;
  a.peakDuration1 = s.m_peakDuration1;
  a.infinitePeak0 = s.m_bInfinitePeak0 != 0;
  a.infinitePeak1 = s.m_bInfinitePeak1 != 0;
  a.octaveBarType = s.m_octaveBarType;
  a.ncMode = s.m_bNcMode != 0;
  a.numWiBufs = s.m_numWiBufs;
  a.wiBufSamples = s.m_wiBufSamples;
  a.wiBufsRta = s.m_wiBufsRta;
  a.wiBufsTransfer = s.m_wiBufsTransfer;
  a.slowComputer = s.m_bSlowComputer != 0;
  a.waveOldFormat = s.m_bWaveOldFormat != 0;
  a.waveInClose = s.m_bWaveInClose != 0;
  a.delayTimeMs = s.m_delayTime;
  // The calibration's level offset scales every calibrated spectrum.
  if (m_app.m_pFft) m_app.Fft().engDb = s.m_engDB;
  a.delayChannel = s.m_delayChannel;
  // The bound is the size of both arrays in this host. PowerGroupA and PowerGroupB return these
  // copies, so the engine's pointers stay the same from one sync to the next.
  for (int i = 0; i < 300; ++i) {
    m_powerGroupA[i] = s.m_powerGroupA[i];
    m_powerGroupB[i] = s.m_powerGroupB[i];
  }
}

// Null before AllocateEngine has made the meter and after FreeEngine; the application keeps
// ownership.
CSplMeter* CKaEngineHost::SplMeter() { return m_app.m_pSplMeter.get(); }
uint32_t CKaEngineHost::TickCount() { return GetTickCount(); }
void CKaEngineHost::ShowMessage(const char* text) { m_app.AppMessageBox(text, MB_OK); }
CFft& CKaEngineHost::Fft() { return m_app.Fft(); }
int CKaEngineHost::SelectedChannel() { return m_app.m_liveChannel; }
bool CKaEngineHost::IsEngCalibrated() { return m_app.IsEngCalibrated() != 0; }
bool CKaEngineHost::IsImpulseMode() { return m_app.m_bImpulse != 0; }
bool CKaEngineHost::IsRunning() { return m_app.m_bRunning != 0; }
bool CKaEngineHost::ShowsMagnitude() { return m_app.ShowsMagnitude() != 0; }
bool CKaEngineHost::IsCoherenceThresholdOn() { return m_app.IsCoherenceThresholdOn() != 0; }
bool CKaEngineHost::IsTimeWindowing() { return m_app.m_bTimeWindowing != 0; }
bool CKaEngineHost::IsTimeWindowTrace() { return m_app.IsTimeWindowTrace() != 0; }
bool CKaEngineHost::IsTransferFppo() { return m_app.IsTransferFppo() != 0; }
bool CKaEngineHost::IsSubtractMode() { return m_app.m_pPeers->IsSubtractMode() != 0; }

CKaInput* CKaEngineHost::ActiveTransferReference() {
  // Spectrum mode has no transfer reference, so callers must be ready for null.
  if (!m_app.IsTransferMode()) return nullptr;
  // The active group's reference: in subtract mode it is not drawn, so it is
  // not among the active traces.
  const int group = m_app.m_refGroup;
  // Groups 0 to 4 map to slots 6 to 10, so group 2 is slot 8. A group outside that range gives
  // null instead of reading past the references.
  return group >= 0 && group <= 4 ? m_app.m_pInputs[6 + group] : nullptr;
}

void CKaEngineHost::LeaveSubtractMode() { m_app.m_pPeers->LeaveSubtractMode(); }
void CKaEngineHost::SetNoDataAboveThreshold(bool none) { m_app.m_pPeers->SetNoDataAboveThreshold(none); }
void CKaEngineHost::StoreImpedanceRatio(double ratio) { m_app.m_pPeers->StoreImpedanceRatio(ratio); }
void CKaEngineHost::AccumulateTimedRefAverage(const double* power, int n) {
  m_app.AccumulateTimedRefAverage(power, n);
}

// Reads the same width from which SetSupportedSrs works out full scale, so the engine and the
// displayed range agree.
int CKaEngineHost::InputBits() { return *m_app.GetInputBitsPtr(); }

bool CKaEngineHost::ResolveWaveInDevice(UINT* deviceId) {
  // Resolving can show a message and change the stored device name. A negative id is refused
  // because the cast below would turn -1 into 4294967295, which is the value of WAVE_MAPPER.
  if (!m_app.ResolveWaveInDevice() || m_app.m_waveInDevice.id < 0) return false;
  // The caller may pass null when it only wants to know whether there is a device.
  if (deviceId) *deviceId = static_cast<UINT>(m_app.m_waveInDevice.id);
  return true;
}

HWND CKaEngineHost::MainWindow() { return m_app.MainWindow(); }
bool CKaEngineHost::IsGeneratorRunning() { return m_app.m_bGenerating != 0; }
bool CKaEngineHost::IsPeriodicGenerating() { return m_app.IsSyncGenerating() != 0; }
bool CKaEngineHost::IsDelayFinderRunning() { return m_app.m_pPeers->IsDelayFinderRunning() != 0; }
bool CKaEngineHost::IsInMenu() { return m_app.m_pPeers->IsInMenu() != 0; }
void CKaEngineHost::UpdateLevelMeters(double level0, double level1) { m_app.m_pPeers->UpdateLevelMeters(level0, level1); }
void CKaEngineHost::StopAnalyzer() { m_app.m_pPeers->StopAnalyzer(); }
// The message routine takes two inserts; the second is left empty.
void CKaEngineHost::ShowStringMessage(unsigned id, const char* arg) { m_app.AppMessageBoxFmt2(id, arg, ""); }
const COctaveTables* CKaEngineHost::Octaves() { return m_app.m_pOctaves; }

CKaInput* CKaEngineHost::LiveInput() { return m_app.m_pInputs[engine_input::kLive]; }

CKaInput* CKaEngineHost::ReferenceInput(int index) {
  // Each mode has five references, and anything outside 0 to 4 would reach into the other group or
  // past the array.
  if (index < 0 || index >= 5) return nullptr;
  // Index 3 is slot 9 in transfer mode and slot 4 otherwise, so the same index names a different
  // input after a mode change.
  return m_app.m_pInputs[(m_app.IsTransferMode() ? 6 : 1) + index];
}

const BandTable* CKaEngineHost::CurrentBandTable() {
  // Bands belong to the spectrum display alone, and the octave tables may not exist yet.
  if (m_app.IsTransferMode() || !m_app.m_pOctaves) return nullptr;
  int scale = m_app.m_xScale;
  // Scales 2 to 6 use bands 0 to 4, so scale 4 gives bands[2]. Null for another scale means that
  // no bands are in use.
  return scale >= 2 && scale <= 6 ? &m_app.m_pOctaves->bands[scale - 2] : nullptr;
}

bool CKaEngineHost::IsTransferMode() { return m_app.IsTransferMode() != 0; }
// The peers are asked only in transfer mode, so a flip left on there has no effect on spectra.
bool CKaEngineHost::IsFlipped() { return m_app.IsTransferMode() && m_app.m_pPeers->IsFlipped(); }
bool CKaEngineHost::IsTimedSpectrumLogActive() { return m_app.m_pPeers->IsTimedSpectrumLogPending() != 0; }

// The applied curve of the current mode, none when null.
const CTraceWeighting* CKaEngineHost::LiveWeighting() {
  return m_app.IsTransferMode() ? m_app.m_pTransferWeighting : m_app.m_pRtaWeighting;
}

// The curve bound to a reference with its trace.
const CTraceWeighting* CKaEngineHost::ReferenceWeighting(CKaInput* reference) {
  // The type test must come before the cast, which is unchecked: on another kind of input it would
  // read the weighting from memory that holds something else.
  if (!reference || reference->GetType() != CKaInput::kTypeReference) return nullptr;
  return static_cast<CRefInput*>(reference)->weighting;
}

void CKaEngineHost::SetDisabledBars(int flag) { m_app.m_pPeers->SetDisabledBars(flag); }
