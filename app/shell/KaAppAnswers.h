// The application's own answers to its questions, the end of the chain of
// answers: what the engine's traces (CKaAppTracePeers), the plug-in hosts, the
// devices and the display can tell without the frame or the view.
#pragma once

#include "KaAppTracePeers.h"

class CKaApp;

class CKaAppAnswers : public CKaAppTracePeers {
public:
  explicit CKaAppAnswers(CKaApp& app) : CKaAppTracePeers(app), m_app(app) {}

  void SetDocumentTitle(const char* name) override;
  BOOL GetScreenMetrics(int& bitsPerPixel, int& width) override;
  int ShowColorDepthWarning() override;
  void ResolveMidiDevices() override;
  void GetCurrentDeviceNames(CString& device, CString& channel) override;
  BOOL IsDelayFinderRunning() override;
  BOOL IsTimedSpectrumLogPending() override;
  BOOL IsTimedLeqRunning() override;

private:
  CKaApp& m_app;
};
