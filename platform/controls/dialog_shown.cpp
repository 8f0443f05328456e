// Observers of dialogs shown, for tests that look at every dialog the program shows.
#include "dialog_internal.h"

#include <win32/control_texts.h>

#include <mutex>
#include <vector>

namespace {
// Keeps a mutex-guarded list of callbacks with their contexts and calls each with a dialog's
// handle; adding one returns the id that removal takes, or 0 for a null callback.
struct Observer {
  int id;
  W32DialogShownObserver fn;
  void *context;
};
std::mutex g_lock;
std::vector<Observer> g_observers;
int g_next = 1;
}  // namespace

int W32AddDialogShownObserver(W32DialogShownObserver observer, void *context) {
  if (!observer) return 0;
  std::lock_guard<std::mutex> lock(g_lock);
  g_observers.push_back(Observer{g_next, observer, context});
  return g_next++;
}

void W32RemoveDialogShownObserver(int id) {
  std::lock_guard<std::mutex> lock(g_lock);
  std::erase_if(g_observers, [id](const Observer &o) { return o.id == id; });
}

namespace w32c {
void NotifyDialogShown(HWND dialog) {
  std::vector<Observer> copy;
  {
    // The lock covers only the copying: std::mutex is not recursive, so a callback adding or
    // removing observers under it would deadlock.
    std::lock_guard<std::mutex> lock(g_lock);
    copy = g_observers;
  }
  for (const Observer &o : copy) o.fn(dialog, o.context);
}
}  // namespace w32c
