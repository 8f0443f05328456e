// CKaView: the analyzer view. It owns the plot page with its two graphs and
// is the one place where measurement data reaches the screen (Update). Its
// start-up message brings back the state of the last run and marks the
// application as started.
#pragma once

#include <afx/CString.h>
#include <afx/CView.h>

#include <string>
#include <vector>

#include "HistoryDisplays.h"

class Page1;
class Graphs;
class KaAppServices;
class CKaTrace;
class CKaInput;
class CRefRegister;
class CSystemPresetsDlg;
class CPreviewView;
struct PgDesc;
struct SystemPreset;
struct JumpState;

// The number of display slots (display traces) of a graph.
constexpr int kDisplaySlots = 17;

class CKaView : public CView {
  DECLARE_DYNCREATE(CKaView)
public:
  CKaView();
  ~CKaView() override;

  // The single instance while it exists (null otherwise).
  static CKaView* GetView() { return s_instance; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnDraw(CDC* dc) override;  // nothing: all drawing is Update
  void OnInitialUpdate() override;

  // The refresh: lets the inputs process new data, brings the display traces
  // up to date and draws the visible graphs off screen, then copies them to
  // the windows. force = 1 draws without new data; printDC draws there instead.
  void Update(int force, HDC printDC = nullptr);
  // The live traces take the new frame (and a timed spectrum log with them);
  // whether any did.
  bool newLiveTraces();
  // A refresh held by a dialog, a menu or the preview while a timed
  // measurement runs: the spectrum log and the history displays' rings take
  // the frame, nothing is drawn.
  void measureWhileHeld();
  // A graph window painted: everything drawn again, as the data stands.
  void Repaint();

  // Rebuilds both graphs and every display-trace binding for the current
  // run mode, panes and show flags.
  void newRunMode();
  // Repaints the axis labels of the shown graphs: x labels with `x`; with `y`
  // also the y labels, the y title and the coherence labels.
  void redrawGraphObjects(int x, int y);
  // Binds (or hides) one display slot on the graphs that hold it.
  void showTrace(int slot);
  // Binds a display trace anew (CKaTrace::NewInput); the graphs drop their
  // data sets over its old arrays first.
  int bindTrace(int slot, int type, int channel, int mask);
  void setTraceShown(int slot, int on, int mask);
  // The lower graph's traces move to the upper graph (the lower pane closed).
  void swapGraphContents();

  // Pane toggles, one per display type; each needs the mode of its type.
  void toggleRta();
  void toggleSpectrograph();
  void toggleSplHistory();
  void toggleControl();
  void toggleMagnitude();
  void togglePhase();
  // The live phase slots read the live input on the phase pane (unbound
  // when no phase pane is shown).
  void bindLivePhase();

  // Run-mode commands.
  void OnControlRta();       // 33017
  void OnControlTransfer();  // 32805
  void OnFlipInputs();       // 32809
  void OnShowTransfer();     // 306
  void OnPhaseCommand();     // 32866
  void OnGraph1Button();     // 32869
  void OnGraph2Button();     // 32870
  void OnGraph3Button();     // 32871
  void OnGraph4Button();     // 32872

  // Command ids of the run modes and panes.
  enum : UINT {
    kCmdShowTransfer = 306,
    kCmdControlImpulse = 32804,
    kCmdControlTransfer = 32805,
    kCmdFlipInputs = 32809,
    kCmdPhase = 32866,
    kCmdGraph1 = 32869,
    kCmdGraph2 = 32870,
    kCmdGraph3 = 32871,
    kCmdGraph4 = 32872,
    kCmdControlRta = 33017,
    kCmdShowRta = 33130,
    kCmdShowSplHistory = 33131,
    kCmdShowSpectrograph = 33132,
    kCmdShowControl = 33133,
  };

  // Analyzer control: start/stop, pause, turbo and the re-set-up after a
  // change of sample rate, FFT size or delay.
  void OnAnalyzerOnOff();   // 32771
  void OnPause();           // 32791
  void OnTurbo();           // 33013
  // Stops the analyzer when it runs, then sets the input up again.
  void stopAnalyzer();
  // Sets the live input and the live traces up for the current rate and FFT
  // size; 0, or the live input's failure code (-1: a trace could not be bound).
  int newSrFft();
  // The live input holds new arrays that its device never took up: every
  // trace of it is bound again over them, and no graph draws it.
  void dropLiveArrays();
  // Moves display maxima that follow a "Nyquist" zoom preset to the inputs'
  // Nyquist frequency; force = 1 re-applies the ranges even without a change.
  void applySampleRateLimits(int force);
  // Re-applies the stored frequency range of every shown display.
  void applyAxisRanges(int redraw);
  // Re-applies the stored range of one display of the follow-zoom links.
  enum { kZoomSpectrograph = 0, kZoomRta = 1, kZoomControl = 2, kZoomTransfer = 3 };
  void applyZoomAxes(int which, int redraw);
  // The chart library draws bars below index `count` as disabled, in both graphs.
  void setDisabledBars(int count);
  // Averaging of the live input and the peak holds starts over.
  void resetAverages();
  // Brings back the run state the last run saved for a jump (start-up with
  // the jump switch only): mode, panes, device, swap, pause, locked cursor and the analyzer.
  void applyJumpState();
  // The locked cursor the jump state holds, on both graphs (without its harmonics).
  void restoreJumpCursors(const JumpState& j);

  // Averaging and inputs.
  void OnAverageUp();        // bar button 1546
  void OnAverageDown();      // bar button 1545
  void stepAverage(bool up);
  // The averaging code (1 to 128 frames, 256 infinite, 512 fast, 1024 slow,
  // 2048 exponential) for the current mode and active input; in spectrum mode
  // the other shown input follows. The live input restarts its averaging.
  void applyAverage(int code);
  void OnRmsAveraging();     // 33097
  void OnVectorAveraging();  // 33098
  void OnInstantaneous();    // 33064
  void OnShowInput0();       // 304
  void OnShowInput1();       // 305
  void activateInput0();     // 302, bar button 1502
  void activateInput1();     // 303, bar button 1503
  void activateInput(int channel);
  void OnToggleActiveInput();  // 32841
  void OnInputBar();           // 32799
  void OnGeneratorLevelCaption();  // bar button 1432
  void OnActivateInput0Command();
  void OnActivateInput1Command();
  // The next averaging count up (x 2, from 2048: 1) or down (/ 2, from 1: 2048).
  static int NextAverageCount(int count, bool up);

  enum : UINT {
    kCmdResetAverages = 301,
    kCmdActivateInput0 = 302,
    kCmdActivateInput1 = 303,
    kCmdShowInput0 = 304,
    kCmdShowInput1 = 305,
    kCmdActiveButton0 = 1502,
    kCmdActiveButton1 = 1503,
    kCmdAverageDown = 1545,
    kCmdAverageUp = 1546,
    kCmdAnalyzerOnOff = 32771,
    kCmdRunLamp = 32772,  // the lamp beside the ON button
    kCmdPause = 32791,
    kCmdToggleActiveInput = 32841,
    kCmdTurbo = 33013,
    kCmdInstantaneous = 33064,
    kCmdInputBar = 32799,
    kCmdGeneratorLevelCaption = 1432,
    kCmdGeneratorLevel = 32992,
    kCmdRmsAveraging = 33097,
    kCmdVectorAveraging = 33098,
  };

  // Frequency scales and banding.
  // Octave bands 1/1 (0) to 1/24 (4); the transfer mode's log axis.
  void newOctave(int index);
  void OnLinearNarrowband();  // 32781
  void OnLogNarrowband();     // 32782
  void setNarrowband(bool linear);
  // Applies a stored scale code (0 log, 1 linear narrow band, 2..6 bands).
  void applyScaleCode(int code);
  void OnOctave(UINT id);
  void OnScaleUp();     // bar buttons 1553, 1655
  void OnScaleDown();   // bar buttons 1552, 1656
  void OnScalePopup();  // bar buttons 1551, 1654
  void stepScale(bool up);
  // The coherence threshold one step of 0.05 up or down.
  static double StepThreshold(double value, bool up);

  // Zoom.
  void applyZoomPreset(int k);
  void OnZoomPreset(UINT id);
  enum class FrequencyStep { Out, In, Down, Up };
  enum class LevelStep { In, Out, Up, Down };
  void zoomOutFrequency(Graphs* g);
  void zoomInFrequency(Graphs* g);
  void shiftFrequencyDown(Graphs* g);
  void shiftFrequencyUp(Graphs* g);
  void zoomInLevel(Graphs* g);
  void zoomOutLevel(Graphs* g);
  void moveLevelUp(Graphs* g);
  void moveLevelDown(Graphs* g);
  void OnZoomKey(UINT id);
  void OnQuickZoom();       // 32803
  void OnLeaveQuickZoom();  // 33012
  void applyQuickZoom();

  // Transfer-function display options.
  void newCoherenceTrace();
  void fillCoherenceTrace();
  // Coherence in per cent at a frequency (0 above the last bin).
  double coherenceAt(double frequency);
  void OnControlCoherence();      // 32807
  void OnToggleCoherenceTrace();  // 33039
  void OnUnwrap();                // 32881
  void OnGroupDelay();            // 33138
  void OnPhaseRange(UINT id);     // 33077, 33078
  void OnLogMagnitude();          // 33104
  void OnLinearMagnitude();       // 33105
  void setLinearMagnitude(int on);
  void resmoothReferences();
  void setSmoothing(int type);
  void OnSmoothing(UINT id);  // 33059..33063
  void OnSmoothingDown();     // bar button 1556
  void OnSmoothingUp();       // bar button 1557
  void OnSmoothingPopup();    // bar button 1555
  void stepCorrectionCurve(bool next);
  void OnNextCorrectionCurve();      // bar button 1625
  void OnPreviousCorrectionCurve();  // bar button 1624
  void OnCorrectionCurveDialog();    // bar button 1622
  // The time window: at least 0.1 ms, at most half the transfer frame.
  double timeWindowLimit() const;
  void setTimeWindow(double value);
  void OnTimeWindowUp();     // bar button 1566
  void OnTimeWindowDown();   // bar button 1567
  void OnTimeWindowValue();  // bar button 1433: the value in the Number dialog
  void OnShowTimeWindow();   // 32823
  void OnTimeWindowTrace();  // bar button 1504
  void OnNcMode();            // 33011
  void OnPowerCompareMode();  // 33099

  enum : UINT {
    kCmdOctave24 = 32776,
    kCmdLinearNarrowband = 32781,
    kCmdLogNarrowband = 32782,
    kCmdOctave1 = 32783,
    kCmdOctave3 = 32784,
    kCmdOctave6 = 32785,
    kCmdOctave12 = 32786,
    kCmdZoomPreset1 = 32787,
    kCmdZoomPreset4 = 32790,
    kCmdQuickZoom = 32803,
    kCmdLeaveQuickZoom = 33012,
    kCmdScaleValue = 1551,
    kCmdScaleDown = 1552,
    kCmdScaleUp = 1553,
    kCmdImpulseScaleValue = 1654,
    kCmdImpulseScaleUp = 1655,
    kCmdImpulseScaleDown = 1656,
    kCmdShiftUpMain = 32899,
    kCmdShiftDownMain = 32900,
    kCmdZoomInMain = 32901,
    kCmdZoomOutMain = 32902,
    kCmdShiftUpSecond = 33134,
    kCmdShiftDownSecond = 33135,
    kCmdZoomInSecond = 33136,
    kCmdZoomOutSecond = 33137,
    kCmdLevelOutMain = 32811,
    kCmdLevelInMain = 32812,
    kCmdLevelUpMain = 32847,
    kCmdLevelDownMain = 32849,
    kCmdLevelOutSecond = 32891,
    kCmdLevelInSecond = 32892,
    kCmdLevelUpSecond = 33040,
    kCmdLevelDownSecond = 33041,
    kCmdControlCoherence = 32807,
    kCmdToggleCoherenceTrace = 33039,
    kCmdUnwrap = 32881,
    kCmdGroupDelay = 33138,
    kCmdPhaseRange180 = 33077,
    kCmdPhaseRange360 = 33078,
    kCmdLogMagnitude = 33104,
    kCmdLinearMagnitude = 33105,
    kCmdSmoothingNone = 33059,
    kCmdSmoothing9 = 33063,
    kCmdSmoothingPopup = 1555,
    kCmdSmoothingDown = 1556,
    kCmdSmoothingUp = 1557,
    kCmdCorrectionCurve = 1622,
    kCmdPreviousCurve = 1624,
    kCmdNextCurve = 1625,
    kCmdTimeWindowUp = 1566,
    kCmdTimeWindowDown = 1567,
    kCmdTimeWindowValue = 1433,
    kCmdTimeWindowTrace = 1504,
    kCmdShowTimeWindow = 32823,
    kCmdNcMode = 33011,
    kCmdPowerCompareMode = 33099,
  };

  // Signal generator.
  // The single entry to the generator: on = 1 starts the chosen signal
  // (reporting its own failures), 0 stops it.
  void generate(int on);
  void OnGenerate();             // 32991
  void OnGeneratorLevelUp();     // bar button 1559
  void OnGeneratorLevelDown();   // bar button 1560
  enum : UINT {
    kCmdGeneratorLevelUp = 1559,
    kCmdGeneratorLevelDown = 1560,
    kCmdGenerate = 32991,
  };

  // Delay locator and impulse mode (ImpulseMode.cpp, QuickDelay.cpp, ImpulseFiles.cpp).
  // Leaves impulse mode (unless recording), or enters it when the live input allows.
  void OnControlFinder();
  // The Impulse command: asks about a pending timed measurement; in impulse mode it records.
  void OnImpulseCommand();  // 32804
  void doFinder(int fromJump);
  void OnDelayDone();       // 218
  void OnRecordImpulse();   // 217
  void OnDelayRecordDone(int finished);
  int processImpulse(int fromFile);
  void doQuickFinder();
  int OnAlignRecordDone(int finished);
  void OnAlignDone();
  // False when the user cancels for a pending timed measurement.
  bool confirmImpulseMode();
  void OnAutoDelay();        // 33020
  void OnAutoDelaySmall();   // 33037
  void OnAutoDelayLarge();   // 33038
  void OnRecordSmall();      // 1629
  void OnRecordLarge();      // 1630
  void OnImpulseStyle(UINT id);  // 32828..32831
  void setImpulseStyle(int type);
  void OnImpulseFlipInputs();    // 32835
  void OnContinuousImpulse();    // 1329
  void OnOpenImpulse();          // 33126
  void OnSaveImpulse();          // 33127
  // Starts the analysis program on the impulse file (ImpulseAnalysis.cpp); the analyzer closes for it.
  void OnExternalAnalysis();     // 219
  // The analysis program's file in the program folder.
  static constexpr const char* kAnalysisProgram = "analysis";
  // Both impulse envelopes from the document's impulse (graph n: 1 upper, 2 lower).
  void buildImpulseEnvelope(int n);
  void rebuildImpulseEnvelopes();

  // Delay times and presets (DelayCommands.cpp).
  void OnViewPrevdelay();   // 32855 F3
  void OnViewNextdelay();   // 32854 F4
  void newDelayPreset(int n);
  void OnDelayPreset(UINT id);          // 32856..32859, 32861, 32862
  void lockedToDelayPreset(int k);
  void OnLockedToDelayPreset(UINT id);  // 32882..32886
  void OnSetPeakDelay();    // 32984
  void setPeakDelay(double t);
  void OnSetdelay();        // 33141 F2
  void OnCompareDelays();   // 32997, 33096
  void OnDelayLabel();      // 1534
  void OnDelayValue();      // 1542
  // The Compare Delays window shows the presets and the locked cursor again (when open).
  void refreshCompareDelays();
  // The delay channel and time changed: the bar (impulse mode) or the live input.
  void delayChanged();
  // The Generate Options window (32992), opened or focused.
  void OnGeneratorOptions();
  // The generator was switched: the Generate Options window shows it.
  void refreshGeneratorOptions();
  enum : UINT {
    kCmdRecordImpulse = 217,
    kCmdDelayDone = 218,
    kCmdExternalAnalysis = 219,
    kCmdContinuousImpulse = 1329,
    kCmdDelayLabel = 1534,
    kCmdDelayValue = 1542,
    kCmdRecordSmall = 1629,
    kCmdRecordLarge = 1630,
    kCmdImpulseLinear = 32828,
    kCmdImpulseEtc = 32831,
    kCmdImpulseFlipInputs = 32835,
    kCmdNextDelay = 32854,
    kCmdPrevDelay = 32855,
    kCmdClearDelay = 32856,
    kCmdDelayPresetF8 = 32859,
    kCmdDelayPresetF9 = 32861,  // 32860 between them is the Delay options
    kCmdDelayPresetF10 = 32862,
    kCmdLockedToF6 = 32882,
    kCmdLockedToF10 = 32886,
    kCmdSetPeakDelay = 32984,
    kCmdCompareDelayPresets = 32997,
    kCmdAutoDelay = 33020,
    kCmdAutoDelaySmall = 33037,
    kCmdAutoDelayLarge = 33038,
    kCmdCompareDelays = 33096,
    kCmdOpenImpulse = 33126,
    kCmdSaveImpulse = 33127,
    kCmdSetDelay = 33141,
  };
  // The modeless windows of the view (null while closed).
  class CCompareDelaysDlg* m_compareDelays = nullptr;
  class CGenOptions* m_genOptions = nullptr;

  // External-device mode and the device's filters on the graphs.
  // Mode on or off (wish: what the run-mode change restores; withPanel: the
  // device's EQ panel follows).
  void setDeviceMode(int on, int wish, int withPanel);
  // The overlay of every graph that shows the transfer magnitude or the
  // device-control display, from the current device.
  void updateDeviceFilters(int redraw);
  void OnExternalDeviceMode();  // 32906 and 1500
  void OnFlattenFilter();       // 33010
  void OnNextFilter();          // 32993
  void OnPrevFilter();          // 32994
  void OnCalculatedEqCurve();   // 32890
  void OnMidiProgramChange();   // 32960
  void OnSystemInfo();          // 32850
  // Special (33082): every fourth choice opens the Special Options dialog.
  void OnSpecial();
  int m_specialCount = 0;
  // The device list (also the plug-ins' ShowDeviceList), the device bar.
  void showDeviceInfo();
  // The External Device Information dialog, running Add at once when asked.
  void runDeviceInfo(int addOnOpen);
  void OnExternalDeviceInfo();   // 32957
  void OnExtDeviceButton();      // 1496
  void OnAboutExternalDevice();  // 33016
  void OnShowDeviceBar();        // 33042
  void OnDeviceBarButton(UINT id);  // 33043..33052
  enum : UINT {
    kCmdCalculatedEqCurve = 32890,
    kCmdExternalDeviceMode = 32906,
    kCmdNextFilter = 32993,
    kCmdPrevFilter = 32994,
    kCmdFlattenFilter = 33010,
    kCmdDeviceModeButton = 1500,
    kCmdMidiProgramChange = 32960,
    kCmdSystemInfo = 32850,
    kCmdSpecial = 33082,
    kCmdExternalDeviceInfo = 32957,
    kCmdSwitcherInfo = 33139,  // run and offered by the frame
    kCmdExtDeviceButton = 1496,
    kCmdAboutExternalDevice = 33016,
    kCmdShowDeviceBar = 33042,
    kCmdFirstDeviceBarButton = 33043,
    kCmdLastDeviceBarButton = 33052,
  };

  // System presets.
  // Stores the current set-up into preset n (0..99) after asking.
  void savePreset(int n);
  // Applies preset n group by group (asking first when the preset says so).
  void loadPreset(int n);
  // 1 when the input device can run at rate.
  int isSrAvailable(int rate);
  // A setting a preset covers was changed: the title shows it.
  void setPresetModified();
  // The title button: the project name, then " - " and the current preset's
  // label ("*" behind it while modified) as the settings say.
  void updateTitle();
  CString PresetTitle();
  // The preset editor while it is open (null otherwise).
  CSystemPresetsDlg* m_presetEditor = nullptr;

  void OnPresetLoad(UINT id);   // 32914..32917, 32968..32973, 33146..33154
  void OnPresetSave(UINT id);   // 32910..32913, 32962..32966
  void OnPresetLoadAny();       // 33145
  void OnPresetSaveAny();       // 32967
  void OnOptionsPresets();      // 32918
  void OnPresetButtonLoad();    // 32989
  void OnPresetButtonStore();   // 32988
  void OnPresetPopupItem(UINT id);  // 33023..33032
  void OnPresetPopupAny();      // 33022
  enum : UINT {
    kCmdPresetSave1 = 32910,
    kCmdPresetSave4 = 32913,
    kCmdPresetLoad1 = 32914,
    kCmdPresetLoad2 = 32915,
    kCmdPresetLoad4 = 32917,
    kCmdOptionsPresets = 32918,
    kCmdPresetSave5 = 32962,
    kCmdPresetSave9 = 32966,
    kCmdPresetSaveAny = 32967,
    kCmdPresetLoad5 = 32968,
    kCmdPresetLoad10 = 32973,
    kCmdPresetButtonStore = 32988,
    kCmdPresetButtonLoad = 32989,
    kCmdPresetPopupAny = 33022,
    kCmdFirstPresetItem = 33023,
    kCmdLastPresetItem = 33032,
    kCmdPresetLoadAny = 33145,
    kCmdPresetLoad11 = 33146,
    kCmdPresetLoad19 = 33154,
  };

  // Named configurations.
  void OnFileLoadCfg();     // 32824
  void OnFileSaveCfgAs();   // 32825
  void OnFileSaveCfg();     // 32832
  void OnFileDefaults();    // 32853
  void OnFileExportCfg();   // 32958
  void OnFileImportCfg();   // 32959
  void OnFileDeleteCfg();   // 32987
  // Pushes the current colour scheme into the page, both graphs, the traces and the frame.
  void applyColorScheme();
  enum : UINT {
    kCmdLoadCfg = 32824,
    kCmdSaveCfgAs = 32825,
    kCmdSaveCfg = 32832,
    kCmdDefaultsCfg = 32853,
    kCmdExportCfg = 32958,
    kCmdImportCfg = 32959,
    kCmdDeleteCfg = 32987,
  };

  // The options sheet, opened on a page of the full set (0 colour ... 9
  // zoom); after OK the view re-applies what the pages changed.
  void DoTabOptions(unsigned start);
  void OnOptionsZoom();  // 32826
  void OnOptionsDelay(); // 32860
  void OnOptionsAll();   // 32982
  // The Options menu's page commands and the title button (OptionsPageOf).
  void OnOptionsPage(UINT id);
  // What a page changed, re-applied after OK.
  void applyGraphOptions();
  void applyInputOptions();
  void applyLocatorOptions();
  void applyHistoryOptions(int spectrograph, int splHistory);
  // The grids of both graphs as the settings say.
  void applyGrids();
  // The audio and MIDI devices opened again with the configuration.
  void devicesChanged();
  // Timed measurements, the LEQ report and the clock (TimedCommands.cpp).
  void OnTimedLeqSettings();   // 33107
  void OnLeqReportFromFile();  // 33108
  void OnClockOptions();       // 1535
  // NC rating, SPL read-out options, power comparator (LevelCommands.cpp).
  void OnNcRating();               // 32975
  void OnSplReadout();             // 1497, 1499
  void OnPowerComparatorConfig();  // 33100
  // The NC rating of eight octave-band levels, 63 Hz to 8 kHz (0: below NC-15).
  static double ncRating(const double* levels);
  // The SPL calibration removed: levels at full scale again, ranges moved with them.
  void removeSplCalibration();
  // The power comparator's window while it is open (null otherwise).
  class CPowerComparatorDlg* m_powerComparator = nullptr;
  void closeLevelWindows();
  enum : UINT {
    kCmdNcRating = 32975,
    kCmdSplReadout = 1497,
    kCmdSplType = 1499,
    kCmdPowerComparatorConfig = 33100,
  };
  // The volume control and note identification (ToolCommands.cpp).
  void OnVolumeControl();  // 32806
  void OnNoteId();         // 32867
  enum : UINT {
    kCmdVolumeControl = 32806,
    kCmdNoteId = 32867,
  };
  enum : UINT {
    kCmdTimedLeqSettings = 33107,
    kCmdLeqReportFromFile = 33108,
    kCmdClockOptions = 1535,
  };

  // Z: the preset's label in the title or not.
  void OnTogglePresetInTitle();  // 33140
  enum : UINT {
    kCmdTogglePresetInTitle = 33140,
    kCmdOptionsDelay = 32860,
    kCmdOptionsZoom = 32826,
    kCmdOptionsAll = 32982,
    kCmdOptionsGraph = 32770,
    kCmdOptionsInput = 32797,
    kCmdOptionsLocator = 32834,
    kCmdOptionsColor = 32937,
    kCmdOptionsDevices = 32939,
    kCmdOptionsPrinting = 33005,
    kCmdOptionsSpectrograph = 33006,
    kCmdOptionsSplHistory = 33101,
    kCmdTitleButton = 1536,
    // The spectrograph's colour scale and its range buttons on the spectrum bars.
    kCmdSpectroLegend = 1413,
    kCmdSpectroRange = 1439,
    kCmdSpectroRangeValue = 1440,
  };
  // The next options sheet opens at the mouse.
  int m_placeOptionsAtCursor = 0;

  // Printing: the page (titles, graphs in the printing colours, read-out and
  // references, footer) and Print Window.
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, CPreviewView* preview) override;
  void OnFilePrintCommand();         // 57607
  void OnFilePrintPreviewCommand();  // 57609
  void OnPrintWindow();              // 32864
  void printWindow();
  void OnUpdatePrintWindow(CCmdUI* ui);
  void PrintPageHeader(CDC* dc, CPrintInfo* info);
  void PrintGraphs(CDC* dc, CPrintInfo* info);
  void PrintFooter(CDC* dc, CPrintInfo* info);
  bool plotRectInView(Graphs* g, RECT* plot) const;
  void printHistoryDisplay(Graphs* g, HDC dc, const RECT& box);
  bool confirmPrintInfo();
  // 1 while the print command or Print Window runs, and the preview command
  // asks for the page's texts: their dialogs, lying over a graph for a moment, leave the
  // cursors as the page shows them.
  int printCommand = 0;
  void watchMouseAfterPrint();
  enum : UINT { kCmdFilePrint = 57607, kCmdFilePrintPreview = 57609, kCmdPrintWindow = 32864 };
  HFONT m_printFont = nullptr;
  int m_printLine = 0, m_printCharWidth = 0, m_printCentreX = 0, m_printY = 0;
  HDC m_printDC = nullptr;
  // The Print Window printer (global DEVMODE and DEVNAMES), kept once chosen.
  HGLOBAL m_printWindowMode = nullptr, m_printWindowNames = nullptr;

