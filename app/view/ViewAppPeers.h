// What the application asks of the view, answered by the view; every other
// question goes on to the answers installed before it.
#pragma once

#include <KaAppPeers.h>

class ViewAppPeers : public CKaAppPeers {
public:
  BOOL HasView() override;
  void SwapGraphContents() override;
  void ResetCursors() override;
  void StopAnalyzer() override;
};
