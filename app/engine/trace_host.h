// What a display trace needs of the application: the inputs it binds to, the
// current band table, the mode, the weighting curves and the view's bars.
#pragma once

#include <cstdint>

#include "analysis_settings.h"

class CKaInput;
struct BandTable;

// A weighting curve as the traces apply it: count levels y in dB over ascending
// frequencies x in Hz, the curve's offsets subtracted when subtract is set,
// else added; no-data levels stay.
class CTraceWeighting {
 public:
  virtual ~CTraceWeighting() = default;
  virtual void Apply(const double* x, double* y, int count, int subtract) const = 0;
};

class CTraceHost {
 public:
  virtual ~CTraceHost() = default;
  virtual AnalysisSettings& Settings() = 0;
  virtual uint32_t TickCount() = 0;  // milliseconds
  virtual CKaInput* LiveInput() = 0;
  // Reference input of register index of the current mode (the transfer
  // registers in transfer mode, else the spectrum ones), or null.
  virtual CKaInput* ReferenceInput(int index) = 0;
  // The band table of the display, null for narrow band.
  virtual const BandTable* CurrentBandTable() = 0;
  virtual bool IsTransferMode() = 0;
  virtual bool IsFlipped() = 0;  // transfer mode with the inputs flipped
  virtual bool IsTimedSpectrumLogActive() = 0;
  // The weighting curve of the current mode, or of a reference input; null for none.
  virtual const CTraceWeighting* LiveWeighting() = 0;
  virtual const CTraceWeighting* ReferenceWeighting(CKaInput* reference) = 0;
  virtual void SetDisabledBars(int flag) = 0;
  // The power-comparator groups A and B: 300 flags each, or null.
  virtual const int* PowerGroupA() = 0;
  virtual const int* PowerGroupB() = 0;
  virtual void ShowMessage(const char* text) = 0;
};
