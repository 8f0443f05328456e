// What the view and the document ask of the application: the settings and the
// run state (the bases), the program's objects the application owns (engine,
// schemes, weighting curves, view and document), the main frame's services,
// and the operations that change the run state consistently or need the
// application's own resources (message boxes, devices, configurations,
// references). The
// application object implements it; the view and the document reach it
// through KaApp() and never see the application object itself.
#pragma once

#include "KaRunState.h"
#include "KaSettings.h"

#include <win32/types.h>
#include <win32/user.h>

#include <strings.h>

#include <vector>

class CString;
class CConfig;
class CWnd;
class CKaAppPeers;
class KaFrameServices;
class CKaDoc;
class CKaView;
class CKaInput;
class CMMInput;
class CKaTrace;
class CFft;
class COctaveTables;
class CSplMeter;
class CRefInput;
class CRefRegister;
class CRefRegisterHost;
class CColorScheme;
class CMeasuringDelayDlg;
class CLiveInputHost;
class ITimedHost;
class CWaveOut;
class CTqeqHost;
class CSwitchHost;
class WeightingCurve;
struct SystemPreset;
class CDelayPreset;
struct JumpState;
struct DeviceBarButton;

// The view's start-up message: the references of the last run come back and
// the application counts as started.
constexpr UINT WM_KA_STARTUP = WM_USER + 0x71;
// A device in use: its id (-1 none), name and driver version.
struct MediaDeviceInUse {
  int id;
  const char* name;
  DWORD driverVersion;
};
// The devices in use, in the order the System Information dialog lists them.
enum MediaDeviceSlot { kWaveInSlot, kMidiInSlot, kMidiOutSlot, kWaveOutSlot, kMediaDeviceSlots };

// The settings store's section of the program's own settings (a configuration's base).
constexpr const char kConfigSection[] = "DuriRova";
// The configuration a first start uses, and the one that holds the defaults after a reset.
constexpr const char kDefaultConfigName[] = "Quentro1";
// The configuration names the program keeps for itself ("$cfg", "$dummy"), in any case.
inline BOOL IsReservedConfigName(const char* name) {
  return name && (!strcasecmp(name, "$cfg") || !strcasecmp(name, "$dummy"));
}

class KaAppServices : public KaSettings, public KaRunState {
public:
  KaAppServices() { s_instance = this; }
  virtual ~KaAppServices() {
    if (s_instance == this) s_instance = nullptr;
  }
  KaAppServices(const KaAppServices&) = delete;
  KaAppServices& operator=(const KaAppServices&) = delete;

  // The application while it exists (null otherwise).
  static KaAppServices* Instance() { return s_instance; }

  // The program's objects. The application owns them; null until it made them.
  CKaAppPeers* m_pPeers = nullptr;  // the frame's and the view's answers (never null once constructed)
  CKaDoc* m_pDoc = nullptr;
  CKaView* m_pView = nullptr;
  CKaInput* m_pInputs[engine_input::kCount] = {};
  CKaTrace* m_pTraces[engine_trace::kCount] = {};
  COctaveTables* m_pOctaves = nullptr;
  CFft* m_pFft = nullptr;
  CMeasuringDelayDlg* m_pAutoDelayDlg = nullptr;
  // The weighting curves of the folder "Weighting", and those applied in
  // spectrum and transfer mode (null for none).
  WeightingCurve* m_pWeightingList = nullptr;
  WeightingCurve* m_pRtaWeighting = nullptr;
  WeightingCurve* m_pTransferWeighting = nullptr;
  // The colour schemes: the list, the display and printing schemes by name
  // and object, the one in use, and the colour dialog's custom colours.
  CColorScheme* m_pSchemes = nullptr;
  int m_numSchemes = 0;
  char m_displaySchemeName[kSchemeNameSize] = "";
  char m_printSchemeName[kSchemeNameSize] = "";
  CColorScheme* m_pDisplayScheme = nullptr;
  CColorScheme* m_pPrintScheme = nullptr;
  CColorScheme* m_pCurrentScheme = nullptr;
  COLORREF m_customColors[16] = {};

