// The sound-level meter's view of the application: the engine's settings, the
// clocks, the SPL readout of the right bar (through the frame's answers), the
// timed LEQ measurement and the log files. The application owns one.
#pragma once

#include <spl_host.h>
#include <win32/user.h>

#include <string>
#include <vector>

class CKaApp;

// Posted to the main frame when the meter has a notice to tell.
constexpr UINT WM_KA_SPL_NOTICE = WM_USER + 0x73;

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
  // Kept, and told by TellKeptNotices once the frame is done (a box opened
  // within the analysis would let its loop analyse further frames through the
  // same input before this one ends).
  void ShowMessage(const char* text) override;
  // Each notice kept so far in its box; the main frame calls it for WM_KA_SPL_NOTICE.
  void TellKeptNotices();

private:
  CKaApp& m_app;
  std::vector<std::string> m_kept;
};