  // References of the current mode (n = 0 to 4 for A to E).
  // Binds stored register reg to reference input n; 1 when bound.
  int loadRefRegister(int n, CRefRegister* reg);
  // Shows or hides reference n by its showing flag; makes it active when asked.
  void newRef(int n, int makeActive, int redraw);
  // Reference n leaves the graphs and its input holds no trace (-1: nothing).
  void hideRef(int n);
  // Every showing reference again, E down to A.
  void reshowRefs();
  // The active group's reference heads the recently active traces again (the
  // settings reader starts those lists afresh): its colour, its cursor.
  void reactivateRefGroup();
  // Every reference leaves the graphs (the status reads "none selected" when asked).
  void hideRefTraces(int showStatus);
  // Slot s of group n became current (the bar's slot light): the group shows
  // that register and becomes active.
  void showRefSlot(int n, int slot);
  // The bottom bar's comment and register label (and weighting text when given).
  void setRefStatus(const char* comment, const char* weighting);

  // Reference commands (n = 0 to 4 for A to E).
  // Captures the live trace into the current slot of n (with "E averages" on,
  // E gets the average of the shown A..D instead).
  void createRef(int n, int fromTimedAverage);
  void OnRef(int n);  // shows or hides group n
  void selectAndCapture(int n);
  void nextRefSlot(int n);
  void eraseRef(int n, int ask);
  void eraseAllRefs(int refresh);
  // The live trace's and the active reference's offsets (dB).
  void setLiveOffset(float value, int channel1);
  void setActiveRefOffset(float value);
  // The active group shows a reference that holds data.
  bool refGroupUsable() const;
  void OnCaptureRef();            // 32814
  void OnRefCommand(UINT id);     // 32836..32840
  void OnSelectAndCapture(UINT id);  // 32919..32923
  void OnNextRefSlot(UINT id);    // 32944..32948
  void OnNextSlotAndCapture(UINT id);  // 32977..32981
  void OnEraseRef();              // 32950
  void OnEraseGroup(UINT id);     // 32951..32955
  void OnEraseAllRefs();          // 32976
  void OnHideAllRefs();           // 32974
  void OnAveragingRegister();     // 32868
  void OnRefComment();            // 32794
  void OnShiftRefUp();            // 32844
  void OnShiftRefDown();          // 32845
  void OnShiftActiveUp();         // 32815
  void OnShiftActiveDown();       // 32816
  // The bar's shift of the active trace: its value dialog and its steps.
  void OnShiftValue();            // bar button 1547
  void OnShiftStepUp();           // bar button 1549
  void OnShiftStepDown();         // bar button 1548
  // The active reference as a whole, and subtract mode.
  void OnFlipRef();               // 32873
  void OnRefWeighting();          // 32848
  void OnRefInfo();               // 32843, 32846
  void OnControlSubtract();       // 32879
  void OnSaveRef();               // 32793
  // Exports: trace values as text, the difference of two traces.
  void OnSaveAscii();             // 32949
  void OnTraceDifference();       // 32956
  enum : UINT {
    kCmdShiftValue = 1547,
    kCmdShiftStepDown = 1548,
    kCmdShiftStepUp = 1549,
    kCmdSaveRef = 32793,
    kCmdRefComment = 32794,
    kCmdCaptureRef = 32814,
    kCmdShiftActiveUp = 32815,
    kCmdShiftActiveDown = 32816,
    kCmdRefA = 32836,
    kCmdRefE = 32840,
    kCmdRefInfo = 32843,
    kCmdShiftRefUp = 32844,
    kCmdShiftRefDown = 32845,
    kCmdRefLabel = 32846,
    kCmdRefWeighting = 32848,
    kCmdAveragingRegister = 32868,
    kCmdFlipRef = 32873,
    kCmdSubtract = 32879,
    kCmdSelectCaptureA = 32919,
    kCmdSelectCaptureE = 32923,
    kCmdNextSlotB = 32944,
    kCmdNextSlotE = 32948,
    kCmdSaveAscii = 32949,
    kCmdEraseRef = 32950,
    kCmdEraseGroupA = 32951,
    kCmdEraseGroupE = 32955,
    kCmdTraceDifference = 32956,
    kCmdHideAllRefs = 32974,
    kCmdEraseAllRefs = 32976,
    kCmdNextCaptureA = 32977,
    kCmdNextCaptureE = 32981,
  };

