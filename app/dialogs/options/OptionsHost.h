// What the option pages need of the running program while the options sheet
// is open: the settings they edit, message boxes, a few questions on the run
// state and the actions that take effect at a click. The view implements it;
// the pages know nothing else of the program.
#pragma once

#include <KaSettings.h>
#include <win32/types.h>

class COptionsHost {
public:
  virtual ~COptionsHost() = default;
  virtual KaSettings& Settings() = 0;
  virtual int Message(const char* text, UINT type) = 0;

  // Run state.
  virtual bool IsTransferMode() = 0;
  virtual bool IsImpulseMode() = 0;
  // The largest number of frames the spectrograph and SPL history can show
  // in the current plot (10000 before either display was built).
  virtual int MaxHistoryFrames() = 0;
  // The dB offset that turns full-scale levels into SPL.
  virtual float SplCalibrationOffset() = 0;
  // The usable sample rates of the input device, as the rate lists show them.
  virtual void SupportedRates(long* rates, int* count, int capacity) = 0;

  // Actions while the sheet is open.
  // The colour picker with the program's custom colours, starting on colour;
  // true (and the choice in colour) on OK.
  virtual bool PickColor(COLORREF& colour) = 0;
  // The SPL read-out options, run modally.
  virtual void AdjustSplParameters() = 0;
};
