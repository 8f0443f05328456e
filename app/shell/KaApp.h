// CKaApp: the application object. It owns the settings store and every
// setting (KaSettings), the named configuration, the colour schemes, the
// presets and the run state, and answers the state queries of the program.
#pragma once

#include "ColorScheme.h"
#include "KaAppJumpList.h"
#include "KaAppAnswers.h"
#include "KaAppEngineHost.h"
#include "KaAppSplHost.h"
#include "CloseOnSignal.h"
#include "KaAboutDlg.h"
#include "KaAppPeers.h"
#include "KaCommandLineInfo.h"
#include "MediaDevices.h"
#include <KaAppServices.h>
#include "Presets.h"

#include <CConfig.h>
#include <ref_register.h>
#include <wave_out.h>
#include <weighting_curve.h>
#include <plugins/wizard_app.h>
#include <DeviceBarButton.h>
#include <host_services.h>
#include <afx/CString.h>
#include <afx/COleTemplateServer.h>
#include <afx/CWinApp.h>

#include <ctime>
#include <memory>
#include <vector>

class CMeasuringDelayDlg;
class CSwitchHost;
class CTqeqHost;
class CWizards;
class CMainFrame;
class CKaDoc;
class CKaView;
class CKaInput;
class CMMInput;
class CKaTrace;
class CFft;
class CSplMeter;
class COctaveTables;
class CRefInput;
struct TimedStart;
class CRefRegisterHost;

// The Logging command (Ctrl+Shift+Backspace; no menu item of its own).
constexpr UINT kIdToggleLogging = 32932;

// The main window's class: a second start finds the first by it.
constexpr const char kMainWindowClass[] = "TessraKaClass";

// The product key (string 62167) and the class library's key (string 62166).
constexpr const char kProductKey[] = "Software\\VEL\\VEL-Tessra\\Quentro5";
constexpr const char kProfileKey[] = "VEL\\VEL-Tessra\\Quentro5";

class CKaApp : public CWinApp, public KaAppServices, public CHostServices {
public:
  CKaApp();
  ~CKaApp() override;

