// The run state: what the program is doing now (mode, panes, rate and size,
// generator, timed window ...), as opposed to the settings that outlive a run.
// The application object holds it; the view, the document and the dialogs
// read it through this header alone. Also the names of the panes' display
// types, the reference slots and the engine's input and trace arrays.
#pragma once

#include <win32/types.h>

#include <ctime>

// The analyzer's modes (KaRunState::m_programMode).
enum ProgramMode : BYTE { kSpectrumMode = 1, kTransferMode = 2 };

// What a pane shows (KaRunState::m_specPane, m_xferPane); 0: the pane is off.
enum PaneType : BYTE {
  kPaneNone = 0,
  kPaneRta = 1,
  kPaneSpectrograph = 2,
  kPaneSplHistory = 3,
  kPaneControl = 4,
  kPaneMagnitude = 5,
  kPanePhase = 6,
};

// The engine's inputs (CKaApp::m_pInputs): the live input, then the reference
// inputs of the five groups A to E, spectrum mode's first, then transfer mode's.
namespace engine_input {
constexpr int kLive = 0;
constexpr int kFirstSpectrumRef = 1;
constexpr int kFirstTransferRef = 6;
constexpr int kCount = 11;
}  // namespace engine_input

// The engine's display traces (CKaApp::m_pTraces).
namespace engine_trace {
constexpr int kLive0 = 0;            // the live input's channel 0 (the transfer magnitude in transfer mode)
constexpr int kLive1 = 1;            // the live input's channel 1
constexpr int kFirstRef = 2;         // references A to E: 2 to 6
constexpr int kLiveWindowed = 7;     // the live transfer magnitude, time-windowed
constexpr int kPeakHold0 = 8;        // the peak holds of the live channels
constexpr int kPeakHold1 = 9;
constexpr int kLivePhase = 10;       // the live transfer phase
constexpr int kFirstRefPhase = 11;   // the references' phases: 11 to 15
constexpr int kLivePhaseWindowed = 16;
constexpr int kCount = 17;
}  // namespace engine_trace

// The reference registers: five groups A to E, each with its shown slot.
constexpr int kRefGroups = 5;

// The letter of a reference group ('?' outside A to E).
constexpr char RefGroupLetter(int group) { return group >= 0 && group < kRefGroups ? static_cast<char>('A' + group) : '?'; }

// A colour scheme's name has at most 39 letters of any script: its record holds them in UTF-8 (up to 4 bytes
// each) with the terminating zero.
constexpr int kSchemeNameLetters = 39;
constexpr int kSchemeNameSize = kSchemeNameLetters * 4 + 1;

// One entry of the probed device tables: a rate (or sample width) and
// whether the device supports it.
struct RateEntry {
  int rate;
  int supported;
};

struct KaRunState {
  BOOL m_bStarted = 0;
  BOOL m_bRunning = 0;
  BOOL m_bPaused = 0;
  BOOL m_bBusy = 0;
  BOOL m_bImpulse = 0;
  BOOL m_bEqMode = 0;
  BYTE m_programMode = kSpectrumMode;
  BOOL m_bImpulseChosen = 0;
  // What the upper and lower pane show, in spectrum and in transfer mode.
  BYTE m_specPane[2] = {kPaneRta, kPaneNone};
  BYTE m_xferPane[2] = {kPaneMagnitude, kPaneNone};
  // The rate and FFT size the analysis runs at now.
  LONG m_samplerate0 = 0;
  int m_fftsize0 = 0;
  short m_mruSpec[10] = {};
  short m_mruXfer[10] = {};
  short m_liveChannel = 0;
  BOOL m_bShowLiveTransfer = 1;
  BOOL m_bTimeWindowing = 0;
  BOOL m_bTimeWindowSelected = 0;
  int m_locateSet = 0;
  BOOL m_bGenerating = 0;
  // The rate and FFT size the playing generator signal was built for.
  LONG m_genSampleRate = 0;
  LONG m_genFftSize = 0;
  BOOL m_bFreeCursor = 0;
  // The window of the timed measurement (calendar seconds; both 0: none set).
  time_t m_timedStart = 0;
  time_t m_timedStop = 0;
  // The clock: 0 time of day, 1 count-down to the target, 2 count-up from it.
  int m_clockMode = 0;
  time_t m_clockTarget = 0;
  int m_refGroup = -1;
  // Per mode (0 spectrum, 1 transfer): the shown slot of each group.
  int m_refSlots[2][kRefGroups] = {};
  // The active reference (0 to 4, -1 none) of the mode not current.
  int m_otherActiveRef = -1;
  int m_eqInverted = 0;  // the device's filter curves are shown inverted
  BOOL m_bLowColorDisplay = 0;
  BOOL m_b800Wide = 0;
  // The input device's rates (the last entry the other rate) and the input
  // and output devices' sample widths, as probed.
  RateEntry m_srTable[11] = {{4000, 0}, {5512, 0}, {8000, 0}, {11025, 0}, {16000, 0}, {22050, 0},
                             {32000, 0}, {44100, 0}, {48000, 0}, {96000, 0}, {0, 0}};
  RateEntry m_inBitsTable[5] = {{16, 0}, {18, 0}, {20, 0}, {24, 0}, {32, 0}};
  RateEntry m_outBitsTable[5] = {{16, 0}, {18, 0}, {20, 0}, {24, 0}, {32, 0}};
  // The largest sample code of the input width and its level (dB).
  double m_maxAmplitude = 0;
  float m_fullScaleDb = 0;
  // The width in pixels of the last history display's plot: the most columns
  // the history display pages allow (10000 until a display has been built).
  int m_plotWidth = 10000;
  // Recording the input to a file: on, and the frames written so far.
  BOOL m_bRecordToFile = 0;
  long long m_recordedFrames = 0;
  // Presets: the current one (-1 none); a setting a preset covers changed
  // since the last load or save; the title button shows the preset's label;
  // the top bar's preset buttons store (1) or load (0); the preset behind the
  // first popup item.
  int m_currentPreset = -1;
  BOOL m_bPresetModified = 0;
  BOOL m_bPresetInTitle = 1;
  BOOL m_bPresetButtonsSave = 0;
  int m_presetButtonBase = 0;
  // Set by the reset of all settings to their defaults; the restore-defaults wizard reads and clears it.
  BOOL m_bDefaultsRestored = 0;
  // The harmonic cursors of the locked cursor are shown (the wizards set it before cycling them).
  int m_bHarmonicsShown = 0;

  int IsSpectrumMode() const { return m_programMode == kSpectrumMode; }
  int IsTransferMode() const { return m_programMode == kTransferMode; }
  int IsImpulseSelected() const { return m_bImpulseChosen; }
  // The index (0 spectrum, 1 transfer) of the current mode's reference bank and slots.
  int ModeBank() const { return IsTransferMode() ? 1 : 0; }
  // The shown slots of the current mode's groups.
  int* ShownSlots() { return m_refSlots[ModeBank()]; }
  const int* ShownSlots() const { return m_refSlots[ModeBank()]; }
  // The panes of the current mode.
  const BYTE* CurrentPanes() const { return IsTransferMode() ? m_xferPane : m_specPane; }
};