  // Owned objects without a pointer of their own here.
  virtual CConfig& Config() = 0;
  virtual CWnd* MainWnd() = 0;  // the main frame's window (null before it exists)
  // The main frame: from its construction on, and once it is the main window
  // (null before and after).
  virtual KaFrameServices* Frame() = 0;
  virtual KaFrameServices* MainFrame() = 0;
  virtual HWND MainWindow() = 0;
  virtual const char* ProgramFolder() = 0;
  virtual CFft& Fft() = 0;
  virtual CMMInput* LiveInput() = 0;
  virtual CRefInput* RefInput(int n) = 0;
  virtual CSplMeter* SplMeter() = 0;
  virtual CWaveOut& WaveOut() = 0;
  virtual CTqeqHost* EqHost() = 0;
  virtual CSwitchHost* Switchers() = 0;
  virtual SystemPreset* Presets() = 0;  // 0 to 99 and the defaults record 100
  virtual CDelayPreset* DelayPresets() = 0;  // the five on F6 to F10
  // Preset index back to the defaults record, renumbered (the editor's reset).
  virtual void ResetPreset(int index) = 0;
  virtual JumpState& Jump() = 0;
  virtual BOOL StartedForJump() = 0;  // the command line asks for the jump state
  // Stores the jump state for a program started as an external tool.
  virtual void SaveJumpState() = 0;
  virtual CString& LastTextFile() = 0;
  virtual DeviceBarButton* DeviceButtons() = 0;
  virtual int WaveOutDeviceId() = 0;
  // The text of string id of the program's own resources ("" when missing).
  virtual CString ProgramText(UINT id) const = 0;
  // The register bank of mode bank (0 spectrum, 1 transfer), and of the current mode.
  virtual CRefRegister* RefBank(int bank) = 0;
  virtual CRefRegister* CurrentRefBank() = 0;
  virtual CString* CurrentRefComments() = 0;
  // The engine: its view of the live input's device, its settings record
  // brought up to date, and the analyzer's running state across a reconfiguration.
  virtual CLiveInputHost& LiveInputHost() = 0;
  virtual void SyncEngineSettings() = 0;
  virtual bool& EngineWasRunning() = 0;
  // What the timed-measurement dialogs ask of the program.
  virtual ITimedHost& TimedHost() = 0;
  // The answers of the frame and the view (null: the application's own only).
  virtual void SetPeers(CKaAppPeers* peers) = 0;

  // Message boxes: each marks the program busy while it is open.
  virtual int AppMessageBox(const char* text, UINT type = 0) = 0;
  virtual int AppMessageBoxId(UINT id, UINT type = 0) = 0;
  virtual int AppMessageBoxFmt2(UINT id, const char* insert1, const char* insert2) = 0;
  // Serves the waiting messages of the range from inside other work (with `leaveInput`, the keys and the mouse
  // left for the loop it returns to); 0 when a quit message or a close is waiting (the work ends), else 1 once
  // the range is empty.
  virtual int PumpMessages(UINT first, UINT last, bool leaveInput = false) = 0;