  // Start-up and shut-down.
  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnIdle(LONG count) override;
  BOOL IsIdleMessage(MSG* msg) override;  // the running analyzer's steady messages only now and then
  int ExitInstance() override;
  int ActivatePreviousInstance();  // 0: another instance was found and brought to the front
  // True while the start-up runs or code serves messages from inside its own
  // work (PumpMessages): the main frame's close is then remembered and done
  // once the start is complete, or once that work has returned to the main loop.
  bool PostponeClose();
  // Whether a signal (SIGTERM, SIGINT, SIGHUP) asked the program to close: the
  // close then ends the program whatever it shows.
  bool CloseAskedBySignal() const { return m_closeOnSignal.Asked(); }
  int LoadSplashDll();             // 1: the resource library "splash" is the resource module
  void FreeSplashDll();
  void RegisterLibraries();        // every library named in "System\kareg.txt"
  void RegisterLibrariesFrom(const char* listPath);
  void registerFile(const char* path);
  // The view's start-up message has been handled: the application counts as started.
  void MarkStarted() { m_bStarted = 1; }
  // Binds the live traces to the live input (or unbinds them when it has no device).
  void InitLiveTraces();
  // Reads the band tables ("System\\octave*.frq"); 0 after reporting an unusable file.
  int initializeoctaves();
  // Sets the live input up for the current rate and FFT size, with its averaging and window.
  void SetUpLiveInput();
  void FreeEngine();
  // The live input (element 0 of the input table), and the frame's MM_WIM_DATA handed to it.
  CMMInput* LiveInput() override;
  int OnWimData(HWAVEIN handle, WAVEHDR* header);
  // Allocates the live input, the ten reference inputs and the seventeen traces; 0 on failure (reported).
  int AllocateEngine();
  // The external-program list ("System\kajumps.txt").
  void LoadJumpList();
  void FreeJumpList();
  // The weighting-curve list ("Weighting\*.ref", sorted by name) and the two applied curves.
  void LoadWeightingCurves();
  void LoadWeightingCurvesFrom(const char* folder);  // folder with its trailing separator
  void FreeWeightingCurves();
  // Display name of the curve applied in transfer (1) or spectrum (0) mode, "" for none.
  CString AppliedWeightingName(int transfer) const override;
  // Reference groups (".rgp"): both banks with their tables; 1 when saved.
  int saverefs(const char* path, const char* description) override;
  void loadrefs(const char* path) override;
  // The group file reads whole (head, tables and every image it lists); nothing changes.
  int IsReadableRefGroup(const char* path) override;
  // At exit: the comment lists and "$lastexit.rgp" in the user's folder; at
  // start-up they come back (the program folder's "System" copies when the user
  // has none) and the application counts as started.
  void saveExitRefs();
  void loadExitRefs() override;
  // What the registers ask of the program (mode, messages, weighting curves).
  CRefRegisterHost& RefRegisterHost() override;
  // The register bank and the reference input n (0 to 4) of the current mode.
  CRefRegister* CurrentRefBank() override { return m_refRegisters[IsTransferMode() ? 1 : 0]; }
  CRefInput* RefInput(int n) override;
  // The current mode's comment list.
  CString* CurrentRefComments() override { return m_refComments[IsTransferMode() ? 1 : 0]; }
  // The active reference and its shown register take a comment, which heads the
  // mode's list; the control the comment dialog opens below.
  void ApplyRefComment(const CString& comment) override;
  HWND RefCommentAnchor() override;
  // Colours the seventeen display traces from the current colour scheme.
  void setTraceColors() override;
  // The colour of reference register index of a group (greyed when empty).
  COLORREF GetRefRegisterColor(int group, int index) override;
  // The Logging command (kIdToggleLogging): asks (string 62138) before switching logging on.
  void ToggleLogging();
  void OnToggleLogging();
  // Empties the device-bar buttons whose device or switcher no longer exists.
  void ValidateDeviceButtons() override;
  // Destroys the splash window (which posts the view's start-up message).
  void CloseSplash();
  // The splash goes once the clock's second is past the third after it was
  // shown; until then its timer is set for that moment. True while it stands.
  bool EndSplashWhenDue();
  // The splash when the command line asks for it; else the view's start-up message at once.
  void ShowSplash();
  // Tells the user when the settings file was set aside or cannot be used.
  void ReportRegistryNotice();

  // Audio and MIDI devices, sample rates and widths.
  int ResolveWaveInDevice() override;
  int ResolveWaveOutDevice() override;
  int ResolveMidiDevices() override;
  void MediaDevicesInUse(MediaDeviceInUse devices[kMediaDeviceSlots]) override;
  int checkSr(LONG rate, int bits);
  int checkOutSr(LONG rate, int bits);
  void SetSupportedSrs() override;
  int IsOtherSrDuplicate() const override;
  // 1 when the input device can run at rate: a probed entry of the rate table
  // (the other rate only when it repeats no standard one) has it and is usable.
  int IsSrUsable(LONG rate) const override;
  LONG* GetRtaSrPtr() override { return &m_srRta; }
  int* GetInputBitsPtr() override { return &m_bits; }
  CFft& Fft() override { return *m_pFft; }

  // Message boxes: each marks the program busy while it is open.
  int AppMessageBox(const char* text, UINT type = MB_OK) override;
  int AppMessageBoxId(UINT id, UINT type = MB_OK) override;
  int AppMessageBoxFmt(const char* format, const char* arg1, const char* arg2);
  int AppMessageBoxFmt2(UINT id, const char* insert1, const char* insert2) override;
  // Tells the user, once, that the folder for the user's files cannot be made, and what is not kept.
  void TellUserFolderFault();
  // Serves the waiting messages of the range (with `leaveInput`, not the keys' and the mouse's); 0 when a quit
  // message is waiting in the range or a close is (the caller then ends its work), else 1 once the range is empty.
  int PumpMessages(UINT first, UINT last, bool leaveInput = false) override;
  // One waiting message other than the keys' and the mouse's served as the main loop serves it; FALSE when it
  // is the quit message (left for the main loop).
  BOOL PumpOtherThanInput();
  static constexpr UINT kOtherThanInput = PM_QS_POSTMESSAGE | PM_QS_PAINT | PM_QS_SENDMESSAGE;
  static char GroupLetter(int group);
  // The text of string id of the program's own resources ("" when missing).
  static CString ProgramString(UINT id);

