// CMainFrame: the program's main window (window class "TessraKaClass").
// Around the view it carries six textured dialog bars with their owner-drawn
// controls, the level meter and the reference lights; it owns timer 1, takes
// the wave-in and MIDI-in driver messages, builds the run-time menus and
// writes the readouts of the bars. Its code is split by job:
//   MainFrame.cpp            creation, destruction, routing, control refresh
//   MainFrameBars.cpp        the bars and the binding of their controls
//   MainFrameLayout.cpp      bars and controls by mode, layout on resize
//   MainFrameColors.cpp      the colour scheme on the bars
//   MainFrameAccelerators.cpp  the reduced accelerator tables
//   MainFrameTimer.cpp       timer 1 and the driver messages
//   MainFrameMenus.cpp       the run-time menus
//   MainFrameReadouts.cpp    texts and colours of the readouts
//   MainFrameMeters.cpp      the level meter and the reference lights
#pragma once

#include "MainFrameBarIds.h"

#include <KaFrameServices.h>

#include <CDib.h>
#include <CTextureDialogBar.h>
#include <CTqgauge.h>
#include <CTqlamp.h>
#include <afx/CFrameWnd.h>
#include <afx/CString.h>
#include <win32/mm.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CBarButton;
class CAppFrameHosts;
class CCmdUI;
class CFrameAppPeers;
class CFrameHosts;
class ExternalDevice;
class SwitcherDevice;
struct WizardFolder;
class CBarLabel;
class CMenu;
class CKaApp;

class CColorScheme;
// Posted to the main frame: a colour scheme's background picture cannot be found.
constexpr UINT WM_KA_BACKGROUND_NOTICE = WM_USER + 0x74;

class CMainFrame : public CFrameWnd, public KaFrameServices {
  DECLARE_DYNCREATE(CMainFrame)
public:
  CMainFrame();
  ~CMainFrame() override;

  // Virtual operations, in this order.
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
  BOOL DestroyWindow() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  virtual void EnterMenuLoop();
  virtual void ExitMenuLoop();

  // --- Bars (MainFrameBars.cpp) -------------------------------------------
  // Creates the six bars from firstId on and binds their controls; -1 after
  // the first bar that cannot be created.
  int initLightBars(UINT firstId);
  CTextureDialogBar& Bar(int bar) override { return m_bars[bar]; }
  // The control of a bar (null when its template has no such control).
  CBarButton* Control(int bar, UINT id) const override;
  // A control of the right bar; the input parameters come from the input bar
  // in the compact layout.
  CBarButton* RightControl(UINT id) const;
  CBarLabel* Label(int bar, UINT id) const;
  // Gives every device plug-in type with a panel its panel on this window.
  void CreateDelayEqBars();

  // --- Layout (MainFrameLayout.cpp) ----------------------------------------
  void ShowDeviceBar(BOOL show);
  void ShowInputBar(BOOL show) override;
  void ShowModeBars() override;
  void ShowModeBarsCmd() { ShowModeBars(); }
  void ShowSpectrumBars();
  void ShowTransferBars() override;
  void ShowImpulseBars();
  void RecalcBarLayout(int viewWidth, int viewHeight) override;
  // The first device button that did not fit the device bar (10 when all fit).
  int FirstHiddenDeviceButton() const { return m_firstHiddenDeviceButton; }

  // --- Colours (MainFrameColors.cpp) ---------------------------------------
  void ApplyColorScheme() override;
  CBarButton* SetButtonColors(CBarButton* control, COLORREF shadow, COLORREF highlight, COLORREF background,
                              COLORREF secondary, COLORREF text);
  void SetButtonSchemeColor(CBarButton* control, COLORREF color);
  void ApplyButtonTints();
  void ColorChannelLabel(int channel);  // the "Active" box under input `channel`

  // --- Accelerators (MainFrameAccelerators.cpp) ----------------------------
  void UseReducedAccelerators(BOOL keepLetters);
  void RestoreAccelerators();
  BOOL AcceleratorsSwapped() const { return m_bAccelSwapped; }
  // A key pressed in a device plug-in's own window: the frame's reduced table
  // acts on it unless the window keeps the key for itself; whether it did.
  BOOL TranslatePluginWindowKey(MSG* msg);

