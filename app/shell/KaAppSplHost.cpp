// The sound-level meter's view of the application.
#include "KaAppSplHost.h"

#include "KaApp.h"

#include <win32/crt.h>
#include <win32/kernel.h>

const AnalysisSettings& CKaSplHost::Settings() { return m_app.m_engineHost.Settings(); }
uint32_t CKaSplHost::TickCount() { return m_app.m_engineHost.TickCount(); }
int64_t CKaSplHost::NowSeconds() { return static_cast<int64_t>(w32_time(nullptr)); }

LocalDateTime CKaSplHost::LocalTime() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool CKaSplHost::SplDisplaySuppressed() {
  return m_app.m_pPeers->IsDelayFinderRunning() || m_app.m_pPeers->IsInMenu();
}

void CKaSplHost::ShowSplLabel(const char* text, bool blink) { m_app.m_pPeers->ShowSplLabel(text, blink); }
void CKaSplHost::ShowSplValue(const char* text, bool blink) { m_app.m_pPeers->ShowSplValue(text, blink); }

bool CKaSplHost::TimedLeqRunning() { return m_app.m_pPeers->IsTimedLeqRunning() != 0; }

FILE* CKaSplHost::OpenAppend(const char* path) { return path && *path ? w32_fopen(path, "a") : nullptr; }

void CKaSplHost::ShowMessage(const char* text) {
  m_kept.emplace_back(text ? text : "");
  if (m_kept.size() > 1) return;  // already asked for
  const HWND frame = m_app.MainWindow();
  if (!frame || !::PostMessageA(frame, WM_KA_SPL_NOTICE, 0, 0)) TellKeptNotices();
}

void CKaSplHost::TellKeptNotices() {
  // Taken first: a notice kept while a box is open asks for a message of its own.
  std::vector<std::string> notices;
  notices.swap(m_kept);
  for (const std::string& text : notices) m_app.AppMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
}
