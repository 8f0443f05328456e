// The progress of a discovery that holds the user-interface thread for its
// whole time: the dialog's progress bar and text ("Discovering devices on
// COM n") shown while it lasts, the bar moved as the time passes, and the
// waiting messages let through meanwhile, so that the dialog paints and
// answers instead of standing frozen.
#pragma once

#include <win32/types.h>

namespace plugin {

class DiscoveryProgress {
public:
  // bar and text: the dialog's controls (either may be null: not shown); port: 1 to 4.
  DiscoveryProgress(HWND bar, HWND text, int port);
  // Both hidden again.
  ~DiscoveryProgress();
  DiscoveryProgress(const DiscoveryProgress&) = delete;
  DiscoveryProgress& operator=(const DiscoveryProgress&) = delete;

  // elapsedMs of the discovery's time: the bar stands at elapsedMs / 50 (set only when that
  // changed), then the waiting messages are dispatched.
  void Show(DWORD elapsedMs);

private:
  HWND m_bar, m_text;
  int m_position = -1;
};

}  // namespace plugin
