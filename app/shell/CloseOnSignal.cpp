#include "CloseOnSignal.h"

#include <tqlog.h>
#include <win32/user.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr unsigned char kStopListening = 0;
constexpr int kAskAgainMs = 3000;

// What the handler may touch: a descriptor and a flag (it runs on any thread,
// between any two instructions).
volatile sig_atomic_t g_writeFd = -1;
volatile sig_atomic_t g_closing = 0;

void OnSignal(int sig) {
  if (g_closing || g_writeFd < 0) {
    // Already closing: a second Ctrl+C ends the program now; the others (a
    // logout sends more than one) let the settings be written.
    if (sig != SIGINT && g_writeFd >= 0) return;
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  g_closing = 1;
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(sig);
  const ssize_t written = ::write(g_writeFd, &byte, 1);
  (void)written;
  errno = saved;
}

// Before the main window is made only the start-up's boxes are shown, without an owner: each is closed as
// its close box closes it.
BOOL CALLBACK CloseShown(HWND window, LPARAM) {
  if (::IsWindowVisible(window) && !::GetWindow(window, GW_OWNER)) ::PostMessageA(window, WM_CLOSE, 0, 0);
  return TRUE;
}

void SetHandlers(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

}  // namespace

CloseOnSignal::~CloseOnSignal() { Stop(); }

void CloseOnSignal::Start() {
  if (m_listener.joinable() || g_writeFd >= 0) return;
  if (::pipe2(m_pipe, O_CLOEXEC) != 0) {
    _log(1, "CloseOnSignal: no pipe (errno %d); the signals end the program at once\n", errno);
    m_pipe[0] = m_pipe[1] = -1;
    return;
  }
  g_closing = 0;
  g_writeFd = m_pipe[1];
  m_listener = std::thread([this] { Listen(); });
  SetHandlers(OnSignal);
}

void CloseOnSignal::Listen() {
  for (;;) {
    unsigned char byte = kStopListening;
    const ssize_t got = ::read(m_pipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || byte == kStopListening) return;
    m_asked = true;  // before the close it explains
    if (const HWND main = m_mainWindow.load()) {
      _log(128, "CloseOnSignal: signal %d, closing the main window\n", static_cast<int>(byte));
      ::PostMessageA(main, WM_CLOSE, 0, 0);
    } else {
      _log(128, "CloseOnSignal: signal %d before the main window, closing the boxes shown\n", static_cast<int>(byte));
      ::EnumWindows(CloseShown, 0);
    }
    // A close the window did not do can be asked for again a little later.
    pollfd next{m_pipe[0], POLLIN, 0};
    if (::poll(&next, 1, kAskAgainMs) == 0) g_closing = 0;
  }
}

void CloseOnSignal::Stop() {
  if (!m_listener.joinable()) return;
  SetHandlers(SIG_DFL);
  g_writeFd = -1;
  m_mainWindow = nullptr;
  const unsigned char stop = kStopListening;
  const ssize_t written = ::write(m_pipe[1], &stop, 1);
  (void)written;
  m_listener.join();
  ::close(m_pipe[0]);
  ::close(m_pipe[1]);
  m_pipe[0] = m_pipe[1] = -1;
}
