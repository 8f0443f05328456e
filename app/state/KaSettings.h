// The settings members of the application object: every value of a named
// configuration that outlives a run. LoadSettings fills them, SaveSettings
// writes them back; the rest of the program reads and changes the members.
// Grouped by the registry key they live under.
#pragma once

#include <win32/types.h>

// A channel's label (the Input page's) has at most 8 letters of any script, kept in UTF-8 (up to 4 bytes
// each) with the terminating zero.
constexpr int kChannelLabelLetters = 8;
constexpr int kChannelLabelSize = kChannelLabelLetters * 4 + 1;
// The graph title (the project's name) and the printed "created by" line, in letters, the same way.
constexpr int kProjectNameLetters = 80;
constexpr int kCreatedByLetters = 255;

struct KaSettings {
  // "devices"
  char m_waveInName[32];
  char m_waveOutName[32];
  int m_bits;
  int m_outBits;
  char m_midiInName[32];
  char m_midiOutName[32];
  int m_numWiBufs;
  int m_wiBufSamples;
  int m_wiBufsRta;
  int m_wiBufsTransfer;
  BOOL m_bWaveInClose;
  BOOL m_bWaveOldFormat;
  BOOL m_bSlowComputer;
  int m_sampleRatesToTest;
  int m_otherSampleRate;
  int m_inputBitSize;
  int m_outputBitSize;

  // "clock"
  BOOL m_bShowSeconds;
  BOOL m_bShowMilitary;
  BOOL m_bShowAmpm;

  // "control"
  int m_timer;
  BOOL m_bWarn256;
  BOOL m_bInstantaneous;
  BOOL m_bInstantaneousT;
  BOOL m_bTurbo;  // "fastAsPossible"

  // "spl"
  int m_splType;
  int m_splAveraged;
  int m_splFileInterval;
  char m_splFilePath[256];
  BOOL m_bSplFileEnabled;
  int m_logTimeCountDown;
  int m_logTimePeriod;
  int m_logTimeDuration;
  char m_logFilePath[256];
  int m_logCurrentType;
  BOOL m_bLogGenTrigger;
  BOOL m_bLogGenLead;
  int m_nonLogAverage0;
  int m_nonLogAverage1;
  BOOL m_bNoWarnStopTimed;
  BOOL m_bNoWarnInterruptTimed;
  BOOL m_bNoWarnRegOverwrite;
  BOOL m_bNoWarnNarrowbandCalibrate;
  BOOL m_bReportIsL10;
  BOOL m_bReportIsL50;
  BOOL m_bReportIsL90;
  BOOL m_bReportIsLA;
  BOOL m_bReportIsLB;
  BOOL m_bReportIsLC;
  int m_reportAPercent;
  int m_reportBPercent;
  int m_reportCPercent;
  char m_reportLogFile[256];
  char m_reportReportFile[256];

  // "FileMode"
  char m_fileModePath[256];
  BOOL m_bFileModeRecordStereo;
  int m_fileModeRecordSampleRate;
  int m_fileModeRecordPcmBits;
  BOOL m_bFileModePlayLoop;

  // "RT60"
  int m_rt60Generate;
  int m_rt60Record;
  int m_rt60Repeat;

  // "generate"
  int m_genType;
  double m_toneFrequency;
  double m_toneLevel;
  double m_distortFrequency1;
  double m_distortLevel1;
  double m_distortFrequency2;
  double m_distortLevel2;
  double m_pinkLevel;
  double m_pinkSyncLevel;
  double m_pinkSweepLevel;
  double m_redSyncLevel;
  double m_redSweepLevel;
  char m_loopFile[256];

  // "window"
  RECT m_rectMain;
  RECT m_rectLocked;
  RECT m_rectGenerate;
  BOOL m_bMaximize;

  // "lockedsave"
  BOOL m_bShowActive;
  BOOL m_bShowInactive;

  // "eq"
  char m_lastDev[256];
  char m_lastChannel[256];
  int m_eqProgram;
  BOOL m_bShowEqCurve;

