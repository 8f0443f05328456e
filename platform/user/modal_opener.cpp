// What a modal window leaves unusable besides its owner: the window the user opened it from, when that is
// another one, and the owners above both. The modal loops of the dialog manager and of the class library
// disable these with the owner and enable them again with it, and hold back their input while the modal window
// is being made.
#include <win32/modal_opener.h>

#include "internal.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct Left {
  HWND owner = nullptr;
  HWND openedFrom = nullptr;
  std::vector<HWND> disabled;  // in the order they were disabled
};

std::mutex g_lock;
std::map<HWND, Left> g_left;
std::vector<std::vector<HWND>> g_held;  // the windows of each hold, the latest last

bool IsTopLevelWindow(HWND h) { return h && IsWindow(h) && !(GetWindowLongA(h, GWL_STYLE) & WS_CHILD); }

// `h` and the windows that own it, up to the last.
std::vector<HWND> WithOwners(HWND h) {
  std::vector<HWND> chain;
  for (int depth = 0; IsTopLevelWindow(h) && depth < 64; ++depth) {
    if (std::find(chain.begin(), chain.end(), h) != chain.end()) break;
    chain.push_back(h);
    h = GetWindow(h, GW_OWNER);
  }
  return chain;
}

// The window the user opened a modal window from, as its top-level window; none when that is the modal window
// itself or a window of another thread (than the modal window's, or while it is being made, the caller's).
HWND OpenerTopLevel(HWND openedFrom, HWND modal) {
  if (openedFrom && GetAncestor(openedFrom, GA_ROOT)) openedFrom = GetAncestor(openedFrom, GA_ROOT);
  const DWORD thread = modal ? GetWindowThreadProcessId(modal, nullptr) : w32u::CurrentThreadId();
  if ((modal && openedFrom == modal) || !IsTopLevelWindow(openedFrom) ||
      GetWindowThreadProcessId(openedFrom, nullptr) != thread)
    return nullptr;
  return openedFrom;
}

// The windows a modal loop leaves unusable: the window it was opened from and the owner, with their owners.
std::vector<HWND> LeftUnusable(HWND owner, HWND openedFrom) {
  std::vector<HWND> windows = WithOwners(openedFrom);
  for (HWND h : WithOwners(owner)) windows.push_back(h);
  return windows;
}

}  // namespace

void W32DisableOpener(HWND modal, HWND owner, HWND openedFrom) {
  if (!modal) return;
  openedFrom = OpenerTopLevel(openedFrom, modal);
  Left left;
  left.owner = owner;
  left.openedFrom = openedFrom;
  const std::vector<HWND> candidates = LeftUnusable(owner, openedFrom);
  for (HWND h : candidates) {
    if (h == modal || h == owner || !IsWindowEnabled(h)) continue;
    if (std::find(left.disabled.begin(), left.disabled.end(), h) != left.disabled.end()) continue;
    EnableWindow(h, FALSE);
    left.disabled.push_back(h);
  }
  std::lock_guard<std::mutex> lock(g_lock);
  g_left[modal] = std::move(left);
}

void W32EnableOpener(HWND modal) {
  std::vector<HWND> disabled;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_left.find(modal);
    if (it == g_left.end()) return;
    disabled.swap(it->second.disabled);
  }
  for (auto it = disabled.rbegin(); it != disabled.rend(); ++it)
    if (IsWindow(*it)) EnableWindow(*it, TRUE);
}

void W32EndOpener(HWND modal) {
  W32EnableOpener(modal);
  Left left;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_left.find(modal);
    if (it == g_left.end()) return;
    left = it->second;
    g_left.erase(it);
  }
  // The keyboard goes back where the user was, when the activation went to the owner or nowhere.
  HWND from = left.openedFrom;
  if (!from || from == left.owner || !IsWindow(from) || !IsWindowVisible(from) || !IsWindowEnabled(from)) return;
  HWND active = GetActiveWindow();
  if (!active || active == left.owner || active == modal) SetActiveWindow(from);
}

void W32HoldOpenerInput(HWND owner, HWND openedFrom) {
  std::vector<HWND> windows = LeftUnusable(owner, OpenerTopLevel(openedFrom, nullptr));
  std::lock_guard<std::mutex> lock(g_lock);
  g_held.push_back(std::move(windows));
}

void W32ReleaseOpenerInput() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_held.empty()) g_held.pop_back();
}

bool w32u::OpenerInputHeld(HWND top) {
  std::lock_guard<std::mutex> lock(g_lock);
  return std::any_of(g_held.begin(), g_held.end(), [top](const std::vector<HWND>& windows) {
    return std::find(windows.begin(), windows.end(), top) != windows.end();
  });
}

HWND w32u::OpenedFromOf(HWND modal) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_left.find(modal);
  return it == g_left.end() ? nullptr : it->second.openedFrom;
}