  // The headline of a graph ("RTA", "MAGNITUDE", ...) and, for the
  // magnitude, the warning of the left read-out.
  std::string headlineOf(Graphs* g, std::string* warning);

  // Cursors.
  // The read-out line: locked, free and difference texts joined by tabs.
  void updateReadout();
  void retrackCursor(int force);
  // The arrays of the active trace of graph n (1 upper, 2 lower).
  bool getActiveArrays(int n, double** x, double** y, int* count);
  void OnLockedLeft();       // 32810
  void OnLockedRight();      // 32813
  void OnLockedLeftFft();    // 32817
  void OnLockedRightFft();   // 32818
  void OnLockedHarmonics();  // 32821
  void OnNextHarmonic();     // 32822
  void OnPrevHarmonic();     // 32889
  void OnLockedRemove();     // 32983
  void OnSnapCursor();       // 32852
  void OnTrackPeak();        // 33128
  void OnShowThd();          // 33129
  void OnCursorMove(UINT id);  // 33002, 33003
  LRESULT OnSetLockedCursors(WPARAM wParam, LPARAM lParam);  // WM_USER+0x72
  std::string readoutLine;
  // Peak and low finding: the locked cursor on the highest or lowest point of
  // the active trace, or on the next one in the order of values.
  void OnLockedFindpeak();      // 32819
  void OnLockedFindlow();       // 32887
  void OnLockedFindnextpeak();  // 32820, next lower point
  void OnLockedFindprevlow();   // 32986
  void OnLockedFindprevpeak();  // 32985, next higher point
  void OnLockedFindnextlow();   // 32888
  // The refresh's peak tracking (newData: the inputs brought new data).
  void trackPeak(int newData);
  int peakTracking = 0;
  enum : UINT {
    kCmdFindPeak = 32819,
    kCmdFindNextLower = 32820,
    kCmdFindLow = 32887,
    kCmdFindNextLow = 32888,
    kCmdFindNextHigher = 32985,
    kCmdFindPrevLow = 32986,
  };

