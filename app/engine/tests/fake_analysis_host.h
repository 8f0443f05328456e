// A host for analysis inputs under test: settings and run state are plain
// fields, notices are recorded. Base is the host interface it implements (a
// derived interface adds its own answers in a further derived fake).
#pragma once

#include <string>
#include <vector>

#include "analysis_host.h"
#include "cfft.h"
#include "kainput.h"
#include "safe_log.h"

template <class Base = CAnalysisHost>
class FakeAnalysisHostT : public Base {
 public:
  AnalysisSettings& Settings() override { return settings; }
  CFft& Fft() override { return fft; }
  uint32_t TickCount() override { return ms; }
  int SelectedChannel() override { return selectedChannel; }
  bool IsEngCalibrated() override { return engCalibrated; }
  bool IsImpulseMode() override { return false; }
  bool IsRunning() override { return running; }
  bool ShowsMagnitude() override { return showsMagnitude; }
  bool IsCoherenceThresholdOn() override { return settings.coherenceThreshold > 0; }
  bool IsTimeWindowing() override { return timeWindowing; }
  bool IsTimeWindowTrace() override { return timeWindowing; }
  bool IsTransferFppo() override { return transferFppo; }
  bool IsSubtractMode() override { return subtract; }
  CKaInput* ActiveTransferReference() override { return reference; }
  void LeaveSubtractMode() override { subtract = false; }
  void ShowMessage(const char* text) override { messages.push_back(text); }
  void SetNoDataAboveThreshold(bool none) override { noDataAboveThreshold = none; }
  void StoreImpedanceRatio(double ratio) override { impedanceRatio = ratio; }
  void AccumulateTimedRefAverage(const double*, int n) override { timedFrames += n > 0; }
  CSplMeter* SplMeter() override { return nullptr; }
  SharedWindowTables* WindowTables() override { return &tables; }

  AnalysisSettings settings;
  CFft fft;
  uint32_t ms = 100000;
  int selectedChannel = 0;
  bool engCalibrated = false, running = true, showsMagnitude = true, timeWindowing = false,
       subtract = false, noDataAboveThreshold = false, transferFppo = false;
  CKaInput* reference = nullptr;
  std::vector<std::string> messages;
  double impedanceRatio = 0;
  int timedFrames = 0;
  SharedWindowTables tables;
};
using FakeAnalysisHost = FakeAnalysisHostT<>;

// An input fed with time signals: each frame is windowed and transformed like
// the live input does, or given directly as spectra.
class SignalInput : public CKaInput {
 public:
  explicit SignalInput(CAnalysisHost* host) : CKaInput(host) {}

  int Open(uint32_t rate, int size) {
    if (setFFT(rate, size, uint16_t(size / 2 + 1)) != 0) return -1;
    for (int k = 0; k < 4; ++k) lpR[k].assign(size, 0.0), lpI[k].assign(size, 0.0);
    return 0;
  }
  // The next frame: fftSize samples per channel.
  void Feed(const std::vector<double>& ch0, const std::vector<double>& ch1) {
    pending0 = ch0, pending1 = ch1, hasFrame = true;
  }
  int NewData() override {
    if (!hasFrame) return 0;
    hasFrame = false;
    const std::vector<double>* src[2] = {&pending0, &pending1};
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < fftSize; ++i) lpR[c][i] = (*src[c])[i] * lpDataWindow[i];
      m_host->Fft().Forward(lpR[c].data(), lpI[c].data(), fftSize);
      for (int i = 0; i < numBins; ++i)
        if (blankBin == i && c == 1) lpR[c][i] = kNoData;
    }
    return 1;
  }
  int IsValid() override { return numBins > 0; }

  double* Re(int k) { return lpR[k].data(); }
  double* Im(int k) { return lpI[k].data(); }
  double* MagAvg(int c) { return lpMagAvg[c].data(); }
  double* MagInst(int c) { return lpMagInstSpectro[c].data(); }
  double* MagTW(int c) { return lpMagTW[c].data(); }
  std::vector<double>& Thresh() { return lpThresh; }

  int blankBin = -1;  // a bin of channel 1 delivered as no data

 private:
  std::vector<double> pending0, pending1;
  bool hasFrame = false;
};