  // --- Timer and driver messages (MainFrameTimer.cpp) ----------------------
  void DoTimerTick() override;
  void SetRefreshTimer() override;
  BOOL RemoveTimerMessage() override;
  BOOL RemovePaintMessage();
  int IsAnythingWaiting();
  UINT_PTR TimerId() const { return m_timerId; }
  BOOL InMenu() const { return m_bInMenu; }
  // The application's idle pass ends a menu loop whose exit was not seen.
  void ClearMenuMark() { m_bInMenu = FALSE; }

  // --- Run-time menus (MainFrameMenus.cpp) ---------------------------------
  static constexpr UINT kFirstDeviceCommand = 36000, kLastDeviceCommand = 36100;
  static constexpr UINT kFirstSwitcherCommand = 36101, kLastSwitcherCommand = 36200;
  static int FindMenuItem(CMenu* menu, LPCTSTR text);
  int FillDevicesMenu(const std::list<ExternalDevice>* devices, CMenu* menu);
  void BuildDevicesMenu(const std::list<ExternalDevice>* devices);
  int FillSwitchersMenu(CMenu* menu);
  void BuildSwitchersMenu();
  void BuildWizardsMenu(WizardFolder* root);
  int FillPresetMenu(CMenu* menu);
  void TrackDevicesPopup(int x, int y, UINT flags) override;
  void TrackPresetPopup(int x, int y, UINT flags) override;
  // The entries of the last devices popup built: command 36000 + k selects entry k.
  struct DeviceEntry {
    CString device, channel;
  };
  const std::vector<DeviceEntry>& DeviceEntries() const { return m_deviceEntries; }
  const std::vector<CString>& SwitcherNames() const { return m_switcherNames; }

  // --- Readouts (MainFrameReadouts.cpp) ------------------------------------
  void SetBarText(int bar, UINT id, LPCTSTR text, BOOL force) override;
  void SetRefLabel(LPCTSTR comment) override;
  void SetWeightingLabel(LPCTSTR name) override;
  void UpdateDelayReadout() override;
  void SetDelayStatusText(LPCTSTR text) override;
  void SetDelayProgress(int percent, BOOL show) override;
  void SetLocatorButtonText(BOOL idle) override;
  void UpdateScaleLabelColors();
  void SetSelectedChannel(int channel);
  void AddRefComment(LPCTSTR text);
  // The bottom bar's register label and comment in the active group's colour
  // (the colour tells which curve the comment belongs to), whatever trace is in front.
  void ColorActiveReference();
  // The weighting label in the active group's colour, its text as it stands.
  void ColorWeightingLabel();
  void UpdateLiveTraceColor();
  void UpdateGeneratorLevelText() override;
  // The generator level: the current signal's level 3 dB up or down within
  // -96..0 dB, shown and applied; applying restarts the generator or rebuilds
  // the playing signal at its new level.
  void StepGeneratorLevel(int up) override;
  void ApplyGeneratorLevel(int restart) override;
  // Shows or hides the device's EQ window; while the view is quick-zoomed it stays hidden with the bars.
  void ShowDevicePanel(BOOL show);
  void SetEqStatus() override;
  void UpdateRefLights(int group) override;

  // --- Analysis parameters (MainFrameParams.cpp) ---------------------------
  // The popups of the sample rate (36221 + k), the FFT size or time constant
  // (36231 fixed points per octave, 36232 + k sizes) and the averaging (36201 + k).
  int FillSampleRateMenu(CMenu* menu);
  int FillFftMenu(CMenu* menu, BOOL timeConstant);
  int FillAverageMenu(CMenu* menu);
  // The delay locator again for a new rate or FFT size of its parameter set.
  void RestartDelayLocator() override;
  // The parameter summary of the bars (one line in the compact layout).
  CString ParameterSummary(BOOL oneLine) const;
  // A setting that a system preset covers was changed.
  void MarkPresetModified();