  // Help and About.
  void OnAppAbout();
  void OnHelpFinder();
  void OnHelpIndex();
  void OnHelpKeyboard();
  void OnHelpSearch();
  void OnPrintSetup();
  // The help file's path in the program folder.
  CString HelpFilePath();

  // The frame and the view answer through this (not owned; null: the
  // application's own answers only).
  void SetPeers(CKaAppPeers* peers) override { m_pPeers = peers ? peers : &m_answers; }

  // Settings of the current configuration.
  void LoadSettings() override;
  void SaveSettings() override;

  // Named configurations.
  void SelectConfig(const char* name) override;  // null: the section "DuriRova" itself
  const char* GetConfigName() const override { return m_configName; }
  CString DefaultsConfigName() const override;
  int IsImportableConfig(const char* path, CString* failure) override;
  void InitSettings();
  static BOOL IsReservedConfigName(const char* name);
  BOOL IsDummyConfig() const;

  // Colour schemes.
  void LoadColorSchemes();
  void AddBuiltinColorSchemes();
  void ReadColorScheme(CColorScheme* scheme, const char* name);
  void ReadPrintingColorScheme(CColorScheme* scheme, const char* name);
  void SaveColorSchemes();
  void WriteColorScheme(const char* name, CColorScheme* scheme);
  void FreeColorSchemes();
  COLORREF GetLiveTraceColor();
  CColorScheme* FindColorScheme(const char* name);

  // Presets, delay presets, jump state.
  void ReadPreset(int index);
  void WritePreset(int index);
  int IsPresetDefault(int index);
  void ResetPreset(int index) override;  // the editor's reset: record 100 renumbered
  void LoadJumpState();
  void SaveJumpState() override;

  // Logging.
  void SetLogging(DWORD mask, int flag);

  // State queries and the operations that change the run state consistently.
  int IsImpulseDisplay() const override { return m_bImpulse && !m_pAutoDelayDlg; }
  int IsTransferFppo() const override { return m_fftTransfer == 0xFFFF; }
  int ShowsRta() const override { return ShowsSpectrumType(1); }
  int ShowsSpectrograph() const override { return ShowsSpectrumType(2); }
  int ShowsSplHistory() const override { return ShowsSpectrumType(3); }
  int ShowsControl() const override { return ShowsSpectrumType(4); }
  int ShowsMagnitude() const override { return ShowsTransferType(5); }
  int ShowsPhase() const override { return ShowsTransferType(6); }
  int GetNumGraphs() const override;
  int ShowsOnlyHistory() const override;
  int IsEqCurveShown() const override;
  int IsCoherenceThresholdOn() const;
  int IsEngCalibrated() const override;
  int IsThdActive() const override;
  int IsSyncGenerating() const override;
  int IsTrackingPeak() override;
  int IsTimeWindowTrace() const override;
  int GetLiveTraceIndex() const override;
  short GetWindowType() const override;
  void SetWindowType(short type);
  LONG GetLocateSR() const override;
  LONG GetLocateFFT() const override;
  float GetLocateOverlap() const override;
  short GetLocateFrames() const override;
  WeightingCurve** GetWeightingCurvePtr() override;
  float GetTransferLabelY() const override;
  int GetCoherenceTraceIndex(int force) override;
  int IsCoherenceTraceShown() override;
  int GetActiveRef() override;
  void SetActiveRef(int index) override;
  COLORREF GetActiveRefColor() override;
  void UpdateActiveRefColor() override;
  void GetRefRegisterLabel(CString& text) const override;
  int GetImpulseShift() const override;
  void GetImpulseTimeRange(double* start, double* end) const override;
  int SetAverage(int channel, int code) override;  // 0 done, 1 refused
  void SetShiftIncrements(float shiftStep, int normalStep, int transferStep);
  int ToggleGraphType(int type) override;
  void CheckBandWindow() override;
  void SyncFollowZooms(int rtaChanged, int rtaChangedForControl, int transferChanged, int redraw) override;
  void ClearGraphCursors() override;
  void updateEqStatus(int setTitle);
  // The frame's level meter takes the stored bevel, thresholds, peak and value options.
  void ApplyMeterSettings();
  // The live input's threshold again (magnitude threshold or calibration changed); a forced refresh.
  void RecalcCalibration() override;
  // The window of the timed measurement (calendar seconds; both 0: none set)
  // of type "LogCurrentType" (1 reference average, 2 LEQ log, 3 spectrum
  // log; 0 asks for any type): running while start <= now <= stop, active
  // (pending or running) while now <= stop.
  int IsTimedRunning(int type) const override;
  int IsTimedActive(int type) const override;
  // Timed measurements (KaAppTimed.cpp): the live trace's levels (dB) and
  // frequencies for a spectrum log, the live input's power per bin for a
  // reference average, and the end of a measurement after each timer tick.
  void AccumulateTimedSpectrum(const double* x, const double* values, int count) override;
  void AccumulateTimedRefAverage(const double* values, int count);
  void CheckTimedMeasurements();
  // Arms a timed measurement: the analyzer set up for it (mode, banding,
  // running), its settings stored and its window set.
  void StartTimedMeasurement(const TimedStart& start);
  // The window cleared and the averaging a spectrum log held at one frame
  // restored (its end, or Cancel Measurement).
  void EndTimedWindow();
  // The average of a finished timed reference average (dB per bin) while it is captured; null otherwise.
  const std::vector<double>* TimedAverage() const override { return m_timedAverageReady ? &m_timedSums : nullptr; }
  // The top bar's clock: time of day, count-down or count-up.
  CString ClockText();
  void UpdateClock();
  static LONG ParseSizeK(const char* text);
  static void FormatSizeK(unsigned long value, CString& text);

