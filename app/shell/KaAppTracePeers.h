// The answers at the end of the application's chain of peers: what the
// application's own display traces tell, whatever part of the program exists
// (the view and frame are gone before the exit saves the references).
#pragma once

#include "KaAppPeers.h"

class CKaApp;

class CKaAppTracePeers : public CKaAppPeers {
public:
  explicit CKaAppTracePeers(CKaApp& app) : m_app(app) {}
  // Flagged, in a graph and bound to an input.
  BOOL IsTraceUsable(int index) override;
  // Flagged and bound to an input.
  BOOL IsTraceFlaggedAndBound(int index) override;
  // In the graph that shows the transfer magnitude.
  BOOL IsTraceInMagnitudeGraph(int index) override;

private:
  CKaApp& m_app;
};