  // --- Right-bar groups (MainFrameRightBar.cpp) ------------------------------
  // The text of the scale value labels (impulse display style, coherence
  // threshold or the frequency scale).
  CString ScaleText() const;
  // The magnitude threshold in per cent (limited to 0..100), then the
  // calibration, the bars and the averages anew.
  void SetMagnitudeThreshold(int percent);
  // The popup of delay preset n (0..4) on the impulse bar.
  int FillDelayPresetMenu(CMenu* menu, int n, BOOL lockedCursor);
  // Delay preset n takes a time (0..750 ms, two decimals) and is shown; 0 after the refusal message.
  int AssignDelayPreset(int n, double ms);

  // --- External programs (MainFrameExternalPrograms.cpp) --------------------
  // The logo popup: one item per program whose file exists, command 36251 +
  // the entry's place in the list.
  int FillExternalProgramsMenu(CMenu* menu);

  // --- Level meter (MainFrameMeters.cpp) ------------------------------------
  void SetMeterPeak() override;
  void SetMeterShowValue() override;
  void SetMeterColors(COLORREF left, COLORREF right);
  void SetMeterBevels(short first, short second) override;
  void SetMeterThresholds(const short* thresholds, short yellow, short red) override;
  void UpdateLevelMeters(double level0, double level1);
  // The level read-out and its caption in the live input's colour, or in the
  // alarm's while an SPL alarm stands; whether one stands.
  bool ColorLevelReadout();
  void SetLevelMeters(double level0, double level1) override;
  // Both level meters at their floor.
  void ClearLevelMeters() override;
  // Minus the input's full-scale range, minus 1 dB: no signal.
  double MeterFloor() const;
  CTqgauge& Meter() { return m_meter; }
  CTqlamp& RefLight(int index) override { return m_lights[index]; }

  // --- Plug-in hosts -------------------------------------------------------
  // The hosts the frame ticks and builds its menus from (not owned; null: none).
  void SetHosts(CFrameHosts* hosts) { m_pHosts = hosts; }
  CFrameHosts* Hosts() const { return m_pHosts; }
  void ShowSwitcherPanel(SwitcherDevice* switcher) override;

  // --- Frame-wide ----------------------------------------------------------
  int UpdateAllControls() override;
  // The bars' controls and the menu items take their state and texts now,
  // whether start-up has completed or not (UpdateAllControls waits for it).
  void UpdateControlTexts();
  int RefreshControls() { return UpdateAllControls(); }
  void OnGraphSetup();
  BOOL IsCreated() const { return m_bCreated; }
  // The screen is exactly 640 by 480 pixels (the graphs use smaller fonts).
  BOOL IsSmallScreen() const override { return m_bSmallScreen; }
  CFrameWnd& Window() override { return *this; }

