// Parents, children, owners, and finding windows.
#include "classes.h"
#include "internal.h"

#include <unistd.h>

using namespace w32u;

namespace {
std::vector<HWND> ChildHandles(Window *w) {
  // Handles are copied under the lock so that callers can run callbacks without it, even ones that
  // create or destroy windows.
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  std::vector<HWND> hs;
  for (Window *c : w->children) hs.push_back(c->handle);
  return hs;
}

bool EnumDescendants(Window *w, WNDENUMPROC fn, LPARAM param) {
  for (HWND h : ChildHandles(w)) {
    // An earlier callback may have destroyed this window, so the handle is looked up again; the
    // shared_ptr then keeps the record alive while the callback and the walk below it run.
    auto c = FindWindowRecord(h);
    if (!c) continue;
    if (!fn(h, param)) return false;
    if (!EnumDescendants(c.get(), fn, param)) return false;
  }
  return true;
}

bool Matches(Window *w, LPCSTR className, LPCSTR windowName) {
  if (className) {
    if (IS_INTRESOURCE(className)) {
      // A class given as an atom arrives as a small integer in the pointer, so it is compared as a
      // number and never read as text.
      if (!w->cls || w->cls->atom != static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))) return false;
    } else if (!w->cls || !SameName(w->cls->name, className)) {
      return false;
    }
  }
  return !windowName || w->text == windowName;
}
}  // namespace

BOOL IsWindow(HWND hwnd) {
  if (IsRemoteHandle(hwnd)) {
    DWORD style;
    return RemoteQueryStyle(hwnd, &style);
  }
  return WindowExists(hwnd);
}