  // Owned objects.
  CConfig m_config;
  CKaCommandLineInfo m_cmdInfo;
  CKaAboutDlg m_aboutDlg;
  time_t m_splashStart = 0;
  DWORD m_lastUpdatePass = 0;  // tick of the last idle update pass of the commands' states
  HMODULE m_hSplashDll = nullptr;
  HINSTANCE m_hPrevResource = nullptr;

  // The engine's view of the application (settings, run state, inputs).
  CKaEngineHost m_engineHost{*this};
  // The sound-level meter of the live input (with the engine) and its view of the application.
  CKaSplHost m_splHost{*this};
  std::unique_ptr<CSplMeter> m_pSplMeter;
  // The level the frame's readout last showed.
  double m_lastShownLevel = 0.0;
  // The reference registers: bank 0 spectrum mode, bank 1 transfer mode.
  CRefRegister m_refRegisters[2][CRefRegister::kBankSize];
  // Per mode (0 spectrum, 1 transfer): the lists of earlier reference comments, most recent first.
  CString m_refComments[2][100];
  // The external programs, sorted by name; the last wave and text files written.
  JumpEntry* m_jumpList = nullptr;
  CString m_lastWaveFile;
  CString m_lastTextFile;

  // The plug-in hosts (held by pointer: the plug-in interfaces stay out of
  // everything that includes this header).
  std::unique_ptr<CWizards> wizardHost;
  std::unique_ptr<CTqeqHost> eqHost;
  std::unique_ptr<CSwitchHost> SwitchHost;
  DeviceBarButton m_deviceButtons[kDeviceBarButtons];

  // Devices and the rate and width tables.
  CWaveInDevice m_waveInDevice;
  CWaveOutDevice m_waveOutDevice;
  CMidiInDevice m_midiInDevice;
  CMidiOutDevice m_midiOutDevice;
  BOOL m_bSupports44100 = 0;
  BOOL m_bSupports48000 = 0;
  BOOL m_bSupports96000 = 0;
  BOOL m_bNoWaveInReported = 0;

  // The current configuration's name (at most 78 characters).
  char m_configName[79] = "";

  // Colour schemes.

  // Presets 0 to 99 and the defaults record 100 (the preset state is KaRunState).
  SystemPreset m_presets[kPresetCount + 1];
  CDelayPreset m_delayPresets[5];
  JumpState m_jumpState;