  // History displays: the spectrograph and the SPL history (their images,
  // rings and colour table).
  HistoryDisplays history;
  // (Re)makes the spectrograph's image and ring; 0 when no graph shows it.
  int allocSpectrograph();
  // The right bar's colour scale reads the spectrograph's colours from here on.
  void connectColorScale();
  // A fresh image of the graph window with the plot area black (withGrid:
  // the SPL history's grid and alarm rows).
  void prepareHistoryBitmap(Graphs* g, HistoryImage& image, int withGrid);
  void captureSpectroColumn();
  // held: the view is held by a dialog, a menu or a print; the image is shown
  // as it stands, and one made for another plot area waits for a later refresh.
  void plotLiveSpec(int newData, bool held = false);
  void printLiveSpec(HDC printDC);
  // The level under a pixel of the spectrograph; *frequency snaps to the
  // live trace's nearest frequency point.
  int spectroLevelAt(int x, int y, double* frequency);
  // The ring column under pixel column x (null when there is none).
  void spectroColumnAt(int x, short** column, int* rows);
  void allocSplHistory();
  // Both history images and rings start again, for those that are shown.
  void reallocHistoryBuffers();
  void addSplHistoryValue();
  double splHistoryValueAt(int x);
  void plotLiveSPLHist(int newData, bool held = false);
  // Both history displays' images as they stand, for a repaint while the view is held.
  void showHeldHistoryImages();
  // Whether a history image was made for the graph's plot area as it now lies.
  static bool historyImageFits(Graphs* g, const HistoryImage& image);
  void printLiveSPLHist(HDC printDC);
  // step: a column's width in pixels; 0 for the screen's whole pixels.
  void paintSplColumns(HDC dc, const RECT& plot, const SplZones& zones, int first, int count, double step = 0);
  // The warning of an input without level calibration over the plot's top left.
  void markSplNotCalibrated(HDC dc, const RECT& plot, const COLORREF* colors = nullptr);
  // The SPL history drawn afresh from its ring in the colours given onto a
  // box of a DC (the page: the printing scheme's colours).
  void drawSplHistoryInto(HDC dc, const RECT& box, const COLORREF* colors);
  // The SPL history on the screen drawn afresh in its graph's colours (a
  // picture of the window in another scheme than the display's).
  void showSplHistoryInGraphColors();
  void OnResetSplHistory();  // 33125
  // Leaving the spectrograph or the SPL history: its graph gets back the
  // locked cursor it had, its axes and titles, and the run mode is rebuilt.
  void exitSpectrograph();
  void exitSPLHistory();
  void exitHistoryDisplay(Graphs* g);
  // The graphs that show the spectrograph and the SPL history (null: none).
  struct ShownHistory {
    Graphs* spectrograph = nullptr;
    Graphs* splHistory = nullptr;
  };
  ShownHistory shownHistory() const;
  // The image of the history display a graph shows (null: it shows none).
  const HistoryImage* historyImageOf(const Graphs* g) const;
  // After a mode or pane change: a graph of before that no longer shows its
  // history display leaves it (and the mode is rebuilt); true when one did.
  bool exitLeftHistory(const ShownHistory& before);
  // The note nearest to the free cursor's frequency boxed at the
  // spectrograph's left edge on the window (the stored image stays unmarked).
  bool drawSpectroNote(HDC windowDC, HDC imageDC, Graphs* g);
  enum : UINT { kCmdResetSplHistory = 33125 };
  // The cursor marker type of both graphs (stored as the setting), redrawn.
  void setMarkerType(int type);
  // The threshold line (the live marker) of the graph that shows the RTA or
  // the magnitude: its level, and its colour.
  void setThresholdLine(double level);
  void setLiveMarkerColor(COLORREF colour);
  // The locked cursor's time in impulse mode; false without one.
  bool lockedImpulseTime(double* ms);
  // The impedance calibration of the linear impedance display.
  void OnZCalibrate();  // 33106
  enum : UINT { kCmdZCalibrate = 33106 };