BOOL IsChild(HWND parent, HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  auto p = FindWindowRecord(parent);
  auto w = FindWindowRecord(hwnd);
  if (!p || !w) return FALSE;
  // The climb stops at the first window without WS_CHILD, so a popup is no child of the window it
  // hangs under, the desktop included.
  for (Window *x = w.get(); x && (x->style & WS_CHILD); x = x->parent)
    if (x->parent == p.get()) return TRUE;
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w || w->desktop) return nullptr;
  // WS_CHILD is tested first, so a window with both styles reports its parent and not its owner.
  // Without either style the answer is null even when an owner is set.
  if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  Window *w = GetWindowRecord(child);
  if (!w || w->desktop) return nullptr;
  Window *p = newParent ? GetWindowRecord(newParent) : Desktop();
  // Moving a window under itself or one of its descendants would close a loop in the parent links,
  // and walks such as TopLevelOf would never end.
  if (!p || p == w || IsDescendant(w, p)) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent ? w->parent->handle : nullptr;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(child, SW_HIDE);
  // Read before the relink, since the two tests below compare the old place with the new: only a
  // window that becomes or stops being top-level gains or loses its display window.
  bool wasTop = IsTopLevel(w);
  {
    // Both steps share one lock, so other threads that take it never find the window missing from
    // both lists.
    std::lock_guard<std::recursive_mutex> lock(TableLock());
    UnlinkChild(w);
    LinkChild(p, w, false);
  }
  if (wasTop && !IsTopLevel(w)) DisplayWindowDestroyed(w);
  if (!wasTop && IsTopLevel(w)) {
    ResizeSurface(w);
    DisplayWindowCreated(w);
  }
  if (visible) ShowWindow(child, SW_SHOWNA);
  return old == Desktop()->handle ? GetDesktopWindow() : old;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w || w->desktop) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT: return TopLevelOf(w)->handle;
    case GA_ROOTOWNER: {
      Window *t = TopLevelOf(w);
      // An owner that no longer exists ends the climb at the last window found. For a button in a
      // dialog owned by a main window, GA_ROOT gives the dialog and GA_ROOTOWNER the main window.
      while (t->owner) {
        Window *o = GetWindowRecord(t->owner);
        if (!o) break;
        t = TopLevelOf(o);
      }
      return t->handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecordLocked(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (relation == GW_OWNER) return (w->style & WS_CHILD) ? nullptr : w->owner;
  if (relation == GW_ENABLEDPOPUP) {
    for (Window *t : Desktop()->children)
      if (t->owner == hwnd && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) return t->handle;
    return nullptr;
  }
  if (!w->parent || w->parent->children.empty()) return nullptr;
  auto &sib = w->parent->children;
  const size_t at = SiblingIndex(w);
  // A window already unlinked still has its parent pointer: it has no next or previous window, but
  // first and last still answer from the parent's list.
  const bool linked = at < sib.size();
  switch (relation) {
    case GW_HWNDFIRST: return sib.front()->handle;
    case GW_HWNDLAST: return sib.back()->handle;
    case GW_HWNDNEXT: return (!linked || at + 1 == sib.size()) ? nullptr : sib[at + 1]->handle;
    case GW_HWNDPREV: return (!linked || at == 0) ? nullptr : sib[at - 1]->handle;
  }
  SetError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

HWND GetDesktopWindow() { return Desktop()->handle; }

HWND GetLastActivePopup(HWND hwnd) {
  if (IsRemoteHandle(hwnd)) return RemoteLastActivePopup(hwnd);
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(hwnd);
  if (!w) return nullptr;
  if (w->lastActivePopup) {
    // One hidden while its owner is minimised counts: it comes back with the owner.
    auto p = FindWindowRecord(w->lastActivePopup);
    if (p && ((p->style & WS_VISIBLE) || p->hiddenWithOwner)) return p->handle;
  }
  return hwnd;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM param) {
  Window *w = parent ? GetWindowRecord(parent) : Desktop();
  if (!w || !fn) return FALSE;
  EnumDescendants(w, fn, param);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM param) {
  if (!fn) return FALSE;
  for (HWND h : ChildHandles(Desktop()))
    if (IsWindow(h) && !fn(h, param)) break;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC fn, LPARAM param) {
  if (!fn) return FALSE;
  // TRUE means the thread had at least one top-level window, whether or not the callback stopped
  // the walk.
  bool any = false;
  for (HWND h : ChildHandles(Desktop())) {
    auto w = FindWindowRecord(h);
    if (!w || w->threadId != threadId) continue;
    any = true;
    if (!fn(h, param)) break;
  }
  return any ? TRUE : FALSE;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  Window *p = parent ? GetWindowRecord(parent) : Desktop();
  if (!p) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  bool started = childAfter == nullptr;
  for (Window *c : p->children) {
    if (!started) {
      // The match itself is skipped and the search starts with the sibling after it; a childAfter
      // that is not among the children gives null.
      started = c->handle == childAfter;
      continue;
    }
    if (!c->destroying && Matches(c, className, windowName)) return c->handle;
  }
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  if (HWND h = FindWindowExA(nullptr, nullptr, className, windowName)) return h;
  if (className && IS_INTRESOURCE(className)) return nullptr;
  return RemoteFindWindow(className, windowName);
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto w = FindWindowRecord(hwnd);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (processId) *processId = static_cast<DWORD>(getpid());
  return w->threadId;
}

HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard<std::recursive_mutex> lock(TableLock());
  Window *w = GetWindowRecord(dialog);
  if (!w) return nullptr;
  // Looks at direct children only; when ids repeat, the one nearest the top wins.
  for (Window *c : w->children)
    if ((c->style & WS_CHILD) && static_cast<int>(c->id) == id) return c->handle;
  SetError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || !(w->style & WS_CHILD)) return 0;
  return static_cast<int>(w->id);
}

HMENU GetMenu(HWND hwnd) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  // The id field does double duty: a control id for a WS_CHILD window, a menu handle for the
  // others, hence the style test here and in SetMenu and GetDlgCtrlID.
  return reinterpret_cast<HMENU>(w->id);
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window *w = GetWindowRecord(hwnd);
  if (!w || (w->style & WS_CHILD)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  w->id = reinterpret_cast<LONG_PTR>(menu);
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}
