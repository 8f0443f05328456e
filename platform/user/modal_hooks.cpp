// Observers of modal loops, for tests that answer or drive modal windows.
#include <win32/user.h>

#include <mutex>
#include <vector>

namespace {
struct Observer {
  int id;
  W32ModalObserver fn;
  void *context;
};
std::mutex g_lock;
std::vector<Observer> g_observers;
int g_next = 1;
}  // namespace

int W32AddModalObserver(W32ModalObserver observer, void *context) {
  if (!observer) return 0;
  std::lock_guard<std::mutex> lock(g_lock);
  g_observers.push_back(Observer{g_next, observer, context});
  return g_next++;
}

void W32RemoveModalObserver(int id) {
  std::lock_guard<std::mutex> lock(g_lock);
  for (auto it = g_observers.begin(); it != g_observers.end(); ++it)
    if (it->id == id) {
      g_observers.erase(it);
      return;
    }
}

void W32NotifyModalLoop(HWND modal, BOOL entering) {
  std::vector<Observer> copy;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    copy = g_observers;
  }
  for (const Observer &o : copy) o.fn(modal, entering, o.context);
}
