// CKaView: the analyzer view. It owns the plot page with its two graphs and
// is the one place where measurement data reaches the screen (Update). Its
// start-up message brings back the state of the last run and marks the
// application as started.
#pragma once

#include <afx/CView.h>

class Page1;
class Graphs;
class CKaApp;
class CKaTrace;
class CKaInput;
class CRefRegister;
struct PgDesc;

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

  // Rebuilds both graphs and every display-trace binding for the current
  // run mode, panes and show flags.
  void newRunMode();
  // Repaints the axis labels of the shown graphs: x labels with `x`; with `y`
  // also the y labels, the y title and the coherence labels.
  void redrawGraphObjects(int x, int y);
  // Binds (or hides) one display slot on the graphs that hold it.
  void showTrace(int slot);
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
  // the jump switch only): mode, panes, device, swap, pause and the analyzer.
  void applyJumpState();

  // Averaging and inputs.
  void OnAverageUp();        // bar button 1546
  void OnAverageDown();      // bar button 1545
  void stepAverage(bool up);
  void OnRmsAveraging();     // 33097
  void OnVectorAveraging();  // 33098
  void OnInstantaneous();    // 33064
  void OnShowInput0();       // 304
  void OnShowInput1();       // 305
  void activateInput0();     // 302, bar button 1502
  void activateInput1();     // 303, bar button 1503
  void activateInput(int channel);
  void OnToggleActiveInput();  // 32841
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
    kCmdPause = 32791,
    kCmdToggleActiveInput = 32841,
    kCmdTurbo = 33013,
    kCmdInstantaneous = 33064,
    kCmdRmsAveraging = 33097,
    kCmdVectorAveraging = 33098,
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
    kCmdExternalDeviceInfo = 32957,
    kCmdExtDeviceButton = 1496,
    kCmdAboutExternalDevice = 33016,
    kCmdShowDeviceBar = 33042,
    kCmdFirstDeviceBarButton = 33043,
    kCmdLastDeviceBarButton = 33052,
  };

  // References of the current mode (n = 0 to 4 for A to E).
  // Binds stored register reg to reference input n; 1 when bound.
  int loadRefRegister(int n, CRefRegister* reg);
  // Shows or hides reference n by its showing flag; makes it active when asked.
  void newRef(int n, int makeActive, int redraw);
  // Reference n leaves the graphs and its input holds no trace (-1: nothing).
  void hideRef(int n);
  // Every showing reference again, E down to A.
  void reshowRefs();

  // Refresh helpers.
  static void wrapPhase(double* y, unsigned short points);
  static int traceColorIndex(int trace);
  void cursorChanged(int a, int b, int c, int refresh);
  void resetCursors(int retrack);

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
  // lastExtent holds the band of the last fast redraw.
  int extentValid = 0;
  struct Extent {
    short top = 0, bottom = 0;
    RECT crosshair{};
  } lastExtent;

  // Impulse envelopes (graph 1 and 2) and the coherence display buffer.
  double* coherence = nullptr;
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
  void OnUpdatePause(CCmdUI* ui);
  void OnUpdateTurbo(CCmdUI* ui);
  void OnUpdateOutsideImpulse(CCmdUI* ui);
  void OnUpdateRmsAveraging(CCmdUI* ui);
  void OnUpdateVectorAveraging(CCmdUI* ui);
  void OnUpdateShowInput(CCmdUI* ui);
  void OnUpdateActivateInput(CCmdUI* ui);
  void OnUpdateToggleActiveInput(CCmdUI* ui);
  LRESULT OnStartupMessage(WPARAM, LPARAM);
  void OnUpdateGenerate(CCmdUI* ui);
  void OnUpdateExternalDeviceMode(CCmdUI* ui);
  void OnUpdateFlattenFilter(CCmdUI* ui);
  void OnUpdateSelectFilter(CCmdUI* ui);
  void OnUpdateCalculatedEqCurve(CCmdUI* ui);
  void OnUpdateShowDeviceBar(CCmdUI* ui);
  void OnUpdateExternalDeviceInfo(CCmdUI* ui);
  void OnUpdateAboutExternalDevice(CCmdUI* ui);
  LRESULT OnWaveOutDone(WPARAM, LPARAM);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  friend class ViewRefresh;
  bool togglePane(int type);
  void SetShownPanes(int slot, int panes);
  // The conditions under which the analyzer may be started or stopped.
  bool analyzerSwitchable() const;
  // Both graphs' X-axis titles again (" [PAUSED]" follows the state).
  void rewriteXTitles();
  void toggleShowInput(int channel);
  void afterPaneToggle(bool repaint);

  Page1* page1 = nullptr;
  PgDesc* page = nullptr;

  static CKaView* s_instance;
};
