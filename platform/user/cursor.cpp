// The pointer: position, shape, visibility, tracking; double-click time; the beep.
#include "input_state.h"
#include "internal.h"
#include "system_icons.h"

#include <win32/resources.h>

#include <list>
#include <string>

using namespace w32u;

namespace {
struct CursorObject {
  HINSTANCE instance = nullptr;
  uintptr_t id = 0;        // integer resource id, or 0 when named
  std::string name;
  bool icon = false;
};

std::mutex &CursorLock() {
  static std::mutex *m = new std::mutex;
  return *m;
}

std::list<CursorObject> &Objects() {
  static auto *objects = new std::list<CursorObject>;
  return *objects;
}

// The standard cursor id behind a handle: 0 for a module's own cursor; false for no cursor of ours.
bool StandardId(HCURSOR cursor, unsigned *id) {
  std::lock_guard<std::mutex> lock(CursorLock());
  for (const CursorObject &o : Objects())
    if (static_cast<const void *>(&o) == static_cast<const void *>(cursor)) {
      *id = o.instance ? 0 : static_cast<unsigned>(o.id);
      return true;
    }
  return false;
}

// Cursors and icons are shared: loading the same one twice gives the same handle.
void *LoadShared(HINSTANCE instance, LPCSTR name, bool icon) {
  if (!name) {
    SetError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto *objects = &Objects();
  uintptr_t id = IS_INTRESOURCE(name) ? reinterpret_cast<uintptr_t>(name) : 0;
  std::string text = id ? std::string() : std::string(name);
  std::lock_guard<std::mutex> lock(CursorLock());
  for (CursorObject &o : *objects)
    if (o.instance == instance && o.id == id && o.name == text && o.icon == icon) return &o;
  if (instance) {
    // A module's own cursor or icon must exist among its resources.
    LPCSTR type = MAKEINTRESOURCE(icon ? 14 : 12);  // RT_GROUP_ICON, RT_GROUP_CURSOR
    if (!FindResource(instance, name, type)) {
      SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  } else {
    bool known = icon ? IsSystemIcon(id) : ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651));
    if (!known) {
      SetError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
  }
  objects->push_back(CursorObject{instance, id, text, icon});
  return &objects->back();
}
}  // namespace

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  *point = Input().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    InputState &st = Input();
    if (st.clipped) {
      x = std::clamp<int>(x, st.clip.left, st.clip.right - 1);
      y = std::clamp<int>(y, st.clip.top, st.clip.bottom - 1);
    }
    SIZE s = ScreenSize();
    x = std::clamp<int>(x, 0, s.cx - 1);
    y = std::clamp<int>(y, 0, s.cy - 1);
  }
  DisplayWarpPointer(x, y);
  W32InjectMouseMove(x, y);  // the move arrives as a WM_MOUSEMOVE, as it does when the user moves the mouse
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old;
  {
    std::lock_guard<std::recursive_mutex> lock(InputLock());
    old = Input().cursorShape;
    Input().cursorShape = cursor;
  }
  // Standard cursors take the display's shape of the same name; a module's own cursor shows as the arrow.
  unsigned id = 0;
  if (cursor != old && cursor && StandardId(cursor, &id)) DisplaySetCursor(id);
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  return Input().cursorShape;
}

int ShowCursor(BOOL show) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  return show ? ++Input().cursorShown : --Input().cursorShown;
}

BOOL ClipCursor(const RECT *rect) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  Input().clipped = rect != nullptr;
  if (rect) Input().clip = *rect;
  return TRUE;
}

namespace w32u {

bool IconResourceOf(HICON icon, HINSTANCE *instance, LPCSTR *name) {
  std::lock_guard<std::mutex> lock(CursorLock());
  for (const CursorObject &o : Objects())
    if (static_cast<const void *>(&o) == static_cast<const void *>(icon)) {
      if (!o.icon) return false;
      *instance = o.instance;  // none for the system's own icons
      *name = o.id ? MAKEINTRESOURCE(o.id) : o.name.c_str();  // the object lives until the process ends
      return true;
    }
  return false;
}

}  // namespace w32u

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return static_cast<HCURSOR>(LoadShared(instance, name, false)); }

HICON LoadIconA(HINSTANCE instance, LPCSTR name) { return static_cast<HICON>(LoadShared(instance, name, true)); }

// Every cursor and icon here is a shared one from LoadCursor or LoadIcon; shared cursors stay valid
// until the process ends, so there is nothing to free.
BOOL DestroyCursor(HCURSOR cursor) { return cursor != nullptr; }
BOOL DestroyIcon(HICON icon) { return icon != nullptr; }

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT t) {
  if (!t || t->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  InputState &st = Input();
  if (t->dwFlags & TME_QUERY) {
    t->dwFlags = st.tracked ? TME_LEAVE : 0;
    t->hwndTrack = st.tracked;
    t->dwHoverTime = 0;
    return TRUE;
  }
  if (t->dwFlags & TME_HOVER) {
    // Hover tracking is not offered: the request fails as an invalid parameter.
    SetError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto w = FindWindowRecord(t->hwndTrack);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (t->dwFlags & TME_CANCEL) {
    if ((t->dwFlags & TME_LEAVE) && st.tracked == t->hwndTrack) st.tracked = nullptr;
    return TRUE;
  }
  if (t->dwFlags & TME_LEAVE) {
    RECT c = ClientRectOnScreen(w.get());
    Window *under = HitTestScreen(st.cursor);
    bool inside = PtInRect(&c, st.cursor) && under == w.get();
    if (!inside) {
      PostMessageA(t->hwndTrack, WM_MOUSELEAVE, 0, 0);
      return TRUE;
    }
    st.tracked = t->hwndTrack;
    st.trackedClient = true;
    w->trackFlags |= TME_LEAVE;
  }
  return TRUE;
}

UINT GetDoubleClickTime() {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  return Input().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms) {
  std::lock_guard<std::recursive_mutex> lock(InputLock());
  Input().doubleClickTime = ms ? ms : 500;
  return TRUE;
}

BOOL MessageBeep(UINT type) {
  (void)type;
  return DisplayBeep() ? TRUE : FALSE;
}
