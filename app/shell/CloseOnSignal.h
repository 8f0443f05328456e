// SIGTERM, SIGINT and SIGHUP ask the program to close: the main window is
// sent WM_CLOSE through its message queue, as File > Exit closes it, so the
// settings, references and device configurations are saved on the way out.
// A close a signal asks for ends the program whatever it shows (Asked()
// tells the main window so): a print preview, a measurement or a wizard
// under way do not hold it. While it closes, a second Ctrl+C ends it at
// once; the other signals wait. A close that did not happen can be asked for
// again after a few seconds.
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

  // From now on the signals close mainWindow. Only one instance listens.
  void Start(HWND mainWindow);
  // The signals have their default effect again.
  void Stop();
  // Whether a signal has asked the program to close.
  bool Asked() const { return m_asked.load(); }

private:
  void Listen(HWND mainWindow);

  std::thread m_listener;
  std::atomic<bool> m_asked{false};
  int m_pipe[2] = {-1, -1};
};
