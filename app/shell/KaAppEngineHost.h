// The measurement engine's view of the application: the live input, the
// reference inputs and the display traces all ask the application object
// through this one adapter, which the application owns.
#pragma once

#include <live_input_host.h>
#include <trace_host.h>

#include <vector>

class CKaApp;

class CKaEngineHost : public CLiveInputHost, public CTraceHost {
public:
  explicit CKaEngineHost(CKaApp& app) : m_app(app) {}

  // Copies the application's settings into the engine's settings record; after
  // every load of the settings and every change the engine must see.
  void SyncSettings();

  // CAnalysisHost and CTraceHost.
  AnalysisSettings& Settings() override { return m_settings; }
  uint32_t TickCount() override;
  void ShowMessage(const char* text) override;

  // CAnalysisHost.
  CFft& Fft() override;
  int SelectedChannel() override;
  bool IsEngCalibrated() override;
  bool IsImpulseMode() override;
  bool IsRunning() override;
  bool ShowsMagnitude() override;
  bool IsCoherenceThresholdOn() override;
  bool IsTimeWindowing() override;
  bool IsTimeWindowTrace() override;
  bool IsTransferFppo() override;
  bool IsSubtractMode() override;
  CKaInput* ActiveTransferReference() override;
  void LeaveSubtractMode() override;
  void SetNoDataAboveThreshold(bool none) override;
  void StoreImpedanceRatio(double ratio) override;
  void AccumulateTimedRefAverage(const double* power, int n) override;
  CSplMeter* SplMeter() override;
  SharedWindowTables* WindowTables() override { return &m_windowTables; }

  // CLiveInputHost.
  int InputBits() override;
  bool ResolveWaveInDevice(UINT* deviceId) override;
  HWND MainWindow() override;
  HWAVEIN& SharedWaveIn() override { return m_waveIn; }
  AudioFormat& SharedWaveInFormat() override { return m_waveInFormat; }
  bool WasRunningBeforeReconfigure() override { return m_wasRunning; }
  bool IsGeneratorRunning() override;
  bool IsPeriodicGenerating() override;
  bool IsDelayFinderRunning() override;
  bool IsInMenu() override;
  void UpdateLevelMeters(double level0, double level1) override;
  void StopAnalyzer() override;
  void ShowStringMessage(unsigned id, const char* arg) override;
  const COctaveTables* Octaves() override;
  std::vector<double>* SplAxis4096() override { return &m_splAxis; }

  // CTraceHost.
  CKaInput* LiveInput() override;
  CKaInput* ReferenceInput(int index) override;
  const BandTable* CurrentBandTable() override;
  bool IsTransferMode() override;
  bool IsFlipped() override;
  bool IsTimedSpectrumLogActive() override;
  const CTraceWeighting* LiveWeighting() override;
  const CTraceWeighting* ReferenceWeighting(CKaInput* reference) override;
  void SetDisabledBars(int flag) override;
  const int* PowerGroupA() override { return m_powerGroupA; }
  const int* PowerGroupB() override { return m_powerGroupB; }

  // The view sets this around a reconfiguration that calls setFFT on the live input.
  bool m_wasRunning = false;

private:
  CKaApp& m_app;
  AnalysisSettings m_settings;
  SharedWindowTables m_windowTables;
  HWAVEIN m_waveIn = nullptr;
  AudioFormat m_waveInFormat{};
  std::vector<double> m_splAxis;
  int m_powerGroupA[300] = {};
  int m_powerGroupB[300] = {};
};