  // Saved delays (label, ms): written to "SavedDelays" at every save.
  struct SavedDelay {
    CString label;
    float delay;
  };
  std::vector<SavedDelay> m_savedDelays;


  // Logging: 0 off, 0xFFFF everything.
  WORD m_logMask = 0;

  // Run state.
  BOOL m_bClassRegistered = 0;
  bool m_bStarting = false;           // InitInstance is under way
  bool m_bCloseWhenStarted = false;   // the main frame was asked to close meanwhile
  int m_nestedPumps = 0;              // PumpMessages calls under way
  bool m_bCloseWhenReturned = false;  // the main frame was asked to close under them
  BOOL m_bWindowsNT = 0;
  LONGLONG m_perfFrequency = 0;
  // (The rest of the run state is KaRunState.)
  // The signal generator's output.
  CWaveOut m_waveOut;
  // The timed measurement armed by its dialog: reference average and LEQ log
  // still to be ended, the register (0..19) and comment of the average, the
  // progress window (null when none).
  BOOL m_bRefAverageArmed = 0;
  BOOL m_bLeqArmed = 0;
  int m_targetRegister = 0;
  CString m_timedComment;
  HWND m_hTimedProgress = nullptr;
  // The generator's start at the measurement's start time has been tried: it
  // is tried once per measurement, whatever its result.
  BOOL m_bTimedGeneratorTried = 0;
  // The sums of the spectrum log or reference average and their frame count.
  std::vector<double> m_timedSums;
  int m_timedFrames = 0;
  // The shown slots of the current mode's groups.
  struct CurrentSlots {
    CKaApp& app;
    int* slots() const { return app.m_refSlots[app.IsTransferMode() ? 1 : 0]; }
    int& operator[](int group) const { return slots()[group]; }
    operator int*() const { return slots(); }
  } m_refSelected{*this};
  // What the set-up wizards see of this object (Application()).
  CKaAppMembers m_wizardMembers{};

  // The main frame from its construction to its destruction.
  CMainFrame* m_pMainFrame = nullptr;

  // What the view and the document reach of the owned objects.
  CWnd* MainWnd() override { return m_pMainWnd; }
  KaFrameServices* Frame() override;
  KaFrameServices* MainFrame() override;
  ITimedHost& TimedHost() override;
  CSplMeter* SplMeter() override { return m_pSplMeter.get(); }
  CWaveOut& WaveOut() override { return m_waveOut; }
  CTqeqHost* EqHost() override { return eqHost.get(); }
  CSwitchHost* Switchers() override { return SwitchHost.get(); }
  SystemPreset* Presets() override { return m_presets; }
  CDelayPreset* DelayPresets() override { return m_delayPresets; }
  JumpState& Jump() override { return m_jumpState; }
  BOOL StartedForJump() override { return m_cmdInfo.m_bJump; }
  CString& LastTextFile() override { return m_lastTextFile; }
  DeviceBarButton* DeviceButtons() override { return m_deviceButtons; }
  int WaveOutDeviceId() override { return m_waveOutDevice.id; }
  CString ProgramText(UINT id) const override { return ProgramString(id); }
  CRefRegister* RefBank(int bank) override { return m_refRegisters[bank ? 1 : 0]; }
  CLiveInputHost& LiveInputHost() override { return m_engineHost; }
  void SyncEngineSettings() override { m_engineHost.SyncSettings(); }
  bool& EngineWasRunning() override { return m_engineHost.m_wasRunning; }