  // "midipc"
  int m_midiPcChannel;
  int m_myPcChannel;
  BOOL m_bReceivePc;
  char m_sProgram[256];

  // "phase"
  BOOL m_bNoMatch;
  BOOL m_bUnwrap;
  BOOL m_bGroupDelay;
  float m_yMinW, m_yMaxW;
  float m_yMinU, m_yMaxU;
  float m_yMinGD, m_yMaxGD;

  // "optionsall"
  int m_lastTab;

  // "inputs"
  LONG m_srRta;
  LONG m_srTransfer;
  LONG m_srImpulse;
  int m_fftRta;
  int m_fftTransfer;  // 0xFFFF: fixed points per octave
  int m_fftImpulse;
  BOOL m_bShowFr;
  short m_window;
  short m_windowSave;
  short m_windowTrans;
  float m_engDB;
  int m_atPercent;
  int m_leftDCoffset;
  int m_rightDCoffset;

  // "graph"
  char m_titleFont[80];
  int m_titlePointSize;
  char m_otherFont[80];
  int m_otherPointSize;
  BOOL m_bSnapCursor;
  float m_yNormalMin, m_yNormalMax;
  float m_yTransferMin, m_yTransferMax;
  int m_xScale;
  int m_xScaleSave;
  int m_xScaleT;
  BOOL m_bFixedOctaveScale;
  int m_xGrid;
  int m_yGrid;
  int m_gridStyle;
  int m_cursorType;
  BOOL m_bRtaBarsSaved;
  BOOL m_bTransferBarsSaved;
  BOOL m_bLocatorBarsSaved;
  BOOL m_bZoomedBarsSaved;
  BOOL m_bShowCursorAlways;
  BOOL m_bShowDisabledBars;
  BOOL m_bOutOfBand;
  BOOL m_bShowNcCurves;
  BOOL m_bNcMode;
  int m_octaveBarType;
  int m_harmonicType;
  float m_speedOfSound;
  BOOL m_bPiano;
  BOOL m_bShowPiano;
  BOOL m_bPeakHold0;
  BOOL m_bPeakHold1;
  short m_peakDuration0;
  short m_peakDuration1;
  BOOL m_bInfinitePeak0;
  BOOL m_bInfinitePeak1;
  BOOL m_bUpdateThd;
  BOOL m_bLiveTogether;

  // "PowerComparator": band i of a group is in it when the flag is 1.
  BYTE m_powerGroupA[300];
  BYTE m_powerGroupB[300];
  int m_powerDisplayType;
  int m_powerFileInterval;
  char m_powerFilePath[256];
  BOOL m_bPowerComparatorMode;

  // "Print"
  BOOL m_bLandscape;
  BOOL m_bEntireWindow;
  BOOL m_bPrintDate;
  BOOL m_bShowCustom;
  BOOL m_bPrintCreatedBy;
  BOOL m_bHaveCreatedByString;
  char m_createdByString[kCreatedByLetters * 4 + 1];
  char m_title1[256];
  char m_title2[256];
  char m_title3[256];
  char m_notes1[256];
  char m_notes2[256];
  int m_autoTitle;

  // "traces"
  int m_average0rta;
  int m_average1rta;
  int m_averageT;
  int m_averageTypeT;
  float m_expFactor0, m_expFactor1, m_expFactorT;
  float m_shift0, m_shift1, m_shiftT, m_shiftTW;
  BOOL m_bSignal0;
  BOOL m_bSignal1;
  float m_shiftIncrement;
  int m_normalIncrement;
  int m_transferIncrement;
  BOOL m_bClearRefComment;
  BOOL m_bNarrowbandRta;
  BOOL m_bSortCommentsByName;
  BOOL m_bCohTrace;
  BOOL m_bCohQuarter;
  BOOL m_bForceLiveCoherence;
  BOOL m_bLinearTransfer;
  BOOL m_bTrackPeak;
  int m_linearTransferMax;
  int m_linearTransferMin;
  BOOL m_bZCalibTopoDiff;
  float m_zCalibRShunt;

