// A host for the live input under test: the main frame is a plain window whose
// queue receives the wave-in messages; meters, messages and the analyzer's
// stop requests are recorded.
#pragma once

#include <string>
#include <vector>

#include <win32/user.h>

#include "fake_analysis_host.h"
#include "live_input_host.h"
#include "octave_tables.h"

// The template base supplies the settings, FFT and run state, so only the live input's own
// questions are answered here. Tests set the fields to steer the input and read the recorded calls
// back from the vectors and the counter.
class FakeLiveHost : public FakeAnalysisHostT<CLiveInputHost> {
 public:
  int InputBits() override { return bits; }
  // Writes the device number even when the answer is false, so id must point to storage in both
  // cases.
  bool ResolveWaveInDevice(UINT* id) override {
    *id = device;
    return deviceResolves;
  }
  HWND MainWindow() override { return window; }
  // A reference to the field: a handle the input stores through it is visible to the test, and the
  // fake never closes it.
  HWAVEIN& SharedWaveIn() override { return sharedWaveIn; }
  AudioFormat& SharedWaveInFormat() override { return sharedFormat; }
  bool WasRunningBeforeReconfigure() override { return wasRunning; }
  bool IsGeneratorRunning() override { return generatorRunning; }
  bool IsPeriodicGenerating() override { return periodic; }
  bool IsDelayFinderRunning() override { return delayFinder; }
  bool IsInMenu() override { return inMenu; }
  void UpdateLevelMeters(double l0, double l1) override { meters.push_back({l0, l1}); }
  void StopAnalyzer() override { ++stopAnalyzerCalls; }
  // The text is copied into a std::string, so the record outlives the caller's buffer; arg must
  // not be null.
  void ShowStringMessage(unsigned id, const char* arg) override { stringMessages.push_back({id, arg}); }
  const COctaveTables* Octaves() override { return &octaves; }
  std::vector<double>* SplAxis4096() override { return &splAxis; }

  struct Meter {
    double level0, level1;
  };
  struct StringMessage {
    unsigned id;
    std::string arg;
  };
  int bits = 16;
  UINT device = 0;
  bool deviceResolves = true;
  // Null until a test assigns a window, which the fake neither creates nor destroys.
  HWND window = nullptr;
  HWAVEIN sharedWaveIn = nullptr;
  AudioFormat sharedFormat{};
  bool wasRunning = false, generatorRunning = false, periodic = false, delayFinder = false, inMenu = false;
  std::vector<Meter> meters;
  int stopAnalyzerCalls = 0;
  std::vector<StringMessage> stringMessages;
  COctaveTables octaves;
  std::vector<double> splAxis;
};
