// The progress of a discovery that holds the user-interface thread for its
// whole time: the dialog's progress bar and text ("Discovering devices on
// COM n") shown while it lasts, the bar moved as the time passes, and the
// waiting messages let through meanwhile, so that the dialog paints and
// answers instead of standing frozen. A dialog closed meanwhile (OK, Cancel)
// ends the discovery: the device it configured is the host's at once, and
// what came after the close waits for the host's own loop. The program
// closing meanwhile (a signal, File > Exit) ends it as well.
#pragma once

#include <win32/types.h>

namespace plugin {

// Whether the dialog a discovery runs for has closed (hidden by its end, or gone); never for no dialog.
bool DiscoveryDialogClosed(HWND dialog);

class DiscoveryProgress {
public:
  // bar and text: the dialog's controls (either may be null: not shown); port: 1 to 4.
  DiscoveryProgress(HWND bar, HWND text, int port);
  // Both hidden again.
  ~DiscoveryProgress();
  DiscoveryProgress(const DiscoveryProgress&) = delete;
  DiscoveryProgress& operator=(const DiscoveryProgress&) = delete;

  // elapsedMs of the discovery's time: the bar stands at elapsedMs / 50 (set only when that
  // changed), then the waiting messages are dispatched, until one of them closes the dialog.
  // Whether the discovery goes on: false once the dialog has closed.
  bool Show(DWORD elapsedMs);
  bool DialogClosed() const { return DiscoveryDialogClosed(m_dialog); }

private:
  bool Ended() const;
  HWND m_bar, m_text;
  HWND m_dialog;  // the dialog that holds the bar or the text (none: the discovery runs its whole time)
  int m_position = -1;
};

}  // namespace plugin
