// A window class that records the messages its windows receive, for the window system's tests.
#pragma once

#include <katesting/ui_driver.h>
#include <win32/kernel.h>
#include <win32/user.h>

#include <gtest/gtest.h>

#include <cstdint>

#include <functional>
#include <map>
#include <string>
#include <mutex>
#include <vector>

namespace usertest {

struct Received {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Records every message in `log` (except the noisy ones listed in `ignored`) and lets a test react to
// messages through `handlers` before the default handling.
struct Recorder {
  // Windows of several threads record at once (sent messages run on the
  // window's thread while the sender waits): `lock` guards the log.
  mutable std::mutex lock;
  std::vector<Received> log;
  std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM, bool *)>> handlers;
  std::vector<UINT> only;  // when not empty, only these messages are recorded

  std::vector<UINT> messages(HWND h = nullptr) const;
  int count(UINT msg, HWND h = nullptr) const;
  void clear() {
    std::lock_guard<std::mutex> hold(lock);
    log.clear();
  }
};

Recorder &TheRecorder();

// Registers "UserTestWindow" (CS_DBLCLKS, white background) and "UserTestPlain" (no double-clicks, no
// background) once; both record through TheRecorder().
void RegisterTestClasses();
HWND MakeTop(const char *title = "top", DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, int x = 50, int y = 40,
             int cx = 300, int cy = 200, const char *cls = "UserTestWindow");
HWND MakeChild(HWND parent, int id, int x, int y, int cx, int cy, DWORD style = WS_CHILD | WS_VISIBLE,
               const char *cls = "UserTestWindow");

// Destroys every top-level window left by a test and empties the queue, so each test starts clean.
void CleanUp();

// The fixture of the window tests: the test classes registered, a clean
// window system afterwards, and the clock manual from startMs.
template <uint64_t startMs>
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
  void TearDown() override { CleanUp(); }
  katesting::ManualClock clock_{startMs};
};

}  // namespace usertest