  enum : UINT {
    kCmdLockedLeft = 32810,
    kCmdLockedRight = 32813,
    kCmdLockedLeftFft = 32817,
    kCmdLockedRightFft = 32818,
    kCmdLockedHarmonics = 32821,
    kCmdNextHarmonic = 32822,
    kCmdPrevHarmonic = 32889,
    kCmdLockedRemove = 32983,
    kCmdSnapCursor = 32852,
    kCmdTrackPeak = 33128,
    kCmdShowThd = 33129,
    kCmdCursorLeft = 33002,
    kCmdCursorRight = 33003,
  };

  // Refresh helpers.
  static void wrapPhase(double* y, unsigned short points);
  static int traceColorIndex(int trace);
  void cursorChanged(int a, int b, int c, int refresh);
  void resetCursors(int retrack);
  // The locked cursor's read-out on the graphs of the run mode now in force (its level in that mode).
  void restoreLockedReadouts();
  // Forgets where the mouse was last seen over the graphs.
  void resetMouseTracking();

  // Invalidates the drawn-extent cache: the next copy covers the whole plot.
  void InvalidateExtent() { extentValid = 0; }

  // The page and its graphs (null before the page is built).
  Page1* GetPage1() const { return page1; }
  PgDesc* GetPage() const { return page; }
  Graphs* GetGraph1() const;
  Graphs* GetGraph2() const;

