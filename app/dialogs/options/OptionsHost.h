// What the option pages need of the running program while the options sheet
// is open: the settings they edit, message boxes, a few questions on the run
// state and the actions that take effect at a click. The view implements it;
// the pages know nothing else of the program.
#pragma once

#include <KaSettings.h>
#include <win32/types.h>

class CColorScheme;

// The program's colour schemes as the Color page edits them: the list (and
// its length), the display and printing choices by name and record, and the
// scheme in use.
struct ColorSchemeState {
  CColorScheme** list;
  int* count;
  char* displayName;  // kSchemeNameSize characters each
  char* printName;
  CColorScheme** display;
  CColorScheme** print;
  CColorScheme** current;
};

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
  virtual bool ShowsRta() = 0;
  virtual bool TransferInputsSwapped() = 0;
  // A timed reference average is running (the FFT size stays).
  virtual bool TimedAverageRunning() = 0;
  // A timed spectrum log is pending or running on the input (0 or 1) that is active.
  virtual bool SpectrumLogBusy(int channel) = 0;
  // The current mode's sample-rate setting (in spectrum mode possibly the file source's).
  virtual LONG& ModeRate() = 0;
  // The level offset of the live display trace of input 0 or 1.
  virtual float LiveOffset(int channel) = 0;
  virtual void SetLiveOffset(int channel, float offset) = 0;
  // The averaging code of channel 0, 1 or 2 (transfer), with its half-life for "Fast" and "Slow".
  virtual void SetAverage(int channel, int code) = 0;
  // The analysis now runs at this rate and size.
  virtual void SetAnalysis(long rate, int fftSize) = 0;
  // A colour of the scheme in use.
  virtual COLORREF SchemeColor(int slot) = 0;

  // Actions while the sheet is open.
  // The colour picker with the program's custom colours, starting on colour;
  // true (and the choice in colour) on OK.
  virtual bool PickColor(COLORREF& colour) = 0;
  // The SPL read-out options, run modally.
  virtual void AdjustSplParameters() = 0;

  // Devices: the configured name of a kind chosen again (0 wave in, 1 wave
  // out, 2 MIDI in and out), the devices re-opened with the configuration,
  // the bits in effect for the input, and the probed sample sizes (bits and
  // supported flag, five each) of the input or the output.
  virtual void ResolveDevice(int kind) = 0;
  virtual void DevicesChanged() = 0;
  virtual int& InputBits() = 0;
  virtual void SampleSizes(bool output, int bits[5], int supported[5]) = 0;

  // Colour schemes.
  virtual ColorSchemeState ColorSchemes() = 0;
  // A deleted scheme's stored copy goes too.
  virtual void ForgetStoredScheme(const char* name) = 0;
  // The folder of the program (ends with a separator): background bitmaps are in its "Backgrounds".
  virtual const char* ProgramFolder() = 0;
};