  // The texture of the current colour scheme (shared by the bars).
  CDib m_texture;
  // A scheme's background picture that cannot be found: told once (posted, so that no message box stands in
  // the middle of a change of colours), and the picture last told.
  CString m_backgroundNotice;
  CString m_backgroundTold;
  void TellMissingBackground(const CColorScheme& scheme);
  // Index of the device button under the open context menu (-1 none).
  int m_contextButton = -1;

protected:
  // Asks the view to update its traces and redraw (no force, no printer).
  virtual void UpdateViewNow();

  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnDestroy();
  void OnPaint();
  void OnTimer(UINT id);
  void OnOk();
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnDeviceCommand(UINT id);
  void OnUpdateDeviceCommand(CCmdUI* ui);
  // The generator level and its arrows: a file loop has no level.
  void OnUpdateGeneratorLevel(CCmdUI* ui);
  void OnSwitcherCommand(UINT id);
  void OnUpdateConfigureSwitchers(CCmdUI* ui);
  void OnUpdateSwitcherCommand(CCmdUI* ui);
  void OnWizardCommand(UINT id);
  // "Configure Switchers...": the switcher host's information dialog.
  void OnConfigureSwitchers();
  // Analysis parameters (MainFrameParams.cpp).
  void OnSampleRatePopup();
  void OnSampleRateCommand(UINT id);
  void OnUpdateNotPaused(CCmdUI* ui);
  void OnFftPopup();
  void OnTimeConstantPopup();
  void OnFftCommand(UINT id);
  void OnUpdateFftCommand(CCmdUI* ui);
  void OnFftParameters();
  void OnAveragesDialog();
  void OnOverlapDialog();
  void OnAveragePopup();
  void OnAverageKindPopup();
  void OnAverageMenuItem(UINT id);
  void OnAverageKey(UINT id);
  void OnUpdateAlwaysEnabled(CCmdUI* ui);
  void OnRateUp();
  void OnRateDown();
  void OnFftUp();
  void OnFftDown();
  void OnFramesUp();
  void OnFramesDown();
  void OnOverlapUp();
  void OnOverlapDown();
  void OnUpdateLocatorParameter(CCmdUI* ui);
  void OnUpdateParameterText(CCmdUI* ui);
  void OnUpdateRateValue(CCmdUI* ui);
  void OnUpdateFftValue(CCmdUI* ui);
  void OnUpdateTimeConstantValue(CCmdUI* ui);
  void OnUpdateFramesValue(CCmdUI* ui);
  void OnUpdateOverlapValue(CCmdUI* ui);
  void OnUpdateAverageValue(CCmdUI* ui);
  void OnUpdateAverageCaption(CCmdUI* ui);
  // Right-bar groups (MainFrameRightBar.cpp).
  void OnUpdateSmoothing(CCmdUI* ui);
  void OnUpdateWeighting(CCmdUI* ui);
  void OnUpdateScale(CCmdUI* ui);
  void OnUpdateShift(CCmdUI* ui);
  void OnUpdateThreshold(CCmdUI* ui);
  void OnUpdateTimeWindow(CCmdUI* ui);
  void OnUpdateSpectrographRange(CCmdUI* ui);
  void OnUpdateDelayGroup(CCmdUI* ui);
  void OnUpdateChannelLabel(CCmdUI* ui);
  void OnUpdateDelayPreset(CCmdUI* ui);
  void OnThresholdUp();
  void OnThresholdDown();
  void OnThresholdValue();
  void OnDelayPresetLamp(UINT id);
  void OnDelayPresetValue(UINT id);
  void OnAssignDelayPreset(UINT id);
  void OnLabelDelayPreset(UINT id);
  void OnConfigureButtonDevice();
  void OnEditDeviceButton();
  void OnRemoveButtonDevice();
  void OnClearDeviceButtons();
  void OnLogoButton();
  void OnUpdateLogoButton(CCmdUI* ui);
  void OnExternalProgram(UINT id);
  LRESULT OnWIMDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnMimData(WPARAM wParam, LPARAM lParam);
  LRESULT OnMimLongData(WPARAM wParam, LPARAM lParam);
  LRESULT OnSplNotice(WPARAM wParam, LPARAM lParam);  // WM_KA_SPL_NOTICE
  LRESULT OnBackgroundNotice(WPARAM wParam, LPARAM lParam);  // WM_KA_BACKGROUND_NOTICE
  void OnEnterMenuLoop(BOOL trackPopup);
  void OnExitMenuLoop(BOOL trackPopup);
  DECLARE_MESSAGE_MAP()

private:
  // Whether the bottom bar names an active group (some graph other than a history display is shown), and the
  // colour of its labels: the group's, or "grid" when none is named.
  bool NamesActiveGroup();
  COLORREF ActiveGroupColor();
  void BindControls(int bar);
  void DetachControls();
  void ShowControls(const UINT* ids, int count, BOOL show);
  void ShowControlRange(UINT first, UINT last, BOOL show);
  void ApplyModeVisibility(int mode);
  // Impulse mode closes the rows of the right bar that the mode hides (the
  // device's EQ window in the screen's corner then covers none of its
  // controls); the other modes put every control back at its place.
  void StackRightBar(bool stacked);
  void UpdateMenuItems(CMenu* menu, int depth);
  void ColorBarControls();
  void SetTextureOnBars(HBITMAP texture, COLORREF solid);
  void InvalidateControl(CBarButton* control, BOOL erase);
  // Calls into the plug-in hosts and the view (MainFramePeers.cpp).
  void CloseHosts();
  void StartViewRunMode();
  void ValidateDeviceButtons();
  void SetViewGraphOffset(int top);
  void SetMeterBitmapOffsets();
  // The locked cursor's time (ms) on the impulse graph; FALSE without one.
  BOOL LockedCursorTime(double* ms) const;
  // The device-button assignment dialog for button index.
  void AssignDeviceButton(int index);
  void BindDisplayControls(int bar);
  void DetachDisplayControls();
  void SetMeterTexture(HBITMAP texture, COLORREF solid);
  void ApplyMeterScheme(COLORREF back, COLORREF fore, COLORREF meterBack, COLORREF highlight, COLORREF shadow);
  void TrackPopup(CMenu& popup, int x, int y, UINT flags);
  // A popup filled by fill, at the mouse.
  void TrackAtCursor(const std::function<void(CMenu*)>& fill);
  void StepLocatorRate(bool up);
  // The "Number" dialog with a caption and a value, the program marked busy
  // while it is open; TRUE with the value entered after OK.
  BOOL AskNumber(const char* caption, float* value);
  // The text of the control an update handler was given (on whichever bar holds it).
  void SetControlText(CCmdUI* ui, LPCTSTR text);
  int DeviceButtonAt(POINT screen) const;
  COLORREF LiveModeColor(BOOL forScale) const;
  void SplAlarms(bool* shortAlarm, bool* longAlarm) const;
  BOOL PowerRatio(int channel, double* ratio) const;
  void StoreShownLevel(double level);
  COLORREF RefRegisterColor(int group, int reg) const;
  int CurrentRefRegister(int group) const;
  BOOL TransferInputsSwapped() const;
  BOOL LastFrameBelowThreshold() const;
  void ChangeLiveMarkerColor(COLORREF color);
  void PassToRecorder(HWAVEIN handle, WAVEHDR* header);
  BOOL IsTimedMeasurementRunning() const;
  void CheckTimedMeasurements();
  BOOL DisplayMayRefresh() const;
  COLORREF SchemeColor(int slot) const;
  static COLORREF Dimmed(COLORREF color);

