// The analysis input: the per-bin arrays of one analysis, its averaging, data
// and time windows, and the per-frame processing that turns the newest pair of
// channel spectra into averaged levels (spectrum mode) or into the averaged
// transfer function with phase, group delay and coherence (transfer modes).
// The live input and the reference inputs derive from it.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis_host.h"
#include "average_state.h"

class CKaInput {
 public:
  enum { kTypeBase = 1, kTypeReference = 5, kTypeLive = 6 };
  enum { kModeSpectrum = 1, kModeTransfer = 2, kModeTransferInverted = 3 };
  // Phase kinds of GetPhase.
  enum { kPhaseWrapped = 1, kPhaseUnwrapped = 2, kPhaseRaw = 4, kPhaseGroupDelay = 5 };

  explicit CKaInput(CAnalysisHost* host);
  virtual ~CKaInput();
  CKaInput(const CKaInput&) = delete;
  CKaInput& operator=(const CKaInput&) = delete;

  virtual int IsValid();
  // The per-frame analysis; 0 when NewData delivered nothing, else 1. A call
  // made while a frame is analysed (from a loop run within it) analyses nothing.
  virtual int Process();
  // True while Process analyses a frame.
  bool Analysing() const { return m_analysing; }
  // Puts the next frame's complex spectra of both channels into lpR[0..1] and
  // lpI[0..1]; non-zero when there is a new frame.
  virtual int NewData() = 0;
  virtual int HasNewData();
  virtual void ClearNewData();
  // (Re)allocates the arrays of one geometry; 0 on success, -1 on failure.
  virtual int setFFT(uint32_t rate, int32_t fftSize, uint16_t numBins);
  virtual void Reset();

  void freeArrays();
  void SetMode(int16_t mode);
  int16_t GetMode() const { return mode; }
  void SetType(int16_t t) { type = t; }
  int16_t GetType() const { return type; }
  int32_t GetFftSize() const { return fftSize; }
  uint16_t GetNumBins() const { return numBins; }
  double GetSampleRate() const { return sampleRate; }
  double GetNyquist() const { return sampleRate * 0.5; }
  uint16_t GetAverageDepth(int n) const { return avg[n].depth; }
  const AverageState& GetAverage(int n) const { return avg[n]; }
  double* GetX() { return lpX.data(); }

  double* GetMagnitude(int channel, int blanked, int instantaneous);
  double* GetMagnitudeTW(int i) { return lpMagTW[i].empty() ? nullptr : lpMagTW[i].data(); }
  double* GetCoherence() { return lpCoherence.data(); }
  double* GetPhase(int kind, int blanked);
  double* GetTimeWindowedPhase(int kind);
  void CopyPhase(double* dst, int blanked);
  // Copies the selected time-windowed phase into dst (when given); false when the
  // time-windowed arrays do not exist. bytes receives the byte count copied.
  bool CopyTimeWindowedPhase(double* dst, long* bytes);
  void BlankByCoherence(double* array);
  void SetWindowType(uint16_t type);
  uint16_t GetWindowType() const { return windowType; }
  const double* GetDataWindow() const { return lpDataWindow.data(); }
  const double* GetTimeWindow() const { return lpTimeWindow.data(); }
  bool IsCalibrating();

  // Averaging.
  int NewAverage(int* countSetting, int channel, float tc, int avgType);
  void ResetAverages();

  // Transfer-mode steps.
  void ComputeCoherence();
  void SubtractReference(double* mag, double* magSmoothed, double* rawPhase, double* wrappedPhase);
  void UpdateSpl(const double* power, int n);
  // The frame had no SPL calibration: the meter drops its reading and alarms.
  void SplWithoutCalibration();

  int active = 0;
  uint32_t clip[2] = {0, 0};
  int32_t dcOffset[2] = {0, 0};

 protected:
  void BuildWindows();
  void ProcessSpectrum();
  void ProcessTransfer();
  void TimeWindowTransfer();
  AverageClock ClockNow();
  std::vector<double>* PhaseArray(int kind, bool timeWindowed);
  bool HasTimeWindowArrays() const;

  CAnalysisHost* m_host;

  int16_t type = kTypeBase;
  int16_t mode = kModeSpectrum;
  uint32_t sampleRate = 0;
  int32_t fftSize = 0;
  uint16_t numBins = 0;
  std::vector<double> lpX;
  std::vector<double> lpR[4], lpI[4];
  std::vector<double> lpMagAvg[2];
  std::vector<double> lpPhaseWAvg, lpPhaseRawAvg, lpPhaseUAvg, lpPhaseGDAvg;
  std::vector<double> lpMagInstSpectro[2];
  std::vector<double> lpMagCohTholded[2];
  std::vector<double> lpPhaseW, lpPhaseRaw, lpPhaseU, lpPhaseGD;
  std::vector<double> lpCoherence;
  std::vector<double> lpCohAvgA2, lpCohAvgB2, lpCohAvgD0, lpCohAvgD1;
  std::vector<uint32_t> lpCohCount;
  uint32_t cohTime = 0;
  std::vector<double> lpThresh;
  AverageState avg[8];
  std::vector<double> lpMagTW[2];
  std::vector<double> lpPhaseWTW, lpPhaseRawTW, lpPhaseUTW, lpPhaseGDTW;
  AverageState avgTW[4];
  uint16_t windowType = 0;
  std::vector<double> lpDataWindow;
  std::vector<double> lpTimeWindow;
  int32_t calibSamples = 0, calibTotal = 0;
  int32_t newData = 0;
  int32_t fppo = 0;

 private:
  bool m_analysing = false;
};
