// The options pages' host in the running program: the application's settings
// and run state, and the view for what a page changes at a click.
#pragma once

#include <OptionsHost.h>

class KaAppServices;
class CKaView;

// Has no state besides two references, which are fixed at construction. The application and the
// view must therefore outlive it, and a host cannot be pointed at another view later.
class ViewOptionsHost : public COptionsHost {
public:
  ViewOptionsHost(KaAppServices& app, CKaView& view) : m_app(app), m_view(view) {}

  KaSettings& Settings() override;
  int Message(const char* text, UINT type) override;
  bool IsTransferMode() override;
  bool IsImpulseMode() override;
  int MaxHistoryFrames() override;
  float SplCalibrationOffset() override;
  // Writes at most capacity rates and sets count to the number written, 0 if none is supported.
  void SupportedRates(long* rates, int* count, int capacity) override;
  bool ShowsRta() override;
  bool TransferInputsSwapped() override;
  bool TimedAverageRunning() override;
  bool SpectrumLogBusy(int channel) override;
  // Returns the setting itself, not a copy: assigning to the result changes the application's
  // rate, so there is no separate setter. InputBits works the same way.
  LONG& ModeRate() override;
  float LiveOffset(int channel) override;
  void SetLiveOffset(int channel, float offset) override;
  void SetAverage(int channel, int code) override;
  void SetAnalysis(long rate, int fftSize) override;
  COLORREF SchemeColor(int slot) override;
  bool PickColor(COLORREF& colour) override;
  void AdjustSplParameters() override;
  void ResolveDevice(int kind) override;
  void DevicesChanged() override;
  int& InputBits() override;
  // Both arrays must have room for five entries; all five are written, supported or not.
  void SampleSizes(bool output, int bits[5], int supported[5]) override;
  ColorSchemeState ColorSchemes() override;
  void ForgetStoredScheme(const char* name) override;
  const char* ProgramFolder() override;

private:
  KaAppServices& m_app;
  CKaView& m_view;
};
