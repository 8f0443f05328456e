// What an analysis input needs of the application: its settings, the run state
// that steers processing, and the places results and notices go to. The
// application object implements it; tests implement it with plain values.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis_settings.h"

class CFft;
class CKaInput;
class CSplMeter;

// The application's shared data-window tables of the banded analysis, filled
// with the current window type whenever an input rebuilds its windows.
struct SharedWindowTables {
  std::vector<double> w256, w512, w1024, w4096;
};

class CAnalysisHost {
 public:
  virtual ~CAnalysisHost() = default;

  virtual AnalysisSettings& Settings() = 0;
  virtual CFft& Fft() = 0;                  // full-scale level and calibration offset
  virtual uint32_t TickCount() = 0;         // milliseconds

  // Run state.
  virtual int SelectedChannel() = 0;        // live channel of spectrum mode, 0 or 1
  virtual bool IsEngCalibrated() = 0;       // level calibration in force
  virtual bool IsImpulseMode() = 0;
  virtual bool IsRunning() = 0;
  virtual bool ShowsMagnitude() = 0;        // a transfer magnitude graph is shown
  virtual bool IsCoherenceThresholdOn() = 0;
  virtual bool IsTimeWindowing() = 0;       // time windowing of the transfer function is on
  virtual bool IsTimeWindowTrace() = 0;     // the time-windowed trace is the one shown
  virtual bool IsTransferFppo() = 0;
  virtual bool IsSubtractMode() = 0;

  // The reference input of the active transfer reference, or null.
  virtual CKaInput* ActiveTransferReference() = 0;
  // The view leaves subtract mode.
  virtual void LeaveSubtractMode() = 0;
  // A message box with the text.
  virtual void ShowMessage(const char* text) = 0;
  // No bin of the frame was above the input threshold (the frame recolours the
  // live-trace button).
  virtual void SetNoDataAboveThreshold(bool none) = 0;
  // The linear ratio at one bin, for the impedance calibration.
  virtual void StoreImpedanceRatio(double ratio) = 0;
  // Calibrated power of the selected channel for the timed reference average.
  virtual void AccumulateTimedRefAverage(const double* power, int n) = 0;
  // The application's sound-level meter, or null.
  virtual CSplMeter* SplMeter() = 0;
  // The shared window tables, or null.
  virtual SharedWindowTables* WindowTables() = 0;
};