  // Queries of the settings and run state.
  virtual const char* GetConfigName() const = 0;
  // The configuration a reset to the defaults goes into: the current one; while the restore-defaults wizard
  // runs, the one that was current when it started (what the wizard had saved under a new name keeps it).
  virtual CString DefaultsConfigName() const = 0;
  virtual int IsImpulseDisplay() const = 0;
  virtual int IsTransferFppo() const = 0;
  virtual int ShowsRta() const = 0;
  virtual int ShowsSpectrograph() const = 0;
  virtual int ShowsSplHistory() const = 0;
  virtual int ShowsControl() const = 0;
  virtual int ShowsMagnitude() const = 0;
  virtual int ShowsPhase() const = 0;
  virtual int GetNumGraphs() const = 0;
  virtual int ShowsOnlyHistory() const = 0;
  virtual int IsEqCurveShown() const = 0;
  virtual int IsEngCalibrated() const = 0;
  virtual int IsThdActive() const = 0;
  virtual int IsSyncGenerating() const = 0;
  virtual int IsTrackingPeak() = 0;
  virtual int IsTimeWindowTrace() const = 0;
  virtual int GetLiveTraceIndex() const = 0;
  virtual short GetWindowType() const = 0;
  virtual LONG GetLocateSR() const = 0;
  virtual LONG GetLocateFFT() const = 0;
  virtual float GetLocateOverlap() const = 0;
  virtual short GetLocateFrames() const = 0;
  virtual int GetImpulseShift() const = 0;
  virtual void GetImpulseTimeRange(double* start, double* end) const = 0;
  virtual float GetTransferLabelY() const = 0;
  virtual WeightingCurve** GetWeightingCurvePtr() = 0;
  virtual CString AppliedWeightingName(int transfer) const = 0;
  virtual int GetCoherenceTraceIndex(int force) = 0;
  virtual int IsCoherenceTraceShown() = 0;
  virtual int IsTimedRunning(int type) const = 0;
  virtual int IsTimedActive(int type) const = 0;
  virtual const std::vector<double>* TimedAverage() const = 0;
  virtual LONG* GetRtaSrPtr() = 0;
  virtual int* GetInputBitsPtr() = 0;
  virtual int IsOtherSrDuplicate() const = 0;
  virtual int IsSrUsable(LONG rate) const = 0;

  // Operations on the run state.
  virtual int GetActiveRef() = 0;
  virtual void SetActiveRef(int index) = 0;
  virtual COLORREF GetActiveRefColor() = 0;
  virtual void UpdateActiveRefColor() = 0;
  virtual void GetRefRegisterLabel(CString& text) const = 0;
  virtual int SetAverage(int channel, int code) = 0;  // 0 done, 1 refused
  virtual int ToggleGraphType(int type) = 0;
  virtual void CheckBandWindow() = 0;
  virtual void SyncFollowZooms(int rtaChanged, int rtaChangedForControl, int transferChanged, int redraw) = 0;
  virtual void ClearGraphCursors() = 0;
  virtual void RecalcCalibration() = 0;
  virtual void setTraceColors() = 0;
  virtual void AccumulateTimedSpectrum(const double* x, const double* values, int count) = 0;
  // References: the exit references of the last run back; a comment for the
  // active reference, and the control the comment dialog opens below.
  virtual void loadExitRefs() = 0;
  // Reference groups (".rgp"): both banks with their tables; 1 when saved.
  virtual int saverefs(const char* path, const char* description) = 0;
  virtual void loadrefs(const char* path) = 0;
  // The group file reads whole (head, tables and every image it lists); nothing changes.
  virtual int IsReadableRefGroup(const char* path) = 0;
  // What the registers ask of the program (mode, messages, weighting curves).
  virtual CRefRegisterHost& RefRegisterHost() = 0;
  // The colour of reference register index of a group (greyed when empty).
  virtual COLORREF GetRefRegisterColor(int group, int index) = 0;
  virtual void ApplyRefComment(const CString& comment) = 0;
  virtual HWND RefCommentAnchor() = 0;
  // Configurations and devices.
  virtual void LoadSettings() = 0;
  virtual void SaveSettings() = 0;
  virtual void SelectConfig(const char* name) = 0;
  // 1 when the import would take the file whole: its lines and the numbers of the program's settings it holds
  // (nothing is written); else 0 and the line refused and what is wrong in it.
  virtual int IsImportableConfig(const char* path, CString* failure) = 0;
  virtual int ResolveWaveInDevice() = 0;
  virtual int ResolveWaveOutDevice() = 0;
  virtual int ResolveMidiDevices() = 0;
  virtual void MediaDevicesInUse(MediaDeviceInUse devices[kMediaDeviceSlots]) = 0;
  virtual void SetSupportedSrs() = 0;
  virtual void ValidateDeviceButtons() = 0;
  virtual void AssignToDeviceBar(const char* name) = 0;
  virtual void ShowDevicePanel(int show) = 0;

private:
  inline static KaAppServices* s_instance = nullptr;
};

// The application as the view and the document see it (null when none exists).
inline KaAppServices* KaApp() { return KaAppServices::Instance(); }
