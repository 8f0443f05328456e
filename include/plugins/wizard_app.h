// What the set-up wizards read and change of the program's application
// object. The wizard host hands the address of this record to every wizard
// (IWizard::Init); each field points at the application's own member, so a
// wizard's write is the program's setting, applied when the main window runs
// its rebuild command. The record is shared with the wizard libraries: fields
// are only ever added at its end.
#pragma once

#include <win32/mm.h>
#include <win32/types.h>
#include <win32/user.h>

struct CKaAppMembers {
  HWND m_pFrame;  // the main frame window: the parent of every page, holder of the bar controls
  HWND m_pView;   // the analyzer view window
  BYTE* m_programMode;  // 1 spectrum (RTA), 2 transfer function
  BOOL* m_bRunning;
  BOOL* m_bImpulseMode;
  LONG* m_sr;  // the rate in effect for the current run mode
  LONG* m_srRta;
  LONG* m_srTransfer;
  LONG* m_srImpulse;
  LONG* m_largeSR;
  LONG* m_smallSR;
  BOOL* m_bSlowComputer;
  BOOL* m_bCohTrace;
  int* m_waveInId;                // the configured wave-in device
  const WAVEINCAPSA* m_waveInCaps;  // its capabilities; the name is the configured driver name
  int* m_bits;
  short* m_activeChannel;  // 0 or 1
  char* m_channelName[2];  // 33 bytes each: at most 8 letters in UTF-8 and the terminating zero
  int* m_bTraceShown[2];   // the live trace of each channel is displayed
  float* m_engDB;          // the calibration offset in dB; 0 = not calibrated
  int* m_bHarmonicsShown;
  int* m_harmonicMode;       // 1, 2 or 3
  BOOL* m_bDefaultsRestored;  // set after all settings were reset to their defaults
};

// Main-window commands and the view message the wizards send.
constexpr UINT kCmdRebuildAnalyzer = 33039;  // toggles the coherence option and rebuilds the analyzer
constexpr UINT kCmdLockedHarmonics = 32821;  // cycles the harmonic cursors of the locked cursor
constexpr UINT kCmdLockedRemove = 32983;     // removes the locked cursor
constexpr UINT kCmdSetAllDefaults = 32853;   // resets every setting to its default
constexpr UINT WM_KA_SETLOCKEDCURSORS = WM_USER + 0x72;  // wParam Hz, lParam heights of graph 1 and 2
