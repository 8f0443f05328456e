// The system presets, the delay presets F6 to F10 and the jump state.
#pragma once

#include <afx/CString.h>
#include <win32/types.h>

constexpr int kPresetCount = 100;      // presets 0 to 99
constexpr int kPresetDefaults = 100;   // record 100 holds the defaults
constexpr int kKeepFlagCount = 30;

// One system preset: the settings a recall applies, and which of them it keeps.
struct SystemPreset {
  int runMode;          // 0 spectrum, 1 transfer, 2 impulse
  int spare;            // copied with the record, never stored
  BOOL warning;         // ask before recall
  BOOL keep[kKeepFlagCount];
  BOOL noteId;
  int magThreshold;
  BOOL showTimeWindow;
  BOOL paneRta;
  BOOL paneSpectrograph;
  BOOL paneSplHistory;
  int spectrumScale;
  int averageLevel0;
  int averageLevel1;
  float shift0;
  float shift1;
  CString spectrumWeight;
  int fftRta;
  LONG srRta;
  BOOL phase;
  float transferCohThreshold;
  int averageLevelT;
  int averageTypeT;
  float shiftT;
  CString transferWeight;
  int smoothingType;
  BOOL swapped;
  BOOL transferShowCoh;
  int fftTransfer;
  LONG srTransfer;
  int impulseView;
  int impulseAvg;
  float impulseOverlap;
  BOOL impulseContinuous;
  int fftImpulse;
  LONG srImpulse;
  BOOL delayKeep;
  float delayTime;
  int delayChannel;
  BOOL delayLocate;
  BOOL extKeep;
  CString eqDev;
  CString eqChannel;
  BOOL eqMode;
  BOOL eqInverted;
  int progSendMode;
  CString progDevice;
  int pcChannel;
  CString spcProgram;
  int progGain[2];
  int progChannel[2];
  int progChanDev[2];
  int progMicLine[2];
  CString progSecondName[2];
  int progSecondIn[2];
  int progSecondOut[2];
  char label[80];  // at most 78 characters
};

// The value names of the keep flags, in field order.
extern const char* const kPresetKeepNames[kKeepFlagCount];

// The keep flags by index (SystemPreset::keep): set, a load leaves that value as it is.
enum PresetKeep {
  kKeepMode, kKeepNoteId, kKeepMagTh, kKeepShowTimeWin, kKeepSpectrumDisplay, kKeepSpectrumScale,
  kKeepSpectrumAvg0, kKeepSpectrumAvg1, kKeepSpectrumShift0, kKeepSpectrumShift1, kKeepSpectrumWeight,
  kKeepSpectrumFft, kKeepSpectrumSr, kKeepTransferDisplay, kKeepTransferCohTh, kKeepTransferAvg,
  kKeepTransferAvgType, kKeepTransferShift, kKeepTransferWeight, kKeepTransferSmooth, kKeepTransferSwap,
  kKeepTransferShowCoh, kKeepTransferFft, kKeepTransferSr, kKeepImpulseView, kKeepImpulseAvg, kKeepImpulseOvr,
  kKeepImpulseContinuous, kKeepImpulseFft, kKeepImpulseSr,
};

// One of the five delay presets on the keys F6 to F10.
class CDelayPreset {
public:
  // The longest time a preset holds; 0 ms is a time too.
  static constexpr double kLongestMs = 750.0;
  static bool InRange(double ms) { return ms >= 0.0 && ms <= kLongestMs; }

  CDelayPreset() = default;
  ~CDelayPreset() = default;

  float m_time = 0;  // ms
  int m_bShown = 0;
  CString m_label;
  CString m_keyName;  // "F6" ... "F10"
};

// The program state handed to the next start through a jump.
struct JumpState {
  BOOL capturing;
  BOOL paused;
  BOOL transfer;
  BOOL impulse;
  BOOL upper[4];  // RTA, spectrograph, SPL history, control
  BOOL lower[4];
  BOOL phase;
  BOOL swapped;
  BOOL coherence;
  BOOL subtract;
  BOOL eqMode;
  BOOL eqInverted;
  CString eqDev;
  CString eqChannel;
  BOOL locked;
  double lockedX;
  double lockedNormalY;
  double lockedTransferY;
  BOOL harmonic;
  BOOL delayFileLoaded;
};