  CTextureDialogBar m_bars[kBarCount];
  std::map<UINT, std::unique_ptr<CBarButton>> m_controls[kBarCount];
  std::vector<std::pair<HWND, RECT>> m_rightBarPlaces;  // the right bar's controls where its template puts them
  CFrameHosts* m_pHosts = nullptr;
  std::unique_ptr<CAppFrameHosts> m_appHosts;   // the application's hosts, unless others were set
  std::unique_ptr<CFrameAppPeers> m_appPeers;   // the frame's answers to the application
  class RefSlots;
  std::unique_ptr<RefSlots> m_refSlots;
  static constexpr int kRefLights = 20;
  CTqgauge m_meter;
  CTqlamp m_lights[kRefLights];
  std::vector<DeviceEntry> m_deviceEntries;
  std::vector<CString> m_switcherNames;

  UINT_PTR m_timerId = 0;
  BOOL m_bInMenu = FALSE;
  // The last refresh from the wave-in path: when it ended and what it cost
  // (ms), so that a refresh slower than the input is dropped.
  DWORD m_turboEnd = 0;
  DWORD m_turboCost = 0;
  BOOL m_bAccelSwapped = FALSE;
  BOOL m_bCreated = FALSE;
  BOOL m_bSmallScreen = FALSE;
  int m_firstHiddenDeviceButton = kDeviceButtons;

  // Button colours of the scheme in force (ApplyColorScheme step 2).
  COLORREF m_faceFirst = 0, m_faceLast = 0, m_buttonText = 0, m_disabledText = 0, m_shadow = 0, m_highlight = 0;
  COLORREF m_lampOn = 0, m_lampOff = 0;
};

// Puts text at the front of a list of reference comments (moving it there when
// it is in the list, else dropping the first empty entry or the last one);
// empty texts and the placeholder texts are ignored (0).
int AddCommentToList(CString* list, int size, const char* text);