  // While non-zero, Update draws nothing ("prevent"); rebuilds raise it.
  int busy = 0;
  // While non-zero a mouse move in a graph does not track the cursor.
  int mouseQuiet = 0;
  // 1 while a print job draws through Update.
  int printing = 0;
  // The last Update reached its end.
  int fastOk = 1;
  // lastExtent holds, for each of the two panes, the band of its last fast
  // redraw and the refresh that drew it (refreshSerial counts the refreshes
  // that draw); extentValid says that nothing was changed since the last one.
  int extentValid = 0;
  struct Extent {
    short top = 0, bottom = 0;
    RECT crosshair{};
    unsigned serial = 0;
    bool tracesOnly = false;  // the live traces were all that changed with the data
    std::string headline;     // the headline texts drawn
  } lastExtent[2];
  unsigned refreshSerial = 0;

  // Impulse envelopes (graph 1 and 2) and the coherence display buffer.
  double* coherence = nullptr;
  int coherencePoints = 0;
  double* envelope1X = nullptr;
  double* envelope1Y = nullptr;
  double* envelope2X = nullptr;
  double* envelope2Y = nullptr;
  int envelopePoints = 0;

protected:
  void OnUpdateControlRta(CCmdUI* ui);
  void OnUpdateControlTransfer(CCmdUI* ui);
  void OnUpdateFlipInputs(CCmdUI* ui);
  void OnUpdateShowTransfer(CCmdUI* ui);
  void OnUpdatePhaseCommand(CCmdUI* ui);
  void OnUpdateGraph1Button(CCmdUI* ui);
  void OnUpdateGraph2Button(CCmdUI* ui);
  void OnUpdateGraph3Button(CCmdUI* ui);
  void OnUpdateGraph4Button(CCmdUI* ui);
  void OnUpdateSpectrumPane(CCmdUI* ui);
  void OnUpdateAnalyzerOnOff(CCmdUI* ui);
  void OnUpdateRunLamp(CCmdUI* ui);
  void OnUpdatePause(CCmdUI* ui);
  void OnUpdateTurbo(CCmdUI* ui);
  void OnUpdateOutsideImpulse(CCmdUI* ui);
  void OnUpdateOptionsInput(CCmdUI* ui);
  void OnUpdateRmsAveraging(CCmdUI* ui);
  void OnUpdateVectorAveraging(CCmdUI* ui);
  void OnUpdateShowInput(CCmdUI* ui);
  void OnUpdateActivateInput(CCmdUI* ui);
  void OnUpdateToggleActiveInput(CCmdUI* ui);
  LRESULT OnStartupMessage(WPARAM, LPARAM);
  void OnUpdateGenerate(CCmdUI* ui);
  void OnUpdateOctave(CCmdUI* ui);
  void OnUpdateInputBar(CCmdUI* ui);
  void OnUpdateLockedMove(CCmdUI* ui);
  void OnUpdateLockedHarmonics(CCmdUI* ui);
  void OnUpdateMoveHarmonic(CCmdUI* ui);
  void OnUpdateLockedRemove(CCmdUI* ui);
  void OnUpdateSnapCursor(CCmdUI* ui);
  void OnUpdateTrackPeak(CCmdUI* ui);
  void OnUpdateShowThd(CCmdUI* ui);
  void OnUpdateCursorMove(CCmdUI* ui);
  void OnUpdateFindExtreme(CCmdUI* ui);
  void OnUpdateFindNext(CCmdUI* ui);
  void OnUpdateZCalibrate(CCmdUI* ui);
  void OnUpdateNarrowband(CCmdUI* ui);
  void OnUpdateZoomPreset(CCmdUI* ui);
  void OnUpdateZoomKey(CCmdUI* ui);
  void OnUpdateQuickZoom(CCmdUI* ui);
  void OnUpdateLeaveQuickZoom(CCmdUI* ui);
  void OnUpdateControlCoherence(CCmdUI* ui);
  void OnUpdateToggleCoherenceTrace(CCmdUI* ui);
  void OnUpdateUnwrap(CCmdUI* ui);
  void OnUpdateGroupDelay(CCmdUI* ui);
  void OnUpdatePhaseRange(CCmdUI* ui);
  void OnUpdateMagnitudeScale(CCmdUI* ui);
  void OnUpdateSmoothing(CCmdUI* ui);
  void OnUpdateShowTimeWindow(CCmdUI* ui);
  void OnUpdateNcMode(CCmdUI* ui);
  void OnUpdatePowerCompareMode(CCmdUI* ui);
  void OnUpdateExternalDeviceMode(CCmdUI* ui);
  void OnUpdateFlattenFilter(CCmdUI* ui);
  void OnUpdateSelectFilter(CCmdUI* ui);
  void OnUpdateCalculatedEqCurve(CCmdUI* ui);
  void OnUpdateShowDeviceBar(CCmdUI* ui);
  void OnUpdateExternalDeviceInfo(CCmdUI* ui);
  void OnUpdateAboutExternalDevice(CCmdUI* ui);
  LRESULT OnWaveOutDone(WPARAM, LPARAM);
  void OnUpdateUnlessPaused(CCmdUI* ui);
  void OnUpdatePresetButtonLoad(CCmdUI* ui);
  void OnUpdatePresetButtonStore(CCmdUI* ui);
  void OnUpdateConfigLoad(CCmdUI* ui);
  void OnUpdateConfigDelete(CCmdUI* ui);
  void OnUpdateCaptureRef(CCmdUI* ui);
  void OnUpdateRefCommand(CCmdUI* ui);
  void OnUpdateSelectAndCapture(CCmdUI* ui);
  void OnUpdateNextRefSlot(CCmdUI* ui);
  void OnUpdateNextSlotAndCapture(CCmdUI* ui);
  void OnUpdateEraseRef(CCmdUI* ui);
  void OnUpdateEraseGroup(CCmdUI* ui);
  void OnUpdateEraseAllRefs(CCmdUI* ui);
  void OnUpdateHideAllRefs(CCmdUI* ui);
  void OnUpdateAveragingRegister(CCmdUI* ui);
  void OnUpdateRefComment(CCmdUI* ui);
  void OnUpdateShiftRef(CCmdUI* ui);
  void OnUpdateShiftActive(CCmdUI* ui);
  void OnUpdateFlipRef(CCmdUI* ui);
  void OnUpdateRefWeighting(CCmdUI* ui);
  void OnUpdateRefInfo(CCmdUI* ui);
  void OnUpdateSubtract(CCmdUI* ui);
  void OnUpdateSaveRef(CCmdUI* ui);
  void OnUpdateSaveAscii(CCmdUI* ui);
  void OnUpdateTraceDifference(CCmdUI* ui);
  void OnUpdateImpulseCommand(CCmdUI* ui);
  void OnUpdateRecordImpulse(CCmdUI* ui);
  void OnUpdateImpulseIdle(CCmdUI* ui);
  void OnUpdateRecordSet(CCmdUI* ui);
  void OnUpdateImpulseStyle(CCmdUI* ui);
  void OnUpdateImpulseFlipInputs(CCmdUI* ui);
  void OnUpdateContinuousImpulse(CCmdUI* ui);
  void OnUpdateAutoDelay(CCmdUI* ui);
  void OnUpdateDelayStep(CCmdUI* ui);
  void OnUpdateLockedToDelayPreset(CCmdUI* ui);
  void OnUpdateSetPeakDelay(CCmdUI* ui);
  void OnUpdateCompareDelays(CCmdUI* ui);
  void OnUpdateSetDelay(CCmdUI* ui);
  void OnUpdateGeneratorOptions(CCmdUI* ui);
  void OnUpdateTimedLeqSettings(CCmdUI* ui);
  void OnUpdateNcRating(CCmdUI* ui);
  void OnUpdateNoteId(CCmdUI* ui);
  void OnUpdatePowerCompareConfig(CCmdUI* ui);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  friend class ViewRefresh;
  // Draws the graphs' traces, read-outs and cursors as the data stands (forced: all of them).
  void drawGraphs(HDC printDC, int extentWasValid, bool forced);
  bool togglePane(int type);
  void SetShownPanes(int slot, int panes);
  // The conditions under which the analyzer may be started or stopped.
  // The analyzer may be switched on or off (timed: a pending timed measurement
  // blocks it; the impulse commands do not ask that).
  bool analyzerSwitchable(bool timed = true) const;
  // Both graphs' X-axis titles again (" [PAUSED]" follows the state).
  void rewriteXTitles();
  void toggleShowInput(int channel);
  void afterPaneToggle(bool repaint, const ShownHistory& before);
  // Preset loading, group by group.
  void applyPresetMode(const SystemPreset& p);
  void applyPresetDelay(const SystemPreset& p);
  void applyPresetDevice(const SystemPreset& p, int n);
  void applyPresetProgram(const SystemPreset& p);
  // The preset number dialog (load 1 or store 0): the chosen index, -1 on Cancel.
  int choosePreset(int load);
  void showPresetPopup(int save);
  void presetFromButtons(int index);
  // Configurations: the settings and both plug-in hosts saved; device mode
  // and the analyzer off; the hosts' configurations read again; the frame,
  // page and graphs set up for the settings just read.
  void saveConfiguration();
  void leaveRunningModes();
  void reloadHosts(bool reopenDevice);
  void afterSettingsLoaded(bool meters, bool zoom0, bool modeBars);
  void enterOtherMode();
  // A timed spectrum log or timed reference average is pending.
  bool timedLogOrAveragePending() const;
  bool timedMeasurementPending() const;
  void applyFrequencyScale(bool resetPeaks, int code, int scale, int tickType);
  void showCoherenceThreshold();
  bool presetShown(int k) const;
  bool stepDeviceFilter(Graphs* g, FrequencyStep step);
  void stepImpulseTime(Graphs* g, FrequencyStep step);
  void stepFrequency(Graphs* g, FrequencyStep step);
  void stepLevel(Graphs* g, LevelStep step);
  Graphs* upperGraph() const;
  Graphs* lowerGraph() const;
  void phaseAxisChanged(bool titles, bool resetFreeCursors);
  void restoreSavedScale();
  std::vector<Graphs*> cursorGraphs() const;
  void moveLocked(bool left, bool pixel);
  void moveHarmonic(bool previous);

  Page1* page1 = nullptr;
  PgDesc* page = nullptr;

  static CKaView* s_instance;
};
