// Per-window state of controls and dialogs, kept in a table beside the window system.
#include "controls_internal.h"

#include <mutex>
#include <unordered_map>

namespace w32c {
namespace {

std::mutex &TableMutex() {
  static std::mutex m;
  return m;
}
std::unordered_map<HWND, std::unique_ptr<WindowData>> &Table() {
  static auto *t = new std::unordered_map<HWND, std::unique_ptr<WindowData>>;
  return *t;
}

}  // namespace

WindowData *FindData(HWND hwnd) {
  std::lock_guard<std::mutex> lock(TableMutex());
  auto it = Table().find(hwnd);
  return it == Table().end() ? nullptr : it->second.get();
}

void SetData(HWND hwnd, std::unique_ptr<WindowData> data) {
  std::lock_guard<std::mutex> lock(TableMutex());
  Table()[hwnd] = std::move(data);
}

void DropData(HWND hwnd) {
  std::unique_ptr<WindowData> gone;  // destroyed outside the lock: its destructor may call back in
  {
    std::lock_guard<std::mutex> lock(TableMutex());
    auto it = Table().find(hwnd);
    if (it == Table().end()) return;
    gone = std::move(it->second);
    Table().erase(it);
  }
}

}  // namespace w32c