  // "locate"
  short m_impulseFrames;
  float m_impulseOverlap;
  LONG m_largeSR;
  LONG m_largeFFT;
  short m_largeFrames;
  float m_largeOverlap;
  LONG m_smallSR;
  LONG m_smallFFT;
  short m_smallFrames;
  float m_smallOverlap;
  BOOL m_bLocateWindow;
  BOOL m_bAutoPeak;
  BOOL m_bOutputWarning;
  BOOL m_bImpulseShift;  // "shift0"
  BOOL m_bHighpass;
  BOOL m_bWarnNot0;
  BOOL m_bSetTo0;
  short m_yStyle;
  float m_fileDelay;
  char m_lastSave[256];
  BOOL m_bUnitsInFeet;
  BOOL m_bTempInFahrenheit;
  LONG m_monitorBufSamples;
  LONG m_recordBufSamples;
  short m_numRecordBufs;
  int m_locateType;
  BOOL m_bAutoStart;
  BOOL m_bLow0;
  char m_locatorOutFile[512];  // the user's folder + "LOCOUT.WAV"
  char m_locatorTmpFile[512];  // the user's folder + "locattmp.wav"

  // "file"
  char m_saveDir[256];

  // "delay" (the delay presets are CKaApp::m_delayPresets)
  int m_delayChannel;
  float m_delayTime;
  float m_delayIncrement;

  // "view"
  BOOL m_bShowDeviceBar;
  BOOL m_bShowInputBar;
  BOOL m_bZoomed;

  // "project"
  char m_projectName[kProjectNameLetters * 4 + 1];
  char m_tr0Label[kChannelLabelSize];
  char m_tr1Label[kChannelLabelSize];
  char m_lastRefDir[256];

  // "xZoom"
  float m_xZoomMin, m_xZoomMax;
  float m_transferZoomMin, m_transferZoomMax;
  float m_phaseZoomMin, m_phaseZoomMax;
  float m_controlMin, m_controlMax;
  BOOL m_bSpecFollowsRta;
  BOOL m_bControlFollowsRta;
  BOOL m_bPhaseFollowsTransfer;

  // "xzooms": the four stored frequency zooms
  float m_zoomMin[4];
  float m_zoomMax[4];
  BOOL m_bZoomNyquist[4];
  LONG m_zoomSr[4];

  // "meters"
  short m_meterLevel[13];
  char m_meterText[13][8];
  float m_meterYellow;
  float m_meterRed;
  int m_meterLightBevel;
  BOOL m_bMeterPeakHold;
  BOOL m_bMeterShowValue;
  short m_meterPeakDuration;
  int m_alarmShortLevel;
  int m_alarmLongLevel;
  int m_alarmShortTime;
  int m_alarmLongTime;
  BOOL m_bAlarmShortBlink;
  BOOL m_bAlarmLongBlink;
  int m_meterBevel;
  int m_alarmState[4];

  // "coherence", "timeWindowing"
  double m_cohThreshold;
  double m_timeWindow;

  // "smoothing"
  short m_smoothingType;
  short m_pts3Band1;
  short m_pts3Band2;
  short m_pts3Band3;
  BOOL m_bAutoHide0;

  // "referenceAverage", "treferenceAverage": registers A to D
  BOOL m_bRefeAverage;
  BOOL m_bUseRef[4];
  BOOL m_bUseTRef[4];

  // "Spectrograph"
  int m_numColors;
  BOOL m_bGrayScale;
  BOOL m_bInstantaneousSpectrograph;
  BOOL m_bPowerAverage;
  LONG m_minColor;
  LONG m_maxColor;
  int m_spectroFrames;
  float m_spectroMinY, m_spectroMaxY;
  float m_dynamicRange;
  float m_maxDB;
  float m_dynamicMin, m_dynamicMax;

  // "SPLHistory"
  int m_splHistoryFrames;
  BOOL m_bSolidSplHistory;
  float m_splHistoryMinDb, m_splHistoryMaxDb;

  // "Presets"
  BOOL m_bNoPresetOnModify;
};
