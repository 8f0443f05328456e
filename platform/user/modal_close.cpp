// A close under modal loops: a window that a running modal loop depends on is not closed under it. The
// loops end first, each as it gets control back (the innermost first), and the close comes again once the
// code that ran them has returned.
#include "internal.h"

#include <win32/modal_close.h>

#include <algorithm>
#include <vector>

namespace w32u {
namespace {

constexpr int kMaxChain = 64;

struct ModalState {
  std::vector<HWND> loops;   // the modal windows of the running loops, the innermost last
  std::vector<HWND> closes;  // the windows whose close waits for the loops to end
};
thread_local ModalState t_modal;

// Whether `target` is one of the windows above `h`: its parents and owners, up to the desktop.
bool Above(HWND target, HWND h) {
  for (int depth = 0; h && depth < kMaxChain; ++depth) {
    HWND next = GetWindow(h, GW_OWNER);
    if (!next) next = GetParent(h);
    if (next == target) return true;
    h = next;
  }
  return false;
}

// Whether a running loop depends on `target`: it is above a loop's modal window, or above or the window
// that loop was opened from (whose code ran it).
bool HeldByLoops(HWND target) {
  return std::any_of(t_modal.loops.begin(), t_modal.loops.end(), [target](HWND modal) {
    HWND from = OpenedFromOf(modal);
    return Above(target, modal) || (from && (from == target || Above(target, from)));
  });
}

}  // namespace

void TrackModalLoop(HWND modal, bool entering) {
  ModalState &s = t_modal;
  if (entering) {
    s.loops.push_back(modal);
    return;
  }
  auto it = std::find(s.loops.rbegin(), s.loops.rend(), modal);
  if (it != s.loops.rend()) s.loops.erase(std::next(it).base());
  if (!s.loops.empty() || s.closes.empty()) return;
  std::vector<HWND> closes;
  closes.swap(s.closes);
  for (HWND h : closes)
    if (IsWindow(h)) PostMessageA(h, WM_CLOSE, 0, 0);
}

bool PostponeCloseUnderModalLoops(HWND target) {
  ModalState &s = t_modal;
  if (s.loops.empty() || !HeldByLoops(target)) return false;
  if (std::find(s.closes.begin(), s.closes.end(), target) == s.closes.end()) s.closes.push_back(target);
  PostMessageA(s.loops.back(), WM_NULL, 0, 0);  // the innermost loop looks again
  return true;
}

}  // namespace w32u

BOOL W32ModalLoopsEnding() { return !w32u::t_modal.closes.empty(); }