  // Plug-in host services.
  CConfig& Config() override { return m_config; }
  const char* ProgramFolder() override { return m_config.GetModuleDir(); }
  const char* ProductKey() override { return kProductKey; }
  CString ConfigPath() override;
  void RegisterLibrary(const char* path) override { registerFile(path); }
  int HostMessageBox(const char* text, UINT type) override { return AppMessageBox(text, type); }
  void ReportUnreadableFile(const char* path) override;
  int GetBusy() override { return m_bBusy; }
  void SetBusy(int value) override { m_bBusy = value; }
  HWND MainWindow() override { return m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr; }
  void PumpMainWindow(UINT first, UINT last) override { PumpMessages(first, last); }
  CKaAppMembers* Application() override;
  CString StoredDeviceName() override { return m_lastDev; }
  CString StoredChannelName() override { return m_lastChannel; }
  void SetStoredNames(const char* device, const char* channel) override;
  BOOL GetMidiDeviceIds(UINT* in, UINT* out) override;
  BOOL GetChosenMidiDeviceIds(UINT* in, UINT* out) override;
  BOOL IsEqMode() override { return m_bEqMode; }
  int GetEqCurveMode() override { return m_eqInverted; }
  void SetEqCurveMode(int mode) override;
  void SetSelectedFilter(WORD index) override;
  BOOL ReceivesProgramChange() override { return m_bReceivePc; }
  int ProgramChangeChannel() override { return m_myPcChannel; }
  void RecallPreset(int index) override { m_pPeers->RecallPreset(index); }
  void RenameDeviceInPresets(const char* oldDevice, const char* newDevice, const char* oldChannel,
                             const char* newChannel) override;
  void RenameSwitcherInPresets(const char* oldName, const char* newName) override;
  void GetPresetDevice(int index, CString& device, CString& channel) override;
  void GetPresetSwitchers(int index, CString names[3]) override;
  BOOL IsDeviceButtonShown(int index) override { return m_pPeers->IsDeviceButtonShown(index); }
  void UpdateEqStatus(int setTitle) override { updateEqStatus(setTitle); }
  void ShowDeviceList() override { m_pPeers->ShowDeviceList(); }
  void BuildDevicesMenu(const ExternalDeviceList& devices) override { m_pPeers->BuildDevicesMenu(devices); }
  void BuildSwitchersMenu(const SwitcherDeviceList& switchers) override { m_pPeers->BuildSwitchersMenu(switchers); }
  void BuildWizardsMenu(WizardFolder* root) override { m_pPeers->BuildWizardsMenu(root); }
  void ShowDevicePopup(int x, int y) override { m_pPeers->ShowDevicePopup(x, y); }
  void ShowDeviceBar() override { m_pPeers->ShowDeviceBar(m_bShowDeviceBar); }
  BOOL GetDeviceBarSetting() override { return m_bShowDeviceBar; }
  void SetDeviceBarSetting(BOOL show) override { m_bShowDeviceBar = show; }
  void SetDeviceBarVisible(BOOL show) override { m_pPeers->ShowDeviceBar(show); }
  void AssignToDeviceBar(const char* name) override;
  void ShowDevicePanel(int show) override { m_pPeers->ShowDevicePanel(show); }
  int UseAccelTable(int flag) override { return m_pMainWnd ? m_pPeers->UseAccelTable(flag) : -1; }
  int RestoreAccelTable() override { return m_pMainWnd ? m_pPeers->RestoreAccelTable() : -1; }

protected:
  // Shows one message box; the helpers above come here (tests watch it).
  virtual int ShowMessageBox(const char* text, UINT type);
  // The colour-depth warning; 1 when "Do Not Show This Warning Again" was ticked (tests watch it).
  virtual int RunColorDepthWarning();
  friend class CKaAppAnswers;
  // Asks the help system for the program's help file.
  virtual BOOL CallHelp(UINT command, DWORD_PTR data);

  DECLARE_MESSAGE_MAP()

private:
  BOOL StartUp();  // InitInstance's steps
  int ShowsSpectrumType(int type) const;
  int ShowsTransferType(int type) const;
  void ResetRunState();
  void LoadDelayPresets();
  void SaveDelayPresets();
  void SaveSavedDelays();
  void AfterKeyLoaded(const char* key);
  // The logging interval's start and header flag, shared with the LEQ log of the sound-level meter.
  int64_t& LogIntervalStart();
  bool& LogHeaderDue();
  bool PrepareTimedSums(int count);
  void EndTimedRefAverage();
  void EndTimedLeq();
  int64_t m_logIntervalStart = 0;
  bool m_bLogHeader = true;
  bool m_timedAverageReady = false;

  CKaAppAnswers m_answers{*this};
  CloseOnSignal m_closeOnSignal;
  std::unique_ptr<CRefRegisterHost> m_refHost;
  // Last, so that it is taken down first.
  COleTemplateServer m_server;
};
