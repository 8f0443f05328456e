// The settings values the analysis reads, with their defaults. The application
// keeps them as members loaded from the configuration; the analysis holds a
// reference to the application's copy, so a changed setting applies at once.
#pragma once

#include <string>

struct AnalysisSettings {
  // key "inputs"
  int leftDCoffset = 0;
  int rightDCoffset = 0;
  unsigned srTransfer = 48000;  // sample rate of transfer mode
  int atPercent = 0;            // input threshold percentage
  // key "timeWindowing"
  double timeWindowMs = 10.0;   // half length of the time window
  // key "coherence"
  double coherenceThreshold = 0.0;
  // key "phase"
  bool unwrap = false;
  bool groupDelay = false;      // "GroupDelay20020208"
  // key "traces"
  int average0 = 1;             // averaging codes: channel 0, channel 1, transfer
  int average1 = 1;
  int averageT = 16;
  int averageTypeT = 1;         // 1 magnitude averaging, 3 complex averaging
  float expFactor0 = 0.25f;     // exponential time constants in seconds
  float expFactor1 = 0.25f;
  float expFactorT = 0.25f;
  bool linearTransfer = false;  // "bLinearTransfer20020204"
  double zShunt = -1.0;         // "ZCalibRShunt20020205"
  bool zTopoDiff = false;       // "bZCalibTopoDiff20020205"
  // key "smoothing"
  int smoothingType = 2;
  // key "control"
  bool instantaneous = false;
  bool instantaneousT = false;
  // key "spl"
  int splType = 2;              // 0 A, 1 C, other flat
  int splAveraged = 0;          // 0 Fast, 1 Slow, 2 Inst
  bool splFileEnabled = false;
  std::string splFilePath;
  int splFileInterval = 1000;   // ms
  std::string logFilePath;
  int logTimePeriod = 1;        // s
  // key "meters"
  double alarmShortLevel = 103.0;
  double alarmLongLevel = 90.0;
  int alarmShortTime = 1;       // s
  int alarmLongTime = 60;       // s
  bool peakHold = true;
  int peakDuration = 3;         // s
  // key "graph"
  int peakDuration0 = 3;        // s: peak hold of the display traces of channel 0 and 1
  int peakDuration1 = 3;
  bool infinitePeak0 = false;
  bool infinitePeak1 = false;
  int octaveBarType = 2;
  bool ncMode = false;
  // key "devices"
  int numWiBufs = 35;           // wave-in buffers in the ring
  int wiBufSamples = 2048;      // frames per buffer
  int wiBufsRta = 1;            // new buffers per analysis in spectrum mode
  int wiBufsTransfer = 4;       // and in transfer mode
  bool slowComputer = false;    // "bSlowComputer": one frame per buffer
  bool waveOldFormat = true;    // "bWaveOldFormat": open with the plain PCM format only
  bool waveInClose = false;     // "bWaveInClose": close the device when the ring is freed
  // key "delay"
  float delayTimeMs = 0.0f;     // "time": input delay
  int delayChannel = 1;         // "channel": the delayed channel
};
