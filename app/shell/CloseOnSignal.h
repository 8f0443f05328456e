// SIGTERM, SIGINT and SIGHUP ask the program to close: the main window is
// sent WM_CLOSE through its message queue, as File > Exit closes it, so the
// settings, references and device configurations are saved on the way out.
// A close a signal asks for ends the program whatever it shows (Asked()
// tells the main window so): a print preview, a measurement or a wizard
// under way do not hold it. During the start the boxes shown are closed
// (before the main window is made, each; then through the main window, whose
// close ends the modal loops over it), and the start, once complete, closes
// the program. While it closes, a second Ctrl+C ends it at once; the
// other signals wait. A close that did not happen can be asked for again
// after a few seconds.
#pragma once

#include <win32/types.h>

#include <atomic>
#include <thread>

class CloseOnSignal {
public:
  CloseOnSignal() = default;
  ~CloseOnSignal();
  CloseOnSignal(const CloseOnSignal&) = delete;
  CloseOnSignal& operator=(const CloseOnSignal&) = delete;

  // From now on the signals close the program. Only one instance listens.
  void Start();
  // The window the signals close from now on.
  void SetMainWindow(HWND mainWindow) { m_mainWindow = mainWindow; }
  // The signals have their default effect again.
  void Stop();
  // Whether a signal has asked the program to close.
  bool Asked() const { return m_asked.load(); }

private:
  void Listen();

  std::thread m_listener;
  std::atomic<bool> m_asked{false};
  std::atomic<HWND> m_mainWindow{nullptr};
  int m_pipe[2] = {-1, -1};
};
