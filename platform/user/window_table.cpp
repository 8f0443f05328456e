/*
 * Maps window handles to shared window records for the whole process and answers questions about
 * the window tree and screen positions. AllocateHandle and ReleaseHandle fill and empty the map,
 * and handle lookups meet in RecordLocked, which builds the desktop record if it is not there yet.
 * One recursive lock guards the map and the child lists, while the functions that walk parents or
 * compute positions take no lock of their own. Parent and child links are raw pointers, so they
 * keep no record alive.
 */
#include "window.h"

#include "thread_queue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

namespace w32u {

namespace {
struct Table {
  std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
  uintptr_t next = 0x20000;
  std::shared_ptr<Window> desktop;
};

Table &TheTable() {
  static Table *t = new Table;  // lives until the process ends: windows may be used by exit handlers
  return *t;
}
}  // namespace

std::recursive_mutex &TableLock() {
  static std::recursive_mutex *m = new std::recursive_mutex;
  return *m;
}

DWORD CurrentThreadId() {
  static thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

HWND AllocateHandle(const std::shared_ptr<Window> &w) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Table &t = TheTable();
  HWND h = reinterpret_cast<HWND>(t.next);
  // Handles go 0x20000, 0x20002, 0x20004 and so on, and a released one is not put back for reuse;
  // the desktop's fixed 0x10010 lies below the start.
  t.next += 2;
  w->handle = h;
  t.windows[reinterpret_cast<uintptr_t>(h)] = w;
  return h;
}

void ReleaseHandle(HWND h) {
  std::shared_ptr<Window> keep;  // dropped after the lock is released
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  auto &map = TheTable().windows;
  auto it = map.find(reinterpret_cast<uintptr_t>(h));
  if (it != map.end()) {
    keep = it->second;
    map.erase(it);
  }
}

namespace {
// The record that holds the handle, with the table lock held.
const std::shared_ptr<Window> *RecordLocked(HWND h) {
  // The pointer returned below leads into the table itself, so it holds only until the entry is
  // erased or the lock is let go.
  Table &t = TheTable();
  if (!t.desktop) Desktop();
  if (h == t.desktop->handle) return &t.desktop;
  auto it = t.windows.find(reinterpret_cast<uintptr_t>(h));
  return it == t.windows.end() ? nullptr : &it->second;
}
}  // namespace

std::shared_ptr<Window> FindWindowRecord(HWND h) {
  if (!h) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  const std::shared_ptr<Window> *w = RecordLocked(h);
  return w ? *w : nullptr;
}

bool WindowExists(HWND h) {
  if (!h) return false;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  return RecordLocked(h) != nullptr;
}

// Takes no lock, so the caller must hold TableLock through the call and for as long as it relies
// on the record.
Window *GetWindowRecordLocked(HWND h) {
  const std::shared_ptr<Window> *record = h ? RecordLocked(h) : nullptr;
  if (!record) SetError(ERROR_INVALID_WINDOW_HANDLE);
  return record ? record->get() : nullptr;
}

// The raw pointer is returned after the lock is dropped and does not keep the record alive;
// FindWindowRecord returns a shared_ptr that does, and sets no error.
Window *GetWindowRecord(HWND h) {
  Window *w = nullptr;
  if (h) {
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    if (const std::shared_ptr<Window> *record = RecordLocked(h)) w = record->get();
  }
  if (!w) SetError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

Window *Desktop() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Table &t = TheTable();
  if (!t.desktop) {
    auto d = std::make_shared<Window>();
    d->desktop = true;
    d->handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10010));
    d->style = WS_VISIBLE | WS_CLIPCHILDREN;
    d->text = "";
    t.desktop = d;
  }
  return t.desktop.get();
}

std::vector<std::shared_ptr<Window>> AllWindows() {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  std::vector<std::shared_ptr<Window>> all;
  for (auto &kv : TheTable().windows) all.push_back(kv.second);
  return all;
}

bool IsTopLevel(const Window *w) { return w && w->parent && w->parent->desktop; }

Window *TopLevelOf(Window *w) {
  while (w && w->parent && !w->parent->desktop) w = w->parent;
  return w;
}

bool IsDescendant(const Window *ancestor, const Window *w) {
  for (const Window *p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

bool IsShownOnScreen(const Window *w) {
  // A window minimised to its own caption shows that; what is inside it does not show.
  for (const Window *x = w; x && !x->desktop; x = x->parent) {
    if (!(x->style & WS_VISIBLE)) return false;
    if ((x->style & WS_MINIMIZE) && !(x == w && ShowsMinimizedCaption(x))) return false;
  }
  return w != nullptr;
}

POINT ClientOriginOnScreen(const Window *w) {
  POINT p{0, 0};
  for (; w && !w->desktop; w = w->parent) {
    // Each client rectangle is relative to its parent's client area: a child at (10, 20) in a
    // top-level window whose client area starts at (104, 130) gives (114, 150).
    p.x += w->client.left;
    p.y += w->client.top;
  }
  return p;
}

POINT WindowOriginOnScreen(const Window *w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->parent && !w->parent->desktop) {
    POINT o = ClientOriginOnScreen(w->parent);
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

RECT WindowRectOnScreen(const Window *w) {
  if (w->desktop) return w->rect;
  POINT o = WindowOriginOnScreen(w);
  return RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
}

RECT ClientRectOnScreen(const Window *w) {
  if (w->desktop) return w->rect;
  POINT o = ClientOriginOnScreen(w);
  return RECT{o.x, o.y, o.x + (w->client.right - w->client.left), o.y + (w->client.bottom - w->client.top)};
}

void LinkChild(Window *parent, Window *child, bool atBottom) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  child->parent = parent;
  auto &c = parent->children;
  if (atBottom) {
    c.push_back(child);
    return;
  }
  // Topmost windows stay above the others among top-level windows.
  auto pos = c.begin();
  // The front of the list is the top. With topmost T1, T2 and ordinary A in place, a new ordinary
  // B gives T1, T2, B, A, while a new topmost window goes before T1.
  if (parent->desktop && !(child->exStyle & WS_EX_TOPMOST))
    while (pos != c.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
  c.insert(pos, child);
}

size_t SiblingIndex(Window *w) {
  if (!w->parent) return kNoPlace;
  const auto &sib = w->parent->children;
  // The remembered place is checked before use, so a hint left stale by inserts or removals costs
  // only a search.
  if (w->siblingHint < sib.size() && sib[w->siblingHint] == w) return w->siblingHint;
  auto it = std::find(sib.begin(), sib.end(), w);
  if (it == sib.end()) return kNoPlace;
  w->siblingHint = static_cast<size_t>(it - sib.begin());
  return w->siblingHint;
}

void UnlinkChild(Window *child) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  if (!child->parent) return;
  auto &c = child->parent->children;
  // child->parent stays set, so a window can have a parent and yet be missing from its list;
  // SiblingIndex then returns kNoPlace.
  c.erase(std::remove(c.begin(), c.end(), child), c.end());
}

}  // namespace w32u
