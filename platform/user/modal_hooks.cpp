// Observers of modal loops and of dialogs shown, for tests that answer, drive or look at the program's windows.
#include <win32/control_texts.h>
#include <win32/user.h>

#include "internal.h"

#include <mutex>
#include <vector>

namespace {

// Observers of one kind, called in the order they were added; an observer may remove itself while called.
template <class Fn>
class Observers {
 public:
  int add(Fn fn, void *context) {
    if (!fn) return 0;
    std::lock_guard<std::mutex> lock(lock_);
    list_.push_back(Entry{next_, fn, context});
    return next_++;
  }
  void remove(int id) {
    std::lock_guard<std::mutex> lock(lock_);
    std::erase_if(list_, [id](const Entry &e) { return e.id == id; });
  }
  template <class... Args>
  void notify(Args... args) {
    std::vector<Entry> copy;
    {
      std::lock_guard<std::mutex> lock(lock_);
      copy = list_;
    }
    for (const Entry &e : copy) e.fn(args..., e.context);
  }

 private:
  struct Entry {
    int id;
    Fn fn;
    void *context;
  };
  std::mutex lock_;
  std::vector<Entry> list_;
  int next_ = 1;
};

Observers<W32ModalObserver> g_modal;
Observers<W32DialogShownObserver> g_shown;

}  // namespace

int W32AddModalObserver(W32ModalObserver observer, void *context) { return g_modal.add(observer, context); }
void W32RemoveModalObserver(int id) { g_modal.remove(id); }
void W32NotifyModalLoop(HWND modal, BOOL entering) {
  if (entering) w32u::TrackModalLoop(modal, true);
  g_modal.notify(modal, entering);
  if (!entering) w32u::TrackModalLoop(modal, false);
}

int W32AddDialogShownObserver(W32DialogShownObserver observer, void *context) { return g_shown.add(observer, context); }
void W32RemoveDialogShownObserver(int id) { g_shown.remove(id); }
void W32NotifyDialogShown(HWND dialog) { g_shown.notify(dialog); }
