/*
 * Logs the messages of test windows in one recorder shared by the whole process, and makes and
 * clears away those windows. A message is logged first, then offered to the test's handler for it,
 * and goes to the default procedure when no handler takes it. The mutex covers only the log:
 * handlers and the filter are read without it, so they should be set while no other thread
 * dispatches messages.
 */
#include "test_windows.h"

#include <win32/gdi.h>

#include <algorithm>
#include <cstdlib>

namespace usertest {

namespace {
// These tests run on the headless display even on a desktop with DISPLAY set.
const bool g_headless = [] { return setenv("KA_DISPLAY", "headless", 1) == 0; }();
}  // namespace

Recorder &TheRecorder() {
  static Recorder r;
  return r;
}

std::vector<UINT> Recorder::messages(HWND h) const {
  std::lock_guard<std::mutex> hold(lock);
  std::vector<UINT> out;
  for (const Received &r : log)
    if (!h || r.hwnd == h) out.push_back(r.msg);
  return out;
}

int Recorder::count(UINT msg, HWND h) const {
  std::lock_guard<std::mutex> hold(lock);
  return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const Received &r) { return r.msg == msg && (!h || r.hwnd == h); }));
}

// The lock is let go before the handler runs: a handler may send messages that come back here on
// the same thread, and std::mutex cannot be locked twice by one thread.
static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Recorder &rec = TheRecorder();
  if (rec.only.empty() || std::find(rec.only.begin(), rec.only.end(), msg) != rec.only.end()) {
    std::lock_guard<std::mutex> hold(rec.lock);
    rec.log.push_back(Received{hwnd, msg, wParam, lParam});
  }
  auto it = rec.handlers.find(msg);
  if (it != rec.handlers.end()) {
    // A handler that leaves the flag alone has its result returned; it sets false to let the
    // default handling follow. It must not remove its own map entry while it runs.
    bool handled = true;
    LRESULT r = it->second(hwnd, wParam, lParam, &handled);
    if (handled) return r;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterTestClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RecordingProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "UserTestWindow";
  RegisterClassA(&wc);
  // The structure is used again, so the fields that differ are reset.
  wc.style = 0;
  wc.hbrBackground = nullptr;
  wc.lpszClassName = "UserTestPlain";
  RegisterClassA(&wc);
}

HWND MakeTop(const char *title, DWORD style, int x, int y, int cx, int cy, const char *cls) {
  RegisterTestClasses();
  return CreateWindowExA(0, cls, title, style, x, y, cx, cy, nullptr, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND parent, int id, int x, int y, int cx, int cy, DWORD style, const char *cls) {
  RegisterTestClasses();
  return CreateWindowExA(0, cls, "", style, x, y, cx, cy, parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                         nullptr, nullptr);
}

// Handlers go first, so that the destruction below does not run a test's lambdas after their
// captured locals are gone. Handles are collected before destroying, as that changes the list
// being enumerated. The log is cleared last because the destruction itself writes to it.
void CleanUp() {
  TheRecorder().handlers.clear();
  TheRecorder().only.clear();
  std::vector<HWND> tops;
  EnumWindows([](HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND> *>(p)->push_back(h);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&tops));
  for (HWND h : tops) DestroyWindow(h);
  if (GetCapture()) ReleaseCapture();
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  TheRecorder().clear();
}

}  // namespace usertest
