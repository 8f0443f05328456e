// What the live input needs of the application beyond an analysis input's
// needs: the input device and its shared handle, the main frame (its window,
// meters and menu state), the view's analyzer control, the generator's state,
// the frequency tables and the messages of the string table.
#pragma once

#include <vector>

#include <win32/mm.h>
#include <win32/types.h>

#include "analysis_host.h"
#include "pcm_format.h"

class COctaveTables;

class CLiveInputHost : public CAnalysisHost {
 public:
  virtual int InputBits() = 0;  // input bit depth in effect
  // The configured wave-in device; false when it does not resolve.
  virtual bool ResolveWaveInDevice(UINT* deviceId) = 0;
  // The main frame window: wave-in messages go there.
  virtual HWND MainWindow() = 0;
  // The application's shared wave-in handle (null when closed) and its format.
  virtual HWAVEIN& SharedWaveIn() = 0;
  virtual AudioFormat& SharedWaveInFormat() = 0;
  // The analyzer ran before the reconfiguration that is calling setFFT.
  virtual bool WasRunningBeforeReconfigure() = 0;
  virtual bool IsGeneratorRunning() = 0;
  virtual bool IsPeriodicGenerating() = 0;  // sync noise or sweep playing
  virtual bool IsDelayFinderRunning() = 0;
  virtual bool IsInMenu() = 0;  // a menu of the main frame is open
  // The main frame's level meters, dB relative to full scale.
  virtual void UpdateLevelMeters(double level0, double level1) = 0;
  // The view stops the analyzer and rebuilds its inputs.
  virtual void StopAnalyzer() = 0;
  // A message box with string id of the program's string table, %1 = arg.
  virtual void ShowStringMessage(unsigned id, const char* arg) = 0;
  virtual const COctaveTables* Octaves() = 0;
  // The application's shared frequency axis of the 4096-point SPL spectrum, or null.
  virtual std::vector<double>* SplAxis4096() = 0;
};

// String ids of the live input's messages.
constexpr unsigned kStrDeviceAllocated = 62121;
constexpr unsigned kStrDeviceNoMemoryOrFormat = 62162;
constexpr unsigned kStrStartRecordingError = 62120;
