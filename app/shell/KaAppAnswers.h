// The application's own answers to its questions, the end of the chain of
// answers: what the engine's traces, the plug-in hosts, the devices and the
// display can tell without the frame or the view.
#pragma once

#include "KaAppPeers.h"

class CKaApp;

class CKaAppAnswers : public CKaAppPeers {
public:
  explicit CKaAppAnswers(CKaApp& app) : m_app(app) {}

  void SetDocumentTitle(const char* name) override;
  BOOL IsTraceInMagnitudeGraph(int index) override;
  BOOL GetScreenMetrics(int& bitsPerPixel, int& width) override;
  BOOL IsTraceUsable(int index) override;
  BOOL IsTraceFlaggedAndBound(int index) override;
  void ResolveMidiDevices() override;
  void GetCurrentDeviceNames(CString& device, CString& channel) override;
  BOOL IsDelayFinderRunning() override;
  BOOL IsTimedSpectrumLogPending() override;
  BOOL IsTimedLeqRunning() override;

private:
  CKaApp& m_app;
};
