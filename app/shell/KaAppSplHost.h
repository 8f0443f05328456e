// The sound-level meter's view of the application: the engine's settings, the
// clocks, the SPL readout of the right bar (through the frame's answers), the
// timed LEQ measurement and the log files. The application owns one.
#pragma once

#include <spl_host.h>

class CKaApp;

class CKaSplHost : public CSplHost {
public:
  explicit CKaSplHost(CKaApp& app) : m_app(app) {}

  const AnalysisSettings& Settings() override;
  uint32_t TickCount() override;
  int64_t NowSeconds() override;
  LocalDateTime LocalTime() override;
  bool SplDisplaySuppressed() override;
  void ShowSplLabel(const char* text, bool blink) override;
  void ShowSplValue(const char* text, bool blink) override;
  bool TimedLeqRunning() override;
  FILE* OpenAppend(const char* path) override;
  void ShowMessage(const char* text) override;

private:
  CKaApp& m_app;
};
