// SIGTERM, SIGINT and SIGHUP ask the program to close: the main window is
// sent WM_CLOSE through its message queue, as File > Exit closes it, so the
// settings, references and device configurations are saved on the way out.
// While it closes, a second Ctrl+C ends it at once; the other signals wait.
// A close that did not happen (the window closed a print preview first) can
// be asked for again after a few seconds.
#pragma once

#include <win32/types.h>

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

private:
  void Listen(HWND mainWindow);

  std::thread m_listener;
  int m_pipe[2] = {-1, -1};
};
